#pragma once

#include "MMSFunc/mmsf_FieldCollection.h"

#include <cstdint>

namespace MMSFUNC {

// The console's table of the 18 stored fields. Every instance shares the one table and the one
// set of field pointers, so instances are made on the stack wherever a field is needed by index.
// The pointers are fetched from the model broker by openFacades and given back by closeFacades;
// they are read and written under the operating-system mutex "FieldCollectionForPZ".
class FieldCollectionForPZ : public FieldCollection {
public:
    // Rows of the table.
    enum Row : int32_t {
        kMixingRow = 0,
        kProcessingRow = 1,
        kFxRow = 2,
        kSetupRow = 3,
        kStaticSetupRow = 4,
        kSecurityRow = 5,
        kVolatileRow = 6,
        kStatusRow = 7,
        kCalibrationRow = 8,
        kPropertyRow = 9,
        kSceneListRow = 10,
        kSceneStatusRow = 11,
        kSceneInfoRow = 12,
        kPresetInfoRow = 13,
        kProjectInfoRow = 14,
        kConsoleSetupRow = 15,
        kDiagnosticsRow = 16,
        kConsoleStatusRow = 17,
    };
    static constexpr int32_t kFieldCount = 18;

    FieldCollectionForPZ() = default;
    ~FieldCollectionForPZ() override = default;

    // Null before openFacades, after closeFacades, outside the table and for a field the broker
    // did not know.
    MMS::IField* facade(int32_t fieldIndex) const override;
    // The empty row outside the table.
    const FieldInfo* fieldInfo(int32_t fieldIndex) const override;
    int32_t fieldCount() const override { return kFieldCount; }
    int32_t reserved4() const override { return 0; }
};

// Fetches every row's field from the broker (once the device-control thread registered them);
// 0, or 0x80000000 without a broker.
int32_t openFacades();
// Gives the fields back to the broker; 0, or 0x80000000 without a broker or before openFacades
// made the mutex.
int32_t closeFacades();

} // namespace MMSFUNC
