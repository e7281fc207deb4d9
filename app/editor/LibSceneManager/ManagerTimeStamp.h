#pragma once

#include <QDateTime>
#include <QString>

namespace FILECACHE {
struct FileTimeStamp;
}

namespace ZEPHRA {

// A stored item's date and time as every manager pane shows it: "MM/dd/yyyy HH:mm:ss".
QString managerTimeStampText(const FILECACHE::FileTimeStamp& stamp);
// The date and time of such a text, what the panes sort by; invalid for any other text.
QDateTime managerSortDateTime(const QString& text);

} // namespace ZEPHRA
