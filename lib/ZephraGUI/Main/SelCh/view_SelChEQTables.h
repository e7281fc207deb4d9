#pragma once

#include "ZephraGUI/Common/SelChModule/widget_SelChModuleEQTables.h"

#include <QStringList>

#include <cstdint>
#include <vector>

namespace ZEPHRA {

// What the EQ page offers per channel kind: the band types of each band, their icons, the
// one-knob modes and the meter group. Constant data.
namespace SelChEQPageTables {

    // The type names of a band (handle 2..5) in type-value order; empty for HP, LP, a band the
    // kind does not have and a kind outside the table.
    std::vector<SelChEQTables::TypeName> bandTypes(int32_t kind, int32_t handle);
    // The name of a band's type value, NoName outside its list.
    SelChEQTables::TypeName typeName(int32_t kind, int32_t handle, int32_t type);
    // The icon of a type name on a band; empty for none.
    QString typeIcon(SelChEQTables::TypeName name, int32_t handle);
    // The one-knob modes a kind offers, in popup order.
    QStringList oneKnobModes(int32_t kind);
    // The meter group of a kind; -1 for a kind without one.
    int32_t meterGroup(int32_t kind);

} // namespace SelChEQPageTables
} // namespace ZEPHRA
