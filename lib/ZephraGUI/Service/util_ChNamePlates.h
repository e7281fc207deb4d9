#pragma once

#include <QList>

#include <cstdint>

namespace ZEPHRA {

class Widget_ChNamePlate;

// Marks every plate's cached name stale and repaints it, so that service and setup views show
// names, colours and icons changed while they were hidden. 0.
int32_t invalidateChNamePlates(const QList<Widget_ChNamePlate*>& plates);

} // namespace ZEPHRA
