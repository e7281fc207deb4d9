#pragma once

#include "ModelTestSupport.h"

#include "ModelFramework/IModelData.h"
#include "ModelFramework/IModelNodeObserver.h"
#include "ModelFramework/ModelCore.h"
#include "devctrl/ReadwriteFacade.h"
#include "devctrl/devctrl_MMSMutex.h"
#include "lib/devctrl/TestFields.h"
#include "mms/Field.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ModelTest {

constexpr uint32_t kGuiKey = 0x80000000u;
constexpr uint32_t kSyncKey = 0x10033;

// Root "ConsoleSetup" (depth 3, addresses of 7 words):
//   FaderBank[1] (id 0): SelectedBank uint8 0..8 (id 0), Bank[7] (id 1): SelectedCH uint32 (id 0)
//   Meter[2] (id 1): Peak[3] int16 -100..10 default -20 unit "dB" scaling 10 kind 4 (id 0),
//                    Name string max 16 default "abc" (id 1)
extern const char* const kConsoleSetupDefinition;

// Records the node changes it is told about as "reason address".
class RecordingNodeObserver : public ModelFramework::IModelNodeObserver {
public:
    void onModelNodeChanged(ModelFramework::IModelDataCollection* source, const uint32_t* address,
        uint32_t addressLength, int32_t reason) override;

    std::vector<std::string> changes;
};

std::string describeAddress(const uint32_t* address, uint32_t length);

// One field with the GUI's facade (key 0x80000000, subscribed) and a GUI core over it.
class CoreFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    ModelFramework::IModelData* lookUp(const char* path);
    // Writes through the field with another writer's key, flagging the GUI's subscription.
    int32_t writeElsewhere(const char* path, const uint32_t* indexes, uint32_t indexCount, const KVariant& value);
    KVariant readField(const char* path, const uint32_t* indexes, uint32_t indexCount);

    DevctrlTest::WakeRecorder m_wakes;
    std::unique_ptr<DeviceControl::MMSMutex> m_lock;
    std::unique_ptr<MMS::Field> m_field;
    std::unique_ptr<DeviceControl::ReadwriteFacade> m_facade;
    std::unique_ptr<ModelFramework::ModelCore> m_core;
};

} // namespace ModelTest
