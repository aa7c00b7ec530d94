// SPDX-License-Identifier: AGPL-3.0-or-later
// The layers of the selected page: the document's optional content groups
// and the labelled items of its optional-content configurations, behind a
// base entry that stands for content outside every layer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TPDF_Page;
class TPDF_Layers;

// The name of the base entry.
inline constexpr const char* Base_Ground = "_Base_Ground_";

// Layer kinds.
enum : std::uint8_t { lkBase = 1, lkOrder_Item = 2, lkGroup = 3 };

struct TPDF_Layer_Stream {
    int Stream_No = 1;
    std::string Stream_Name;
};

class TPDF_Layer {
public:
    TPDF_Layer(TPDF_Layers* owner, int id, std::uint8_t kind, std::string name)
        : Layer_ID(id), Layer_Kind(kind), Layer_Name(std::move(name)), Owner_(owner)
    {
    }
    TPDF_Layers* Owner() const { return Owner_; }

    int Layer_ID;             // the group's object number, 0 for the base entry
    std::uint8_t Layer_Kind;  // lkBase, lkOrder_Item or lkGroup
    std::string Layer_Name;   // UTF-8
    TPDF_Layer_Stream Stream;

    bool Is_Visible() const;
    void Set_Visible(bool visible);

private:
    TPDF_Layers* Owner_;
};

class TPDF_Layers {
public:
    explicit TPDF_Layers(TPDF_Page* page) : Page_(page) {}
    TPDF_Page* Page() const { return Page_; }

    bool Refresh();
    int Count() const { return static_cast<int>(List_.size()); }
    TPDF_Layer* Layer_At(int i) const;
    // A layer other than the base entry of that name, compared upper-cased.
    bool Exists(const std::string& name) const;
    // Names of the visible layers, once each, except the one named except.
    void Visible_Names(std::vector<std::string>& list, const std::string& except) const;
    // Every layer shown or hidden as the document itself says, so that a
    // read never starts from what the read before it left.
    void Reset_Visible();

    std::vector<std::string> Names;  // distinct layer names in order

private:
    TPDF_Page* Page_;
    std::vector<std::unique_ptr<TPDF_Layer>> List_;

    void Name_Streams();
};

// Upper case of UTF-8 text, letters beyond ASCII included.
std::string Upper_Utf8(const std::string& text);
// Whether two layer names are the same, compared upper-cased with the blanks
// around them left out.
bool Same_Layer_Name(const std::string& a, const std::string& b);
// Whether a layer holds the page's QR code: its name, upper-cased and
// without the blanks around it, contains "QRCODE".
bool Is_QR_Layer_Name(const std::string& name);
