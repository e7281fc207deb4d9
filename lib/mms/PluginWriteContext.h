#pragma once

#include <cstdint>

#include "mms/PluginTable.h"

namespace MMS {

class IDirtyFlagHolder;
class ISetChecker;
class SetOrderNotifyWrapper;
struct ValueImages;

// The write context handed to a plug-in's onChanged: opaque to the plug-in, which hands it
// back to its collection wrapper for partner reads and writes. The positions are those of the
// element that encloses the plug-in's collection.
struct MMS_PLUGIN_STRUCT {
    int32_t result; // partner writes OR their results in here
    uint32_t level; // depth of the plug-in's collection
    uint8_t writerTag;
    ISetChecker* writeFilter;
    uint32_t valuePosition;
    IDirtyFlagHolder* changeRecorder;
    uint32_t slotPosition;
    uint32_t statusPosition;
    uint32_t pluginPosition; // the plug-in's collection in the plug-in table
    SetOrderNotifyWrapper* notifier; // null inside the plug-in pass
    uint32_t elementNumberPosition;
    // What the positions point into.
    const ValueImages* images;
    PluginTable plugins;
};

} // namespace MMS
