#pragma once

#include <QString>

// The 56 channel icons the icon column offers, in list order.
namespace ZEPHRA {
namespace ChNamesIconTable {

    struct Icon {
        const char* label; // shown in the list
        const char* suffix; // of the image ":/Common/ChIcon/ch_icon_small_<suffix>"
        const char* value; // stored in the channel's icon parameter
    };

    int count();
    const Icon& at(int position);
    // The position of the icon stored as `value` (case-sensitive), or -1.
    int find(const QString& value);
    // The image path of a position; empty outside the table.
    QString imagePath(int position);

} // namespace ChNamesIconTable
} // namespace ZEPHRA
