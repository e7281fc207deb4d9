#pragma once

#include <cstdint>

namespace ZEPHRA {

// What the EQ panel shows for a channel kind and a focused band: its switches and handles, the
// band type names and the value-strip row of each name. Constant data.
namespace SelChEQTables {

    enum ShowBit : uint32_t {
        ShowsHPFOn = 0x1,
        ShowsLPFOn = 0x2,
        ShowsOneKnobOn = 0x4,
        // Then one bit per handle, HP first.
        FirstHandleBit = 0x8,
    };

    // The bits of what a channel kind shows; 0 for a kind outside the table.
    uint32_t shownByKind(int32_t kind);
    inline uint32_t handleBit(int32_t handle)
    {
        return FirstHandleBit << handle;
    }

    enum TypeName : int32_t { NoName = 0, Bell, Shelf, HighPass, LowPass };

    // The name of a band type value (0..2) of a handle (0 HP .. 5 H) in a channel kind.
    TypeName typeName(int32_t kind, int32_t handle, int32_t type);

    // What the value strip shows for a type name.
    struct StripRow {
        bool q;
        bool g;
        bool lowPassSwitch; // "BandL_HPFOn"
        bool highPassSwitch; // "BandH_LPFOn"
        // "LabelF" keeps a selected state of its own instead of following the knob assign.
        bool fixedF;
    };
    StripRow stripRow(TypeName name);

} // namespace SelChEQTables
} // namespace ZEPHRA
