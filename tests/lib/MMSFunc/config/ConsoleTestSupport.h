#pragma once

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "lib/wmsg/support/WarningRecorder.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace MMS {
class Field;
class IEventFlagTrigger;
class IMutex;
}

namespace MMSFUNC {
class IStereoLinkControl;
}

// The console-table tests run with the operating-system layer up, the product settings on mixer
// type "TZ8" and the model broker initialised (ConsoleTestSupport.cpp sets this up once).
namespace ConsoleTest {

constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);

// The process's model lock (shared by the broker and every test field).
MMS::IMutex* modelLock();

// Running fields of the shipped definitions (data/Descriptor), by field-table index, offered as a
// field collection with the console's table rows. Fields not asked for are null.
class ShippedFields : public MMSFUNC::FieldCollection {
public:
    explicit ShippedFields(std::initializer_list<int32_t> fieldIndexes);
    // Runs while each field is still configuring (prepared, not yet active), as the console's
    // start-up registers its link plug-ins.
    using WhileConfiguring = std::function<void(MMS::IField* field, int32_t fieldIndex)>;
    ShippedFields(std::initializer_list<int32_t> fieldIndexes, const WhileConfiguring& whileConfiguring);
    // Fields listed in fixtureFolders are read from "mms_<name>.xml" in that folder instead.
    ShippedFields(std::initializer_list<int32_t> fieldIndexes, const std::map<int32_t, std::string>& fixtureFolders);
    // The fields wake their subscribers through the trigger (not owned).
    ShippedFields(std::initializer_list<int32_t> fieldIndexes, MMS::IEventFlagTrigger* trigger);
    ~ShippedFields() override;
    ShippedFields(const ShippedFields&) = delete;
    ShippedFields& operator=(const ShippedFields&) = delete;

    MMS::IField* facade(int32_t fieldIndex) const override;
    const MMSFUNC::FieldInfo* fieldInfo(int32_t fieldIndex) const override;
    int32_t fieldCount() const override;
    int32_t reserved4() const override { return 0; }

    // Registers every built field with the broker under its table name; unregisters them when
    // the object goes (the broker must hold no references by then).
    void registerWithBroker();

private:
    void build(std::initializer_list<int32_t> fieldIndexes, const WhileConfiguring& whileConfiguring,
        const std::map<int32_t, std::string>& fixtureFolders, MMS::IEventFlagTrigger* trigger);

    static constexpr int32_t kFields = MMSFUNC::FieldCollectionForPZ::kFieldCount;
    std::unique_ptr<MMS::Field> m_fields[kFields];
    bool m_registered = false;
};

// A link control that pairs input channels 2 and 3 and mixes 0 and 1, for
// MMSFUNC::setStereoLinkControlFactory.
std::unique_ptr<MMSFUNC::IStereoLinkControl> makePairLinks(MMSFUNC::FieldCollection& collection);

// Links "./Descriptor" to the shipped definitions, where the product looks for the information
// fields' definitions; an existing link stays.
void linkDescriptorFolder();

using WmsgTest::WarningRecorder;

} // namespace ConsoleTest
