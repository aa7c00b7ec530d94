// SPDX-License-Identifier: AGPL-3.0-or-later
#include "core/path_core.h"

#include "pdf/pdf_doc.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

TEST(Path_Core, Defaults_At_Creation)
{
    TPDF_PathCore core;
    EXPECT_NE(core.Comp(), nullptr);
    EXPECT_NE(core.Doc(), nullptr);
    EXPECT_EQ(core.Page_Size, (TfPt{300, 300}));
    EXPECT_EQ(core.Reg.Origin, TfPt{});
    EXPECT_EQ(core.Reg.Mark_Size, (TfPt{120, 120}));
    // The registration area starts out as large as the page, so a change to one default has to be
    // matched in the other.
    EXPECT_EQ(core.Reg.Extent, core.Page_Size);
    EXPECT_TRUE(core.Regs_.empty());
    EXPECT_TRUE(core.ObjHs_.empty());
    EXPECT_TRUE(core.ObjFs_.empty());
    EXPECT_TRUE(core.Plts_.empty());
    EXPECT_TRUE(core.Info_FillObjs.empty());
    EXPECT_TRUE(core.Clusters.Boxes.empty());
    EXPECT_TRUE(core.Text.empty());

    // The whole set is compared, so a default that is added fails the test just as one that is
    // missing does.
    TCoreOptions opts{coOpti_Route, coOpti_SameObj, coOpti_SmallObj, coOpti_AdjStartPt, coOpti_Line,
                      coOpti_Curve, coOpti_Angle, coOpti_CutSort, coRender_Show_iObj};
    EXPECT_EQ(core.Options, opts);
    EXPECT_EQ(core.Renders, (TRenderOptions{roRegMark, roHalfCut, roFullCut}));
    EXPECT_EQ(core.Opti_Route_Style, rsRoute_TSP);
    EXPECT_EQ(core.Opti_Route_Level, rlHigh);
    EXPECT_FLOAT_EQ(core.Opti_SmallObj, 0.1f);
    EXPECT_FLOAT_EQ(core.Opti_Line, 0.2f);
    EXPECT_FLOAT_EQ(core.Opti_Curve, 1);
    EXPECT_FLOAT_EQ(core.Opti_Near, 5);
    EXPECT_EQ(core.Save_Num_Format, nfInteger);
    EXPECT_EQ(core.Layer_HalfCut, "KissCut");
    EXPECT_EQ(core.Layer_FlexCut, "FlexCut");
    EXPECT_FLOAT_EQ(core.Warn_Angle, 35);
    EXPECT_FLOAT_EQ(core.Warn_Angle_Len, 5);
    EXPECT_FLOAT_EQ(core.Warn_Near, 2);
    EXPECT_FALSE(core.OnDebug);
    EXPECT_FALSE(core.OnPage);
    EXPECT_FALSE(core.OnPageLayer);
}

// A length of -2 in Source and Optimized marks a value that was not computed yet and cannot be
// mistaken for a measured length of zero. Routed is different and starts at plain zeros.
TEST(Path_Core, Reports_Start_Not_Computed)
{
    TPDF_PathCore core;
    for (const TReport* r : {&core.Reports.Source, &core.Reports.Optimized}) {
        EXPECT_EQ(r->Obj_Count, 0);
        EXPECT_EQ(r->Obj_Len, -2.0f);
        EXPECT_EQ(r->Move_X, -2.0f);
        EXPECT_EQ(r->Move_Y, -2.0f);
        EXPECT_EQ(r->Move_Len, -2.0f);
        EXPECT_EQ(r->Total_Len, -2.0f);
        EXPECT_EQ(r->Efficiency, 0);
        EXPECT_EQ(r->Print_Time, 0);
        EXPECT_EQ(r->Line_Opt_Count, 0);
        EXPECT_TRUE(r->Summary.empty());
    }
    const TReport& z = core.Reports.Routed;
    EXPECT_EQ(z.Obj_Len, 0);
    EXPECT_EQ(z.Total_Len, 0);
    EXPECT_EQ(z.Move_Len, 0);
}

TEST(Path_Core, Colors_At_Creation)
{
    TPDF_PathCore core;
    // The colours keep red in the lowest byte, the order that Obj_Stroke and Obj_Fill produce, so
    // 0x0000FF is pure red.
    const TCore_Colors& c = core.Colors;
    EXPECT_EQ(c.Clr_Opened, 0x2492FFu);
    EXPECT_EQ(c.Clr_Angle, 0xFF00FFu);
    EXPECT_EQ(c.Clr_Line, 0x0000FFu);
    EXPECT_EQ(c.Clr_Curve, 0x40FF00u);
    EXPECT_EQ(c.Clr_Near, 0xFF8000u);
    EXPECT_EQ(c.Clr_Plot, 0x8000FFu);
    const TColor layers[10] = {0x74A600, 0x800080, 0xFF0000, 0xFF00FF, 0x800000,
                               0x0000FF, 0xFFFF00, 0x808080, 0x008000, 0x808000};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(c.Clr_Layer[i], layers[i]) << i;
}

