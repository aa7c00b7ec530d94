// SPDX-License-Identifier: AGPL-3.0-or-later
// The font list of a document; only reported.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TPDF_Doc;

struct TPDF_Font {
    int Font_ID = 0;
    std::string Font_Name;  // UTF-8
    std::uint8_t Font_Type = 0;
    bool Embedded = false;
    bool Subsetted = false;
};

// "None", "Unknown", "Standard", ... "Noto(Unicode)"; "Unknown" for codes
// beyond 12.
const char* Font_Type_Text(int type);

class TPDF_Fonts {
public:
    explicit TPDF_Fonts(TPDF_Doc* doc) : Doc_(doc) {}
    TPDF_Doc* Doc() const { return Doc_; }

    bool Refresh();
    void Dump();
    int Count() const { return static_cast<int>(List_.size()); }
    const TPDF_Font* Font_At(int i) const;

private:
    TPDF_Doc* Doc_;
    std::vector<std::unique_ptr<TPDF_Font>> List_;
};
