#pragma once

#include "mms/PluginTable.h"
#include "mms/WriteContext.h"

namespace MMS {

struct ValueImages;

// What a root hands the walks of one write: its images, its plug-in table and the write's
// arguments for each stored element.
struct WriteSetup {
    const ValueImages* images;
    PluginTable plugins;
    WriteContext write;
};

} // namespace MMS
