#pragma once

#include "klib/KVariant.h"

#include <QString>
#include <QVariant>

#include <cstdint>

namespace UI {

// One recorded parameter change. Copied by value; the address text and the value are deep copies.
struct MMSEvent {
    // The text in an address that makes it a mark: never written during playback, a stop point.
    static constexpr const char* kMarkText = "TestRecPlay";

    bool isMark = false;
    // Set during playback when the model refused the value; never stored in a file.
    bool isError = false;
    // Milliseconds since the epoch at which the change was taken.
    int64_t time = 0;
    QString address;
    KVariant value;

    // isMark follows the address; called whenever an event is built.
    void updateMark();
};

// "time,address,type,value" for value types 0 to 3. Other types have no line (empty, ok false);
// so has a text holding CR or LF, which would break the line apart on reading.
QString formatMMSEventLine(const MMSEvent& event, bool* ok);

// Reads the first four comma-separated fields; a type-2 value is the rest of the line after the
// third comma, so texts with commas come back whole. 0, or 0x80000000 with an empty event.
int32_t parseMMSEventLine(const QString& line, MMSEvent* event);

// The value as the event table shows it; an empty QVariant for types without a display form.
QVariant toDisplayValue(const KVariant& value);

} // namespace UI

// A recording holds many events: moving one in memory needs no copy (neither the text nor the
// value's storage points into the event itself).
Q_DECLARE_TYPEINFO(UI::MMSEvent, Q_MOVABLE_TYPE);
