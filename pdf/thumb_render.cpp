// SPDX-License-Identifier: AGPL-3.0-or-later
#include "pdf/thumb_render.h"

#include "pdf/pdf_comp.h"
#include "pdf/pdf_doc.h"
#include "pdf/pdf_page.h"

#include <exception>
#include <utility>

namespace {

constexpr TfPt Blank_Size{595.2756f, 841.8898f};  // A4 in points; replaced at once

// Blank thumbnails for count pages and the reason.
TThumb_Result Failed(int count, const std::string& why)
{
    TThumb_Result r;
    r.Thumbs.resize(count > 0 ? static_cast<size_t>(count) : 0);
    r.Messages.push_back({mcMsg, "Error : cannot draw the page thumbnails (" + why + ")"});
    return r;
}

}  // namespace

TThumb_Result Render_Thumbs(std::shared_ptr<const std::vector<unsigned char>> bytes, int count, int width,
                            std::uint8_t box)
{
    if (count <= 0)
        return {};
    TPDF_Comp comp;
    std::unique_ptr<TPDF_Doc> doc = comp.New_Doc(Blank_Size);
    if (!doc || !bytes || !doc->Load_From_Shared(std::move(bytes)))
        return Failed(count, "the document could not be read again");
    TThumb_Result r;
    r.Thumbs.resize(static_cast<size_t>(count));
    comp.OnDebug = [&r](TPDF_Doc*, TMsg_Code code, const std::string& text) { r.Messages.push_back({code, text}); };
    doc->Page()->Render_Box = box;
    for (int i = 1; i <= count; ++i) {
        doc->Select_Page(i);
        if (!doc->Page()->Render(r.Thumbs[static_cast<size_t>(i - 1)], width))
            r.Thumbs[static_cast<size_t>(i - 1)] = TBitmap32{};
    }
    return r;
}

TThumb_Render::TThumb_Render(std::shared_ptr<const std::vector<unsigned char>> bytes, int count, int width,
                             std::uint8_t box)
    : Thread_([this, bytes = std::move(bytes), count, width, box]() mutable {
          // An exception leaving the thread would end the program.
          try {
              Result_ = Render_Thumbs(std::move(bytes), count, width, box);
          } catch (const std::exception& e) {
              Result_ = Failed(count, e.what());
          }
      })
{
}

TThumb_Render::~TThumb_Render()
{
    if (Thread_.joinable())
        Thread_.join();
}

TThumb_Result TThumb_Render::Take()
{
    if (Thread_.joinable())
        Thread_.join();
    return std::move(Result_);
}
