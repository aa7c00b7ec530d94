// SPDX-License-Identifier: AGPL-3.0-or-later
// Fuzz target "pdf": a document loaded from memory, the canvas script of
// every layer of its first pages, a small rendering of each, and the page
// read into the core as opening the file does (marks, turning, both cut
// layers through the pipeline).
//
// Input: the file's bytes. Its size picks the turning and mirroring of the
// page read, so that every input keeps one meaning when replayed.
#include "convert/page_loader.h"
#include "fuzz_input.h"
#include "pdf/pdf_doc.h"
#include "pdf/pdf_layers.h"
#include "pdf/pdf_page.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int Max_Pages = 3;
constexpr int Thumb_Width = 48;

void Read_Layers(TPDF_Doc& doc, int n)
{
    doc.Select_Page(n);
    TPDF_Page& page = *doc.Page();
    TPDF_Layers& layers = *page.Layers();
    std::vector<std::string> lines;
    for (int i = 0; i < layers.Count(); ++i)
        if (TPDF_Layer* layer = layers.Layer_At(i))
            page.Layer_Script(layer->Layer_Name, lines, 72);
    TBitmap32 bitmap;
    page.Render(bitmap, Thumb_Width);
}

void Set_Turning(TPDF_PathCore& core, std::size_t size)
{
    static constexpr TCoreOption Turns[] = {coNone, coLoad_Doc_Rot090, coLoad_Doc_Rot180, coLoad_Doc_Rot270};
    core.Options = TPDF_PathCore().Options;
    if (Turns[size % 4] != coNone)
        core.Options.Include(Turns[size % 4]);
    core.Options.Set(coLoad_Doc_FlipH, (size / 4) % 2 != 0);
    core.Options.Set(coLoad_Doc_FlipV, (size / 8) % 2 != 0);
    // The routers are the script target's work; their time budget here
    // would only slow the reading of documents down.
    core.Opti_Route_Level = rlLow;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TPDF_PathCore& core = Fuzz_Core();
    TPDF_Doc& doc = *core.Doc();
    std::vector<unsigned char> bytes(data, data + size);
    if (!doc.Load_From_Stream(bytes))
        return 0;
    const int pages = std::min(doc.PageCount(), Max_Pages);
    for (int n = 1; n <= pages; ++n)
        Read_Layers(doc, n);

    Set_Turning(core, size);
    core.Doc_Bytes = std::make_shared<const std::vector<unsigned char>>(bytes);
    core.Doc_Turned = false;
    Load_Page(core, 1, true);
    core.Objs_Clear_All();
    return 0;
}
