// One document held by the PDF library, seen through the component that
// owns the library. Loading swaps the library document behind the same
// object.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/error.h"

#include "pdf/pdf_comp.h"
#include "pdf/pdf_date.h"

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

class TPDF_Page;
class TPDF_Fonts;
struct TPage_Info;

// Information keys of Get_Info / Set_Info.
enum TPDF_Info_Key : int {
    ikPDFVersion,
    ikAuthor,
    ikTitle,
    ikSubject,
    ikKeywords,
    ikCreator,
    ikProducer,
    ikCreationDate,
    ikModDate
};

// Documents above this size are refused before anything is read: the
// library keeps its own copy of the bytes, so a larger file would take
// several times its size in memory.
inline constexpr std::uintmax_t Doc_Max_File_Bytes = std::uintmax_t{512} << 20;

class TPDF_Doc {
public:
    explicit TPDF_Doc(TPDF_Comp* comp);
    ~TPDF_Doc();
    TPDF_Doc(const TPDF_Doc&) = delete;
    TPDF_Doc& operator=(const TPDF_Doc&) = delete;

    int ID = 0;            // the library's document ID, 0 when there is none
    std::string FileName;  // last loaded from or saved to; empty when new

    TPDF_Comp* Comp() const { return Comp_; }
    TPDF_Lib* Lib() const { return Comp_->Lib(); }
    TPDF_Page* Page() const { return Page_.get(); }
    TPDF_Fonts* Fonts() const { return Fonts_.get(); }
    // The library's page count, 1 when the document cannot be selected.
    int PageCount() const;

    // Information entries, keys 0..8: PDFVersion, Author, Title, Subject,
    // Keywords, Creator, Producer, CreationDate, ModDate (UTF-8 text).
    std::string Get_Info(int key) const;
    bool Set_Info(int key, const std::string& text);

    // False with a message when the file cannot be read, is larger than
    // Doc_Max_File_Bytes or is no PDF; the document loaded before stays.
    // With bytes given, the file's bytes are handed over there after a
    // successful load, so a caller that keeps them reads the file once.
    bool Load_From_File(const std::string& path, std::shared_ptr<const std::vector<unsigned char>>* bytes = nullptr);
    bool Load_From_Stream(const std::vector<unsigned char>& data);
    // Reads the document from data itself, which it then shares.
    bool Load_From_Shared(std::shared_ptr<const std::vector<unsigned char>> data);
    // Why the last load failed; Kind None after a successful one.
    const TError& Load_Error() const { return Load_Error_; }
    bool Save_To_Stream(std::vector<unsigned char>& data);
    // Mode 0 PDF, 1 one EPS per page, 2 one HTML5 canvas page per page.
    bool Save_To_File(const std::string& path, int mode);
    void Dump_Info();
    bool Select_Page(int n);
    bool Move_Page(int n);
    bool New_Page(const TPage_Info& info);

    // Sends m through the component's OnDebug.
    void Debug(const std::string& m) { Debug(mcMsg, m); }
    void Debug(TMsg_Code code, const std::string& m);

private:
    TPDF_Comp* Comp_;
    TError Load_Error_;
    std::unique_ptr<TPDF_Page> Page_;
    std::unique_ptr<TPDF_Fonts> Fonts_;

    bool Selected() const { return Comp_->Select_Doc(this); }
    void Stamp_Saved();
};
