// vantrel - the desktop program.
// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/form_main.h"
#include "qr/converter/common_folder.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

#include <clocale>

int main(int argc, char* argv[])
{
    // The shared folder receives the QR reader library later; a failure
    // shows only when a QR code is read.
    Create_Folder(Common_Folder());

    QApplication app(argc, argv);
    // Qt adopts the user's locale for the C library too; the conversion
    // writes and reads numbers with ".", so numbers stay "C". The window's
    // fields follow the user's locale through QLocale.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName("Ostrawin");
    QGuiApplication::setDesktopFileName("vantrel");

    TForm_Main window;
    if (QScreen* screen = window.screen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    window.show();
    // Files given by a file manager ("Open with", the desktop file's %F)
    // open once the window is up.
    std::vector<std::string> files;
    for (const QString& arg : app.arguments().mid(1))
        files.push_back(arg.toStdString());
    if (!files.empty())
        QTimer::singleShot(0, &window, [&window, files]() { window.Open_Start_Files(files); });
    return app.exec();
}
