// SPDX-License-Identifier: AGPL-3.0-or-later
// The hot folder of the main window: Btn_HotFolder starts and stops
// watching the Setup dialog's input folder; each file is read and saved as
// a drop and the save button would, with the window's current settings and
// output format, into the output folder.
#include "app/busy_cursor.h"
#include "app/file_kind.h"
#include "app/form_main.h"
#include "app/hot_folder_settings.h"
#include "app/hot_folder_watch.h"
#include "app/image_button.h"
#include "app/num_text.h"
#include "app/save_name.h"
#include "core/page_loader.h"
#include "output/save_plot.h"
#include "pdf/pdf_comp.h"
#include "views/path_view.h"
#include "views/tree_view.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStatusBar>

#include <filesystem>

namespace {

// Puts the core's message hooks back when a conversion ends, however it ends.
class TCore_Hooks {
public:
    explicit TCore_Hooks(TPDF_PathCore& core)
        : Core_(core), Debug_(core.OnDebug), Warning_(core.Comp()->OnWarning)
    {
    }
    ~TCore_Hooks()
    {
        Core_.OnDebug = Debug_;
        Core_.Comp()->OnWarning = Warning_;
    }
    const TPDF_PathCore::TOnDebug& Debug() const { return Debug_; }

private:
    TPDF_PathCore& Core_;
    TPDF_PathCore::TOnDebug Debug_;
    decltype(TPDF_Comp::OnWarning) Warning_;
};

}  // namespace

void TForm_Main::Wire_Hot_Folder()
{
    Hot_Watch_ = new THot_Folder_Watch(this);
    // A look at the folder that comes while the window reads a page (its
    // timer runs between the load's steps) waits for the next one.
    Hot_Watch_->Set_Hold([this]() { return Loading(); });
    connect(Hot_Watch_, &THot_Folder_Watch::Message, this, [this](const QString& text) { Log(text.toStdString()); });
    connect(Hot_Watch_, &THot_Folder_Watch::Status, this, [this](const QString& text) { statusBar()->showMessage(text); });
    connect(Btn_HotFolder, &TImage_Button::Clicked, this, &TForm_Main::Btn_HotFolderClick);
}

void TForm_Main::Btn_HotFolderClick()
{
    if (Hot_Watch_->Running()) {
        Hot_Watch_->Stop();
        Btn_HotFolder->Set_Pressed(false);
        return;
    }
    const QString why = Hot_Watch_->Start(Load_Hot_Folders(), [this](const std::string& claimed,
                                                                    const std::string& out_dir, std::string& log) {
        return Hot_Convert(claimed, out_dir, log);
    });
    Btn_HotFolder->Set_Pressed(why.isEmpty());
    if (!why.isEmpty())
        Show_Error("Hot Folder", why);
}

bool TForm_Main::Hot_Convert(const std::string& claimed, const std::string& out_dir, std::string& log)
{
    TCore_Hooks hooks(*PathCore_);
    // The file's messages go to the pane as usual and into its log; a
    // warning box would stop an unattended folder, so warnings are logged.
    PathCore_->OnDebug = [&log, debug = hooks.Debug()](TMsg_Code code, const std::string& text) {
        log += text + "\n";
        if (debug)
            debug(code, text);
    };
    PathCore_->Comp()->OnWarning = [this, &log](const std::string& text, const std::string& caption) {
        log += caption + ": " + text + "\n";
        Log_Warning(caption + ": " + text);
    };
    auto fail = [this, &log](const std::string& why) {
        log += why + "\n";
        Log_Warning(why);
        return false;
    };
    Log_Clear();
    Log("FileName : " + File_Base_Name(claimed));
    if (!Apply_Settings())
        return fail("the window's settings hold a field that is not a number");
    Load_Warnings_.clear();
    Run_Load([&] { Load_Doc(*PathCore_, claimed, Preview_, true); });
    // The page shown belongs to no document the save button could write:
    // its file is on its way to the done or failed folder.
    Doc_File_.clear();
    PathView_->Set_Page_Size(PathCore_->Page_Size);
    PathView_->Redraw(0);
    if (PathCore_->Load_Error)
        return fail("cannot read \"" + File_Base_Name(claimed) + "\": " + PathCore_->Load_Error.Message);
    if (!PathCore_->Page_Faults.empty())
        return fail("the page could not be read in full");
    return Hot_Save(claimed, out_dir, log);
}

bool TForm_Main::Hot_Save(const std::string& claimed, const std::string& out_dir, std::string& log)
{
    const int entry = CB_Doc_Format->currentIndex();
    const TOut_Preset* preset = Save_Preset(entry);
    float param = 0;
    std::string error;
    if (preset && preset->Param != ppZero &&
        !Text_Num_Def(Ed_Curve_Delta->text().toStdString(), Save_Param_Default(preset->Param), Decimal_Sep(), param,
                      &error))
        preset = nullptr;
    if (!preset) {
        log += "no output format to save: " + error + "\n";
        return false;
    }
    const std::string name = Save_File_Name(entry, claimed, PathCore_->Layer_HalfCut, param);
    const std::string file = (std::filesystem::path(out_dir) / File_Base_Name(name)).string();
    TStrings plan;
    TSave_Result result;
    {
        TBusy_Cursor busy;
        Save_Plot(*PathCore_, preset->Format, file, preset->Curve_Flag, param, preset->Unit, nullptr, &plan, &result);
    }
    for (const auto& line : plan) {
        Log(line);
        log += line + "\n";
    }
    std::string why = result.Error ? result.Error.Message : !result.Written ? result.Note : std::string();
    if (why.empty() && result.Nothing_To_Cut)
        why = result.Note + ": \"" + file + "\" holds no cut paths";
    if (!why.empty()) {
        log += why + "\n";
        Log_Warning("- Plotter Not Saved :" + file + " (" + why + ")");
        return false;
    }
    Log("- Plotter Saved :" + file);
    return true;
}
