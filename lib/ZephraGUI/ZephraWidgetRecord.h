#pragma once

#include "UI/GUIWidget/gui_PAWidgetProperties.h"

#include <cstdint>

// Layout records of the console views and the property blocks of the console widgets. Tables are
// static: texts, blocks and child arrays outlive every widget and are never owned.

namespace UIWidgets {
class PAScrollArea;
}

namespace ZEPHRA {

// One widget of a view table; an array of records ends with a record of type 0 (only its type is
// read).
struct ZephraWidgetRecord {
    uint32_t type;
    const char* objectName;
    int32_t tag;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    const char* parameterName0;
    const char* parameterName1;
    const char* parameterName2;
    uint8_t clickable;
    // Non-zero: click focus; 0: no focus.
    uint8_t focusable;
    uint8_t opaquePaint;
    const char* toolTip;
    const char* helpId;
    // The type's property block, or null for the defaults.
    const void* properties;
    const ZephraWidgetRecord* children;
};

// Type 7: the library slider's block, then the console slider's kind and nominal mark. The step
// scale of the library block is not read (the console slider keeps 1.0).
struct Widget_SliderProperty : UIWidgets::PASlider2Property {
    int32_t sliderStyle;
    uint8_t grooveFlag;
};

// Type 8.
struct Widget_MeterProperty {
    int32_t orientation;
    uint8_t reversed;
    int32_t updateInterval;
    // The meter's step count; meters with a level table ignore it.
    int32_t holdWord;
    int32_t meterGroup;
    int32_t meterPoint;
    int32_t channelPosition;
    int32_t levelType;
    const char* levelImage;
    int32_t backgroundType;
    const char* backgroundImage;
    int32_t meterType;
};

// Type 9. A style outside 1..4 counts as 0; popupImages 1 selects the "_popup" images.
struct Widget_ChNamePlateProperty {
    int32_t channelKind;
    int32_t channelNumber;
    int32_t plateStyle;
    int32_t plateWord;
    int32_t popupImages;
    uint8_t plateFlag;
    const char* imageBase;
    int32_t buttonWord;
};

// Type 13.
struct Widget_ScrollBarProperty {
    // Null in static tables: views attach the buddy after building.
    UIWidgets::PAScrollArea* buddy;
    int32_t orientation;
    KVariant valueBarValue;
    int32_t valueBarType;
    const char* valueBarImage;
    KVariant grooveValue;
    int32_t grooveType;
    const char* grooveImage;
    // -1: the bar's thickness.
    int32_t knobLength;
    int32_t holdTime;
    uint8_t sliderFlag;
    float sliderFactor;
    KVariant knobValue;
    int32_t knobFontKey;
    const char* knobTextColor;
    const char* knobIcon;
    const char* knobIconWhenHandled;
    int32_t knobBackgroundType;
    const char* knobBackground;
    const char* knobBackgroundWhenHandled;
    int32_t barMode;
};

// Type 15. A style above 3 counts as 1, popupImages above 1 as 0.
struct Widget_PatchPlateProperty {
    // special, kind, unit, sub, number.
    int32_t patch[5];
    uint32_t plateStyle;
    int32_t plateWord;
    uint32_t popupImages;
    uint8_t plateFlag;
    const char* imageBase;
    int32_t buttonWord;
};

// Type 16, clamped like the patch plate.
struct Widget_PortPlateProperty {
    int32_t portKind;
    int32_t unit;
    int32_t number;
    uint32_t plateStyle;
    int32_t plateWord;
    uint32_t popupImages;
    uint8_t plateFlag;
    const char* imageBase;
    int32_t buttonWord;
};

} // namespace ZEPHRA
