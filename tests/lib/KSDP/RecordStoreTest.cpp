/*
 * Exercises the record store without sockets or threads of its own. Records come from encoding and
 * parsing a real datagram, time moves through the hooked clock, and notices go out when a test
 * calls notify(). The usual sequence is store or expire, then notify, then a look at the recorded
 * notices.
 */
#include "KSDP/KsdpRecordStore.h"
#include "KSDP/ksdp_datagram.h"
#include "KsdpTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

KsdpServiceRecord recordOf(const char* interfaceAddress, const std::string& text = "Korvan")
{
    const std::vector<uint8_t> datagram = KsdpTest::announcement(KsdpTest::kType, interfaceAddress, { text });
    KsdpServiceRecord record {};
    EXPECT_TRUE(KSDP::parseDatagram(datagram.data(), static_cast<uint32_t>(datagram.size()), &record));
    // Parsing sees bytes without a sender, so the sender is filled in here. The fixed port makes
    // two calls with the same address describe the same sender.
    record.receivedFrom.port = 40000;
    record.receivedFrom.host = record.interfaceAddress;
    return record;
}

class KsdpRecordStoreTest : public ::testing::Test {
protected:
    void SetUp() override { KsdpTest::clearNotices(); }
    void notify()
    {
        const KsdpCallback callbacks[1] = { &KsdpTest::recordNotice };
        m_store.notify(callbacks, 1);
    }

    // Declared before the store so that the hook is in place when the store is built and is
    // removed after the store is gone.
    KsdpTest::HookedClock m_clock;
    KSDP::KsdpRecordStore m_store;
};

TEST_F(KsdpRecordStoreTest, RecordsExpire7000MsAfterTheLastRefresh)
{
    ASSERT_NE(m_store.store(recordOf("10.0.0.1")), nullptr);
    notify();
    m_clock.advance(5000);
    ASSERT_NE(m_store.store(recordOf("10.0.0.1")), nullptr); // unchanged: no notice, timer restarted
    EXPECT_FALSE(m_store.hasChanges());
    // Counted from the first store, the refresh came at 5000: at 11999 the record is 6999 ms old
    // and stays, at 12000 it reaches 7000 and goes.
    m_clock.advance(6999);
    EXPECT_FALSE(m_store.expire());
    EXPECT_EQ(m_store.presentCount(), 1);
    m_clock.advance(1);
    EXPECT_TRUE(m_store.expire());
    EXPECT_EQ(m_store.presentCount(), 0);
    notify();

    const std::vector<KsdpTest::Notice> notices = KsdpTest::notices();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].present, 1);
    EXPECT_EQ(notices[1].present, 0);
}

TEST_F(KsdpRecordStoreTest, AChangedPayloadIsNoticedAgain)
{
    m_store.store(recordOf("10.0.0.1", "Korvan"));
    notify();
    // Same address and sender but another text: the entry is replaced, not added, which is why two
    // notices go with one present record.
    m_store.store(recordOf("10.0.0.1", "Other"));
    EXPECT_TRUE(m_store.hasChanges());
    notify();
    EXPECT_EQ(KsdpTest::notices().size(), 2u);
    EXPECT_EQ(m_store.presentCount(), 1);
}

TEST_F(KsdpRecordStoreTest, The33rdDeviceIsNotRecordedUntilOneExpires)
{
    for (int device = 1; device <= 32; ++device) {
        const std::string address = "10.0.0." + std::to_string(device);
        ASSERT_NE(m_store.store(recordOf(address.c_str())), nullptr) << address;
    }
    EXPECT_EQ(m_store.store(recordOf("10.0.0.33")), nullptr);
    EXPECT_EQ(m_store.presentCount(), 32);

    m_clock.advance(KSDP::KsdpRecordStore::kLifetimeMs);
    EXPECT_TRUE(m_store.expire());
    // expire() ends the records' presence, and this call then makes their places usable, so it has
    // to come before the next store.
    notify(); // hands the expired entries back
    EXPECT_NE(m_store.store(recordOf("10.0.0.33")), nullptr);
    KsdpServiceRecord copied {};
    EXPECT_TRUE(m_store.copyPresent(0, &copied));
    EXPECT_FALSE(m_store.copyPresent(1, &copied));
}

} // namespace
