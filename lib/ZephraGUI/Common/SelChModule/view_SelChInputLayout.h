#pragma once

#include "ZephraGUI/ZephraWidgetRecord.h"

#include "UI/GUIWidget/gui_PAWidgetProperties.h"

#include <cstdint>

namespace ZEPHRA {

// The layout arrays of the two input views, the input view's and the TROV input view's: the
// same records with each view's tags, a few only in one of them. Constant data; the views bind
// the controls themselves. GUI thread only.
class SelChInputLayout {
public:
    enum Variant : int32_t { InputView = 0, TROVView = 1 };

    // "GainUnlink", "ContentsBaseMono", "ContentsBaseStereo" and "ContentsBaseCommon"; the
    // input view adds "ContentsBaseChInput" and "ContentsBaseChStereo" with the source buttons.
    static const ZephraWidgetRecord* table(Variant variant);
    // "ipt_text_dgain_mono", "ipt_text_dgain_st_l" and "ipt_text_dgain_st_r", all on one
    // parameter that the view rebinds per input.
    static const ZephraWidgetRecord* digitalGainTable(Variant variant);
    // The TROV view's patch selection: "SelectInput", or "SelectInputL" and "SelectInputR".
    static const ZephraWidgetRecord* trovMonoPatchTable();
    static const ZephraWidgetRecord* trovStereoPatchTable();

    // The faces of values 0 and 1 that the input view's code gives "GainUnlink" instead of its
    // block's single state.
    static constexpr int32_t kGainUnlinkFaceCount = 2;
    static const UIWidgets::PAButtonStateProperty* gainUnlinkFaces();
};

} // namespace ZEPHRA
