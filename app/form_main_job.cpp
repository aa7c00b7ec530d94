// SPDX-License-Identifier: AGPL-3.0-or-later
// The job on screen and what is written: the settings it was made with,
// whether the fields still hold them (a job made with other settings is
// stale), whether its page was read in full, and what has to happen before
// Save or Send writes it, so that what is written always matches what the
// fields and the view show.
#include "app/core_options.h"
#include "app/form_main.h"
#include "app/job_extent.h"
#include "app/common/num_text.h"
#include "views/path_view.h"

#include <cmath>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace {

// The options the passes read; the boxes that set them do not read the page
// again, so the job on screen keeps the values it was made with.
constexpr TCoreOption Pass_Options[] = {coOpti_SameObj, coOpti_SmallObj, coOpti_AdjStartPt,
                                        coOpti_Line,    coOpti_Curve,    coOpti_Near};

}  // namespace

TForm_Main::TJob_Inputs TForm_Main::Inputs_Of_Core() const
{
    const TPDF_PathCore& core = *PathCore_;
    TJob_Inputs in;
    in.Route = int(core.Opti_Route_Style);
    for (std::size_t i = 0; i < std::size(Pass_Options); ++i)
        if (core.Options.Has(Pass_Options[i]))
            in.Boxes |= 1u << i;
    const float values[] = {core.Opti_SmallObj, core.Opti_Line, core.Opti_Curve, core.Opti_Near};
    std::copy(std::begin(values), std::end(values), in.Values);
    return in;
}

TForm_Main::TJob_Inputs TForm_Main::Inputs_Of_Fields() const
{
    TJob_Inputs in;
    in.Route = int(Route_Style_Of(CB_Opti_Route_Style->currentText().toStdString()));
    const QCheckBox* boxes[] = {CB_Opti_SameObj, CB_Opti_SmallObj, CB_Opti_AdjStartPt,
                                CB_Opti_Line,    CB_Opti_Curve,    CB_Opti_Near};
    for (std::size_t i = 0; i < std::size(boxes); ++i)
        if (boxes[i]->isChecked())
            in.Boxes |= 1u << i;
    const QLineEdit* fields[] = {Ed_Opti_SmallObj, Ed_Opti_Line, Ed_Opti_Curve, Ed_Opti_Near};
    const std::string sep = Decimal_Sep();
    for (std::size_t i = 0; i < std::size(fields); ++i)
        in.Valid = Text_Num(fields[i]->text().toStdString(), sep, in.Values[i]) && in.Valid;
    return in;
}

bool TForm_Main::Job_Stale() const
{
    return !Doc_File_.empty() && Page_No_ > 0 && !(Inputs_Of_Fields() == Job_Made_With_);
}

bool TForm_Main::Job_Partial() const { return !Doc_File_.empty() && Page_No_ > 0 && !PathCore_->Page_Faults.empty(); }

QString TForm_Main::Partial_Text() const
{
    return Say("Page %1 was not read in full: cut lines may be missing.").arg(Page_No_);
}

QString TForm_Main::Job_Marks() const
{
    QStringList marks;
    if (Job_Partial())
        marks << Say("page not read in full");
    if (Job_Stale())
        marks << Say("settings changed, not applied yet");
    if (!Doc_File_.empty() && Page_No_ > 0 && Paths_Outside_Page(*PathCore_))
        marks << Say("cut paths reach beyond the page");
    return marks.join(", ");
}

void TForm_Main::Show_Job_Extent()
{
    const TPDF_PathCore& core = *PathCore_;
    PathView_->Set_Content_Box(Job_Extent(core));
    if (!Paths_Outside_Page(core))
        return;
    const TfRect box = Job_Extent(core);
    auto mm = [](float pt) { return std::lround(pt * 25.4 / 72); };
    Log_Warning(Say("Cut paths reach beyond the page: %1 x %2 mm of paths on a %3 x %4 mm page.")
                    .arg(mm(box.Right - box.Left))
                    .arg(mm(box.Bottom - box.Top))
                    .arg(mm(core.Page_Size.X))
                    .arg(mm(core.Page_Size.Y))
                    .toStdString());
}

void TForm_Main::Wire_Job_Inputs()
{
    // Every change of a field or box that shapes the job tells at once
    // whether the job on screen still matches.
    auto refresh = [this]() {
        Update_Title();
        Show_Job_Summary();
    };
    for (QLineEdit* edit : {Ed_Opti_SmallObj, Ed_Opti_Line, Ed_Opti_Curve, Ed_Opti_Near})
        connect(edit, &QLineEdit::textChanged, this, refresh);
    for (QCheckBox* box : {CB_Opti_SameObj, CB_Opti_SmallObj, CB_Opti_AdjStartPt, CB_Opti_Line, CB_Opti_Curve,
                           CB_Opti_Near})
        connect(box, &QCheckBox::toggled, this, refresh);
    connect(CB_Opti_Route_Style, &QComboBox::currentIndexChanged, this, refresh);
}

bool TForm_Main::Ready_To_Write(const QString& question)
{
    // Made again with the fields' settings, on the page on screen; a field
    // that cannot be read stops here (Apply_Settings said why).
    if (Job_Stale() && !Reprocess(false))
        return false;
    if (Job_Stale())
        return false;
    if (Job_Partial())
        return Ask(Say("Page not read in full"),
                   Partial_Text() + "\n\n" + question);
    return true;
}
