/*
 * Declares the descriptors extern, since a const object at namespace scope would otherwise be
 * private to its source file and could not be shared with the expression classes.
 */
#pragma once

#include "uiexpressions/EnumDescriptor.h"

namespace UIExpressions {

// The descriptors of the diagnostics enumerations.
extern const EnumDescriptor kOnOffEnum;
extern const EnumDescriptor kLinkSpeedEnum;
extern const EnumDescriptor kFaultStatusEnum;
extern const EnumDescriptor kExtensionCountEnum;
extern const EnumDescriptor kWCDIOSyncEnum;
extern const EnumDescriptor kWCMasterSyncEnum;
extern const EnumDescriptor kDanteClockSyncEnum;
extern const EnumDescriptor kDanteClockMuteEnum;

} // namespace UIExpressions
