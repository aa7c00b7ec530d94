// SPDX-License-Identifier: AGPL-3.0-or-later
#include "app_fixture.h"

#include "app/version_text.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace app_test {

bool Make_Doc(const std::string& path, const std::vector<std::string>& layers)
{
    TPDF_Fixture pdf;
    TFix_Page& page = pdf.Add_Page(400, 300);
    TFix_Content c;
    float x = 60;
    for (const auto& name : layers) {
        const int n = pdf.Add_Layer(name);
        c.Layer(n);
        if (name == "blackmark") {
            c.Fill_Rgb(0, 0, 0);
            for (auto [mx, my] : {std::pair{10.f, 10.f}, {380.f, 10.f}, {10.f, 280.f}, {380.f, 280.f}})
                c.Rect(mx, my, 10, 10).Fill();
        } else {
            c.Stroke_Rgb(1, 0, 0).Rect(x, 80, 60, 40).Stroke();
            c.Stroke_Rgb(1, 0, 0).Rect(x + 10, 150, 40, 40).Stroke();
            x += 90;
        }
        c.End();
    }
    page.Contents.push_back(c.Str());
    return pdf.Save(path);
}

bool Make_Pages(const std::string& path, int n)
{
    TPDF_Fixture pdf;
    const int layer = pdf.Add_Layer("KissCut");
    for (int i = 1; i <= n; ++i) {
        TFix_Page& page = pdf.Add_Page(300.f + 100.f * float(i), 300);
        TFix_Content c;
        c.Layer(layer);
        c.Stroke_Rgb(1, 0, 0).Rect(40, 40, 60 + 10 * float(i), 40).Stroke();
        c.End();
        page.Contents.push_back(c.Str());
    }
    return pdf.Save(path);
}

bool Write_Text(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    return bool(out);
}

bool Make_Plot(const std::string& path)
{
    return Write_Text(path, "IN;\nSP1;\nPU400,400;\nPD4000,400;\nPD4000,4000;\nPU400,4000;\nPD400,6000;\nPU0,0;\n");
}

void Form_Main_Test::SetUp()
{
    ASSERT_FALSE(Dir.Path().empty());
    // Each test starts with the window's first-run language.
    QSettings("vantrel", "vantrel").remove("Interface");
    Form = std::make_unique<TForm_Main>();
    Form->OnMessage = [this](const QString& title, const QString& text) { Messages.push_back({title, text}); };
    Form->OnInfo = Form->OnMessage;
    Form->OnConfirm = [this](const QString& title, const QString& text) {
        Questions.push_back({title, text});
        return Answer;
    };
    Form->OnColorDialog = [](QColor&) { return false; };
    Form->OnOpenDialog = []() { return QString(); };
    Form->OnOpenUrl = [](const QString&) {};
}

void Form_Main_Test::TearDown()
{
    Form.reset();
    QSettings("vantrel", "vantrel").remove("Interface");
}

void Form_Main_Test::Show_Active()
{
    Form->show();
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != Form.get() && w->isVisible())
            w->close();
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
}

QString Base_Title() { return "Tarvex Plt Converter " + QString::fromStdString(Program_Version_Text()); }

QString Form_Main_Test::Memo_Text() const { return Child<QPlainTextEdit>("Memo_Debug")->toPlainText(); }

TCaption Caption_Of(QWidget* control)
{
    TCaption c;
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
        QStyleOptionButton opt;
        opt.initFrom(box);
        opt.text = box->text();
        c.Left = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, box).left();
        c.Text = box->text();
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        c.Left = label->contentsRect().left() + label->margin() + std::max(0, label->indent());
        c.Text = label->text();
    }
    return c;
}

}  // namespace app_test
