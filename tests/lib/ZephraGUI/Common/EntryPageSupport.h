#pragma once

#include "ConsoleScreen.h"

#include "ZephraGUI/Common/view_AbstractIncoming.h"

#include <QRect>
#include <QVariantMap>

namespace EntryPageTest {

// Opens a page on the keyboard layer's rectangle and waits until it has slid in.
inline int32_t openPage(ZEPHRA::View_AbstractIncoming& page, const QVariantMap& properties)
{
    const QRect layer(0, 46, 800, 434);
    const int32_t result = page.open(layer, properties);
    spinUntil([&page, &layer] { return page.pos() == layer.topLeft(); });
    return result;
}

} // namespace EntryPageTest
