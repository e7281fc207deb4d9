#pragma once

#include "ZephraGUI/Common/util_userDefinedCore.h"

namespace ZEPHRA {

// The assignment vocabulary of the foot switch (18 functions).
class Util_userDefinedFootSwitch : public Util_userDefinedCore {
public:
    static Util_userDefinedFootSwitch& instance();

private:
    Util_userDefinedFootSwitch();
};

} // namespace ZEPHRA
