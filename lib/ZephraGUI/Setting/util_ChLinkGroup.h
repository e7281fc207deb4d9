#pragma once

#include <QColor>
#include <QString>

#include <cstdint>

namespace UIWidgets {
class PAButton;
} // namespace UIWidgets

namespace ZEPHRA {

// What the channel-link screens share: the look of a link group (ids 1..9; 0 = no group) and the
// tables of followed parameters and send targets.
namespace ChLinkGroup {
    constexpr int32_t kNoGroup = 0;
    constexpr int32_t kLastGroup = 9;
    constexpr int32_t kBlankParameter = 17;
    constexpr int32_t kBlankSend = 3;

    bool isGroup(int32_t group);
    // "A".."I" for 1..9, else empty.
    QString letter(int32_t group);

    // Indexes past the table act as its blank entry (empty key and label).
    QString parameterKey(int32_t index);
    QString parameterLabel(int32_t index);
    QString sendKey(int32_t index);

    // Adds the faces "<base><position>_off"/"_on" with their "_handled" pictures; a blank cell
    // gets the off face only. The picture names live as long as the program.
    void addFaces(UIWidgets::PAButton& button, const QString& base, const char* position, bool blank);
} // namespace ChLinkGroup

// The off icon for 0 and for ids outside 0..9.
QString chLinkGroupIcon(int32_t group);
// Invalid outside 0..9.
QColor chLinkGroupColour(int32_t group);

} // namespace ZEPHRA
