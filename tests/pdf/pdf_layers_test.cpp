// SPDX-License-Identifier: AGPL-3.0-or-later
#include "pdf_test_util.h"

#include <algorithm>

namespace {

// Four layers: two marks and a cut layer shown, "Kiss Cut" hidden and left
// out of the order list, "Café" with a name that is no ASCII.
struct TLayered {
    // Built in full by the constructor; a test only loads it, so each test starts from its own
    // untouched copy of the four layers.
    TPDF_Fixture Pdf;
    // The numbers Add_Layer returned. The content below passes them to Layer() to say which layer
    // a piece of drawing is on. Nothing is drawn on Café, so it shows that a layer without content
    // is still listed.
    int Mark, Cut, Kiss, Cafe;
    TLayered()
    {
        Mark = Pdf.Add_Layer("mySummaCutMark");
        Cut = Pdf.Add_Layer("FlexCut");
        // The second argument is the layer's state in the file, the third whether it is in the
        // order list. Both are false here, so this layer turns up among the groups but not among
        // the order items.
        Kiss = Pdf.Add_Layer("Kiss Cut", false, false);
        Cafe = Pdf.Add_Layer("Café");
        // Each piece has its own start point, which lets a script line be traced to its layer.
        // Scripts count y from the top of the page, here 100 high: the rectangle at (10, 10)
        // begins at "ctx.moveTo(10, 90);", the kiss line at (70, 30) and the line outside at (1,
        // 99).
        Pdf.Add_Page(200, 100).Contents.push_back(TFix_Content()
                                                      .Move(1, 1).Line(2, 2).Stroke()  // outside every layer
                                                      .Layer(Mark).Rect(10, 10, 5, 5).Stroke().End()
                                                      .Layer(Cut).Move(50, 50).Line(60, 50).Stroke().End()
                                                      .Layer(Kiss).Move(70, 70).Line(80, 70).Stroke().End()
                                                      .Str());
    }
};

// Keeps the list order, the base entry and repeated names, so a comparison with its result checks
// the position of every entry and not just which names occur.
std::vector<std::string> Names_Of(const TPDF_Layers& layers)
{
    std::vector<std::string> names;
    for (int i = 0; i < layers.Count(); ++i)
        names.push_back(layers.Layer_At(i)->Layer_Name);
    return names;
}

// Compares whole lines, so the expected text has to include the "ctx." prefix and the semicolon.
bool Has_Line(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace

// The list has one base entry, then the items of the order list, then every group of the document.
// With three ordered layers out of four that makes 1 + 3 + 4 = 8 entries.
TEST(PDF_Layers, Refresh_Lists_Order_Items_Then_Groups)
{
    TLayered l;
    TComp_Rig rig;
    ASSERT_TRUE(rig.Load(l.Pdf));
    const TPDF_Layers& layers = *rig.Doc->Page()->Layers();
    // "Kiss Cut" occurs once, at index 6, because only the group part knows it. The other three
    // names occur twice.
    const std::vector<std::string> names = {"_Base_Ground_", "mySummaCutMark", "FlexCut", "Café",
                                            "mySummaCutMark", "FlexCut", "Kiss Cut", "Café"};
    EXPECT_EQ(Names_Of(layers), names);
    // Lines up with names by index: entry 0 is the base, 1 to 3 are order items and 4 to 7 are
    // groups.
    const std::vector<std::uint8_t> kinds = {lkBase, lkOrder_Item, lkOrder_Item, lkOrder_Item,
                                             lkGroup, lkGroup, lkGroup, lkGroup};
    for (int i = 0; i < layers.Count(); ++i)
        EXPECT_EQ(layers.Layer_At(i)->Layer_Kind, kinds[i]) << i;
    // ID 0 means that no library layer stands behind the entry.
    EXPECT_EQ(layers.Layer_At(0)->Layer_ID, 0);
    // An order item and its group are the same library layer.
    EXPECT_NE(layers.Layer_At(2)->Layer_ID, 0);
    // Entries 2 and 5 are both "FlexCut", once as an order item and once as a group.
    EXPECT_EQ(layers.Layer_At(2)->Layer_ID, layers.Layer_At(5)->Layer_ID);
    // Names holds each name once, in the order of first appearance and without the base entry.
    // "Kiss Cut" therefore comes last here, although its group stands before that of "Café".
    EXPECT_EQ(layers.Names, (std::vector<std::string>{"mySummaCutMark", "FlexCut", "Café", "Kiss Cut"}));
    // An index outside the list gives a null pointer at either end, so a caller can probe without
    // checking Count() first.
    EXPECT_EQ(layers.Layer_At(-1), nullptr);
    EXPECT_EQ(layers.Layer_At(layers.Count()), nullptr);
}

TEST(PDF_Layers, Order_Labels_And_Nested_Lists)
{
    TPDF_Fixture pdf;
    pdf.Add_Layer("A");
    pdf.Add_Layer("B");
    pdf.Add_Page(100, 100);
    // {1} and {2} stand for the first and second layer added. The text in brackets is a label and
    // the inner array is a nested list. Reading flattens all of it: A, the label, B, and after
    // these the groups A and B.
    pdf.Order_Raw = "[{1} (Cut layers) [{2}]]";
    TComp_Rig rig;
    ASSERT_TRUE(rig.Load(pdf));
    const TPDF_Layers& layers = *rig.Doc->Page()->Layers();
    EXPECT_EQ(Names_Of(layers), (std::vector<std::string>{"_Base_Ground_", "A", "Cut layers", "B", "A", "B"}));
    EXPECT_EQ(layers.Layer_At(2)->Layer_ID, 0);  // a label is no group
    EXPECT_EQ(layers.Layer_At(2)->Layer_Kind, lkOrder_Item);
}

// Exists ignores case, also for letters outside ASCII, but it neither trims blanks nor accepts
// part of a name. The base entry does not count as a layer, whatever the case of its name.
TEST(PDF_Layers, Exists_Compares_Upper_Cased_Names)
{
    TLayered l;
    TComp_Rig rig;
    ASSERT_TRUE(rig.Load(l.Pdf));
    const TPDF_Layers& layers = *rig.Doc->Page()->Layers();
    // "kiss cut" is found although that layer is hidden and missing from the order list: being
    // known is enough. "Flex" is only the start of a name and fails.
    struct {
        const char* name;
        bool exists;
    } cases[] = {
        {"FlexCut", true},        {"flexcut", true},  {"FLEXCUT", true},  {"CAFÉ", true},
        {"kiss cut", true},       {" FlexCut", false}, {"FlexCut ", false}, {"_Base_Ground_", false},
        {"_base_ground_", false}, {"", false},        {"Flex", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(layers.Exists(c.name), c.exists) << '"' << c.name << '"';
}

// The excepted name is trimmed and compared without regard to case, so " flexcut " leaves out
// "FlexCut". Exists is stricter and refuses the same name with a blank around it.
TEST(PDF_Layers, Visible_Names_Leave_Out_The_Exception)
{
    TLayered l;
    TComp_Rig rig;
    ASSERT_TRUE(rig.Load(l.Pdf));
    const TPDF_Layers& layers = *rig.Doc->Page()->Layers();
    // Each visible name is given once, though an ordered layer has two entries in the list. An
    // empty exception leaves out nothing, and excepting "Kiss Cut" changes nothing because it is
    // hidden anyway.
    struct {
        const char* except;
        std::vector<std::string> names;
    } cases[] = {
        {"", {"mySummaCutMark", "FlexCut", "Café"}},
        {" flexcut ", {"mySummaCutMark", "Café"}},
        {"café", {"mySummaCutMark", "FlexCut"}},
        {"Kiss Cut", {"mySummaCutMark", "FlexCut", "Café"}},
    };
    for (const auto& c : cases) {
        // The old entry has to be gone afterwards: the call replaces the list and does not append
        // to it.
        std::vector<std::string> list = {"stale"};
        layers.Visible_Names(list, c.except);
        EXPECT_EQ(list, c.names) << '"' << c.except << '"';
    }
}

TEST(PDF_Layers, Visibility_Reads_And_Sets_The_Document_State)
{
    TLayered l;
    TComp_Rig rig;
    ASSERT_TRUE(rig.Load(l.Pdf));
    const TPDF_Layers& layers = *rig.Doc->Page()->Layers();
    TPDF_Layer* base = layers.Layer_At(0);
    // The groups begin at index 4, after the base and three order items, and "Kiss Cut" is the
    // third of them, hence 6.
    TPDF_Layer* kiss = layers.Layer_At(6);
    // Guards the fixed index: if the fixture or the list order changes, the test stops here and
    // does not go on with another layer.
    ASSERT_EQ(kiss->Layer_Name, "Kiss Cut");
    // Nothing has been switched yet, so this is the state the file itself gives the layer.
    EXPECT_FALSE(kiss->Is_Visible());
    kiss->Set_Visible(true);
    EXPECT_TRUE(kiss->Is_Visible());
    base->Set_Visible(true);  // no group: nothing happens
    EXPECT_FALSE(base->Is_Visible());
}

// Layer_Script switches every layer but the named one off and converts the page, so the script
// holds that layer and whatever is outside all layers. Names are matched as Exists does it: case
// is ignored, blanks are not.
TEST(PDF_Layers, Layer_Script_Shows_One_Layer_And_The_Content_Outside)
{
    TLayered l;
    TComp_Rig rig;
    ASSERT_TRUE(rig.Load(l.Pdf));
    TPDF_Page& page = *rig.Doc->Page();
    // The order of the rows matters, for all of them work on one page and the visibility carries
    // over. The three failing names come after "Kiss Cut" so that the check at the end can show
    // that a failed call switches nothing.
    struct {
        const char* name;
        const char* shown;  // the layer's own line in the script
        bool ok;
    } cases[] = {
        {"mySummaCutMark", "ctx.moveTo(10, 90);", true},
        {"flexcut", "ctx.moveTo(50, 50);", true},
        {"Kiss Cut", "ctx.moveTo(70, 30);", true},  // hidden before: shown now
        {" FlexCut", nullptr, false},
        {"_Base_Ground_", nullptr, false},
        {"Nowhere", nullptr, false},
    };
    // The start line of each layer's drawing. The loop below expects exactly the one equal to the
    // case's shown line and neither of the others.
    const char* layer_lines[] = {"ctx.moveTo(10, 90);", "ctx.moveTo(50, 50);", "ctx.moveTo(70, 30);"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A failed call has to empty the list as well, so a caller never takes an old script for
        // the new one.
        std::vector<std::string> lines = {"stale"};
        // At 72 dots per inch one script unit is one PDF point, which keeps the fixture's numbers
        // readable in the expected lines.
        EXPECT_EQ(page.Layer_Script(c.name, lines, 72), c.ok);
        if (!c.ok) {
            EXPECT_TRUE(lines.empty());
            continue;
        }
        EXPECT_TRUE(Has_Line(lines, "ctx.moveTo(1, 99);"));  // outside every layer
        for (const char* line : layer_lines)
            EXPECT_EQ(Has_Line(lines, line), std::string(line) == c.shown) << line;
        EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [](const std::string& s) { return s.empty(); }));
    }
    // The visibility of the last successful call stays.
    std::vector<std::string> visible;
    // "Kiss Cut" was the last name accepted. The three refused names after it left it as the only
    // visible layer.
    page.Layers()->Visible_Names(visible, "");
    EXPECT_EQ(visible, std::vector<std::string>{"Kiss Cut"});
}

TEST(PDF_Layers, Layers_Inside_Forms_Follow_Their_Groups)
{
    TPDF_Fixture pdf;
    int mark = pdf.Add_Layer("blackmark");
    int cut = pdf.Add_Layer("CutContour");
    int flex = pdf.Add_Layer("FlexCut");
    // A form whose content is on the cut layer, drawn inside the mark
    // layer's marked content, and a form that is itself on FlexCut.
    int nested = pdf.Add_Form({.Content = TFix_Content().Layer(cut).Move(5, 5).Line(9, 5).Stroke().End().Str()});
    // Here the layer belongs to the form itself, not to marked content inside it or around the
    // place where it is drawn.
    int own = pdf.Add_Form({.Content = TFix_Content().Move(20, 20).Line(30, 20).Stroke().Str(), .Layer = flex});
    pdf.Add_Page(100, 100).Contents.push_back(
        TFix_Content().Layer(mark).Do_Form(nested).End().Do_Form(own).Str());
    TComp_Rig rig;
    ASSERT_TRUE(rig.Load(pdf));
    TPDF_Page& page = *rig.Doc->Page();
    // Content shows only when every layer around it is visible. Layer_Script shows one layer at a
    // time, so the nested line, which needs both blackmark and CutContour, is missing in each
    // case. The second form needs FlexCut alone.
    struct {
        const char* name;
        bool nested_shown, own_shown;
    } cases[] = {
        {"CutContour", false, false},  // its enclosing mark layer is hidden
        {"blackmark", false, false},   // the inner cut layer is hidden
        {"FlexCut", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines;
        // The call succeeds for "CutContour" too, even though none of that layer's drawing reaches
        // the script: the result tells that the name is known, not that something was drawn.
        ASSERT_TRUE(page.Layer_Script(c.name, lines, 72));
        EXPECT_EQ(Has_Line(lines, "ctx.moveTo(5, 95);"), c.nested_shown);
        EXPECT_EQ(Has_Line(lines, "ctx.moveTo(20, 80);"), c.own_shown);
    }
    // Both enclosing layers shown: the nested line is drawn.
    for (int i = 1; i < page.Layers()->Count(); ++i)
        page.Layers()->Layer_At(i)->Set_Visible(true);
    // Layer_Script would hide one of the two layers again, so the page is rendered through the
    // library, which uses the visibility just set. The line starts at y = 5 on a page 100 high,
    // hence 95.
    std::string text = rig.Comp->Lib()->Render_Page_To_Text(72, 1, roHTML5);
    EXPECT_NE(text.find("ctx.moveTo(5, 95);"), std::string::npos) << text;
}

// A comment near the head of a content stream can name the layer the stream belongs to. The layer
// of that name then carries the stream's number and name; a layer without such a stream reads as
// number 1 with an empty name.
TEST(PDF_Layers, Streams_Named_By_Their_Head)
{
    TPDF_Fixture pdf;
    int a = pdf.Add_Layer("FlexCut");
    pdf.Add_Layer("KissCut");
    int c = pdf.Add_Layer("Café");
    TFix_Page& page = pdf.Add_Page(100, 100);
    // Streams are numbered from 1. Only the second has a marker that counts: it follows other
    // content and its line is ended. The third and fourth each break one of these conditions, so
    // KissCut and Café keep the default.
    page.Contents = {
        "q\nQ\n",
        "/OC /oc" + std::to_string(a) + " BDC\n% Fendrel Stream Name:FlexCut\n1 1 m 2 2 l S\nEMC\n",
        // At the very start the marker does not count.
        "% Fendrel Stream Name:KissCut\n1 1 m 2 2 l S\n",
        // Without a line end after it the name is empty.
        "/OC /oc" + std::to_string(c) + " BDC % Fendrel Stream Name:Café",
    };
    TComp_Rig rig;
    ASSERT_TRUE(rig.Load(pdf));
    const TPDF_Layers& layers = *rig.Doc->Page()->Layers();
    for (int i = 0; i < layers.Count(); ++i) {
        const TPDF_Layer& layer = *layers.Layer_At(i);
        SCOPED_TRACE(layer.Layer_Name);
        // True for both entries of that name, the order item and the group, which must carry the
        // same stream.
        bool named = layer.Layer_Name == "FlexCut";
        EXPECT_EQ(layer.Stream.Stream_No, named ? 2 : 1);
        EXPECT_EQ(layer.Stream.Stream_Name, named ? "FlexCut" : "");
    }
}

// A page without layers still lists the base entry, so the list is never empty, but that entry
// cannot be looked up or turned into a script.
TEST(PDF_Layers, Page_Without_Layers_Has_The_Base_Entry)
{
    // Nothing is loaded: the rig starts with a document that already has a page.
    TComp_Rig rig;
    const TPDF_Layers& layers = *rig.Doc->Page()->Layers();
    ASSERT_EQ(layers.Count(), 1);
    EXPECT_EQ(layers.Layer_At(0)->Layer_Name, Base_Ground);
    EXPECT_EQ(layers.Layer_At(0)->Layer_Kind, lkBase);
    EXPECT_TRUE(layers.Names.empty());
    EXPECT_FALSE(layers.Exists(Base_Ground));
    std::vector<std::string> lines;
    EXPECT_FALSE(rig.Doc->Page()->Layer_Script(Base_Ground, lines, 72));
}

// Errors in the content are reported as messages and do not make Layer_Script fail. What comes
// before them still reaches the script.
TEST(PDF_Layers, Broken_Page_Gives_What_Could_Be_Read)
{
    TPDF_Fixture pdf;
    int cut = pdf.Add_Layer("FlexCut");
    TFix_Page& page = pdf.Add_Page(100, 100);
    page.Contents = {
        TFix_Content().Layer(cut).Move(10, 10).Line(20, 10).Stroke().End().Str(),
        // Unknown operator, missing layer and font, a huge coordinate.
        "/OC /oc99 BDC 1 1 m 3 3 l S EMC\nfoo bar baz\nBT /F9 12 Tf (x) Tj ET\n1e30 5 m 6 6 l S\n",
    };
    TComp_Rig rig;
    ASSERT_TRUE(rig.Load(pdf));
    // Drops what loading reported, so the message checked below comes from converting the page.
    rig.Messages.clear();
    std::vector<std::string> lines;
    ASSERT_TRUE(rig.Doc->Page()->Layer_Script("FlexCut", lines, 72));
    EXPECT_TRUE(Has_Line(lines, "ctx.moveTo(10, 90);"));
    EXPECT_TRUE(rig.Said("Page 1: ")) << rig.All_Messages();

    // A copy of the fixture, so the change below applies to the second document only. The fixture
    // counts pages from 0, while the document counts them from 1.
    TPDF_Fixture undecodable = pdf;
    undecodable.Page(0).Claim_Flate = true;
    TComp_Rig other;
    ASSERT_TRUE(other.Load(undecodable));
    other.Messages.clear();
    // Even with content that cannot be decoded the call succeeds, because the layer itself is
    // known. The trouble shows only in the messages.
    EXPECT_TRUE(other.Doc->Page()->Layer_Script("FlexCut", lines, 72));
    EXPECT_FALSE(other.Messages.empty());
}

// The layer list is read from the whole /Order at once and group numbers
// are looked up in a table. Both must give what asking the adapter item by
// item gives: same names, kinds and numbers in the same order, each group
// under its own name and shown as the file says.
TEST(PDF_Layers, List_Read_At_Once_Matches_Item_By_Item)
{
    // One layer as handed to Add_Layer; on is later compared with what Is_Visible reports.
    struct TLayer_Def {
        const char* name;
        bool on, in_order;
    };
    // In the first case the order flattens to A, Label, B, A, Inner, D, B. With the base in front
    // and the groups A, B, C, D behind, the list has 1 + 7 + 4 = 12 entries. C appears only as a
    // group.
    struct {
        const char* what;
        std::vector<TLayer_Def> layers;
        std::string order;  // empty: the fixture's own order
    } cases[] = {
        {"labels, nesting, repeats, a group outside the order",
         {{"A", true, true}, {"B", false, true}, {"C", true, false}, {"D", true, true}},
         "[{1} (Label) [{2} {1} [(Inner) {4}]] {2}]"},
        {"deeper than the nesting limit",
         {{"A", true, true}, {"B", true, true}, {"C", false, true}},
         "[{1} [[[[[[[[[[[[[[[[[[[[{2}]]]]]]]]]]]]]]]]]]]] {3}]"},
        {"two groups of one name, an entry that is neither group nor text",
         {{"Cut", true, true}, {"Cut", true, true}, {"Mark", false, true}},
         "[{1} 42 /Name {2} [{3}] {3}]"},
        {"plain order", {{"One", true, true}, {"Two", false, true}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TPDF_Fixture pdf;
        for (const auto& l : c.layers)
            pdf.Add_Layer(l.name, l.on, l.in_order);
        // An order given here takes the place of the one built from in_order; when it is empty,
        // in_order decides.
        pdf.Order_Raw = c.order;
        pdf.Add_Page(100, 100);
        TComp_Rig rig;
        ASSERT_TRUE(rig.Load(pdf));
        const TPDF_Layers& layers = *rig.Doc->Page()->Layers();
        // The library calls below take no document, they work on the selected one. Without this
        // the expected rows could come from another document.
        ASSERT_TRUE(rig.Comp->Select_Doc(rig.Doc.get()));
        TPDF_Lib& lib = *rig.Doc->Lib();

        // One list entry reduced to what is compared, so both ways of reading end up in the same
        // form.
        struct TRow {
            int id;
            std::uint8_t kind;
            std::string name;
            bool operator==(const TRow&) const = default;
        };
        std::vector<TRow> expected{{0, lkBase, Base_Ground}};
        // The library counts configurations and their order items from 1, unlike Layer_At, which
        // counts from 0.
        for (int k = 1; k <= lib.Optional_Content_Config_Count(); ++k)
            for (int i = 1; i <= lib.Optional_Content_Config_Order_Count(k); ++i)
                expected.push_back({lib.Optional_Content_Config_Order_Item_ID(k, i), lkOrder_Item,
                                    lib.Optional_Content_Config_Order_Item_Label(k, i)});
        // Kept apart from expected at first, since the checks further down need group j on its own
        // to match it with fixture layer j.
        std::vector<TRow> groups;
        for (int j = 1; j <= lib.Optional_Content_Group_Count(); ++j) {
            // The position is first turned into an ID, because the name is asked for by ID and not
            // by position.
            const int id = lib.Optional_Content_Group_ID(j);
            groups.push_back({id, lkGroup, lib.Optional_Content_Group_Name(id)});
        }
        expected.insert(expected.end(), groups.begin(), groups.end());

        std::vector<TRow> got;
        for (int i = 0; i < layers.Count(); ++i) {
            const TPDF_Layer* l = layers.Layer_At(i);
            got.push_back({l->Layer_ID, l->Layer_Kind, l->Layer_Name});
        }
        // Does not stop the test when the sizes differ; the loop runs to the shorter length, so
        // the first differing row is reported too.
        EXPECT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < std::min(got.size(), expected.size()); ++i) {
            EXPECT_EQ(got[i].id, expected[i].id) << i;
            // The plus turns the byte into an int, so that a failure prints a number and not a
            // character.
            EXPECT_EQ(+got[i].kind, +expected[i].kind) << i;
            EXPECT_EQ(got[i].name, expected[i].name) << i;
        }
        // Builds the expected Names from the rows: start at 1 to skip the base, keep the first of
        // equal names. The first case gives A, Label, B, Inner, D, C.
        std::vector<std::string> names;
        for (std::size_t i = 1; i < expected.size(); ++i)
            if (std::find(names.begin(), names.end(), expected[i].name) == names.end())
                names.push_back(expected[i].name);
        EXPECT_EQ(layers.Names, names);

        // Group j is fixture layer j, under its own name, shown as the file says.
        ASSERT_EQ(groups.size(), c.layers.size());
        // The groups close the list, so their start follows from both sizes: 12 - 4 = 8 in the
        // first case.
        const int first_group = layers.Count() - static_cast<int>(groups.size());
        for (std::size_t j = 0; j < groups.size(); ++j) {
            const TPDF_Layer* l = layers.Layer_At(first_group + static_cast<int>(j));
            EXPECT_EQ(l->Layer_Name, c.layers[j].name) << j;
            EXPECT_EQ(l->Is_Visible(), c.layers[j].on) << j;
        }
        // An order item shares its group's visibility.
        for (int i = 1; i < first_group; ++i) {
            const TPDF_Layer* item = layers.Layer_At(i);
            for (std::size_t j = 0; j < groups.size(); ++j) {
                // A label has ID 0 and no group whose state it could share, so it is passed over.
                if (item->Layer_ID != 0 && item->Layer_ID == groups[j].id) {
                    EXPECT_EQ(item->Is_Visible(), c.layers[j].on) << i;
                }
            }
        }
    }
}

// MuPDF hands text over NUL-ended; a NUL inside a layer's name must not cut
// the name short. NULs at the very end are a writer's terminator.
TEST(PDF_Layers, Names_With_A_Nul_Are_Read_In_Full)
{
    using namespace std::string_literals;
    // The s suffix keeps the NULs, as it takes the length of the literal; a plain C string would
    // end at the first one. Leading, inner and doubled NULs are part of the name, and only those
    // at the end are dropped.
    const struct {
        std::string name, read;
    } cases[] = {
        {"Cut\0Extra"s, "Cut\0Extra"s},
        {"\0Lead"s, "\0Lead"s},
        {"Caf\xC3\xA9\0\0Two"s, "Caf\xC3\xA9\0\0Two"s},
        {"Ending\0\0"s, "Ending"s},
    };
    for (const auto& c : cases) {
        TPDF_Fixture pdf;
        pdf.Add_Layer(c.name);
        pdf.Add_Page(100, 100);
        TComp_Rig rig;
        ASSERT_TRUE(rig.Load(pdf));
        const TPDF_Layers& layers = *rig.Doc->Page()->Layers();
        // The base, the order item and the group. The two names are read by separate ways, so both
        // are checked.
        ASSERT_EQ(layers.Count(), 3);
        EXPECT_EQ(layers.Layer_At(1)->Layer_Name, c.read);  // the order item
        EXPECT_EQ(layers.Layer_At(2)->Layer_Name, c.read);  // the group
        EXPECT_TRUE(layers.Exists(c.read));
    }
}
