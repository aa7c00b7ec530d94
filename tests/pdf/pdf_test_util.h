// SPDX-License-Identifier: AGPL-3.0-or-later
// Shared pieces of the PDF access tests: a component with its messages
// recorded, scratch folders and small hand-made PDF files.
#pragma once

#include "pdf/pdf_comp.h"
#include "pdf/pdf_doc.h"
#include "pdf/pdf_layers.h"
#include "pdf/pdf_lib.h"
#include "pdf/pdf_page.h"
#include "support/pdf_fixture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// One component and its A4 document, the way the conversion core holds
// them, with every OnDebug line and OnChange event kept.
struct TComp_Rig {
    std::unique_ptr<TPDF_Comp> Comp = std::make_unique<TPDF_Comp>();
    // As the message pane prints them, and as they came.
    std::vector<std::string> Messages;
    std::vector<TMsg_Line> Lines;
    std::vector<TPDF_OnChange> Changes;
    std::vector<std::string> Warnings;
    std::unique_ptr<TPDF_Doc> Doc;

    TComp_Rig()
    {
        Comp->OnDebug = [this](TPDF_Doc*, TMsg_Code code, const std::string& m) {
            Messages.push_back(Message_Line(code, m));
            Lines.push_back({code, m});
        };
        Comp->OnChange = [this](TPDF_Doc*, TPDF_OnChange e) { Changes.push_back(e); };
        Comp->OnWarning = [this](const std::string& t, const std::string&) { Warnings.push_back(t); };
        Doc = Comp->New_Doc({595.2756f, 841.8898f});
    }
    bool Load(const TPDF_Fixture& pdf) { return Doc->Load_From_Stream(pdf.Bytes()); }
    bool Said(const std::string& part) const
    {
        for (const auto& m : Messages)
            if (m.find(part) != std::string::npos)
                return true;
        return false;
    }
    std::string All_Messages() const
    {
        std::string all;
        for (const auto& m : Messages)
            all += m + "\n";
        return all;
    }
};

// A fresh folder under the system's temporary folder, removed afterwards.

inline std::string Read_File(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void Write_File(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// A PDF file of the given object bodies (object n is entry n - 1; object 1
// must be the catalog) with a correct cross-reference table.
inline std::vector<unsigned char> Pdf_Of_Objects(const std::vector<std::string>& objects)
{
    std::string out = "%PDF-1.7\n";
    std::vector<size_t> offset;
    for (size_t n = 0; n < objects.size(); ++n) {
        offset.push_back(out.size());
        out += std::to_string(n + 1) + " 0 obj\n" + objects[n] + "\nendobj\n";
    }
    size_t xref = out.size();
    out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t o : offset) {
        char entry[32];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", o);
        out += entry;
    }
    out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return {out.begin(), out.end()};
}

// A page of w x h points with one stroked line on layer 1 named name.
inline TPDF_Fixture One_Layer_Page(float w, float h, const std::string& name = "FlexCut")
{
    TPDF_Fixture pdf;
    int layer = pdf.Add_Layer(name);
    pdf.Add_Page(w, h).Contents.push_back(TFix_Content().Layer(layer).Move(10, 20).Line(30, 20).Stroke().End().Str());
    return pdf;
}
