/*
 * Holds the constant tables for port kinds: the texts that name and address a kind, and the unit
 * and port counts per mixer type. A mixer type is first turned into a row, which then picks the
 * counts together with the kind; a pair outside the tables yields 0 instead of a read past their
 * end.
 */
#include "ZephraCore/ZephraPortKindInfo.h"

namespace ZEPHRA {

namespace {

    // Not in order of kind, since 11 comes first, so records are found by their kind field and not
    // by index.
    constexpr ZephraPortKindInfo kPortKinds[] = {
        { 11, "", "", "", "", "" },
        { 0, "/Processing/", "BuiltIn", "InputPort", "INPUT", "IN" },
        { 1, "/Processing/", "Slot", "InputPort", "SLOT IN", "SLOT" },
        { 2, "/Processing/", "Omni", "OutputPort", "OMNI OUT", "OMNI" },
        { 3, "/Processing/", "Slot", "OutputPort", "SLOT OUT", "SLOT" },
        { 4, "/Setup/", "Playback", "", "PB OUT", "PB" },
        { 5, "/Setup/", "Recorder", "Record:0/OutputPort", "REC IN", "REC" },
        { 6, "/Processing/", "USBToHost", "InputPort", "USB IN", "USB" },
        { 7, "/Processing/", "USBToHost", "OutputPort", "USB OUT", "USB" },
        { 8, "/Processing/", "Dante", "InputPort", "DANTE IN", "DANTE" },
        { 9, "/Processing/", "Dante", "OutputPort", "DANTE OUT", "DANTE" },
    };

    constexpr int32_t kRows = 7;
    constexpr int32_t kCountedKinds = 10;

    constexpr int32_t kUnitCounts[kRows][kCountedKinds] = {
        { 1, 0, 1, 0, 1, 1, 1, 1, 0, 0 },
        { 1, 0, 1, 0, 1, 1, 1, 1, 0, 0 },
        { 1, 0, 1, 0, 1, 1, 1, 1, 0, 0 },
        { 1, 0, 1, 0, 1, 1, 1, 1, 0, 0 },
        { 1, 0, 1, 0, 1, 1, 1, 1, 0, 0 },
        { 1, 0, 1, 0, 1, 1, 1, 1, 0, 0 },
        { 1, 0, 1, 0, 1, 1, 1, 1, 1, 1 },
    };

    // Ports per unit, with the same rows and columns as kUnitCounts. A check of both tables admits
    // no port of a kind with 0 units, whatever stands here.
    constexpr int32_t kPortCounts[kRows][kCountedKinds] = {
        { 16, 0, 8, 0, 2, 2, 18, 18, 0, 0 },
        { 32, 64, 16, 64, 2, 2, 64, 64, 0, 0 },
        { 24, 64, 16, 64, 2, 2, 64, 64, 0, 0 },
        { 16, 64, 16, 64, 2, 2, 64, 64, 0, 0 },
        { 16, 64, 16, 64, 2, 2, 64, 64, 0, 0 },
        { 16, 0, 8, 0, 2, 2, 18, 18, 0, 0 },
        { 16, 0, 8, 0, 2, 2, 18, 18, 16, 16 },
    };

    bool isCell(int32_t row, int32_t kind)
    {
        // Kind 11 has a record but no column here, so its counts are 0.
        return row >= 0 && row < kRows && kind >= 0 && kind < kCountedKinds;
    }

} // namespace

const ZephraPortKindInfo* findPortKind(int32_t kind)
{
    for (const ZephraPortKindInfo& record : kPortKinds) {
        if (record.kind == kind)
            return &record;
    }
    return nullptr;
}

int32_t portCountRow(int32_t mixerType)
{
    // Type 7 or -1 gets row 0.
    return mixerType >= 1 && mixerType <= 6 ? mixerType : 0;
}

int32_t portUnitCount(int32_t row, int32_t kind)
{
    return isCell(row, kind) ? kUnitCounts[row][kind] : 0;
}

int32_t portCount(int32_t row, int32_t kind)
{
    return isCell(row, kind) ? kPortCounts[row][kind] : 0;
}

} // namespace ZEPHRA
