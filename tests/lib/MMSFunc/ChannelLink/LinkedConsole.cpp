/*
 * Implements the helpers the channel-link tests use to drive a console model. Reads and writes
 * take a path and a short index list, which is padded to full depth and passed to the field that
 * the overlay returns. Values can be written before start() to form the state the manager begins
 * with, or afterwards to be linked by it. Further helpers look into the manager itself, at its
 * group lists and stored references.
 */
#include "LinkedConsole.h"

#include "MMSFunc/ChannelLink/mmsf_MmsRootChannelLinker.h"
#include "ZephraCore/PatchValue.h"
#include "klib/KVariant.h"
#include "klib/KVariantArray.h"
#include "mms/IField.h"
#include "mms/MmsDefinitionReader.h"

#include <gtest/gtest.h>

#include <cstring>

namespace LinkTest {

namespace {
    constexpr uint32_t kLevels = 5;
    const char* const kKindNames[] = { "InputChannel", "StInChannel", "FxRtnChannel" };

    // Expands a short index list to the five levels the field calls are given, so { 3 } becomes {
    // 3, 0, 0, 0, 0 }. The list must not hold more than kLevels entries.
    std::vector<uint32_t> padded(const Indexes& indexes)
    {
        std::vector<uint32_t> all(kLevels, 0);
        std::copy(indexes.begin(), indexes.end(), all.begin());
        return all;
    }

    // The field calls expect the terminating zero to be counted.
    uint32_t length(const std::string& path)
    {
        return static_cast<uint32_t>(path.size() + 1);
    }

