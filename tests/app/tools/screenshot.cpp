// SPDX-License-Identifier: AGPL-3.0-or-later
// Photographs the main window with a document open, its warnings and the
// cutting sequence shown, so that the look can be checked without a
// display: app_screenshot <document> <picture.png> [korean]
#include "app/form_main.h"
#include "app/image_button.h"

#include <QApplication>
#include <QCheckBox>
#include <QPixmap>

#include <clocale>
#include <cstdio>
#include <string>

namespace {

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 3 && !(argc == 4 && std::string(argv[3]) == "korean")) {
        std::fprintf(stderr, "usage: app_screenshot <document.pdf> <picture.png> [korean]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");

    TForm_Main window;
    window.OnMessage = [](const QString& title, const QString& text) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
    };
    window.show();
    if (argc == 4)
        window.Apply_Language(false);
    Settle();

    window.Drop_Files({argv[1]});
    if (window.Doc_File().empty()) {
        std::fprintf(stderr, "app_screenshot: %s is no PDF or AI document\n", argv[1]);
        return 1;
    }
    for (const char* name : {"CB_Warn_Opened", "CB_Warn_Angle", "CB_Warn_Line", "CB_Warn_Curve", "CB_Warn_Near"})
        if (auto* box = window.findChild<QCheckBox*>(name))
            box->setChecked(true);
    if (auto* path = window.findChild<TImage_Button*>("Btn_Show_Path"); path && !path->Pressed())
        path->Click();
    Settle();

    if (!window.grab().save(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "app_screenshot: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("%s\n", argv[2]);
    return 0;
}
