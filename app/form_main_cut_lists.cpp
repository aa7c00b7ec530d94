// SPDX-License-Identifier: AGPL-3.0-or-later
// The half-cut and full-cut lists of the main window: the page's layers,
// then the spot colours it paints, marked as such; and the automatic
// choices the command line makes too.
#include "app/common/num_text.h"
#include "app/form_main.h"
#include "convert/reg_marks.h"
#include "core/cut_sources.h"
#include "core/path_core.h"
#include "pdf/pdf_doc.h"
#include "pdf/pdf_layers.h"
#include "pdf/pdf_page.h"

#include <algorithm>

#include <QComboBox>

namespace {

QString Spot_Entry(const std::string& colorant)
{
    return QString::fromStdString(colorant) + " (spot colour)";
}

void Add_Spots(QComboBox* list, const std::vector<std::string>& spots)
{
    for (const std::string& s : spots)
        list->addItem(Spot_Entry(s), QString::fromStdString(Spot_Source(s)));
}

// The entry of source among the spot entries, from first on; -1 when the
// page does not paint it.
int Spot_Index(const std::vector<std::string>& spots, const std::string& source, int first)
{
    if (!Is_Spot_Source(source))
        return -1;
    const std::string key = Colorant_Key(Spot_Of(source));
    const auto it = std::find_if(spots.begin(), spots.end(), [&](const std::string& s) { return Colorant_Key(s) == key; });
    return it == spots.end() ? -1 : first + static_cast<int>(it - spots.begin());
}

}  // namespace

std::string TForm_Main::Cut_Source(const QComboBox* list)
{
    const QVariant data = list->currentData();
    if (data.isValid())
        return data.toString().toStdString();
    return Trim_Text(list->currentText().toStdString());
}

void TForm_Main::Fill_Cut_Lists()
{
    TPDF_PathCore& core = *PathCore_;
    const std::vector<std::string>& names = Page_Layers_;
    const int spots_at = static_cast<int>(names.size());
    QStringList items;
    for (const auto& n : names)
        items << QString::fromStdString(n);
    CB_HalfCut_Name->clear();
    CB_HalfCut_Name->addItems(items);
    Add_Spots(CB_HalfCut_Name, Page_Spots_);
    // A spot colour the user chose stays chosen on pages that paint it.
    int half = Spot_Index(Page_Spots_, core.Layer_HalfCut, spots_at);
    if (half < 0) {
        // Never the full-cut layer: its paths would be cut twice.
        const THalf_Cut_Pick pick = Auto_Half_Cut(names, core.Layer_HalfCut, core.Layer_FlexCut,
                                                  [this] { return Page_Spots_; }, core.Spot_Names.Half_Cut);
        if (pick.Rule == hrSpot) {
            core.Layer_HalfCut = Spot_Source(pick.Spot);
            half = Spot_Index(Page_Spots_, core.Layer_HalfCut, spots_at);
        } else if (pick.Index >= 0) {
            core.Layer_HalfCut = names[static_cast<std::size_t>(pick.Index)];
            half = pick.Index;
        }
    }
    CB_HalfCut_Name->setCurrentIndex(half);

    // A spot colour chosen by itself for the last page is not the user's.
    if (!Flex_Before_Spot_.empty()) {
        core.Layer_FlexCut = Flex_Before_Spot_;
        Flex_Before_Spot_.clear();
    }
    CB_FlexCut_Name->clear();
    if (names.size() + Page_Spots_.size() < 2) {
        CB_FlexCut_Name->setEnabled(false);
        return;
    }
    CB_FlexCut_Name->setEnabled(true);
    CB_FlexCut_Name->addItem("None");
    CB_FlexCut_Name->addItems(items);
    Add_Spots(CB_FlexCut_Name, Page_Spots_);
    int full = Spot_Index(Page_Spots_, core.Layer_FlexCut, spots_at + 1);
    // Without a layer of the setting's name, a spot colour named as a
    // through cut is the full cut.
    if (full < 0 && !Is_Spot_Source(core.Layer_FlexCut) && !core.Doc()->Page()->Layers()->Exists(core.Layer_FlexCut))
        if (const auto spot = Pick_Spot(Page_Spots_, core.Spot_Names.Full_Cut, core.Layer_HalfCut)) {
            Flex_Before_Spot_ = core.Layer_FlexCut;
            core.Layer_FlexCut = Spot_Source(*spot);
            full = Spot_Index(Page_Spots_, core.Layer_FlexCut, spots_at + 1);
        }
    // Otherwise it shows the page's second layer; the core keeps reading
    // Layer_FlexCut until the user picks an entry.
    CB_FlexCut_Name->setCurrentIndex(full >= 0 ? full : 2);
}
