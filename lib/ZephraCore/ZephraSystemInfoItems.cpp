/*
 * Holds the table of shared state items and registers it on the root thread in a single call.
 * ZephraAppThread asks for "MMSState", "ProductState" and "RunMode" by these exact names, so a
 * renamed row must be renamed there too.
 */
#include "ZephraCore/ZephraSystemInfoItems.h"

#include "TMS/SystemInfoDeclaration.h"
#include "TMS/SystemThread.h"

namespace ZEPHRA {

namespace {

    // Rows differ only in name and maximum; the remaining fields are the same for each item.
    constexpr SystemInfoDeclaration item(const char* name, const char* maximum)
    {
        return { name, 1, 0, SystemInfoDeclaration::TYPE_UNSIGNED, "0", maximum, "0" };
    }

    constexpr SystemInfoDeclaration kSystemInfoItems[] = {
        item("ProductState", "4"),
        item("RunMode", "2"),
        item("DebugState", "2"),
        item("PanelState/PNFD", "3"),
        item("PanelState/IsProper", "1"),
        item("MMSState", "2"),
        item("DSPState", "2"),
        item("HUIState", "1"),
        item("GUIState", "1"),
        item("EditorState", "6"),
        item("UpdateState/MAIN", "2"),
        item("UpdateState/PNFDC", "2"),
        item("UpdateState/FPGA", "2"),
        item("UpdateState/DSP", "2"),
        item("UpdateState/DANTE", "2"),
    };

} // namespace

int32_t declareSystemInfoItems(TMS::SystemThread& systemThread)
{
    // The count comes from the table, so a new row needs no other change here.
    return systemThread.addSystemInfo(kSystemInfoItems, sizeof kSystemInfoItems / sizeof kSystemInfoItems[0]);
}

} // namespace ZEPHRA
