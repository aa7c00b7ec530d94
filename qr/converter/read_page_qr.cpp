// SPDX-License-Identifier: AGPL-3.0-or-later
#include "qr/converter/qr_page.h"

#include "core/path_core.h"
#include "core/units.h"
#include "qr/converter/qr_text.h"
#include "pdf/pdf_doc.h"
#include "pdf/pdf_layers.h"
#include "pdf/pdf_page.h"
#include "qr/converter/common_folder.h"
#include "qr/converter/module_folder.h"
#include "qr/converter/qr_reader.h"

#include <cmath>
#include <sys/stat.h>

namespace {

void Set(std::string* s, const std::string& text)
{
    if (s)
        *s = text;
}

// The bitmap width for a page: its width in mm x 2048 / 297 (an A3 width
// gives 2048 pixels), narrowed when the whole page would pass the pixel
// limit.
int Render_Width(TfPt size)
{
    double w = std::nearbyint(Pt_To_Mm(size.X) * 2048.0 / 297.0);
    if (size.X > 0 && size.Y > 0) {
        const double h = w * size.Y / size.X;
        if (w * h > QR_Max_Render_Pixels)
            w = std::floor(std::sqrt(QR_Max_Render_Pixels * size.X / size.Y));
    }
    return w >= 1 && w <= 1e6 ? static_cast<int>(w) : 1;
}

// The first page's QR layers as a bitmap, cut to their dark content; the
// second PDF component lives only for this.
bool Render_QR_Layers(const std::string& file_name, TBitmap32& bitmap, std::string* message)
{
    TPDF_Comp comp;
    std::string pdf_msg;
    comp.OnDebug = [&pdf_msg](TPDF_Doc*, TMsg_Code code, const std::string& m) { pdf_msg = Message_Line(code, m); };
    std::unique_ptr<TPDF_Doc> doc = comp.New_Doc({595.2756f, 841.8898f});
    if (!doc || !doc->Load_From_File(file_name) || !doc->Select_Page(1)) {
        Set(message, "QR code: cannot read " + file_name + (pdf_msg.empty() ? "" : " (" + pdf_msg + ")"));
        return false;
    }
    TPDF_Page* page = doc->Page();
    TPDF_Layers* layers = page->Layers();
    for (int i = 0; i < layers->Count(); ++i) {
        TPDF_Layer* layer = layers->Layer_At(i);
        layer->Set_Visible(Is_QR_Layer_Name(layer->Layer_Name));
    }
    if (!page->Render(bitmap, Render_Width(page->Get_Size()))) {
        Set(message, "QR code: cannot render " + file_name + (pdf_msg.empty() ? "" : " (" + pdf_msg + ")"));
        return false;
    }
    Crop_Dark(bitmap);
    return true;
}

// An installation's own copy first, beside the conversion library; without
// one (a build tree, the tests) the carried copy goes to the shared folder.
TError Load_Program_Reader()
{
    if (!Load_Installed_Reader(Own_Module_Folder()))
        return {};
    return Load_Reader(Common_Folder());
}

}  // namespace

std::string Read_Page_QR(const std::string& file_name, std::string* message)
{
    struct stat st {};
    if (file_name.empty() || stat(file_name.c_str(), &st) != 0)
        return "";
    TBitmap32 bitmap;
    if (!Render_QR_Layers(file_name, bitmap, message))
        return "";
    if (TError error = Load_Program_Reader()) {
        Set(message, "QR reader not loaded: " + error.Message);
        return "";
    }
    return Read_Bitmap_QR(bitmap, message);
}

std::string Read_Page_QR(TPDF_PathCore& core)
{
    std::string message;
    std::string text = Read_Page_QR(core.Doc() ? core.Doc()->FileName : std::string(), &message);
    if (!message.empty())
        core.Debug_Msg(mcMsg, "  " + message);
    return text;
}
