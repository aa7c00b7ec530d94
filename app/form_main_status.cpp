// SPDX-License-Identifier: AGPL-3.0-or-later
// What the main window tells about the job: the title (document, page,
// unsaved mark), the status bar's job summary and last saved file, the
// step of a long load, and the notes drawn over the view (the drop hint
// before any document, a page without the chosen cut layer).
#include "app/form_main.h"
#include "app/job_summary.h"
#include "app/load_progress.h"
#include "app/version_text.h"
#include "core/cut_sources.h"
#include "pdf/pdf_doc.h"
#include "views/path_view.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

// One version, the build's, in the title as in the About box.
QString Base_Title() { return "Tarvex Plt Converter " + QString::fromStdString(Program_Version_Text()); }
const QColor Hint_Ink(0x70, 0x70, 0x70);
const QColor Notice_Back(0xFF, 0xF2, 0xCC);
const QColor Notice_Ink(0x9C, 0x1C, 0x00);

// text centred in the bitmap; with a background, on a framed plate that
// stands out from any drawing under it.
void Draw_Centred_Note(QImage& bitmap, const QFont& font, const QString& text, const QColor& ink,
                       const QColor& back = QColor())
{
    if (bitmap.isNull())
        return;
    QPainter p(&bitmap);
    QFont f = font;
    f.setPixelSize(std::max(13, font.pixelSize() + 2));
    p.setFont(f);
    const QRectF area(QPointF(0, 0), QSizeF(bitmap.size()) / bitmap.devicePixelRatio());
    QRectF box = p.boundingRect(area.adjusted(16, 0, -16, 0), Qt::AlignCenter | Qt::TextWordWrap, text);
    if (back.isValid()) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(ink, 1));
        p.setBrush(back);
        p.drawRoundedRect(box.adjusted(-12, -8, 12, 8), 4, 4);
    }
    p.setPen(ink);
    p.drawText(area.adjusted(16, 0, -16, 0), Qt::AlignCenter | Qt::TextWordWrap, text);
}

}  // namespace

void TForm_Main::Update_Title()
{
    if (Doc_File_.empty() || Page_No_ <= 0) {
        setWindowTitle(Base_Title());
        return;
    }
    const int pages = PathCore_->Doc() ? PathCore_->Doc()->PageCount() : 0;
    const QString name = QFileInfo(QString::fromStdString(Doc_File_)).fileName();
    const QString marks = Job_Marks();
    setWindowTitle(QString("%1 - page %2/%3%4%5 - %6")
                       .arg(name)
                       .arg(Page_No_)
                       .arg(pages)
                       .arg(Job_Dirty_ ? " *" : "")
                       .arg(marks.isEmpty() ? QString() : " [" + marks + "]")
                       .arg(Base_Title()));
}

void TForm_Main::Job_Changed(int page_no)
{
    Page_No_ = page_no;
    Job_Dirty_ = true;
    Job_Made_With_ = Inputs_Of_Core();
    Update_Title();
    Show_Job_Summary();
}

void TForm_Main::Show_Job_Summary()
{
    if (Doc_File_.empty()) {
        SB_Job->clear();
        return;
    }
    const TJob_Summary s = Job_Summary(*PathCore_);
    const QString summary = QString::fromStdString(Job_Summary_Text(s, CB_Doc_Format->currentText().toStdString()));
    const QString marks = Job_Marks();
    SB_Job->setText(marks.isEmpty() ? summary : marks.toUpper().left(1) + marks.mid(1) + " \u2014 " + summary);
    SB_Job->setToolTip(Job_Partial() ? Partial_Text() : Job_Stale() ? Say("Save and Send run the job again first.")
                                                                    : QString());
}

void TForm_Main::Show_Saved(const std::string& file)
{
    Job_Dirty_ = false;
    Update_Title();
    SB_Saved->setText("Saved: " + QString::fromStdString(file));
    SB_Saved->setToolTip(QString::fromStdString(file));
}

QString TForm_Main::Layer_Notice() const
{
    const TPDF_PathCore& core = *PathCore_;
    if (Doc_File_.empty() || !core.ObjHs_.empty())
        return {};
    if (Is_Spot_Source(core.Layer_HalfCut)) {
        const QString spot = QString::fromStdString(Spot_Of(core.Layer_HalfCut));
        const std::string key = Colorant_Key(Spot_Of(core.Layer_HalfCut));
        if (std::none_of(Page_Spots_.begin(), Page_Spots_.end(), [&](const std::string& s) { return Colorant_Key(s) == key; }))
            return QString::fromUtf8("No spot colour '%1' on this page \u2014 choose %2").arg(spot, Lbl_HalfCut_Name->text());
        return QString("Nothing to cut in spot colour '%1'").arg(spot);
    }
    if (Page_Layers_.empty() && Page_Spots_.empty())
        return QString::fromUtf8("No layers on this page \u2014 nothing to cut");
    const QString layer = QString::fromStdString(core.Layer_HalfCut);
    if (std::find(Page_Layers_.begin(), Page_Layers_.end(), core.Layer_HalfCut) == Page_Layers_.end())
        return QString::fromUtf8("No layer '%1' on this page \u2014 choose %2").arg(layer, Lbl_HalfCut_Name->text());
    return QString("Nothing to cut on layer '%1'").arg(layer);
}

bool TForm_Main::Shows_Drop_Hint() const
{
    const TPDF_PathCore& core = *PathCore_;
    return Doc_File_.empty() && core.Regs_.empty() && core.ObjHs_.empty() && core.ObjFs_.empty() &&
           core.Plts_.empty();
}

void TForm_Main::Draw_View_Notes(QImage& bitmap, const QFont& font)
{
    if (Shows_Drop_Hint()) {
        Draw_Centred_Note(bitmap, font, "drag & drop *.pdf or *.ai", Hint_Ink);
        return;
    }
    const QString notice = Layer_Notice();
    if (!notice.isEmpty())
        Draw_Centred_Note(bitmap, font, notice, Notice_Ink, Notice_Back);
}

bool TForm_Main::Loading() const { return Load_Progress_ && Load_Progress_->Busy(); }

void TForm_Main::Set_Progress_Delay(std::chrono::milliseconds delay) { Load_Progress_->Set_Delay(delay); }

void TForm_Main::Run_Load(const std::function<void()>& load)
{
    {
        TLoad_Scope scope(*Load_Progress_);
        load();
    }
    if (Loading())
        return;
    if (std::exchange(Render_Skipped_, false))
        PathView_->Redraw(0);
    if (std::exchange(Close_Pending_, false))
        QTimer::singleShot(0, this, [this] { close(); });
}
