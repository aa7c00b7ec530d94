// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app/cut_mode_settings.h"

#include <algorithm>

#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>

namespace {

// The lists' pages, in cutting order: the name on the tab, the key of the
// settings file and the page's object name.
struct TList_Page {
    const char* Tab;
    const char* Key;
    const char* Name;
    TCut_Mode TCut_Modes::*Mode;
};
const TList_Page List_Pages[] = {{"Half Cut", "Half", "TS_Half_Cut_Mode", &TCut_Modes::Half},
                                 {"Perforation", "Perforation", "TS_Perforation_Mode", &TCut_Modes::Perf},
                                 {"Crease", "Crease", "TS_Crease_Mode", &TCut_Modes::Crease},
                                 {"Full Cut", "Full", "TS_Full_Cut_Mode", &TCut_Modes::Full}};

const char* const Mode_Texts[] = {"Cut", "Perforate", "Crease", "Draw (pen)"};

// A tie below this would leave nothing holding the piece.
constexpr double Min_Tie_Mm = 0.1;

QSpinBox* Int_Box(const char* name, int lo, int hi, int value, const char* zero_text = nullptr)
{
    auto* box = new QSpinBox;
    box->setObjectName(name);
    box->setRange(lo, hi);
    if (zero_text)
        box->setSpecialValueText(zero_text);
    box->setValue(value);
    return box;
}

QDoubleSpinBox* Mm_Box(const char* name, double lo, double value)
{
    auto* box = new QDoubleSpinBox;
    box->setObjectName(name);
    box->setRange(lo, 1000);
    box->setDecimals(2);
    box->setSingleStep(0.5);
    box->setSuffix(" mm");
    box->setValue(value);
    return box;
}

QWidget* List_Page(const TList_Page& p, const TCut_Mode& m)
{
    auto* page = new QWidget;
    page->setObjectName(p.Name);
    auto* form = new QFormLayout(page);
    auto* mode = new QComboBox;
    mode->setObjectName("CB_Mode");
    for (const char* t : Mode_Texts)
        mode->addItem(t);
    mode->setCurrentIndex(int(m.Mode));
    form->addRow("Mode", mode);
    form->addRow("Passes", Int_Box("Ed_Passes", 1, Max_Passes, m.Passes));
    form->addRow("Speed", Int_Box("Ed_Speed", 0, 999, m.Speed, "machine's own"));
    form->addRow("Force", Int_Box("Ed_Force", 0, 999, m.Force, "machine's own"));
    return page;
}

QWidget* Shared_Page(const TCut_Modes& m)
{
    auto* page = new QWidget;
    page->setObjectName("TS_Cut_Tools");
    auto* form = new QFormLayout(page);
    form->addRow("Perforation cut", Mm_Box("Ed_Perf_Cut", 0.1, m.Perf_Cut_Mm));
    form->addRow("Perforation tie", Mm_Box("Ed_Perf_Tie", Min_Tie_Mm, m.Perf_Tie_Mm));
    form->addRow("Knife tool", Int_Box("Ed_Knife_Tool", 1, 8, m.Cut_Tool));
    form->addRow("Crease tool", Int_Box("Ed_Crease_Tool", 1, 8, m.Crease_Tool));
    form->addRow("Drawing pen", Int_Box("Ed_Draw_Pen", 1, 8, m.Draw_Pen));
    return page;
}

template <typename T>
T Child(const QWidget& page, const char* name)
{
    return page.findChild<T>(name);
}

}  // namespace

