/*
 * Checks how faults and parameters reach a store through the accessor that the whole process
 * shares. The first tests use the accessor that is current when none has been registered here: its
 * calls return 0 and leave output arguments alone. The later ones register an accessor built from
 * local device, store and meter objects, so that recordR2dFaultEvent writes into a store they can
 * read back. The registered accessor and the date source are global state, so a test that replaces
 * them has to put them back before its own objects go away.
 */
#include "R2DServer/module/R2dDataAccessorAccess.h"
#include "R2DServer/module/R2dDeviceInfo.h"
#include "R2DServer/module/R2dHistoryFiles.h"
#include "R2DServer/module/R2dItemInfo.h"
#include "R2DServer/module/R2dMeterInfo.h"
#include "R2DServer/module/R2dParameterInfo.h"
#include "R2dTestOwner.h"
#include "klib/KVariant.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace R2D;

namespace {

TEST(R2dNullAccessor, OneSetForEveryThread)
{
    std::vector<R2dDataAccessor*> seen(8, nullptr);
    std::vector<std::thread> threads;
    // Each thread writes only its own element of a vector that is already full size, so no lock is
    // needed. The index is captured by value because the loop goes on changing it.
    for (size_t n = 0; n < seen.size(); ++n)
        threads.emplace_back([&seen, n] { seen[n] = getR2dDataAccessor(); });
    for (std::thread& thread : threads)
        thread.join();
    const std::set<R2dDataAccessor*> distinct(seen.begin(), seen.end());
    ASSERT_EQ(distinct.size(), 1u);
    EXPECT_EQ(*distinct.begin(), getR2dDataAccessor());
}

TEST(R2dNullAccessor, AnswersZeroAndWritesNothing)
{
    // Depends on no other accessor being registered at this moment.
    R2dDataAccessor* accessor = getR2dDataAccessor();
    IR2dParameterAccess* parameters = accessor->parameters();
    KVariant value;
    EXPECT_EQ(parameters->getValue(255, 35, 0, 0, value), 0);
    EXPECT_FALSE(value.isValid());
    EXPECT_EQ(parameters->setValue(255, 35, 0, 0, KVariant(90u)), 0);
    // kR2dItemCount is one past the last item, yet the answer is still 0 rather than kR2dFailure:
    // no index is checked here.
    EXPECT_EQ(parameters->setValue(255, kR2dItemCount, 0, 0, KVariant(90u)), 0);
    EXPECT_EQ(parameters->recordFault(255, 75, 0, 0, KVariant(0u), R2dFaultStamp{}), 0);
    EXPECT_EQ(parameters->startStatistics(), 0);
    EXPECT_EQ(parameters->stopStatistics(), 0);
    EXPECT_EQ(parameters->statisticsSize(), 408u);
    uint8_t image[408];
    // The fill pattern makes a write visible. Four such bytes read as 0x5A5A5A5A in the channel's
    // 32-bit itemIndex below.
    std::memset(image, 0x5A, sizeof image);
    EXPECT_EQ(parameters->exportStatistics(image, sizeof image), 0);
    EXPECT_EQ(parameters->importStatistics(image, sizeof image), 0);
    EXPECT_EQ(image[0], 0x5A);
    R2dSensorChannel channel;
    std::memset(&channel, 0x5A, sizeof channel);
    EXPECT_EQ(parameters->getSensorChannel(channel, 0), 0);
    EXPECT_EQ(channel.itemIndex, 0x5A5A5A5Au);
    int32_t word = 77;
    EXPECT_EQ(accessor->device()->getStatus(99, word), 0);
    ASSERT_NE(accessor->deviceInfo(), nullptr);
    EXPECT_EQ(accessor->deviceInfo()->getInfo(99, word), 0);
    EXPECT_EQ(word, 77);
    uint8_t meter[4] = {1, 2, 3, 4};
    EXPECT_EQ(accessor->meters()->getMeter(5, meter), 0);
    EXPECT_EQ(meter[3], 4);
    EXPECT_EQ(recordR2dFaultEvent(75, 0, 0, KVariant(0u)), 0);
}

TEST(R2dDeviceObjects, WordsAndFramesAreBounded)
{
    R2dDeviceInfo device;
    int32_t word = 0;
    EXPECT_EQ(device.setStatus(5, -3), 0);
    EXPECT_EQ(device.getStatus(5, word), 0);
    EXPECT_EQ(word, -3);
    // Status words end at index 5 and information words at index 32; the next index is refused in
    // both.
    EXPECT_EQ(device.setStatus(6, 1), kR2dFailure);
    EXPECT_EQ(device.setInfo(32, 9), 0);
    EXPECT_EQ(device.getInfo(32, word), 0);
    EXPECT_EQ(word, 9);
    EXPECT_EQ(device.getInfo(33, word), kR2dFailure);
    R2dMeterInfo meters;
    // The frame length is fixed here. setMeter and getMeter take no length, so their buffers must
    // hold the three bytes allocated for this meter.
    ASSERT_EQ(meters.allocateFrame(1, 3), 0);
    const uint8_t frame[3] = {7, 8, 9};
    uint8_t out[3] = {};
    EXPECT_EQ(meters.setMeter(1, frame), 0);
    EXPECT_EQ(meters.getMeter(1, out), 0);
    EXPECT_EQ(std::memcmp(out, frame, 3), 0);
    EXPECT_EQ(meters.getMeter(2, out), kR2dFailure);
    EXPECT_EQ(meters.getMeter(0, nullptr), kR2dFailure);
}

struct DateCase {
    int32_t year, month, day, hour, minute, second;
    uint8_t expected[6];  // year - 1900, month, day, hour, minute, second
};

// fixedDate is a plain function pointer and can capture nothing, so the case reaches it through
// this global, which must be set before a fault is recorded.
DateCase g_date;

int32_t fixedDate(int32_t* year, int32_t* month, int32_t* day, int32_t* weekday, int32_t* hour, int32_t* minute,
                  int32_t* second)
{
    *year = g_date.year;
    *month = g_date.month;
    *day = g_date.day;
    // Only the weekday may be null; the other pointers are written unchecked.
    if (weekday != nullptr)
        *weekday = 0;
    *hour = g_date.hour;
    *minute = g_date.minute;
    *second = g_date.second;
    return 0;
}

class R2dFaultEventStamp : public testing::TestWithParam<DateCase>
{
protected:
    void SetUp() override
    {
        // The store is filled before the accessor is registered, because recording into an
        // unfilled store fails.
        ASSERT_EQ(fillR2dStore(store), 0);
        previous = registerR2dDataAccessor(&accessor);
        setR2dDateSource(&fixedDate);
    }
    void TearDown() override
    {
        // Without this the global pointer would outlive the fixture's members that it refers to.
        registerR2dDataAccessor(previous);
        setR2dDateSource(nullptr);
    }

