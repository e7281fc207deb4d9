/*
 * Checks which thread each request function posts to and what the message carries. The fixture
 * starts one recording thread per receiver before a request is made, the test sends six requests,
 * and each thread's recorded messages are compared, in order, with a written-out list.
 */
#include "ZephraCoreServices/ZephraCoreRequests.h"

#include "support/ConsoleModel.h"

#include <gtest/gtest.h>

namespace {

using ConsoleThreadsTest::Message;
using ConsoleThreadsTest::RecordingThread;

// The commands other threads post to "DeviceControl" and "Dante", with recording threads of
// those names.
class CoreRequestsTest : public ConsoleThreadsTest::ConsoleModelTest {
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_DeviceControl.start("DeviceControl"), 0);
        ASSERT_EQ(m_Dante.start("Dante"), 0);
    }

    RecordingThread m_DeviceControl;
    RecordingThread m_Dante;
};

TEST_F(CoreRequestsTest, EachRequestReachesItsReceiverWithItsTarget)
{
    ASSERT_EQ(ZEPHRA::requestBackup("Shutdown"), 0);
    // A null reason is not left out of the message: it is expected as an empty Reason, so both
    // backups carry the same three parameters.
    ASSERT_EQ(ZEPHRA::requestBackup(nullptr), 0);
    ASSERT_EQ(ZEPHRA::requestInitializeCurrent(), 0);
    ASSERT_EQ(ZEPHRA::requestInitializeSystem(), 0);
    ASSERT_EQ(ZEPHRA::requestInitializeDante(), 0);
    // This one call reaches both receivers, so six calls give seven messages: five for
    // DeviceControl and two for Dante.
    ASSERT_EQ(ZEPHRA::requestInitializeAll(), 0);

    const std::vector<Message> toDeviceControl {
        { { "CommandName", "Backup" }, { "Target", "System" }, { "Reason", "Shutdown" } },
        { { "CommandName", "Backup" }, { "Target", "System" }, { "Reason", "" } },
        { { "CommandName", "Initialize" }, { "Target", "Current" } },
        { { "CommandName", "Initialize" }, { "Target", "System" } },
        { { "CommandName", "Initialize" }, { "Target", "All" } },
    };
    const std::vector<Message> toDante {
        { { "CommandName", "Initialize" }, { "Target", "Dante" } },
        { { "CommandName", "Initialize" }, { "Target", "All" } },
    };
    EXPECT_EQ(m_DeviceControl.messages(toDeviceControl.size()), toDeviceControl);
    EXPECT_EQ(m_Dante.messages(toDante.size()), toDante);
}

} // namespace
