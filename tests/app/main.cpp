// SPDX-License-Identifier: AGPL-3.0-or-later
// The main window tests need a QApplication; without a display they run on
// Qt's offscreen platform.
#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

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
    // CTest runs each case as a process of its own, side by side: each gets
    // a settings file of its own, or one case's reset of the language would
    // land in the middle of another's.
    QTemporaryDir settings;
    if (settings.isValid()) {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    }
    // As the program does: the conversion keeps "C" numbers.
    std::setlocale(LC_NUMERIC, "C");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
