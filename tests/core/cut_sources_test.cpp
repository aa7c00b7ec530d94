// Choosing a page's spot colour by the table of names: the table's order
// decides, any spelling of a name matches, and the page's own spelling is
// what is read.
// SPDX-License-Identifier: AGPL-3.0-or-later
#include "core/cut_sources.h"

#include <gtest/gtest.h>

namespace {

TEST(Colorant_Key, SpellingsOfOneInkAreOneKey)
{
    const std::pair<const char*, const char*> cases[] = {
        {"CutContour", "cutcontour"}, {"Cut Contour", "cutcontour"}, {"cut_contour", "cutcontour"},
        {"CUT-CONTOUR", "cutcontour"}, {"Thru-cut", "thrucut"},      {"ThruCut", "thrucut"},
        {"", ""},                      {"Perf 2", "perf2"},
    };
    for (const auto& [name, key] : cases)
        EXPECT_EQ(Colorant_Key(name), key) << name;
    // Letters beyond ASCII are left as they are.
    EXPECT_NE(Colorant_Key("Schnitt\xC3\x84"), Colorant_Key("schnitt\xC3\xA4"));
}

TEST(Pick_Spot, TableOrderAndSpellings)
{
    const TSpot_Names table;
    const struct {
        const char* name;
        std::vector<std::string> page;
        TCut_Kind kind;
        std::optional<std::string> picked;
    } cases[] = {
        {"the common name", {"Cyan", "CutContour"}, ckHalf_Cut, "CutContour"},
        {"spelled otherwise, read as the page spells it", {"Cut Contour"}, ckHalf_Cut, "Cut Contour"},
        {"the table's order, not the page's", {"Cut", "KISS_CUT"}, ckHalf_Cut, "KISS_CUT"},
        {"through cut", {"CutContour", "thru cut"}, ckFull_Cut, "thru cut"},
        {"perforation", {"PerfCutContour", "CutContour"}, ckPerforation, "PerfCutContour"},
        {"crease", {"score"}, ckCrease, "score"},
        {"none of them", {"Pantone 185 C"}, ckHalf_Cut, std::nullopt},
        {"a name that is only a part", {"CutContour2"}, ckHalf_Cut, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Pick_Spot(c.page, table.Of(c.kind)), c.picked);
    }
    EXPECT_EQ(Pick_Spot({"X"}, {"", "-"}), std::nullopt);  // empty names in an edited table match nothing
    // A colour another list reads is passed over, however spelled; a layer
    // of the same name takes nothing.
    EXPECT_EQ(Pick_Spot({"Die Line", "Die"}, {"Dieline", "Die"}, "spot:DIE_LINE"), "Die");
    EXPECT_EQ(Pick_Spot({"Die Line"}, {"Dieline"}, "spot:Dieline"), std::nullopt);
    EXPECT_EQ(Pick_Spot({"Die Line"}, {"Dieline"}, "Dieline"), "Die Line");
}

TEST(Cut_Source, SpotSourcesAreMarked)
{
    EXPECT_TRUE(Is_Spot_Source("spot:CutContour"));
    EXPECT_EQ(Spot_Of("spot:Cut Contour"), "Cut Contour");
    EXPECT_EQ(Spot_Source("Die"), "spot:Die");
    EXPECT_FALSE(Is_Spot_Source("KissCut"));
    EXPECT_FALSE(Is_Spot_Source("Spot:CutContour"));  // a layer may be named so
}

}  // namespace
