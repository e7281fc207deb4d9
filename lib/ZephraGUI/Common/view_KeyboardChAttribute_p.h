/*
 * Holds the slot numbers, measures and record builders as constexpr and inline definitions, so
 * several sources can include it without clashing symbols.
 */
#pragma once

#include "ZephraGUI/ZephraWidgetRecord.h"

#include <QRect>

#include <cstdint>

// What the two halves of the channel attribute page share: its slots and its layout records.

namespace ZEPHRA::ChAttribute {

constexpr uint32_t kSelectedSlot = 0;
constexpr uint32_t kCategorySlot = 1;
constexpr uint32_t kNameSlot = 2;
constexpr uint32_t kColorSlot = 3;
constexpr uint32_t kIconSlot = 4;
constexpr uint32_t kUserSlot = 5;
constexpr uint32_t kBankSlot = 6;

constexpr int32_t kTopHeight = 178;
constexpr int32_t kBarHeight = 18;
constexpr int32_t kBarEnd = 15;
inline const char* const kFocusBar = ":/ChView/ChView_focus_white";

// The cast spells out the integer type, so the choice of constructor does not hang on a bare
// literal 0.
inline KVariant zero()
{
    return KVariant(static_cast<int32_t>(0));
}

// Splits the rectangle into the four position fields and leaves the others null or 0. Block and
// children go in as bare pointers, so they must live as long as the record is used.
inline ZephraWidgetRecord record(uint32_t type, const char* name, int32_t tag, const QRect& geometry, bool clickable,
    bool focus, const void* block, const ZephraWidgetRecord* children = nullptr, const char* parameter = nullptr)
{
    return ZephraWidgetRecord { type, name, tag, geometry.x(), geometry.y(), geometry.width(), geometry.height(),
        parameter, nullptr, nullptr, static_cast<uint8_t>(clickable), static_cast<uint8_t>(focus), 0, nullptr, nullptr,
        block, children };
}

} // namespace ZEPHRA::ChAttribute
