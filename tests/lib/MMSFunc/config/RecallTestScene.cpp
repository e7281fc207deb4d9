/*
 * Reads and writes single model parameters by path and index, and plays a stored scene back over
 * fields that a test has altered. The order matters: a StoredScene captures the fields first,
 * changeAll then notes each original and writes the new value, recallThrough restores the
 * snapshots, and expectOutcomes compares. The reads and writes report failures through non-fatal
 * expectations that name the path, so a test carries on after one.
 */
#include "RecallTestScene.h"

#include "MMSFunc/mmsf_AbstractFilter.h"
#include "MMSFunc/mmsf_FieldCollection.h"
#include "MMSFunc/mmsf_ISceneFilterImpl.h"

#include <gtest/gtest.h>

#include <vector>

namespace RecallTest {

namespace {

    MMSFUNC::MMSAddress indexed(MMS::IField* field, const char* path, const std::vector<int32_t>& indexes)
    {
        MMSFUNC::MMSAddress address(field, nullptr, path);
        EXPECT_GT(address.depth(), 0u) << path;
        EXPECT_EQ(address.setIndexArray(indexes.data(), static_cast<uint32_t>(indexes.size())), 0) << path;
        return address;
    }

} // namespace

int32_t readInteger(MMS::IField* field, const char* path, const std::vector<int32_t>& indexes)
{
    int32_t result = 0;
    const KVariant value = indexed(field, path, indexes).value(&result);
    EXPECT_EQ(result, 0) << path;
    return value.getInteger();
}

std::string readText(MMS::IField* field, const char* path, const std::vector<int32_t>& indexes)
{
    int32_t result = 0;
    const KVariant value = indexed(field, path, indexes).value(&result);
    EXPECT_EQ(result, 0) << path;
    // A value without text gives a null pointer, which std::string must not be built from, so it
    // reads as empty.
    return value.getString() ? value.getString() : "";
}

void writeValue(MMS::IField* field, const char* path, const std::vector<int32_t>& indexes, const KVariant& value)
{
    EXPECT_GE(indexed(field, path, indexes).setValue(value, 0), 0) << path;
}

void writeInteger(MMS::IField* field, const char* path, const std::vector<int32_t>& indexes, int32_t value)
{
    writeValue(field, path, indexes, KVariant(value));
}

void writeText(MMS::IField* field, const char* path, const std::vector<int32_t>& indexes, const char* text)
{
    EXPECT_GE(indexed(field, path, indexes).setStringValue(text, 0), 0) << path;
}

StoredScene::StoredScene(MMSFUNC::FieldCollection& fields)
    : m_fields(fields)
{
    // The loop number is both the snapshot's slot and the field's index, so the in-scene fields
    // must be 0, 1 and 2.
    for (int32_t kind = 0; kind < kInSceneFields; ++kind)
        EXPECT_EQ(m_snapshots[kind].capture(fields.facade(kind), nullptr), 0) << kind;
}

void Probe::change(MMSFUNC::FieldCollection& fields)
{
    // Must be read before the write, or a recalled value would be compared with the changed one.
    original = readInteger(fields.facade(fieldIndex), path, indexes);
    writeInteger(fields.facade(fieldIndex), path, indexes, changed);
}

void Probe::expectOutcome(MMSFUNC::FieldCollection& fields) const
{
    EXPECT_EQ(readInteger(fields.facade(fieldIndex), path, indexes), kept ? changed : original)
        << path << (kept ? " should have been left alone" : " should have been recalled");
}

void changeAll(MMSFUNC::FieldCollection& fields, std::vector<Probe>& probes)
{
    for (Probe& probe : probes) {
        probe.change(fields);
        // A new value equal to the stored one could not tell a kept parameter from a recalled one.
        ASSERT_NE(probe.original, probe.changed) << probe.path;
    }
}

void expectOutcomes(MMSFUNC::FieldCollection& fields, const std::vector<Probe>& probes)
{
    for (const Probe& probe : probes)
        probe.expectOutcome(fields);
}

void StoredScene::recallThrough(MMSFUNC::ISceneFilterImpl& filter)
{
    for (int32_t kind = 0; kind < kInSceneFields; ++kind) {
        EXPECT_EQ(filter.apply(kind), 0) << kind;
        EXPECT_EQ(m_snapshots[kind].restore(m_fields.facade(kind), nullptr, &filter.filter(kind), 0, 0, true, 1), 0)
            << kind;
    }
}

} // namespace RecallTest
