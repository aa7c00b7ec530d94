// SPDX-License-Identifier: AGPL-3.0-or-later
// Inside the MuPDF adapter: what TPDF_Lib keeps per document. Only the
// adapter's own sources include this.
#pragma once

#include "pdf/pdf_lib.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct TPDF_Lib::TLib_Doc {
    int ID = 0;
    pdf_document* Doc = nullptr;
    // The bytes MuPDF reads the document from; they outlive Doc.
    std::shared_ptr<const std::vector<unsigned char>> Bytes;
    int Page = 0;    // selected page from 1; 0 when the document has none
    int Stream = 1;  // selected content stream of the selected page
    bool Repair_Told = false;

    // Captured pages: capture ID n is entry n - 1. The form XObject keeps
    // the page's /Rotate so that drawing it on a fresh page keeps the view.
    struct TCapture {
        pdf_obj* Form = nullptr;
        int Rotate = 0;
    };
    std::vector<TCapture> Captures;

    std::vector<int> Fonts;  // object numbers found by Find_Fonts
    int Font = 0;            // selected font's object number

    // Visibility we set, by group object number: MuPDF's layer state is
    // read once per document, so a re-read after the document gained
    // groups must put these back.
    std::map<int, int> Layer_State;

    // Group object number to its index in /OCGs, so that a question about
    // one group does not walk the whole array: every layer is asked about,
    // which made a page of thousands of layers quadratic. Built for the
    // /OCGs array it names; another array or length builds it again.
    std::unordered_map<int, int> OCG_Index;
    pdf_obj* OCG_Index_Of = nullptr;
    int OCG_Index_Len = -1;
};

// Messages of the adapter.
inline std::string Lib_Error(const char* what, fz_context* ctx)
{
    return std::string("Error : ") + what + " (" + fz_caught_message(ctx) + ")";
}

// Adds an empty page of box (user space) at the end of doc; throws as
// MuPDF does.
void Add_Blank_Page(fz_context* ctx, pdf_document* doc, fz_rect box);