    R2dDeviceInfo device;
    R2dParameterInfo store;
    R2dMeterInfo meters;
    R2dDataAccessor accessor{&device, &store, &meters};
    R2dDataAccessor* previous = nullptr;
};

TEST_P(R2dFaultEventStamp, StampsTheRecordedFault)
{
    g_date = GetParam();
    // Items 121 and 122 supply the stamp's power-on count and up-time, so they are set before the
    // fault is recorded.
    ASSERT_EQ(store.setValue(255, 121, 0, 0, KVariant(7u)), 0);
    ASSERT_EQ(store.setValue(255, 122, 0, 0, KVariant(86400u)), 0);
    ASSERT_EQ(recordR2dFaultEvent(75, 0, 0, KVariant(2u)), 0);
    R2dHistoryEntry entry;
    ASSERT_EQ(store.getHistoryEntry(0, entry), 0);
    ASSERT_EQ(entry.inUse, 1);
    EXPECT_EQ(entry.code, 0x80030001u);
    EXPECT_EQ(entry.stamp.kind, 1);
    EXPECT_EQ(entry.stamp.powerOnCount, 7);
    EXPECT_EQ(entry.stamp.upTimeSeconds, 86400u);
    const uint8_t got[6] = {entry.stamp.year, entry.stamp.month, entry.stamp.day,
                            entry.stamp.hour, entry.stamp.minute, entry.stamp.second};
    EXPECT_EQ(std::memcmp(got, GetParam().expected, 6), 0)
        << int(got[0]) << " " << int(got[1]) << " " << int(got[2]) << " " << int(got[3]) << " " << int(got[4]) << " "
        << int(got[5]);
    EXPECT_EQ(entry.stamp.word, 0u);
    EXPECT_EQ(entry.stamp.supplement[0], 0);
}

// The year is kept as one byte counted from 1900: 2026 gives 126, and 2156 gives 256, which wraps
// to 0. Month 13 and day 32 become 1, while hour 24, minute 60 and second 60 become 0. Day 0 stays
// 0, so only values above the range are replaced.
INSTANTIATE_TEST_SUITE_P(Dates, R2dFaultEventStamp,
                         testing::Values(DateCase{2026, 12, 31, 23, 59, 59, {126, 12, 31, 23, 59, 59}},
                                         DateCase{2026, 1, 1, 0, 0, 0, {126, 1, 1, 0, 0, 0}},
                                         DateCase{2026, 13, 32, 24, 60, 60, {126, 1, 1, 0, 0, 0}},
                                         DateCase{2026, 6, 0, 12, 30, 15, {126, 6, 0, 12, 30, 15}},
                                         DateCase{2156, 6, 15, 1, 2, 3, {0, 6, 15, 1, 2, 3}}),
                         [](const testing::TestParamInfo<DateCase>& info) { return "case" + std::to_string(info.index); });

TEST(R2dFaultEvent, FailsWhenTheStoreIsNotReady)
{
    R2dDeviceInfo device;
    R2dParameterInfo store;
    R2dMeterInfo meters;
    R2dDataAccessor accessor{&device, &store, &meters};
    R2dDataAccessor* previous = registerR2dDataAccessor(&accessor);
    EXPECT_EQ(recordR2dFaultEvent(75, 0, 0, KVariant(2u)), kR2dFailure);
    // Registering returns the accessor it replaces, so this both restores the old one and shows
    // that the local one was still current.
    EXPECT_EQ(registerR2dDataAccessor(previous), &accessor);
}

TEST(R2dHistoryFiles, FixedNamesAndEmptyTables)
{
    EXPECT_STREQ(kR2dStatisticsPath, "./korvan/r2d/statistics.dat");
    EXPECT_STREQ(kR2dFaultColumnNames[0], "UUID");
    EXPECT_STREQ(kR2dFaultColumnNames[7], "Supplement");
    R2dCsvTable& table = r2dFaultCsvTable();
    EXPECT_EQ(table.rowCount(), 0u);
    // Fields can be reached up to row 99 although rowCount is 0: the limit is the table's
    // capacity, not its filled rows.
    EXPECT_EQ(table.field(99, 199)[99], 0);
    EXPECT_EQ(table.field(100, 0), nullptr);
    EXPECT_NE(&r2dSensorCsvTable(), &table);
}

} // namespace
