#pragma once

#include "klib/KVariant.h"

#include <QString>
#include <QStringList>

#include <cstddef>

// The fixed choices of a MIDI control-change assignment: the control (level 1), the channel group
// (level 2) and the one empty choice below "No Assign". Values are what the model stores.

namespace ZEPHRA {

// One choice: a text value and its label.
struct Util_valueLabel {
    KVariant value;
    QString label;
};

constexpr size_t kControlChangeControlCount = 4;
constexpr size_t kControlChangeEmptyCount = 1;
constexpr size_t kControlChangeChannelGroupCount = 2;

// "No Assign" (the empty text), "Fader H", "Fader L", "CH ON"; exactly these, in this order.
extern const Util_valueLabel controlChangeControlItems[kControlChangeControlCount];
// One choice: the empty text with an empty label.
extern const Util_valueLabel controlChangeEmptyItems[kControlChangeEmptyCount];
// "Input" before "Output".
extern const Util_valueLabel controlChangeChannelGroupItems[kControlChangeChannelGroupCount];

// The level-1 labels: refills one list in place with the four labels in index order and returns
// it (every request gets the same list). GUI thread only.
QStringList& controlChangeControlLabelList();

} // namespace ZEPHRA