void Load_Cut_Mode_Settings(TCut_Modes& m)
{
    QSettings s("vantrel", "vantrel");
    s.beginGroup("CutModes");
    for (const TList_Page& p : List_Pages) {
        TCut_Mode& c = m.*p.Mode;
        const QString k = p.Key;
        c.Mode = TMode_Kind(std::clamp(s.value(k + "Mode", int(c.Mode)).toInt(), 0, int(mkDraw)));
        c.Passes = std::clamp(s.value(k + "Passes", c.Passes).toInt(), 1, Max_Passes);
        c.Speed = std::clamp(s.value(k + "Speed", c.Speed).toInt(), 0, 999);
        c.Force = std::clamp(s.value(k + "Force", c.Force).toInt(), 0, 999);
    }
    m.Perf_Cut_Mm = std::clamp(s.value("PerfCut", double(m.Perf_Cut_Mm)).toFloat(), 0.1f, 1000.0f);
    m.Perf_Tie_Mm = std::clamp(s.value("PerfTie", double(m.Perf_Tie_Mm)).toFloat(), float(Min_Tie_Mm), 1000.0f);
    m.Cut_Tool = std::clamp(s.value("KnifeTool", m.Cut_Tool).toInt(), 1, 8);
    m.Crease_Tool = std::clamp(s.value("CreaseTool", m.Crease_Tool).toInt(), 1, 8);
    m.Draw_Pen = std::clamp(s.value("DrawPen", m.Draw_Pen).toInt(), 1, 8);
}

void Store_Cut_Mode_Settings(const TCut_Modes& m)
{
    QSettings s("vantrel", "vantrel");
    s.beginGroup("CutModes");
    for (const TList_Page& p : List_Pages) {
        const TCut_Mode& c = m.*p.Mode;
        const QString k = p.Key;
        s.setValue(k + "Mode", int(c.Mode));
        s.setValue(k + "Passes", c.Passes);
        s.setValue(k + "Speed", c.Speed);
        s.setValue(k + "Force", c.Force);
    }
    s.setValue("PerfCut", double(m.Perf_Cut_Mm));
    s.setValue("PerfTie", double(m.Perf_Tie_Mm));
    s.setValue("KnifeTool", m.Cut_Tool);
    s.setValue("CreaseTool", m.Crease_Tool);
    s.setValue("DrawPen", m.Draw_Pen);
}

std::vector<QWidget*> Add_Cut_Mode_Pages(QDialog& setup, const TCut_Modes& modes)
{
    std::vector<QWidget*> pages;
    auto* tabs = setup.findChild<QTabWidget*>("TB_Menu");
    for (const TList_Page& p : List_Pages) {
        pages.push_back(List_Page(p, modes.*p.Mode));
        if (tabs)
            tabs->addTab(pages.back(), p.Tab);
    }
    pages.push_back(Shared_Page(modes));
    if (tabs)
        tabs->addTab(pages.back(), "Perforation, Tools");
    return pages;
}

TCut_Modes Read_Cut_Mode_Pages(const std::vector<QWidget*>& pages, TCut_Modes m)
{
    for (size_t i = 0; i < std::size(List_Pages) && i < pages.size(); ++i) {
        const QWidget& page = *pages[i];
        TCut_Mode& c = m.*List_Pages[i].Mode;
        c.Mode = TMode_Kind(Child<QComboBox*>(page, "CB_Mode")->currentIndex());
        c.Passes = Child<QSpinBox*>(page, "Ed_Passes")->value();
        c.Speed = Child<QSpinBox*>(page, "Ed_Speed")->value();
        c.Force = Child<QSpinBox*>(page, "Ed_Force")->value();
    }
    if (pages.size() > std::size(List_Pages)) {
        const QWidget& page = *pages[std::size(List_Pages)];
        m.Perf_Cut_Mm = float(Child<QDoubleSpinBox*>(page, "Ed_Perf_Cut")->value());
        m.Perf_Tie_Mm = float(Child<QDoubleSpinBox*>(page, "Ed_Perf_Tie")->value());
        m.Cut_Tool = Child<QSpinBox*>(page, "Ed_Knife_Tool")->value();
        m.Crease_Tool = Child<QSpinBox*>(page, "Ed_Crease_Tool")->value();
        m.Draw_Pen = Child<QSpinBox*>(page, "Ed_Draw_Pen")->value();
    }
    return m;
}
