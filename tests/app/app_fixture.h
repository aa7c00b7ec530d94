// SPDX-License-Identifier: AGPL-3.0-or-later
// Shared pieces of the main window tests: a temporary folder, documents
// with chosen layers, and a window whose dialogs are recorders.
#pragma once

#include "app/form_main.h"
#include "support/pdf_fixture.h"

#include <QString>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace app_test {

// A one-page document: each named layer holds a stroked box; "blackmark"
// holds four filled registration marks instead.
bool Make_Doc(const std::string& path, const std::vector<std::string>& layers);

// A document of n pages, each with a stroked box on "KissCut"; page i is
// (300 + 100 i) points wide, so that the page read shows in the core.
bool Make_Pages(const std::string& path, int n);

// A small HP-GL plot file of two strokes.
bool Make_Plot(const std::string& path);

bool Write_Text(const std::string& path, const std::string& text);

// A check box's or label's caption and where its letters start, in the
// control's own pixels (empty for other controls).
struct TCaption {
    QString Text;
    int Left = 0;
};
TCaption Caption_Of(QWidget* control);

struct TMessage {
    QString Title, Text;
};

// The title the window shows without a document.
QString Base_Title();

// A window as the user gets it, with messages recorded instead of shown.
class Form_Main_Test : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    template <typename T>
    T* Child(const char* name) const
    {
        T* w = Form->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    TPDF_PathCore& Core() { return Form->PathCore(); }
    QString Memo_Text() const;
    // Shows the window as the active one (the splash of the first
    // activation closed), so that its shortcuts answer keys.
    void Show_Active();

    std::unique_ptr<TForm_Main> Form;
    // Faults and results told, in order; the questions asked, answered
    // with Answer.
    std::vector<TMessage> Messages;
    std::vector<TMessage> Questions;
    bool Answer = true;
    TTemp_Dir Dir;
};

}  // namespace app_test
