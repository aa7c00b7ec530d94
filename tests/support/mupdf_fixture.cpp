// SPDX-License-Identifier: AGPL-3.0-or-later
#include "support/mupdf_fixture.h"

#include "pdf/canvas_script.h"

#include <cstdio>

TMupdf_Fixture::TMupdf_Fixture(const std::vector<unsigned char>& bytes) : Bytes_(bytes)
{
    Ctx_ = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    if (!Ctx_) {
        Error_ = "no MuPDF context";
        return;
    }
    fz_stream* stm = nullptr;
    fz_var(stm);
    fz_try(Ctx_)
    {
        fz_register_document_handlers(Ctx_);
        stm = fz_open_memory(Ctx_, Bytes_.data(), Bytes_.size());
        Doc_ = fz_open_document_with_stream(Ctx_, "application/pdf", stm);
    }
    fz_always(Ctx_) fz_drop_stream(Ctx_, stm);
    fz_catch(Ctx_)
    {
        Doc_ = nullptr;
        Error_ = fz_caught_message(Ctx_);
    }
}

TMupdf_Fixture::~TMupdf_Fixture()
{
    for (fz_page* p : Pages_)
        fz_drop_page(Ctx_, p);
    if (Ctx_) {
        fz_drop_document(Ctx_, Doc_);
        fz_drop_context(Ctx_);
    }
}

pdf_document* TMupdf_Fixture::Pdf() const { return Doc_ ? pdf_document_from_fz_document(Ctx_, Doc_) : nullptr; }

fz_page* TMupdf_Fixture::Page(int index)
{
    if (!Doc_ || index < 0)
        return nullptr;
    if (static_cast<size_t>(index) >= Pages_.size())
        Pages_.resize(index + 1, nullptr);
    if (Pages_[index])
        return Pages_[index];
    fz_page* page = nullptr;
    fz_try(Ctx_) page = fz_load_page(Ctx_, Doc_, index);
    fz_catch(Ctx_)
    {
        page = nullptr;
        Error_ = fz_caught_message(Ctx_);
    }
    Pages_[index] = page;
    return page;
}

std::vector<std::string> TMupdf_Fixture::Script_Lines(int index, float dpi, std::string* error)
{
    fz_page* page = Page(index);
    if (!page) {
        if (error)
            *error = Error_;
        return {};
    }
    return Split_Lines(Canvas_Script_Of_Page(Ctx_, page, dpi, error));
}

std::vector<std::string> Split_Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); i++) {
        if (i == text.size() || text[i] == '\n' || text[i] == '\r') {
            if (i > start)
                lines.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return lines;
}

std::set<int> Painted_Block_Xs(const std::vector<std::string>& lines)
{
    std::set<int> found;
    float first_x = -1e30f;
    bool have_x = false;
    for (const std::string& l : lines) {
        float x = 0, y = 0;
        if (l == "ctx.beginPath();")
            have_x = false;
        else if (!have_x && std::sscanf(l.c_str(), "ctx.moveTo(%f, %f);", &x, &y) == 2) {
            first_x = x;
            have_x = true;
        } else if (have_x && l.find("<!-- NoClipping -->") != std::string::npos)
            found.insert(static_cast<int>(first_x));
    }
    return found;
}
