// SPDX-License-Identifier: AGPL-3.0-or-later
#include "pdf/pdf_layers.h"

#include "core/one_line_text.h"
#include "pdf/pdf_doc.h"
#include "pdf/pdf_lib.h"
#include "pdf/pdf_page.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {

// The marker the layered PDF output puts at the head of a layer's stream.
constexpr const char* Stream_Marker = "% Fendrel Stream Name:";

TPDF_Doc* Doc_Of(const TPDF_Layers* layers)
{
    return layers->Page()->Doc();
}

bool Select(const TPDF_Layers* layers)
{
    return Doc_Of(layers)->Comp()->Select_Doc(Doc_Of(layers));
}

std::string Trim(const std::string& s)
{
    auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

}  // namespace

std::string Upper_Utf8(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    const char* p = text.c_str();
    const char* end = p + text.size();
    while (p < end) {
        int c = 0;
        p += fz_chartorune(&c, p);
        char buf[FZ_UTFMAX];
        out.append(buf, fz_runetochar(buf, fz_toupper(c)));
    }
    return out;
}

bool Same_Layer_Name(const std::string& a, const std::string& b)
{
    return Upper_Utf8(Trim(a)) == Upper_Utf8(Trim(b));
}

bool Is_QR_Layer_Name(const std::string& name)
{
    return Upper_Utf8(Trim(name)).find("QRCODE") != std::string::npos;
}

bool TPDF_Layer::Is_Visible() const
{
    if (!Select(Owner_))
        return false;
    return Doc_Of(Owner_)->Lib()->Optional_Content_Group_Visible(Layer_ID) == 1;
}

void TPDF_Layer::Set_Visible(bool visible)
{
    if (Select(Owner_))
        Doc_Of(Owner_)->Lib()->Set_Optional_Content_Group_Visible(Layer_ID, visible ? 1 : 0);
}

TPDF_Layer* TPDF_Layers::Layer_At(int i) const
{
    return i >= 0 && i < Count() ? List_[i].get() : nullptr;
}

bool TPDF_Layers::Exists(const std::string& name) const
{
    std::string wanted = Upper_Utf8(name);
    for (int i = 1; i < Count(); ++i)
        if (Upper_Utf8(List_[i]->Layer_Name) == wanted)
            return true;
    return false;
}

void TPDF_Layers::Visible_Names(std::vector<std::string>& list, const std::string& except) const
{
    list.clear();
    std::string left_out = Upper_Utf8(Trim(except));
    std::unordered_set<std::string> seen;
    for (const auto& layer : List_) {
        if (!layer->Is_Visible())
            continue;
        if (!except.empty() && Upper_Utf8(Trim(layer->Layer_Name)) == left_out)
            continue;
        if (seen.insert(layer->Layer_Name).second)
            list.push_back(layer->Layer_Name);
    }
}

void TPDF_Layers::Reset_Visible()
{
    if (Select(this))
        Doc_Of(this)->Lib()->Reset_Optional_Content();
}

bool TPDF_Layers::Refresh()
{
    List_.clear();
    Names.clear();
    TPDF_Doc* doc = Doc_Of(this);
    bool selected = Select(this);
    if (selected) {
        TPDF_Lib* lib = doc->Lib();
        int configs = lib->Optional_Content_Config_Count();
        for (int c = 1; c <= configs; ++c) {
            for (auto& item : lib->Optional_Content_Config_Order_Items(c))
                List_.push_back(std::make_unique<TPDF_Layer>(this, item.ID, lkOrder_Item, std::move(item.Label)));
        }
        int groups = lib->Optional_Content_Group_Count();
        for (int j = 1; j <= groups; ++j) {
            int id = lib->Optional_Content_Group_ID(j);
            List_.push_back(std::make_unique<TPDF_Layer>(this, id, lkGroup, lib->Optional_Content_Group_Name(id)));
        }
        Name_Streams();
    }
    List_.insert(List_.begin(), std::make_unique<TPDF_Layer>(this, 0, lkBase, Base_Ground));
    std::unordered_set<std::string> seen;
    for (int i = 1; i < Count(); ++i)
        if (seen.insert(List_[i]->Layer_Name).second)
            Names.push_back(List_[i]->Layer_Name);
    doc->Comp()->Change(doc, ocPageLayers);
    return selected && !List_.empty();
}

// A layer drawn by our layered PDF output has a content stream of its own
// whose head names it; such a layer is tied to that stream.
void TPDF_Layers::Name_Streams()
{
    TPDF_Lib* lib = Doc_Of(this)->Lib();
    int count = lib->Content_Stream_Count();
    // Marker name to its stream; of several streams naming one layer the
    // last wins. One pass over the layers afterwards: a layered file has a
    // stream per layer, and comparing each with each was quadratic.
    std::unordered_map<std::string, int> stream_of;
    for (int k = 1; k <= count; ++k) {
        lib->Select_Content_Stream(k);
        std::string head = lib->Get_Content_Stream_Head(200);
        auto at = head.find(Stream_Marker);
        if (at == std::string::npos || at == 0)
            continue;
        std::string name;
        auto start = at + std::char_traits<char>::length(Stream_Marker);
        auto lf = head.find('\n', start);
        if (lf != std::string::npos)
            name = head.substr(start, lf - start);
        stream_of[std::move(name)] = k;
    }
    for (auto& layer : List_) {
        // The marker holds the name on one line (control characters as
        // blanks), so the group's name is compared in that form.
        auto hit = stream_of.empty() ? stream_of.end() : stream_of.find(One_Line_Text(layer->Layer_Name));
        if (hit != stream_of.end()) {
            layer->Stream.Stream_No = hit->second;
            layer->Stream.Stream_Name = hit->first;
        }
        if (layer->Stream.Stream_Name.empty())
            layer->Stream.Stream_No = 1;
    }
}
