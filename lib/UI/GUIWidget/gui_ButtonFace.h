#pragma once

#include "UI/GUISystem/gui_FaceStyle.h"
#include "klib/KVariant.h"

namespace UIWidgets {

// One state of a button: the parameter value that selects it and its look.
struct ButtonFace {
    KVariant value;
    FaceStyle style;
};

} // namespace UIWidgets
