// SPDX-License-Identifier: AGPL-3.0-or-later
// The window's "Send" action: the job saved as the save button saves it,
// then written to the cutter set on the Setup dialog's "Cutter" page, with
// a progress dialog whose Cancel stops the send.
#include "app/cutter_settings.h"
#include "app/form_main.h"
#include "app/form_setup.h"
#include "app/image_button.h"
#include "app/num_text.h"
#include "app/save_name.h"
#include "core/path_core.h"
#include "output/job_send.h"
#include "output/out_format.h"

#include <QComboBox>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <atomic>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

void TForm_Main::Build_Send()
{
    Load_Cutter_Settings(PathCore_->Cutter);
    Btn_Send = new QPushButton("Send");
    Btn_Send->setObjectName("Btn_Send");
    Btn_Send->setToolTip("Save the job and send it to the cutter (Setup, Cutter)");
    // Next to the save button.
    if (Btn_File && Btn_File->parentWidget())
        if (auto* lay = qobject_cast<QHBoxLayout*>(Btn_File->parentWidget()->layout()))
            lay->insertWidget(lay->indexOf(Btn_File) + 1, Btn_Send);
    connect(Btn_Send, &QPushButton::clicked, this, &TForm_Main::Btn_SendClick);
}

void TForm_Main::Menu_SetupClick()
{
    TForm_Setup setup(this);
    QWidget* page = Add_Cutter_Page(setup, PathCore_->Cutter);
    if (setup.exec() != QDialog::Accepted)
        return;
    PathCore_->Cutter = Read_Cutter_Page(*page, PathCore_->Cutter);
    Store_Cutter_Settings(PathCore_->Cutter);
}

std::string TForm_Main::Save_Target() const
{
    const int entry = CB_Doc_Format->currentIndex();
    const TOut_Preset* preset = Save_Preset(entry);
    if (!preset || Doc_File_.empty())
        return {};
    float param = 0;
    if (preset->Param != ppZero &&
        !Text_Num_Def(Ed_Curve_Delta->text().toStdString(), Save_Param_Default(preset->Param), Decimal_Sep(), param))
        return {};
    const std::string layer = Trim_Text(CB_HalfCut_Name->currentText().toStdString());
    return Save_File_Name(entry, Doc_File_, layer, param);
}

void TForm_Main::Btn_SendClick()
{
    const TCutter_Options& opt = PathCore_->Cutter;
    if (Loading() || Doc_File_.empty())
        return;
    if (opt.Send_Device.empty()) {
        Show_Error("No cutter", "Set the cutter's device on the \"Cutter\" page of Setup.");
        return;
    }
    const std::string file = Save_Target();
    std::error_code ec;
    const auto before = fs::last_write_time(file, ec);
    const bool existed = !ec;
    Btn_FileClick();
    const auto after = fs::last_write_time(file, ec);
    // A save that failed (already reported) or wrote nothing sends nothing.
    if (file.empty() || ec || (existed && after == before))
        return;

    Log("  Send : " + file + " -> " + Send_Setup_Text(opt));
    std::atomic<bool> stop{false}, done{false};
    std::atomic<std::size_t> sent{0}, total{1};
    std::string error;
    std::thread worker([&]() {
        error = Send_File(file, opt, [&](std::size_t s, std::size_t t) {
            sent = s;
            total = t;
        }, &stop);
        done = true;
    });
    QProgressDialog progress("Sending to " + QString::fromStdString(opt.Send_Device), "Cancel", 0, 100, this);
    progress.setObjectName("Dlg_Send");
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    QEventLoop loop;
    QTimer tick;
    connect(&tick, &QTimer::timeout, &loop, [&]() {
        progress.setValue(int(sent * 100 / std::max<std::size_t>(total, 1)));
        if (progress.wasCanceled())
            stop = true;
        if (done)
            loop.quit();
    });
    tick.start(50);
    loop.exec();
    worker.join();
    progress.reset();
    if (!error.empty()) {
        Log("- Not Sent : " + error);
        Show_Error("Cannot send the job", QString::fromStdString(error));
        return;
    }
    Log("- Sent : " + opt.Send_Device + " (" + std::to_string(sent.load()) + " bytes)");
}
