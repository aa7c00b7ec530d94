// Opens a fixture PDF (bytes from TPDF_Fixture) straight with MuPDF, for
// tests that work below the TPDF_Lib adapter.
//
//     TMupdf_Fixture mu(pdf.Bytes());
//     ASSERT_TRUE(mu.Ok()) << mu.Error();
//     std::vector<std::string> lines = mu.Script_Lines(0);
//
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include <set>
#include <string>
#include <vector>

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

class TMupdf_Fixture {
public:
    explicit TMupdf_Fixture(const std::vector<unsigned char>& bytes);
    ~TMupdf_Fixture();
    TMupdf_Fixture(const TMupdf_Fixture&) = delete;
    TMupdf_Fixture& operator=(const TMupdf_Fixture&) = delete;

    bool Ok() const { return Doc_ != nullptr; }
    const std::string& Error() const { return Error_; }
    fz_context* Ctx() const { return Ctx_; }
    fz_document* Doc() const { return Doc_; }
    pdf_document* Pdf() const;
    // The page at index (from 0), loaded once; null (and Error set) when it
    // cannot be loaded.
    fz_page* Page(int index);
    // Canvas_Script_Of_Page of that page split into lines; *error as there.
    std::vector<std::string> Script_Lines(int index, float dpi = 72, std::string* error = nullptr);

private:
    std::vector<unsigned char> Bytes_;  // MuPDF reads from this buffer
    fz_context* Ctx_ = nullptr;
    fz_document* Doc_ = nullptr;
    std::vector<fz_page*> Pages_;
    std::string Error_;
};

// Splits text at line ends, dropping empty lines.
std::vector<std::string> Split_Lines(const std::string& text);

// The x of the first moveTo of every block painted with the NoClipping
// marker, truncated to int: tests draw shapes whose left edge names them.
std::set<int> Painted_Block_Xs(const std::vector<std::string>& lines);
