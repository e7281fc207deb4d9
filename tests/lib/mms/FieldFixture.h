#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "FieldRecorders.h"
#include "mms/Field.h"

namespace mmstest {

constexpr uint32_t kKey = 0x10005;
constexpr uint32_t kOtherKey = 0x10006;
constexpr uint32_t kWriterKey = 0x10007;

// Ids in the root of the field tests' definition (FieldFixture.cpp): A, Ch/Level; indexes all 0.
const uint32_t kIdsA[] = {0};
const uint32_t kIdsLevel[] = {2, 0};
const uint32_t kZero[] = {0, 0, 0, 0, 0};

// Builds a running root of that definition into the field.
int32_t addRoot(MMS::IField& field, const char* root);
// Writes and reads A, and whether A is flagged for key (not cleared).
int32_t setA(MMS::IField& field, uint32_t value, const char* root = "Main", uint8_t flags = 0,
             uint32_t originKey = kWriterKey);
uint32_t getA(MMS::IField& field, const char* root = "Main");
uint8_t changedA(MMS::IField& field, uint32_t key);

// A running field with root "Main", its lock and trigger recording from here on.
class FieldFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(addRoot(field, "Main"), 0);
        trigger.calls.clear();
        mutex.take();
    }

    RecordingTrigger trigger;
    RecordingMutex mutex;
    MMS::Field field{&trigger, &mutex};
};

} // namespace mmstest
