#pragma once

#include "ZephraGUI/Common/util_userDefinedCore.h"

namespace ZEPHRA {

// The assignment vocabulary of the user-defined knobs (7 functions).
class Util_userDefinedKnob : public Util_userDefinedCore {
public:
    static Util_userDefinedKnob& instance();

private:
    Util_userDefinedKnob();
};

} // namespace ZEPHRA
