#pragma once

#include "ZephraCore/ZephraChInfo.h"

#include <QMetaType>

// Views pass channels in property maps ("_ChInfo"), so the channel is a Qt meta-type; the console
// GUI system registers it when it starts.
Q_DECLARE_METATYPE(ZEPHRA::ZephraChInfo)
