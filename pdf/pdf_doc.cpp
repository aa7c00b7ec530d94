// SPDX-License-Identifier: AGPL-3.0-or-later
#include "pdf/pdf_doc.h"

#include "core/one_line_text.h"
#include "pdf/pdf_fonts.h"
#include "pdf/pdf_layers.h"
#include "pdf/pdf_lib.h"
#include "pdf/pdf_page.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

TPDF_Doc::TPDF_Doc(TPDF_Comp* comp)
    : Comp_(comp), Page_(std::make_unique<TPDF_Page>(this)), Fonts_(std::make_unique<TPDF_Fonts>(this))
{
}

TPDF_Doc::~TPDF_Doc()
{
    if (ID != 0 && Selected())
        Lib()->Remove_Document(ID);
}

void TPDF_Doc::Debug(TMsg_Code code, const std::string& m)
{
    Comp_->Debug(this, code, m);
}

int TPDF_Doc::PageCount() const
{
    if (!Selected())
        return 1;
    return Lib()->Page_Count();
}

std::string TPDF_Doc::Get_Info(int key) const
{
    if (!Selected())
        return {};
    return Comp_->Get_Info(key);
}

bool TPDF_Doc::Set_Info(int key, const std::string& text)
{
    if (!Selected())
        return false;
    return Comp_->Set_Info(key, text);
}

bool TPDF_Doc::Load_From_File(const std::string& path, std::shared_ptr<const std::vector<unsigned char>>* bytes)
{
    if (!Selected())
        return false;
    auto fail = [&](TError_Kind kind, const std::string& message) {
        Load_Error_ = {kind, message, path};
        Debug("Error : " + message);
        return false;
    };
    // The whole file is read at once: MuPDF then works on our copy, and the
    // file is not held open while the document lives.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return fail(TError_Kind::Unreadable, "cannot open \"" + path + "\" (" + std::strerror(errno) + ")");
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > Doc_Max_File_Bytes)
        return fail(TError_Kind::Too_Large,
                    "\"" + path + "\" is larger than " + std::to_string(Doc_Max_File_Bytes >> 20) + " MiB");
    std::vector<unsigned char> data;
    try {
        // Never more than the limit, even from a file that grows meanwhile.
        data.resize(ec ? 0 : static_cast<size_t>(size));
        in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
        data.resize(static_cast<size_t>(in.gcount()));
    } catch (const std::exception&) {
        return fail(TError_Kind::Unreadable, "cannot read \"" + path + "\"");
    }
    if (in.bad() || data.size() != size)
        return fail(TError_Kind::Unreadable, "cannot read \"" + path + "\"");
    auto shared = std::make_shared<const std::vector<unsigned char>>(std::move(data));
    if (!Load_From_Shared(shared)) {
        // The library's reason is the one to show; this line names the file.
        TError why = Load_Error_;
        Debug("Error : \"" + path + "\" was not loaded");
        Load_Error_ = {why.Kind, why.Message, path};
        return false;
    }
    FileName = path;
    if (bytes)
        *bytes = std::move(shared);
    return true;
}

bool TPDF_Doc::Load_From_Stream(const std::vector<unsigned char>& data)
{
    return Load_From_Shared(std::make_shared<const std::vector<unsigned char>>(data));
}

bool TPDF_Doc::Load_From_Shared(std::shared_ptr<const std::vector<unsigned char>> data)
{
    if (!Selected() || !data)
        return false;
    if (Lib()->Load_From_Shared(std::move(data), "") != 1) {
        Load_Error_ = Lib()->Load_Error();
        if (!Load_Error_)
            Load_Error_ = {TError_Kind::Damaged, "the document could not be read", {}};
        Selected();  // a failed load changes nothing, this stays selected
        return false;
    }
    Load_Error_ = {};
    // The new document takes this object's place before anyone hears of
    // it, so that an OnChange handler already reads the new document.
    int loaded = Lib()->Selected_Document();
    Lib()->Remove_Document(ID);
    ID = loaded;
    Lib()->Select_Document(ID);
    FileName.clear();
    Comp_->Change(this, ocDocLoaded);
    Dump_Info();
    Fonts_->Refresh();
    Fonts_->Dump();
    Select_Page(1);
    return true;
}

void TPDF_Doc::Stamp_Saved()
{
    if (!Get_Info(ikProducer).empty())
        Set_Info(ikProducer, PDF_Producer_Text);
    Set_Info(ikModDate, Pdf_Date(std::time(nullptr)));
}

bool TPDF_Doc::Save_To_Stream(std::vector<unsigned char>& data)
{
    if (!Selected())
        return false;
    Stamp_Saved();
    if (Lib()->Save_To_Stream(data) != 1)
        return false;
    FileName.clear();
    return true;
}

void TPDF_Doc::Dump_Info()
{
    if (!Selected())
        return;
    static const char* const labels[] = {"  PDFVersion   : ", "  Author       : ", "  Title        : ",
                                         "  Subject      : ", "  Keyword      : ", "  Creator      : ",
                                         "  Producer     : "};
    Debug("Document ------------------------------");
    // The entries are the file's text: each kept to its line of the pane.
    for (int key = 0; key <= ikProducer; ++key)
        Debug(labels[key] + One_Line_Text(Get_Info(key)));
    Debug("  CreationData : " + Pdf_Date_Text(Get_Info(ikCreationDate)));
    Debug("  ModDate : " + Pdf_Date_Text(Get_Info(ikModDate)));
    Debug("");
    Debug("Doc Structure ------------------------------");
    Debug("  Doc ID       : " + std::to_string(ID));
    Debug("  Page Total   : " + std::to_string(Lib()->Page_Count()));
    Debug("  Page Current : " + std::to_string(Lib()->Selected_Page()));
    Debug("  Object Count : " + std::to_string(Lib()->Object_Count()));
    Debug("");
}

bool TPDF_Doc::Select_Page(int n)
{
    if (!Selected())
        return false;
    n = std::clamp(n, 1, std::max(1, PageCount()));
    Lib()->Select_Page(n);
    bool ok = Lib()->Selected_Page() == n;
    if (ok)
        Comp_->Change(this, ocPageLoaded);
    Page_->Layers()->Refresh();
    return ok;
}

bool TPDF_Doc::Move_Page(int n)
{
    if (!Selected())
        return false;
    n = std::clamp(n, 1, std::max(1, PageCount()));
    if (n == Lib()->Selected_Page())
        return false;
    return Lib()->Move_Page(n) == 1;
}

bool TPDF_Doc::New_Page(const TPage_Info& info)
{
    if (!Selected())
        return false;
    int count = PageCount();
    if (Lib()->New_Page() != count + 1)
        return false;
    Page_->Set_Size(info.Size);
    Page_->Set_Whole_Page_Boxes(info.Size);
    return true;
}
