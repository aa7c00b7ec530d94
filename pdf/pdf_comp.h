// The PDF document component: owns one library instance and reports the
// library's messages, progress and changes.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/geometry.h"
#include "core/msg_code.h"

#include <functional>
#include <memory>
#include <string>

class TPDF_Lib;
class TPDF_Doc;

enum TPDF_OnProgress { opProcess, opDrawing };
enum TPDF_OnChange { ocNone, ocDocLoaded, ocDocFonts, ocPageLoaded, ocPageLayers, ocPageObjs, ocPageDrawed };

// Texts the component writes into new and saved documents.
inline constexpr const char* PDF_Creator_Text = "Fendrel Creater / 2017.07.29";
inline constexpr const char* PDF_Producer_Text = "Fendrel Writer / 2017.07.29";

class TPDF_Comp {
public:
    using TOnDebug = std::function<void(TPDF_Doc*, TMsg_Code, const std::string&)>;
    using TOnProgress = std::function<void(TPDF_Doc*, TPDF_OnProgress, int)>;
    using TOnChange = std::function<void(TPDF_Doc*, TPDF_OnChange)>;
    // Shows the "Wrong Version" warning; the GUI shows a message box, the
    // command line prints it. Arguments: text, caption.
    using TOnWarning = std::function<void(const std::string&, const std::string&)>;

    TPDF_Comp();
    ~TPDF_Comp();
    TPDF_Comp(const TPDF_Comp&) = delete;
    TPDF_Comp& operator=(const TPDF_Comp&) = delete;

    TPDF_Lib* Lib() const { return Lib_.get(); }
    bool Initialized() const { return Initialized_; }

    // A new document of one page of the given size, or null.
    std::unique_ptr<TPDF_Doc> New_Doc(TfPt size);

    // Makes doc the library's selected document; false when the library
    // does not hold it (any more).
    bool Select_Doc(const TPDF_Doc* doc);

    // Information entries of the selected document, keys 0..8.
    std::string Get_Info(int key);
    bool Set_Info(int key, const std::string& text);

    // Drawing progress of doc, clamped to 0..100.
    void Drawing_Progress(TPDF_Doc* doc, int percent);
    // Raise OnDebug and OnChange when assigned.
    void Debug(TPDF_Doc* doc, const std::string& m) { Debug(doc, mcMsg, m); }
    void Debug(TPDF_Doc* doc, TMsg_Code code, const std::string& m);
    void Change(TPDF_Doc* doc, TPDF_OnChange event);

    TOnDebug OnDebug;
    TOnProgress OnProgress;
    TOnChange OnChange;
    TOnWarning OnWarning;

private:
    friend class TPDF_Doc;
    void Init_Lib();
    void Progress(TPDF_Doc* doc, TPDF_OnProgress event, int percent);

    bool Initialized_ = false;
    bool Drawing_Hooked_ = false;
    // Last: the library goes first when the component is destroyed, while
    // the events it may still raise are valid.
    std::unique_ptr<TPDF_Lib> Lib_;
};
