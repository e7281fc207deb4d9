#include "OsLayerFixture.h"

#include <thread>

namespace {

using std::chrono::milliseconds;

class Semaphore : public OsLayerFixture {
protected:
    uint16_t create(int32_t initialCount)
    {
        const OSSemaphoreDescriptor descriptor { 0, 0, initialCount, "Semaphore" };
        uint16_t id = 0;
        EXPECT_EQ(OS_OK, osCreateSemaphore(&id, &descriptor));
        return id;
    }
};

TEST_F(Semaphore, CountsUnitsAndBlocksWhenNoneIsLeft)
{
    const uint16_t id = create(2);
    ASSERT_EQ(OS_OK, osWaitSemaphore(id));
    ASSERT_EQ(OS_OK, osWaitSemaphore(id));

    Signal taken;
    std::thread waiter([&] {
        EXPECT_EQ(OS_OK, osWaitSemaphore(id));
        taken.raise();
    });
    EXPECT_FALSE(taken.waitFor(milliseconds(50))) << "no unit is left";
    EXPECT_EQ(OS_OK, osSignalSemaphore(id));
    EXPECT_TRUE(taken.waitFor(kPatience));
    waiter.join();
}

TEST_F(Semaphore, CountOneIsAMutexThatDoesNotNest)
{
    const uint16_t id = create(1);
    ASSERT_EQ(OS_OK, osWaitSemaphore(id));

    Signal entered;
    std::thread other([&] {
        EXPECT_EQ(OS_OK, osWaitSemaphore(id));
        entered.raise();
        EXPECT_EQ(OS_OK, osSignalSemaphore(id));
    });
    EXPECT_FALSE(entered.waitFor(milliseconds(50)));
    ASSERT_EQ(OS_OK, osSignalSemaphore(id));
    EXPECT_TRUE(entered.waitFor(kPatience));
    other.join();
}

TEST_F(Semaphore, AWaiterDoesNotHoldTheLayerWhileBlocked)
{
    const uint16_t id = create(0);
    std::thread waiter([&] { EXPECT_EQ(OS_OK, osWaitSemaphore(id)); });
    std::this_thread::sleep_for(milliseconds(50)); // let it block

    Signal created;
    std::thread creator([&] {
        uint16_t flag = 0;
        const OSEventFlagDescriptor descriptor { 0, 0, 0, "Free" };
        EXPECT_EQ(OS_OK, osCreateEventFlag(&flag, &descriptor));
        created.raise();
    });
    EXPECT_TRUE(created.waitFor(milliseconds(2000)));
    EXPECT_EQ(OS_OK, osSignalSemaphore(id));
    waiter.join();
    creator.join();
}

TEST_F(Semaphore, ReleasingPastTheMaximumFails)
{
    const uint16_t id = create(OS_SEMAPHORE_MAX_COUNT);
    EXPECT_EQ(OS_E_SYSTEM, osSignalSemaphore(id));
    ASSERT_EQ(OS_OK, osWaitSemaphore(id));
    EXPECT_EQ(OS_OK, osSignalSemaphore(id));
}

} // namespace
