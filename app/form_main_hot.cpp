// SPDX-License-Identifier: AGPL-3.0-or-later
// The hot folder of the main window: Btn_HotFolder starts and stops
// watching the Setup dialog's input folder. Each file is converted by a
// worker process of the command line with the window's current settings
// and output format, into the output folder, beside the document open in
// the window, which stays as it is; the results show in the pane and the
// status bar.
#include "app/core_options.h"
#include "app/form_main.h"
#include "app/hot_folder_settings.h"
#include "app/hot_folder_watch.h"
#include "app/hot_worker_args.h"
#include "app/image_button.h"
#include "app/common/num_text.h"
#include "app/common/save_name.h"
#include "output/out_format.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>

void TForm_Main::Wire_Hot_Folder()
{
    Hot_Watch_ = new THot_Folder_Watch(this);
    // No worker starts while the window reads a page: the page has the
    // machine first.
    Hot_Watch_->Set_Hold([this]() { return Loading(); });
    connect(Hot_Watch_, &THot_Folder_Watch::Message, this, [this](const QString& text) { Log(text.toStdString()); });
    // The folder's counts in a place of their own: a status bar message
    // would hide the open document's state while it shows.
    auto* state = new QLabel;
    state->setObjectName("SB_Bottom_Hot");
    state->setMinimumWidth(40);
    state->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusBar()->addWidget(state, 1);
    connect(Hot_Watch_, &THot_Folder_Watch::Status, state, [state](const QString& text) {
        state->setText(text);
        state->setToolTip(text);
    });
    connect(Btn_HotFolder, &TImage_Button::Clicked, this, &TForm_Main::Btn_HotFolderClick);
}

void TForm_Main::Btn_HotFolderClick()
{
    if (Hot_Watch_->Running()) {
        Hot_Watch_->Stop();
        Btn_HotFolder->Set_Pressed(false);
        return;
    }
    // The fields are read once here: a field that is no number stops the
    // start rather than converting with another value.
    if (!Apply_Settings()) {
        Btn_HotFolder->Set_Pressed(false);
        return;
    }
    const TError why =
        Hot_Watch_->Start(Load_Hot_Folders(), [this](const std::string& out_dir) { return Hot_Args(out_dir); });
    Btn_HotFolder->Set_Pressed(!why);
    if (why)
        Show_Error(Say("Hot Folder"), QString::fromStdString(why.Message));
}

std::vector<std::string> TForm_Main::Hot_Args(const std::string& out_dir) const
{
    // The settings as they are when the file is taken, read as the save
    // button reads them.
    const TPDF_PathCore& core = *PathCore_;
    THot_Job_Settings s;
    s.Route = Route_Style_Of(CB_Opti_Route_Style->currentText().toStdString());
    s.Same_Obj = CB_Opti_SameObj->isChecked();
    s.Small_Obj = CB_Opti_SmallObj->isChecked();
    s.Adjust_Start = CB_Opti_AdjStartPt->isChecked();
    s.Line = CB_Opti_Line->isChecked();
    s.Curve = CB_Opti_Curve->isChecked();
    s.Near = CB_Opti_Near->isChecked();
    const std::string sep = Decimal_Sep();
    const std::pair<QLineEdit*, float*> fields[] = {{Ed_Opti_SmallObj, &s.Small_Obj_Mm},
                                                    {Ed_Opti_Line, &s.Line_Mm},
                                                    {Ed_Opti_Curve, &s.Curve_Mm},
                                                    {Ed_Opti_Near, &s.Near_Mm}};
    // A field that is no number by now keeps the value last applied.
    const float applied[] = {core.Opti_SmallObj, core.Opti_Line, core.Opti_Curve, core.Opti_Near};
    for (std::size_t i = 0; i < std::size(fields); ++i)
        if (!Text_Num(fields[i].first->text().toStdString(), sep, *fields[i].second))
            *fields[i].second = applied[i];
    s.Include_Fill = CB_Load_Inc_FillObj->isChecked();
    s.Format = CB_Doc_Format->currentIndex();
    if (const TOut_Preset* preset = Save_Preset(s.Format); preset && preset->Param != ppZero)
        Text_Num_Def(Ed_Curve_Delta->text().toStdString(), Save_Param_Default(preset->Param), sep, s.Param);
    s.Cutter = core.Cutter;
    s.Modes = core.Cut_Modes;
    s.Spot_Names = core.Spot_Names;
    return Hot_Worker_Args(s, out_dir);
}
