// SPDX-License-Identifier: AGPL-3.0-or-later
// The window's "Send" action: the job saved as the save button saves it,
// then written to the cutter set on the Setup dialog's "Cutter" page.
//
// The device is written on a thread of its own while the window's event
// loop goes on: no loop of the send's own runs inside the handler, so a
// box shown at the end never sits under (or over) a progress box that
// waits for it. The progress box goes first; then one box tells how the
// send ended.
#include "app/cut_mode_settings.h"
#include "app/cutter_settings.h"
#include "app/form_main.h"
#include "app/form_setup.h"
#include "app/image_button.h"
#include "app/common/num_text.h"
#include "app/common/save_name.h"
#include "app/send_run.h"
#include "app/spot_settings.h"
#include "core/path_core.h"
#include "output/job_send.h"
#include "output/out_format.h"
#include "views/path_view.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int Tick_Ms = 50;

}  // namespace

void TForm_Main::Build_Send()
{
    Load_Cutter_Settings(PathCore_->Cutter);
    Load_Cut_Mode_Settings(PathCore_->Cut_Modes);
    Load_Spot_Settings(PathCore_->Spot_Names);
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
    const std::vector<QWidget*> mode_pages = Add_Cut_Mode_Pages(setup, PathCore_->Cut_Modes);
    QWidget* spots = Add_Spot_Page(setup, PathCore_->Spot_Names);
    if (setup.exec() != QDialog::Accepted)
        return;
    PathCore_->Cutter = Read_Cutter_Page(*page, PathCore_->Cutter);
    Store_Cutter_Settings(PathCore_->Cutter);
    PathCore_->Spot_Names = Read_Spot_Page(*spots);
    Store_Spot_Settings(PathCore_->Spot_Names);
    PathCore_->Cut_Modes = Read_Cut_Mode_Pages(mode_pages, PathCore_->Cut_Modes);
    Store_Cut_Mode_Settings(PathCore_->Cut_Modes);
    // The view draws the modes and the summary counts them.
    PathView_->Redraw(0);
    Show_Job_Summary();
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
    const std::string layer = Cut_Source(CB_HalfCut_Name);
    return Save_File_Name(entry, Doc_File_, layer, param);
}

bool TForm_Main::Sending() const { return Send_ != nullptr; }

QProgressDialog* TForm_Main::Send_Dialog() const { return Send_ ? Send_->Dialog.data() : nullptr; }

void TForm_Main::Btn_SendClick()
{
    if (Loading() || Sending())
        return;
    if (Doc_File_.empty()) {
        Show_Error(Say("Nothing to send"), Say("Open a PDF or AI document first."));
        return;
    }
    if (PathCore_->Cutter.Send_Device.empty()) {
        Show_Error(Say("No cutter"), Say("Set the cutter's device on the \"Cutter\" page of Setup."));
        return;
    }
    // A save that failed (already reported) or wrote nothing sends nothing.
    const std::string file = Save_Job(Say("Send this job anyway?"));
    if (file.empty())
        return;

    Send_ = std::make_unique<TSend_Run>();
    TSend_Run& run = *Send_;
    run.Opt = PathCore_->Cutter;
    run.File = file;
    Log("  Send : " + file + " -> " + Send_Setup_Text(run.Opt));
    run.Worker.Start([file = run.File, opt = run.Opt](TSend_Worker& w) {
        return Send_File(file, opt, [&w](std::size_t s, std::size_t t) {
            w.Sent = s;
            w.Total = t;
        }, &w.Stop);
    });

    auto* dialog = new QProgressDialog(Say("Sending to %1").arg(QString::fromStdString(run.Opt.Send_Device)),
                                       Say("Cancel"), 0, 100, this);
    dialog->setObjectName("Dlg_Send");
    dialog->setWindowTitle(Say("Send"));
    dialog->setWindowModality(Qt::WindowModal);
    // The box is closed by the send's end only, never by reaching 100 %.
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    dialog->setMinimumDuration(0);
    run.Bar = new QProgressBar(dialog);
    run.Bar->setRange(0, 100);
    run.Bar->setValue(0);
    dialog->setBar(run.Bar);
    // Cancel, Esc and the box's close button all stop the send; its end
    // then closes the box.
    connect(dialog, &QProgressDialog::canceled, this, [this]() {
        if (Send_)
            Send_->Worker.Stop = true;
    });
    run.Dialog = dialog;
    dialog->show();
    connect(&run.Tick, &QTimer::timeout, this, &TForm_Main::Send_Tick);
    run.Tick.start(Tick_Ms);
}

void TForm_Main::Send_Tick()
{
    if (!Send_)
        return;
    TSend_Run& run = *Send_;
    TSend_Worker& w = run.Worker;
    if (w.Done) {
        // Not from inside the tick: the end deletes the timer.
        run.Tick.stop();
        QTimer::singleShot(0, this, &TForm_Main::Send_Finish);
        return;
    }
    // However the box was cancelled (its button, Esc, its close button).
    if (run.Dialog && run.Dialog->wasCanceled())
        w.Stop = true;
    if (run.Bar && !w.Stop)
        run.Bar->setValue(int(w.Sent * 100 / std::max<std::size_t>(w.Total, 1)));
}

void TForm_Main::Send_Finish()
{
    // The send is over before anything is said about it: the progress box
    // goes first, and the window takes input again before the result box.
    if (!Send_)
        return;
    std::unique_ptr<TSend_Run> run = std::move(Send_);
    run->Tick.stop();
    delete run->Dialog.data();
    // Done is set last by the thread: what it wrote is all there.
    const bool stopped = run->Worker.Stop;
    const TError error = run->Worker.Error;
    const std::string device = run->Opt.Send_Device;
    const std::size_t sent = run->Worker.Sent;
    run.reset();
    if (error) {
        Log_Warning("- Not Sent : " + error.Message);
        Show_Error(stopped ? Say("Send cancelled") : Say("Cannot send the job"), QString::fromStdString(error.Message));
    } else {
        Log("- Sent : " + device + " (" + std::to_string(sent) + " bytes)");
        Show_Info(Say("Job sent"),
                  Say("%1 bytes sent to %2").arg(sent).arg(QString::fromStdString(device)));
    }
    if (std::exchange(Close_Pending_, false))
        QTimer::singleShot(0, this, [this] { close(); });
}
