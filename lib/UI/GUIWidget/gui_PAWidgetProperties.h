#pragma once

#include "klib/KVariant.h"

#include <cstdint>

// Layout records and the property blocks of the library widgets, as layout tables hold them.
// Texts are 8-bit, not owned, and may be null. A block's values are outside input: the factory
// bounds every count and size before use.

namespace UIWidgets {

// One widget of a layout table; an array of records ends with a record of type 0.
struct PAWidgetRecord {
    uint32_t type;
    const char* objectName;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    const char* parameterNames[3];
    bool clickable;
    const char* toolTip;
    uint32_t unused;
    const char* helpId;
    int32_t tag;
    // The type's property block, or null for the defaults.
    const void* properties;
    const PAWidgetRecord* children;
};

struct PABaseProperty {
    KVariant backgroundValue;
    int32_t backgroundType;
    const char* background;
};

struct PALabelProperty {
    bool showParameterValue;
    int32_t fontKey;
    const char* textColor;
    int32_t alignment;
    const char* text;
    KVariant backgroundValue;
    int32_t backgroundType;
    const char* background;
};

struct PAButtonStateProperty {
    KVariant value;
    int32_t fontKey;
    const char* textColor;
    const char* icon;
    const char* iconWhenHandled;
    int32_t backgroundType;
    const char* background;
    const char* backgroundWhenHandled;
};

struct PAButtonProperty {
    static constexpr uint32_t kMaxStates = 2;

    int32_t mode;
    bool useModelState;
    const char* caption;
    int32_t alignment;
    // Only the first kMaxStates records exist.
    uint32_t stateCount;
    PAButtonStateProperty states[kMaxStates];
    int32_t holdTime;
};

struct PAContainerProperty {
    int32_t lineWidth;
};

struct PALineEditProperty {
    bool bindText;
    int32_t alignment;
};

struct PADialProperty {
    uint32_t operationMode;
};

struct PASlider2Property {
    int32_t orientation;
    KVariant valueBarValue;
    int32_t valueBarType;
    const char* valueBarImage;
    KVariant grooveValue;
    int32_t grooveType;
    const char* grooveImage;
    int32_t knobWidth;
    int32_t knobHeight;
    int32_t holdTime;
    bool fineControl;
    float stepScale;
    KVariant knobValue;
    int32_t knobFontKey;
    const char* knobTextColor;
    const char* knobIcon;
    const char* knobIconWhenHandled;
    int32_t knobBackgroundType;
    const char* knobBackground;
    const char* knobBackgroundWhenHandled;
    bool useModel;
    const char* knobText;
    int32_t knobTextAlignment;
    bool knobInside;
    int32_t barMode;
};

struct PAMeterProperty {
    int32_t orientation;
    bool inverted;
    int32_t updateInterval;
    uint32_t segments;
    int32_t levelType;
    const char* levelImage;
    int32_t backgroundType;
    const char* backgroundImage;
    // Lengths per level; null or a size of 0 for none.
    const uint16_t* positionTable;
    uint32_t positionTableSize;
};

struct PAListItemProperty {
    const char* text;
    uint32_t unused[2];
};

// Lists and menus.
struct PAListProperty {
    uint32_t itemCount;
    int32_t fontKey;
    uint32_t unused1;
    int32_t alignment;
    uint32_t unused2[2];
    // itemCount records, or null for none.
    const PAListItemProperty* items;
};

struct PAScrollAreaProperty {
    int32_t orientation;
    int32_t snapUnit;
    int32_t animationDuration;
};

} // namespace UIWidgets
