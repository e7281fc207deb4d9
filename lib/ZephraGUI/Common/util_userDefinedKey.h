#pragma once

#include "ZephraGUI/Common/util_userDefinedCore.h"

namespace ZEPHRA {

// The assignment vocabulary of the user-defined keys (17 functions).
class Util_userDefinedKey : public Util_userDefinedCore {
public:
    static Util_userDefinedKey& instance();

private:
    Util_userDefinedKey();
};

} // namespace ZEPHRA
