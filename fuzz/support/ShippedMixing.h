#pragma once

#include <QString>

// The channel-names fuzz targets' world: the operating-system layer, product settings on mixer
// type "TZ8", the broker with the shipped "Mixing" field registered and the channel-name facade
// running. Made once per process; aborts when any part fails.
namespace FuzzSupport {

void startShippedMixing();

// A surrogate unit that is not half of a pair.
bool hasLoneSurrogate(const QString& text);

} // namespace FuzzSupport
