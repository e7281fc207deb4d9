#pragma once

#include <QVariant>
#include <Qt>

namespace UI {

// The horizontal header of the recorder's lists: the column's text, left and vertically centred.
QVariant tableHeaderData(const char* const* texts, int count, int section, Qt::Orientation orientation, int role);

} // namespace UI