    int32_t resolve(MMS::IField* field, const std::string& path, uint32_t* ids, uint32_t* depth)
    {
        return field->resolvePath(ids, depth, kLevels, nullptr, path.c_str(), length(path));
    }

} // namespace

// Kind must be 0, 1 or 2, as it indexes the name table directly.
std::string channelPath(int32_t kind, const char* suffix)
{
    return std::string(kKindNames[kind]) + suffix;
}

uint32_t builtInPort(int32_t number)
{
    return ZEPHRA::PatchValue(0, ZEPHRA::PatchValue::kBuiltInInput, 0, 0, number).toId();
}

uint32_t dantePort(int32_t number)
{
    return ZEPHRA::PatchValue(0, ZEPHRA::PatchValue::kDanteInput, 0, 0, number).toId();
}

std::unique_ptr<MMS::Field> preparedMixingField()
{
    auto field = std::make_unique<MMS::Field>(nullptr, ConsoleTest::modelLock());
    const char* directory = TZ8_DESCRIPTOR_DIR;
    // Prepare mode leaves the field open for plug-in registration; the caller still has to call
    // endConfigure before using it.
    const int32_t built = mmsBuildFieldFromXmlFile(field.get(), "Mixing", 7, "Mixing", 7, directory,
        static_cast<uint32_t>(std::strlen(directory) + 1), "mms_Mixing.xml", 15, kMmsDefinitionModePrepare);
    // EXPECT rather than ASSERT, because gtest's fatal checks can be used in void functions only.
    EXPECT_EQ(built, 0);
    return field;
}

LinkedConsole::LinkedConsole()
    : fields { kMixing, kProcessing, kSetup, kVolatile, kStatus }
{
}

LinkedConsole::~LinkedConsole()
{
    // The manager was given a pointer to the overlay, so it goes before the overlay and the
    // fields.
    manager.reset();
}

int32_t LinkedConsole::write(int32_t index, const std::string& path, const Indexes& indexes, int32_t value)
{
    const std::vector<uint32_t> all = padded(indexes);
    return field(index)->setValueByPath(
        KVariant(value), nullptr, path.c_str(), length(path), all.data(), kLevels, 0, 1, 0, 0, 0, nullptr);
}

// Uses the range call with the same indexes as first and last, because that call takes the
// trailing no-link argument, here 1. The array refers to the local variable, which has to live
// until the call returns.
int32_t LinkedConsole::writeUnlinked(int32_t index, const std::string& path, const Indexes& indexes, int32_t value)
{
    const std::vector<uint32_t> all = padded(indexes);
    int32_t stored = value;
    KVariantArray values(&stored, KVariant::TypeInt32, 4, 1);
    return field(index)->setValuesByPath(
        values, nullptr, path.c_str(), length(path), all.data(), all.data(), kLevels, 0, 0, 1, 0, 0, 0, nullptr, 1);
}

int32_t LinkedConsole::writeText(int32_t index, const std::string& path, const Indexes& indexes, const char* text)
{
    const std::vector<uint32_t> all = padded(indexes);
    return field(index)->setValueByPath(KVariant(text, static_cast<uint32_t>(std::strlen(text) + 1)), nullptr,
        path.c_str(), length(path), all.data(), kLevels, 0, 1, 0, 0, 0, nullptr);
}

int32_t LinkedConsole::read(int32_t index, const std::string& path, const Indexes& indexes) const
{
    const std::vector<uint32_t> all = padded(indexes);
    KVariant value;
    // A failed read is recorded with its path, but the test carries on with whatever the variant
    // holds.
    EXPECT_GE(
        field(index)->getValueByPath(&value, nullptr, nullptr, path.c_str(), length(path), all.data(), kLevels, 0, 0),
        0)
        << path;
    return value.getInteger();
}

void LinkedConsole::setGroup(int32_t kind, int32_t channel, int32_t group)
{
    // A failure here leaves this helper, not the calling test, which continues with the failure
    // recorded.
    ASSERT_GE(write(kMixing, channelPath(kind, "/ChannelLink/GroupId"), { static_cast<uint32_t>(channel) }, group), 0);
}

void LinkedConsole::setSwitch(int32_t group, const char* key, uint32_t element, int32_t value)
{
    uint32_t ids[kLevels] = {};
    uint32_t depth = 0;
    ASSERT_GE(resolve(field(kMixing), key, ids, &depth), 0) << key;
    Indexes indexes { 0, static_cast<uint32_t>(group) };
    // The resolved depth tells whether the switch has one value per bus. "ChannelLink/Input/Gate"
    // has three levels and ignores element, while "ChannelLink/Input/ToMix/On" has four and needs
    // it as the third index.
    if (depth > 3)
        indexes.push_back(element);
    ASSERT_GE(write(kMixing, key, indexes, value), 0) << key;
}

void LinkedConsole::setTemporaryOff(int32_t group, bool off)
{
    ASSERT_GE(write(kVolatile, "ChannelLink/Input/TemporaryOff", { 0, static_cast<uint32_t>(group) }, off ? 1 : 0), 0);
}

// Replaces any earlier manager. Groups, switches and values already in the model are its starting
// state; later group or switch changes made directly in the model may need a pass().
void LinkedConsole::start(uint8_t relativeValues)
{
    manager = std::make_unique<MMSFUNC::ChannelLinkManager>();
    ASSERT_EQ(manager->initialize(&overlay, kFirstId, kSecondId, relativeValues, nullptr, 0), 0);
}

int32_t LinkedConsole::pass(int32_t type)
{
    return manager->updateLinks(0, type);
}

// Resolves the path to ids first, since references are looked up by ids and indexes rather than by
// name. Requires start() to have been called.
double LinkedConsole::reference(const std::string& path, const Indexes& indexes) const
{
    uint32_t ids[kLevels] = {};
    uint32_t depth = 0;
    EXPECT_GE(resolve(field(kMixing), path, ids, &depth), 0) << path;
    const std::vector<uint32_t> all = padded(indexes);
    const double* value = manager->rootLinker(kMixing)->referenceAt(ids, all.data(), depth);
    return value != nullptr ? *value : -999999;
}

int32_t LinkedConsole::mirror(const std::string& path, const Indexes& indexes) const
{
    // The mirrored tree sits two levels deeper, so channel 3 is read at { 0, 0, 3 }.
    Indexes mirrored { 0, 0 };
    mirrored.insert(mirrored.end(), indexes.begin(), indexes.end());
    return read(kVolatile, "ChannelLink/RelativeValue/" + path, mirrored);
}

std::vector<int32_t> LinkedConsole::members(int32_t group) const
{
    const int32_t* list = manager->groupMembers(0, group);
    std::vector<int32_t> words;
    // The list ends at kNoMember or, when full, at the table size. A null list yields an empty
    // result.
    for (int32_t i = 0; list != nullptr && i < MMSFUNC::kLinkableChannels && list[i] != MMSFUNC::kNoMember; ++i)
        words.push_back(list[i]);
    return words;
}

} // namespace LinkTest
