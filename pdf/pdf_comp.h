// The PDF document component: owns one library instance and reports the
// library's messages, progress and changes.
// SPDX-License-Identifier: AGPL-3.0-or-later
#pragma once

#include "core/geometry.h"

#include <functional>
#include <memory>
#include <string>

class TPDF_Lib;
class TPDF_Doc;

enum TPDF_OnProgress { opProcess, opDrawing };
enum TPDF_OnChange { ocNone, ocDocLoaded, ocDocFonts, ocPageLoaded, ocPageLayers, ocPageObjs, ocPageDrawed };

class TPDF_Comp {
public:
    using TOnDebug = std::function<void(TPDF_Doc*, const std::string&)>;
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

    // A new document of one page of the given size, or null.
    std::unique_ptr<TPDF_Doc> New_Doc(TfPt size);

    TOnDebug OnDebug;
    TOnProgress OnProgress;
    TOnChange OnChange;
    TOnWarning OnWarning;

private:
    std::unique_ptr<TPDF_Lib> Lib_;
    bool Initialized_ = false;
    void Init_Lib();
    friend class TPDF_Doc;
};
