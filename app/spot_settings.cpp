// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/spot_settings.h"

#include "app/common/num_text.h"

#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTabWidget>

namespace {

struct TKind_Row {
    TCut_Kind Kind;
    const char* Key;    // in the settings file
    const char* Label;  // on the page
    const char* Field;  // the line edit's object name
};

constexpr TKind_Row Kind_Rows[] = {
    {ckHalf_Cut, "HalfCut", "Kiss cut (half cut)", "Ed_Spot_Half"},
    {ckFull_Cut, "FullCut", "Through cut (full cut)", "Ed_Spot_Full"},
    {ckPerforation, "Perforation", "Perforation", "Ed_Spot_Perforation"},
    {ckCrease, "Crease", "Crease", "Ed_Spot_Crease"},
};

}  // namespace

std::string Spot_List_Text(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& n : names)
        text += (text.empty() ? "" : ", ") + n;
    return text;
}

std::vector<std::string> Spot_List_Of(const std::string& text)
{
    std::vector<std::string> names;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        std::string name = Trim_Text(text.substr(start, comma - start));
        if (!Colorant_Key(name).empty())
            names.push_back(std::move(name));
        start = comma + 1;
    }
    return names;
}

void Load_Spot_Settings(TSpot_Names& names)
{
    QSettings s("vantrel", "vantrel");
    s.beginGroup("SpotColours");
    for (const TKind_Row& row : Kind_Rows)
        if (s.contains(row.Key))
            names.Of(row.Kind) = Spot_List_Of(s.value(row.Key).toString().toStdString());
}

void Store_Spot_Settings(const TSpot_Names& names)
{
    QSettings s("vantrel", "vantrel");
    s.beginGroup("SpotColours");
    for (const TKind_Row& row : Kind_Rows)
        s.setValue(row.Key, QString::fromStdString(Spot_List_Text(names.Of(row.Kind))));
}

QWidget* Add_Spot_Page(QDialog& setup, const TSpot_Names& names)
{
    auto* page = new QWidget;
    page->setObjectName("TS_Spot_Colours");
    auto* form = new QFormLayout(page);
    auto* note = new QLabel("Paths painted in these spot colours are cut when no layer is chosen for the list. "
                            "Names apart by commas, most wanted first; case, spaces, hyphens and underscores "
                            "do not count.");
    note->setWordWrap(true);
    form->addRow(note);
    for (const TKind_Row& row : Kind_Rows) {
        auto* edit = new QLineEdit(QString::fromStdString(Spot_List_Text(names.Of(row.Kind))));
        edit->setObjectName(row.Field);
        form->addRow(row.Label, edit);
    }
    if (auto* tabs = setup.findChild<QTabWidget*>("TB_Menu"))
        tabs->addTab(page, "Spot colours");
    return page;
}

TSpot_Names Read_Spot_Page(const QWidget& page)
{
    TSpot_Names names;
    for (const TKind_Row& row : Kind_Rows)
        names.Of(row.Kind) = Spot_List_Of(page.findChild<QLineEdit*>(row.Field)->text().toStdString());
    return names;
}
