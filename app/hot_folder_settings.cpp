// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/hot_folder_settings.h"

#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include <array>

namespace {

// The fields by object name, in the order of THot_Folders' members.
constexpr std::array<const char*, 4> Field_Names{"Ed_Input_Folder", "Ed_Output_Folder", "Ed_Success_Folder",
                                                 "Ed_Failed_Folder"};
constexpr std::array<const char*, 4> Keys{"HotFolder/Input", "HotFolder/Output", "HotFolder/Success",
                                          "HotFolder/Failed"};

std::array<std::string*, 4> Members(THot_Folders& f) { return {&f.In, &f.Out, &f.Done, &f.Failed}; }

}  // namespace

THot_Folders Load_Hot_Folders()
{
    QSettings settings("vantrel", "vantrel");
    THot_Folders f;
    const auto members = Members(f);
    for (std::size_t i = 0; i < Keys.size(); ++i)
        *members[i] = settings.value(Keys[i]).toString().toStdString();
    return f;
}

void Store_Hot_Folders(const THot_Folders& folders)
{
    QSettings settings("vantrel", "vantrel");
    THot_Folders f = folders;
    const auto members = Members(f);
    for (std::size_t i = 0; i < Keys.size(); ++i)
        settings.setValue(Keys[i], QString::fromStdString(*members[i]));
}

void Wire_Hot_Folder_Fields(QDialog& dialog)
{
    THot_Folders f = Load_Hot_Folders();
    const auto members = Members(f);
    std::array<QLineEdit*, 4> edits{};
    for (std::size_t i = 0; i < Field_Names.size(); ++i) {
        edits[i] = dialog.findChild<QLineEdit*>(Field_Names[i]);
        auto* browse = dialog.findChild<QPushButton*>(QString(Field_Names[i]) + "_Btn");
        if (!edits[i])
            continue;
        edits[i]->setText(QString::fromStdString(*members[i]));
        if (browse)
            QObject::connect(browse, &QPushButton::clicked, &dialog, [&dialog, edit = edits[i]]() {
                const QString dir = QFileDialog::getExistingDirectory(&dialog, "Select Folder", edit->text());
                if (!dir.isEmpty())
                    edit->setText(dir);
            });
    }
    QObject::connect(&dialog, &QDialog::accepted, &dialog, [edits]() {
        THot_Folders stored;
        const auto out = Members(stored);
        for (std::size_t i = 0; i < edits.size(); ++i)
            if (edits[i])
                *out[i] = edits[i]->text().trimmed().toStdString();
        Store_Hot_Folders(stored);
    });
}
