// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/form_setup.h"

#include "app/hot_folder_settings.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const char* const Folder_Labels[] = {"Input Folder (AI,PDF)", "Result Folder ( conversion success )",
                                     "Result Folder ( conversion failed )", "Output Folder (the chosen output format)"};
const char* const Folder_Names[] = {"Ed_Input_Folder", "Ed_Success_Folder", "Ed_Failed_Folder", "Ed_Output_Folder"};

QWidget* General_Page()
{
    auto* page = new QWidget;
    page->setObjectName("TS_General");
    auto* group = new QGroupBox(" Hot Folder ", page);
    group->setObjectName("GB_HotFolder");
    auto* grid = new QGridLayout(group);
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(Folder_Labels[i]);
        auto* edit = new QLineEdit;
        edit->setObjectName(Folder_Names[i]);
        auto* browse = new QPushButton("...");
        browse->setObjectName(QString(Folder_Names[i]) + "_Btn");
        browse->setFixedWidth(28);
        grid->addWidget(label, i * 2, 0, 1, 2);
        grid->addWidget(edit, i * 2 + 1, 0);
        grid->addWidget(browse, i * 2 + 1, 1);
    }
    auto* lay = new QVBoxLayout(page);
    lay->addWidget(group);
    lay->addStretch();
    return page;
}

}  // namespace

TForm_Setup::TForm_Setup(QWidget* owner) : QDialog(owner)
{
    setObjectName("Form_Setup");
    setWindowTitle("Setup");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* tabs = new QTabWidget;
    tabs->setObjectName("TB_Menu");
    tabs->addTab(General_Page(), "General");

    auto* cancel = new QPushButton("Cancel");
    cancel->setObjectName("Btn_Cancel");
    auto* ok = new QPushButton("OK");
    ok->setObjectName("Btn_OK");
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(ok);

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(tabs);
    lay->addLayout(buttons);
    setFixedSize(534, 349);
    Wire_Hot_Folder_Fields(*this);
}
