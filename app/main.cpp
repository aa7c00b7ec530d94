// vantrel - the desktop program.
// SPDX-License-Identifier: AGPL-3.0-or-later
#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Ostrawin");
    QMainWindow window;
    window.setWindowTitle("Ostrawin");
    window.show();
    return app.exec();
}
