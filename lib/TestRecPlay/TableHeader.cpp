/*
 * Answers header requests from a Latin-1 text array; vertical headers, sections outside 0 to count
 * - 1 and other roles get an empty QVariant.
 */
#include "TestRecPlay/TableHeader.h"

#include <QString>

namespace UI {

QVariant tableHeaderData(const char* const* texts, int count, int section, Qt::Orientation orientation, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= count)
        return QVariant();
    if (role == Qt::DisplayRole)
        return QString::fromLatin1(texts[section]);
    if (role == Qt::TextAlignmentRole)
        return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    return QVariant();
}

} // namespace UI
