// Page thumbnails drawn on a thread of their own. The thread reads the
// document from the same bytes into a second PDF library instance, so the
// page load and the thumbnails each keep one processor busy instead of
// following each other, and neither touches the other's library state.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/bitmap32.h"
#include "core/msg_code.h"

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

struct TThumb_Result {
    // One per page, page 1 first; an empty bitmap where a page could not
    // be drawn.
    std::vector<TBitmap32> Thumbs;
    // What the library said while selecting and drawing the pages, in the
    // order it said it (the reading of the document itself is left out:
    // the loaded document has said that already).
    std::vector<TMsg_Line> Messages;
};

class TThumb_Render {
public:
    // Starts drawing pages 1..count of the document in bytes, each width
    // pixels wide, showing box (a page box type of TPDF_Page).
    TThumb_Render(std::shared_ptr<const std::vector<unsigned char>> bytes, int count, int width, std::uint8_t box);
    // Waits for the thread: it never outlives the object.
    ~TThumb_Render();
    TThumb_Render(const TThumb_Render&) = delete;
    TThumb_Render& operator=(const TThumb_Render&) = delete;

    // Waits for the thumbnails and hands them over (once).
    TThumb_Result Take();

private:
    TThumb_Result Result_;
    std::thread Thread_;
};

// The thumbnails drawn in the calling thread, the same way.
TThumb_Result Render_Thumbs(std::shared_ptr<const std::vector<unsigned char>> bytes, int count, int width,
                            std::uint8_t box);
