/*
 * Writes patch sources port by port, either each port's own default or the source of one bus. The
 * path tables say which parameters take part; forEachPort() turns a table row into addresses, one
 * per port, and hands them to resetToDefault() or routePort(). Both read the default from the
 * model, so no default source is kept here. A port whose default cannot be read does not change
 * the result code, which speaks of the channel or bus asked for.
 */
#include "ZephraGUI/Common/util_PatchDefaults.h"

#include "MMSFunc/mmsf_FieldCollection.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "UI/GUISystem/gui_Result.h"
#include "ZephraCore/PatchValue.h"
#include "ZephraCore/ZephraChInfo.h"

namespace ZEPHRA {

namespace {
    constexpr int32_t kMixingField = 0;
    constexpr int32_t kProcessingField = 1;
    constexpr int32_t kSetupField = 3;

    // One patch parameter: the field's index in the collection, the path inside that field, and
    // the index level of the path that counts the ports.
    struct PatchRow {
        int32_t field;
        const char* path;
        uint32_t portLevel;
    };

    // resetInputPatch() picks these rows by position, 0 for inputs, 1 for stereo inputs and 2 for
    // effect returns, so the order must stay.
    constexpr PatchRow kInputRows[] = {
        { kMixingField, "InputChannel/Patch/Source", 0 },
        { kMixingField, "StInChannel/Patch/Source", 0 },
        { kMixingField, "FxRtnChannel/Patch/Source", 0 },
    };
    // The recorder's outputs are routed from buses only; they keep their source otherwise.
    constexpr PatchRow kOutputRows[] = {
        { kProcessingField, "Omni/OutputPort/Patch/Source", 1 },
        { kProcessingField, "USBToHost/OutputPort/Patch/Source", 1 },
        { kProcessingField, "Dante/OutputPort/Patch/Source", 1 },
    };
    constexpr PatchRow kRecorderRow = { kSetupField, "Recorder/Record/OutputPort/Patch/Source", 2 };

    MMSFUNC::MMSAddress addressOf(const MMSFUNC::FieldCollection& fields, const PatchRow& row)
    {
        return MMSFUNC::MMSAddress(&fields, row.field, nullptr, row.path);
    }

    // Runs `visit` on every element of the row's port level, stopping at the first one that
    // cannot be indexed.
    template <typename Visit> void forEachPort(const MMSFUNC::FieldCollection& fields, const PatchRow& row, Visit visit)
    {
        MMSFUNC::MMSAddress address = addressOf(fields, row);
        const int32_t last = address.getMaxIndex(row.portLevel);
        // getMaxIndex() gives the last index and not a count: 15 means 16 rounds, and a negative
        // value means none.
        for (int32_t port = 0; port <= last; ++port) {
            if (address.setIndex(row.portLevel, port) < 0)
                return;
            visit(address);
        }
    }

    void resetToDefault(MMSFUNC::MMSAddress& address)
    {
        int32_t result = 0;
        const KVariant standard = address.defaultValue(&result);
        // Without a readable default the port keeps its present source.
        if (result >= 0)
            address.setValue(standard, 0);
    }

    // The packed source a bus's outputs carry; 0 for a channel that is no bus.
    uint32_t busPatchId(const ZephraChInfo& bus)
    {
        int32_t kind = PatchValue::kNone;
        switch (bus.getKind()) {
        case ZephraChInfo::kMix:
            kind = PatchValue::kMix;
            break;
        case ZephraChInfo::kStereo:
            kind = PatchValue::kStereo;
            break;
        case ZephraChInfo::kMatrix:
            kind = PatchValue::kMatrix;
            break;
        default:
            return 0;
        }
        // The bus number is packed together with the kind, so mix 0 and matrix 0 are told apart by
        // the kind.
        return PatchValue(0, kind, 0, 0, bus.getNumber()).toId();
    }

    void routePort(MMSFUNC::MMSAddress& port, uint32_t busId)
    {
        int32_t result = 0;
        const KVariant standard = port.defaultValue(&result);
        // The default is tested first and ends the call. Say the bus packs to X: a port with
        // default X gets X whatever it carried, while a port with another default goes to 0 if it
        // carries X and stays as it is if it carries Y. Without the early return, a default port
        // would reach the second test and be unpatched again.
        if (result >= 0 && static_cast<uint32_t>(standard.getInteger()) == busId) {
            port.setValue(KVariant(busId), 0);
            return;
        }
        const KVariant current = port.value(&result);
        if (result >= 0 && static_cast<uint32_t>(current.getInteger()) == busId)
            port.setValue(KVariant(static_cast<int32_t>(0)), 0);
    }
} // namespace

int32_t resetInputPatches(const MMSFUNC::FieldCollection& fields)
{
    for (const PatchRow& row : kInputRows)
        forEachPort(fields, row, resetToDefault);
    return UIWidgets::kResultOk;
}

int32_t resetInputPatch(const MMSFUNC::FieldCollection& fields, const ZephraChInfo& channel)
{
    const PatchRow* row = nullptr;
    switch (channel.getKind()) {
    case ZephraChInfo::kInput:
        row = &kInputRows[0];
        break;
    case ZephraChInfo::kStereoInput:
        row = &kInputRows[1];
        break;
    case ZephraChInfo::kFxReturn:
        row = &kInputRows[2];
        break;
    default:
        return UIWidgets::kResultFailed;
    }
    MMSFUNC::MMSAddress address = addressOf(fields, *row);
    // setIndex() comes last because it needs an address that resolved to a field with index
    // levels; it fails for a channel number the model does not have.
    if (address.field() == nullptr || address.depth() == 0 || address.setIndex(row->portLevel, channel.getNumber()) < 0)
        return UIWidgets::kResultFailed;
    resetToDefault(address);
    return UIWidgets::kResultOk;
}

int32_t resetOutputPatches(const MMSFUNC::FieldCollection& fields)
{
    for (const PatchRow& row : kOutputRows)
        forEachPort(fields, row, resetToDefault);
    return UIWidgets::kResultOk;
}

int32_t routeBusToDefault(const MMSFUNC::FieldCollection& fields, const ZephraChInfo& bus)
{
    const uint32_t busId = busPatchId(bus);
    // An id of 0 must stop here: 0 is also what an unpatched port holds, so routePort() would
    // match such ports.
    if (busId == 0)
        return UIWidgets::kResultFailed;
    const auto route = [busId](MMSFUNC::MMSAddress& port) { routePort(port, busId); };
    for (const PatchRow& row : kOutputRows)
        forEachPort(fields, row, route);
    forEachPort(fields, kRecorderRow, route);
    return UIWidgets::kResultOk;
}

} // namespace ZEPHRA
