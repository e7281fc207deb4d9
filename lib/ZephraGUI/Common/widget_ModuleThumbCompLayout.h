#pragma once

#include "ZephraGUI/ZephraWidgetRecord.h"

namespace ZEPHRA {

// The children of the compressor module thumbnail as one layout table: the one-knob area, the
// threshold read-out, the key-in and gain-reduction meters and the threshold line. The thumbnail
// sets its meters' own points and direction after building. Read only; GUI thread.
class ModuleThumbCompLayout {
public:
    // The five records, then the end record.
    static const ZephraWidgetRecord* table();
    // The ducker's thumbnail: the compressor's without the one-knob area, with a "Duck" title.
    static const ZephraWidgetRecord* duckerTable();
    // The gate's thumbnail: its threshold read-out (it builds its meter itself).
    static const ZephraWidgetRecord* gateTable();
};

} // namespace ZEPHRA
