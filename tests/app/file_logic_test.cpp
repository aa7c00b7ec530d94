// SPDX-License-Identifier: AGPL-3.0-or-later
// File kinds, document names, save names and the page turn sequence.
#include "app/core_options.h"
#include "app/common/file_kind.h"
#include "app/common/save_name.h"
#include "app/version_text.h"

#include <gtest/gtest.h>

namespace {

struct TKind_Case {
    const char* Name;
    TOut_Format Kind;
};

TEST(File_Kind, first_text_found_decides)
{
    const TKind_Case cases[] = {
        {"/jobs/card.pdf", ofPDF},
        {"/jobs/CARD.PDF", ofPDF},
        {"/jobs/design.ai.pdf", ofPDF},      // ".PDF" is tested before ".AI"
        {"/jobs/cut.aircraft.plt", ofAI},    // ".AI" occurs before ".PLT" is tested
        {"/jobs/logo.ai", ofAI},
        {"/jobs/a.gpgl", ofGPGL},
        {"/jobs/a.dmpl", ofDMPL},
        {"/jobs/b.plt", ofPLT},
        {"/jobs/b.tsf", ofTSF},
        {"/jobs/s.dst", ofDST},
        {"/jobs/r.mpf", ofMPF},
        {"/jobs/a.txt", ofNone},
        {"/jobs/noext", ofNone},
        {"/my.pdf.d/notes.txt", ofNone},     // the folder does not count
        {"/jobs/x.pdfx", ofPDF},             // anywhere in the name, not only at its end
    };
    for (const auto& c : cases)
        EXPECT_EQ(File_Kind(c.Name), c.Kind) << c.Name;
}

TEST(File_Kind, groups)
{
    for (TOut_Format k : {ofPDF, ofAI})
        EXPECT_TRUE(Is_Doc_Kind(k) && !Is_Plot_Kind(k)) << int(k);
    for (TOut_Format k : {ofGPGL, ofDMPL, ofPLT, ofTSF})
        EXPECT_TRUE(Is_Plot_Kind(k) && !Is_Doc_Kind(k)) << int(k);
    // Recognised, but neither opened nor laid over the page.
    for (TOut_Format k : {ofNone, ofDST, ofMPF})
        EXPECT_FALSE(Is_Doc_Kind(k) || Is_Plot_Kind(k)) << int(k);
}

TEST(Strip_Ext, removes_from_the_last_dot)
{
    EXPECT_EQ(Strip_Ext("/jobs/card.pdf"), "/jobs/card");
    EXPECT_EQ(Strip_Ext("/jobs/design.ai.pdf"), "/jobs/design.ai");
    EXPECT_EQ(Strip_Ext("/jobs/noext"), "/jobs/noext");
    EXPECT_EQ(File_Base_Name("/jobs/card.pdf"), "card.pdf");
    EXPECT_EQ(File_Base_Name("card.pdf"), "card.pdf");
}

TEST(Save_File_Name, names_of_every_entry)
{
    const char* const expected[] = {
        "/jobs/card_plot.pdf",  "/jobs/card_plot.gpgl", "/jobs/card_plot.dmpl",
        "/jobs/card_plot.plt",  "/jobs/card_plot.plt",  "/jobs/card_plot.tsf",
        "/jobs/card_KissCut_2.5mm.dst", "/jobs/card_2032dpi.gpgl", "/jobs/card.mpf",
    };
    for (int entry = 0; entry < 9; ++entry)
        EXPECT_EQ(Save_File_Name(entry, "/jobs/card.pdf", "KissCut", 2.5f), expected[entry]) << entry;
    EXPECT_EQ(Save_File_Name(9, "/jobs/card.pdf", "KissCut", 2.5f), "");
    EXPECT_EQ(Save_File_Name(-1, "/jobs/card.pdf", "KissCut", 2.5f), "");
}

TEST(Save_File_Name, stitch_length_and_layer)
{
    // One decimal when that is the whole length, else as many as it takes:
    // lengths that differ never share a file.
    const struct {
        float mm;
        const char* name;
    } lengths[] = {
        {2.5f, "/j/card_Cut_2.5mm.dst"},     {3.f, "/j/card_Cut_3.0mm.dst"},
        {0.01f, "/j/card_Cut_0.01mm.dst"},   {12.25f, "/j/card_Cut_12.25mm.dst"},
        {2.501f, "/j/card_Cut_2.501mm.dst"}, {2.504f, "/j/card_Cut_2.504mm.dst"},
    };
    for (const auto& l : lengths)
        EXPECT_EQ(Save_File_Name(6, "/j/card.pdf", "Cut", l.mm), l.name) << l.mm;
    // A layer name never leads the file out of the document's folder.
    EXPECT_EQ(Save_File_Name(6, "/j/card.pdf", "../x", 2.5f), "/j/card_.._x_2.5mm.dst");
    // Nor onto another line of the messages that name it.
    EXPECT_EQ(Save_File_Name(6, "/j/card.pdf", "a\nb\r\x7F", 2.5f), "/j/card_a_b___2.5mm.dst");
}

TEST(Save_Param_Default, by_preset)
{
    EXPECT_FLOAT_EQ(Save_Param_Default(ppCurve_Res), 0.02f);
    EXPECT_FLOAT_EQ(Save_Param_Default(ppStitch_Len), 2.5f);
    EXPECT_FLOAT_EQ(Save_Param_Default(ppZero), 0.f);
}

TEST(Rotate_Next, four_turns_return_to_the_start)
{
    TCoreOptions o{coOpti_Line, coLoad_Doc_FlipH};
    const TCoreOptions start = o;
    const TCoreOption turns[] = {coLoad_Doc_Rot090, coLoad_Doc_Rot180, coLoad_Doc_Rot270};
    for (int i = 0; i < 3; ++i) {
        Rotate_Next(o);
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(o.Has(turns[j]), i == j) << "turn " << i << " option " << j;
        EXPECT_TRUE(o.Has(coOpti_Line) && o.Has(coLoad_Doc_FlipH));
    }
    Rotate_Next(o);
    EXPECT_EQ(o, start);
}

TEST(Rotate_Next, first_turn_set_wins)
{
    // Only the first turn the loader honours moves on.
    TCoreOptions o{coLoad_Doc_Rot090, coLoad_Doc_Rot270};
    Rotate_Next(o);
    EXPECT_EQ(o, (TCoreOptions{coLoad_Doc_Rot180, coLoad_Doc_Rot270}));
}

TEST(Clear_Turns, clears_turns_and_mirrors_only)
{
    TCoreOptions o{coLoad_Doc_Rot090, coLoad_Doc_Rot180, coLoad_Doc_Rot270, coLoad_Doc_FlipH,
                   coLoad_Doc_FlipV,  coLoad_Inc_FillObj, coOpti_Near};
    Clear_Turns(o);
    EXPECT_EQ(o, (TCoreOptions{coLoad_Inc_FillObj, coOpti_Near}));
}

TEST(Route_Style_Of, entry_texts)
{
    EXPECT_EQ(Route_Style_Of("Route None"), rsRoute_None);
    EXPECT_EQ(Route_Style_Of("Route TSP"), rsRoute_TSP);
    EXPECT_EQ(Route_Style_Of(" route tspopt "), rsRoute_TSPOpt);
    EXPECT_EQ(Route_Style_Of("Route Ymin"), rsRoute_YMin);
    EXPECT_EQ(Route_Style_Of("Route Best"), rsRoute_Best);
    EXPECT_EQ(Route_Style_Of("Route"), rsRoute_None);
    EXPECT_EQ(Route_Style_Of(""), rsRoute_None);
}

TEST(Version_Text, from_version_and_build)
{
    EXPECT_EQ(Version_Text("1.0.2", 779), "Ver 1.0.2 Build 779");
    EXPECT_EQ(Version_Text("1.0.2.5", 779), "Ver 1.0.2 Build 779");
    EXPECT_EQ(Version_Text("1.0", 779), "Ver 0.0.0 Build 0");
    EXPECT_EQ(Version_Text("", 0), "Ver 0.0.0 Build 0");
    EXPECT_EQ(Version_Text("1.x.2", 3), "Ver 0.0.0 Build 0");
    EXPECT_EQ(Program_Version_Text(), Version_Text(VANTREL_VERSION, VANTREL_BUILD));
}

}  // namespace