TEST(Path_Core, Option_Sets_Are_Bit_Sets)
{
    TCoreOptions o;
    o.Include(coRender_Warn_Near);
    o.Include(coNone);
    // An option's value is its bit position: coNone is bit 0 and coRender_Warn_Near bit 27.
    // Inserting an option before either one would shift these bits.
    EXPECT_EQ(o.Bits(), (1u << 27) | 1u);
    // coNone is a member like the others. Including it does not empty the set, and taking it out
    // leaves the rest in place.
    o.Set(coNone, false);
    EXPECT_FALSE(o.Has(coNone));
    EXPECT_TRUE(o.Has(coRender_Warn_Near));
}

// OnDebug is unset in a new core, so both forms of Debug_Msg have to return without calling it.
TEST(Path_Core, Debug_Msg_Without_Handler_Does_Nothing)
{
    TPDF_PathCore core;
    core.Debug_Msg(mcMsg, "nobody listens");
    core.Debug_Msg("");
    SUCCEED();
}

// The form with text alone reports under mcMsg. Text arrives unchanged, leading spaces included,
// and an empty message still makes a call instead of being dropped.
TEST(Path_Core, Debug_Msg_Passes_Code_And_Text_Even_Empty)
{
    TPDF_PathCore core;
    std::vector<std::pair<TMsg_Code, std::string>> got;
    // The handler writes into got by reference, so got has to outlive the last message.
    core.OnDebug = [&](TMsg_Code c, const std::string& t) { got.emplace_back(c, t); };
    core.Debug_Msg("  step");
    core.Debug_Msg("");
    core.Debug_Msg(mcErr, "x");
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], std::make_pair(mcMsg, std::string("  step")));
    EXPECT_EQ(got[1], std::make_pair(mcMsg, std::string()));
    EXPECT_EQ(got[2], std::make_pair(mcErr, std::string("x")));
}

// The calls go from narrow to wide: Plts_Clear empties one list, Objs_Clear the list it is given,
// and Objs_Clear_All all four. The size checks in between show that the neighbouring lists keep
// their three objects.
TEST(Path_Core, Clear_Empties_Lists_In_Turn)
{
    TPDF_PathCore core;
    for (TObj_List* l : {&core.Regs_, &core.ObjHs_, &core.ObjFs_, &core.Plts_})
        for (int i = 0; i < 3; ++i)
            l->push_back(core.Obj_New());
    core.Plts_Clear();
    EXPECT_TRUE(core.Plts_.empty());
    EXPECT_EQ(core.ObjFs_.size(), 3u);
    core.Objs_Clear(core.ObjHs_);
    EXPECT_TRUE(core.ObjHs_.empty());
    EXPECT_EQ(core.Regs_.size(), 3u);
    core.Objs_Clear_All();
    for (TObj_List* l : {&core.Regs_, &core.ObjHs_, &core.ObjFs_, &core.Plts_})
        EXPECT_TRUE(l->empty());
}

TEST(Path_Core, Destroying_Frees_Objects_In_Every_List)
{
    // Run under AddressSanitizer this catches leaks and double frees.
    auto core = std::make_unique<TPDF_PathCore>();
    // Each object gets operations and flattened points, so freeing it also has to free the storage
    // it holds.
    for (TObj_List* l : {&core->Regs_, &core->ObjHs_, &core->ObjFs_, &core->Plts_}) {
        for (int i = 0; i < 4; ++i) {
            auto obj = core->Obj_New();
            TfPt cur;
            core->Obj_Move_To(obj.get(), cur, cur, {1, 1});
            core->Obj_Line_To(obj.get(), cur, cur, 0, {float(i), 5});
            Obj_Build(*obj, 0.1f);
            // The list takes over ownership here, and obj is empty afterwards.
            l->push_back(std::move(obj));
        }
    }
    core->Info_FillObjs.push_back(std::make_unique<TRgn_Obj>());
    core->Clusters.Boxes.push_back({1, 2, 3, 4});
    core->Text.push_back("ctx.beginPath();");
    // These objects now point at the very list that holds them. The pointer does not own the list,
    // so destroying the list must not free anything through it.
    TPDF_PathCore::Objs_Set_Owner(core->Plts_, &core->Plts_);
    // Destroys the core while its lists are still full; nothing was cleared beforehand.
    core.reset();
    SUCCEED();
}

}  // namespace
