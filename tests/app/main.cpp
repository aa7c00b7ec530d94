// SPDX-License-Identifier: AGPL-3.0-or-later
// The main window tests need a QApplication; without a display they run on
// Qt's offscreen platform.
#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Settings the window keeps (the language, the folders) go to Qt's
    // test folder, never the user's.
    QStandardPaths::setTestModeEnabled(true);
    // As the program does: the conversion keeps "C" numbers.
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
