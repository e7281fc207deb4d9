#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "FieldRecorders.h"
#include "klib/KVariant.h"
#include "klib/KVariantArray.h"
#include "mms/Base.h"
#include "mms/Field.h"
#include "mms/ImageLayout.h"
#include "mms/MmsDefinitionReader.h"
#include "mms/MmsResult.h"
#include "mms/ParameterInfo.h"
#include "mms/RootInfo.h"

namespace {

using MMS::Field;

constexpr uint32_t kKey = 0x10005;
constexpr uint32_t kOtherKey = 0x10006;
constexpr uint32_t kWriterKey = 0x10007;

// Root collection "Main": A (id 0), B (id 1), Ch[4] (id 2) holding Level[2] (id 0).
constexpr const char* kDefinition =
    "<function name=\"Main\" stringsize=\"32\"><collections>"
    "<parameter name=\"A\" type=\"uint8_t\"><maximum>100</maximum><default>5</default></parameter>"
    "<parameter name=\"B\" type=\"int16_t\"><unit>dB</unit></parameter>"
    "<collection name=\"Ch\" arraysize=\"4\">"
    "<parameter name=\"Level\" type=\"uint16_t\" arraysize=\"2\"><default>7</default></parameter>"
    "</collection></collections></function>";

const uint32_t kIdsA[] = {0};
const uint32_t kIdsLevel[] = {2, 0};
const uint32_t kZero[] = {0, 0, 0, 0, 0};

int32_t addRoot(MMS::IField& field, const char* root)
{
    return mmsBuildFieldFromXmlText(&field, root, 24, root, 24, kDefinition,
                                    static_cast<uint32_t>(std::strlen(kDefinition)), kMmsDefinitionModeActivate);
}

int32_t setA(MMS::IField& field, uint32_t value, const char* root = "Main", uint8_t flags = 0,
             uint32_t originKey = kWriterKey)
{
    return field.setValue(KVariant(value), root, kIdsA, kZero, 1, 0, 1, 0, flags, originKey, nullptr);
}

uint32_t getA(MMS::IField& field, const char* root = "Main")
{
    KVariant value;
    EXPECT_EQ(field.getValue(&value, nullptr, root, kIdsA, kZero, 1, 0, 0), 0);
    return static_cast<uint32_t>(value.getInteger());
}

uint8_t changedA(MMS::IField& field, uint32_t key)
{
    uint8_t changed = 0xFF;
    EXPECT_EQ(field.isChanged(&changed, "Main", kIdsA, kZero, 1, 0, key), 0);
    return changed;
}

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
    Field field{&trigger, &mutex};
};

TEST(FieldStateTest, NewFieldRunsWithoutRoots)
{
    RecordingTrigger trigger;
    Field field(&trigger, nullptr);
    uint8_t state = 0;
    ASSERT_EQ(field.getState(&state), 0);
    EXPECT_EQ(state, 2);
    uint32_t roots = 9;
    ASSERT_EQ(field.getRootCount(&roots), 0);
    EXPECT_EQ(roots, 0u);
    EXPECT_EQ(field.prepareRoots(1), MMS::kResultWrongState);
    EXPECT_EQ(field.endConfigure(1), 0);  // running: nothing to do

    EXPECT_EQ(field.beginConfigure(), 0);
    EXPECT_EQ(field.beginConfigure(), 0);
    ASSERT_EQ(field.getState(&state), 0);
    EXPECT_EQ(state, 1);
    EXPECT_EQ(field.prepareRoots(1), 0);
    EXPECT_EQ(field.endConfigure(1), 0);
    ASSERT_EQ(field.getState(&state), 0);
    EXPECT_EQ(state, 2);
    EXPECT_TRUE(trigger.calls.empty());
    EXPECT_EQ(field.getState(nullptr), MMS::kResultBadArgument);
}

TEST(FieldStateTest, SubscribersJoinRootsAtEndConfigure)
{
    RecordingTrigger trigger;
    Field field(&trigger, nullptr);
    ASSERT_EQ(field.subscribe(0, kKey, 1, 0), 0);
    ASSERT_EQ(addRoot(field, "Main"), 0);
    ASSERT_EQ(trigger.calls.size(), 1u);
    EXPECT_EQ(trigger.calls[0].notifyOrigin, 1u);
    EXPECT_EQ(trigger.calls[0].originKey, 0u);
    EXPECT_EQ(trigger.calls[0].keys, std::vector<uint32_t>{kKey});

    EXPECT_EQ(setA(field, 50), MMS::kStatusChanged);
    EXPECT_EQ(changedA(field, kKey), 1);
    ASSERT_EQ(trigger.calls.size(), 2u);
    EXPECT_EQ(trigger.calls[1].originKey, kWriterKey);
    EXPECT_EQ(trigger.calls[1].keys, std::vector<uint32_t>{kKey});

    // The same value again changes nothing and wakes nobody.
    EXPECT_EQ(setA(field, 50), 0);
    EXPECT_EQ(trigger.calls.size(), 2u);
}

TEST_F(FieldFixture, RemoveRootAlwaysEndsConfiguring)
{
    ASSERT_EQ(field.subscribe(0, kKey, 1, 0), 0);
    EXPECT_EQ(field.removeRoot("Main"), MMS::kResultWrongState);

    ASSERT_EQ(field.beginConfigure(), 0);
    EXPECT_EQ(field.removeRoot("None"), MMS::kResultNoPath);
    uint8_t state = 0;
    ASSERT_EQ(field.getState(&state), 0);
    EXPECT_EQ(state, 2);
    EXPECT_TRUE(trigger.calls.empty());

    ASSERT_EQ(field.beginConfigure(), 0);
    EXPECT_EQ(field.removeRoot(nullptr), 0);  // the first root
    ASSERT_EQ(field.getState(&state), 0);
    EXPECT_EQ(state, 2);
    uint32_t roots = 9;
    ASSERT_EQ(field.getRootCount(&roots), 0);
    EXPECT_EQ(roots, 0u);
    ASSERT_EQ(trigger.calls.size(), 1u);
    EXPECT_EQ(trigger.calls[0].keys, std::vector<uint32_t>{kKey});
}

TEST_F(FieldFixture, ConfiguringFieldRefusesWritesAndWakesNobody)
{
    ASSERT_EQ(field.subscribe(0, kKey, 1, 0), 0);
    ASSERT_EQ(field.beginConfigure(), 0);
    mutex.take();
    EXPECT_EQ(setA(field, 9), MMS::kResultWrongState);
    EXPECT_EQ(mutex.take(), "X+ X-");
    EXPECT_TRUE(trigger.calls.empty());
    ASSERT_EQ(field.endConfigure(1), 0);
    EXPECT_EQ(getA(field), 5u);
}

TEST_F(FieldFixture, SubscriptionKeys)
{
    EXPECT_EQ(field.subscribe(0, 0, 1, 0), MMS::kResultBadArgument);
    EXPECT_EQ(field.subscribe(0, 0xFFFFFFFFu, 1, 0), MMS::kResultBadArgument);
    EXPECT_EQ(field.subscribe(0, kKey, 1, 0), 0);
    EXPECT_EQ(field.subscribe(0, kKey, 1, 0), MMS::kResultExists);
    EXPECT_EQ(field.unsubscribe(kOtherKey), 0);

    ASSERT_EQ(setA(field, 60), MMS::kStatusChanged);
    ASSERT_EQ(trigger.calls.size(), 1u);
    EXPECT_EQ(trigger.calls[0].keys, std::vector<uint32_t>{kKey});  // 0xFFFFFFFF was never registered

    EXPECT_EQ(field.unsubscribe(kKey), 0);
    uint8_t changed = 0;
    EXPECT_EQ(field.isChanged(&changed, "Main", kIdsA, kZero, 1, 0, kKey), MMS::kResultBadArgument);

    // The bare base takes the key the locked field refuses.
    MMS::Base base(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(base.subscribe(0, 0xFFFFFFFFu, 1, 0), 0);
}

TEST_F(FieldFixture, MarkAllWakesOnlyTheNewKey)
{
    ASSERT_EQ(field.subscribe(0, kKey, 1, 0), 0);
    ASSERT_EQ(field.subscribe(0, kOtherKey, 1, 1), 0);
    ASSERT_EQ(trigger.calls.size(), 1u);
    EXPECT_EQ(trigger.calls[0].notifyOrigin, 1u);
    EXPECT_EQ(trigger.calls[0].originKey, 0u);
    EXPECT_EQ(trigger.calls[0].keys, std::vector<uint32_t>{kOtherKey});
    EXPECT_EQ(changedA(field, kOtherKey), 1);
    EXPECT_EQ(changedA(field, kKey), 0);
}

TEST_F(FieldFixture, WritersOwnSubscriptionFollowsNotifyOrigin)
{
    ASSERT_EQ(field.subscribe(0, kKey, 1, 0), 0);
    ASSERT_EQ(field.subscribe(0, kWriterKey, 1, 0), 0);
    ASSERT_EQ(field.setValue(KVariant(uint32_t(11)), "Main", kIdsA, kZero, 1, 0, 0, 0, 0, kWriterKey, nullptr),
              MMS::kStatusChanged);
    EXPECT_EQ(changedA(field, kKey), 1);
    EXPECT_EQ(changedA(field, kWriterKey), 0);
    ASSERT_EQ(trigger.calls.size(), 1u);
    EXPECT_EQ(trigger.calls[0].notifyOrigin, 0u);
    EXPECT_EQ(trigger.calls[0].originKey, kWriterKey);
}

// Scratch arguments for calling every operation once.
constexpr uint32_t kScratchSize = 256;

struct Scratch
{
    uint32_t ids[5] = {};
    uint32_t indexes[5] = {};
    uint32_t words[8] = {};
    int32_t word = 0;
    uint8_t byte = 0;
    char text[kScratchSize] = {};
    uint8_t buffer[kScratchSize] = {};
    KVariant value{uint32_t(1)};
    KVariantArray values{KVariant::TypeUInt32, 4, 1};
    MMS::ParameterInfo info;
    MMS::RootInfo rootInfo{};
    MMS::ILinkPlugin* plugin = nullptr;
    Field target{nullptr, nullptr};
};

// Lock tokens of each kind: none, parameter mutex, shared, exclusive, parameter + exclusive.
constexpr const char* kNone = "";
constexpr const char* kQuery = "P+ P-";
constexpr const char* kRead = "S+ S-";
constexpr const char* kWrite = "X+ X-";
constexpr const char* kDefine = "P+ X+ X- P-";

struct LockRow
{
    const char* operation;
    const char* locks;
    std::function<void(Scratch&, Field&)> call;
};

const LockRow kLockRows[] = {
    {"getEventTrigger", kNone, [](Scratch& s, Field& f) { static_cast<void>(f.getEventTrigger()); }},
    {"getMutex", kNone, [](Scratch& s, Field& f) { static_cast<void>(f.getMutex()); }},
    {"getState", kNone, [](Scratch& s, Field& f) { f.getState(&s.byte); }},
    {"getRootState", kQuery, [](Scratch& s, Field& f) { f.getRootState("Main", &s.byte); }},
    {"beginConfigure", kDefine, [](Scratch& s, Field& f) { f.beginConfigure(); }},
    {"prepareRoots", kDefine, [](Scratch& s, Field& f) { f.prepareRoots(0); }},
    {"endConfigure", kDefine, [](Scratch& s, Field& f) { f.endConfigure(0); }},
    {"createRoot", kDefine, [](Scratch& s, Field& f) { f.createRoot("Main", "New", 0, 0, 0); }},
    {"addRootFromImage", kDefine, [](Scratch& s, Field& f) { f.addRootFromImage("Main", nullptr); }},
    {"attachRootImage", kDefine, [](Scratch& s, Field& f) { f.attachRootImage("Main", nullptr, 0); }},
    {"removeRoot", kDefine, [](Scratch& s, Field& f) { f.removeRoot("Main"); }},
    {"subscribe", kDefine, [](Scratch& s, Field& f) { f.subscribe(0, kKey, 0, 0); }},
    {"unsubscribe", kDefine, [](Scratch& s, Field& f) { f.unsubscribe(kKey); }},
    {"setOrderNotify", kDefine, [](Scratch& s, Field& f) { f.setOrderNotify("Main", nullptr); }},
    {"setImageRootName", kQuery, [](Scratch& s, Field& f) { f.setImageRootName("Main", "x"); }},
    {"setImageVersion", kQuery, [](Scratch& s, Field& f) { f.setImageVersion("Main", "x"); }},
    {"addCollection", kDefine, [](Scratch& s, Field& f) { f.addCollection(s.words, "Main", s.ids, 0, "New", 0); }},
    {"addCollectionByPath", kDefine,
     [](Scratch& s, Field& f) {
         f.addCollectionByPath(s.words, "Main", "A", 1, "New", 0);
     }},
    {"addParameter", kDefine,
     [](Scratch& s, Field& f) {
         f.addParameter(s.words, "Main", s.ids, 0, "New", 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0,
                        0, 0);
     }},
    {"addParameterByPath", kDefine,
     [](Scratch& s, Field& f) {
         f.addParameterByPath(s.words, "Main", "A", 1, "New", 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr,
                              nullptr, 0, 0, 0);
     }},
    {"reservedDefinition1", kDefine, [](Scratch& s, Field& f) { f.reservedDefinition1("Main", 0, 0); }},
    {"reservedDefinition2", kDefine, [](Scratch& s, Field& f) { f.reservedDefinition2("Main", 0, 0); }},
    {"reservedDefinition3", kDefine, [](Scratch& s, Field& f) { f.reservedDefinition3("Main", 0, 0); }},
    {"reservedDefinition4", kDefine, [](Scratch& s, Field& f) { f.reservedDefinition4("Main", 0, 0); }},
    {"copyRoot", kRead, [](Scratch& s, Field& f) { f.copyRoot("Main", "Copy", 0, 0); }},
    {"copyRootToField", kRead, [](Scratch& s, Field& f) { f.copyRootToField("Main", &s.target, "Copy", 0, 0); }},
    {"resolvePath", kQuery, [](Scratch& s, Field& f) { f.resolvePath(s.words, s.words, 5, "Main", "A", 1); }},
    {"getPathText", kQuery, [](Scratch& s, Field& f) { f.getPathText(s.text, kScratchSize, "Main", s.ids, 0, 0); }},
    {"idsFromNodeNumber", kQuery, [](Scratch& s, Field& f) { f.idsFromNodeNumber(s.words, s.words, 5, "Main", 0); }},
    {"getNodeNumber", kQuery, [](Scratch& s, Field& f) { f.getNodeNumber(s.words, "Main", s.ids, 0); }},
    {"addressFromElementNumber", kQuery,
     [](Scratch& s, Field& f) {
         f.addressFromElementNumber(s.words, s.words, s.words, 5, "Main", 0);
     }},
    {"pathFromElementNumber", kQuery,
     [](Scratch& s, Field& f) {
         f.pathFromElementNumber(s.text, kScratchSize, s.words, s.words, 5, "Main", 0, 0);
     }},
    {"advanceChangeWriteMap", kRead, [](Scratch& s, Field& f) { f.advanceChangeWriteMap(kKey); }},
    {"advanceChangeReadMap", kRead, [](Scratch& s, Field& f) { f.advanceChangeReadMap(kKey); }},
    {"mergeRootImage", kWrite,
     [](Scratch& s, Field& f) {
         f.mergeRootImage(nullptr, 0, nullptr, 0, "Main", s.ids, s.indexes, 0, 0, 0, 0, 0, 0);
     }},
    {"mergeRootImageByPath", kWrite,
     [](Scratch& s, Field& f) {
         f.mergeRootImageByPath(nullptr, 0, nullptr, 0, "Main", "A", 1, s.indexes, 0, 0, 0, 0, 0, 0);
     }},
    {"mergeRootImageInPlace", kWrite,
     [](Scratch& s, Field& f) {
         f.mergeRootImageInPlace(nullptr, 0, nullptr, 0, "Main", s.ids, s.indexes, 0, 0, 0, 0, 0, 0);
     }},
    {"mergeRootImageInPlaceByPath", kWrite,
     [](Scratch& s, Field& f) {
         f.mergeRootImageInPlaceByPath(nullptr, 0, nullptr, 0, "Main", "A", 1, s.indexes, 0, 0, 0, 0, 0, 0);
     }},
    {"mergeFieldImage", kWrite, [](Scratch& s, Field& f) { f.mergeFieldImage(nullptr, 0, nullptr, 0, 0, 0, 0, 0, 0); }},
    {"mergeFieldImageInPlace", kWrite,
     [](Scratch& s, Field& f) {
         f.mergeFieldImageInPlace(nullptr, 0, nullptr, 0, 0, 0, 0, 0, 0);
     }},
    {"setValue", kWrite,
     [](Scratch& s, Field& f) {
         f.setValue(s.value, "Main", s.ids, s.indexes, 0, 0, 0, 0, 0, 0, nullptr);
     }},
    {"setValueByPath", kWrite,
     [](Scratch& s, Field& f) {
         f.setValueByPath(s.value, "Main", "A", 1, s.indexes, 0, 0, 0, 0, 0, 0, nullptr);
     }},
    {"setValues", kWrite,
     [](Scratch& s, Field& f) {
         f.setValues(s.values, "Main", s.ids, s.indexes, s.indexes, 0, 0, 0, 0, 0, 0, 0, nullptr, 0);
     }},
    {"setValuesByPath", kWrite,
     [](Scratch& s, Field& f) {
         f.setValuesByPath(s.values, "Main", "A", 1, s.indexes, s.indexes, 0, 0, 0, 0, 0, 0, 0, nullptr, 0);
     }},
    {"resetToDefaults", kWrite, [](Scratch& s, Field& f) { f.resetToDefaults("Main", 0, 0, 0); }},
    {"checkValue", kQuery, [](Scratch& s, Field& f) { f.checkValue(s.value, "Main", s.ids, 0, 0); }},
    {"checkValueByPath", kQuery, [](Scratch& s, Field& f) { f.checkValueByPath(s.value, "Main", "A", 1, 0); }},
    {"isChanged", kRead, [](Scratch& s, Field& f) { f.isChanged(&s.byte, "Main", s.ids, s.indexes, 0, 0, kKey); }},
    {"isChangedByPath", kRead,
     [](Scratch& s, Field& f) {
         f.isChangedByPath(&s.byte, "Main", "A", 1, s.indexes, 0, 0, kKey);
     }},
    {"isImportFlagged", kRead,
     [](Scratch& s, Field& f) {
         f.isImportFlagged(&s.byte, "Main", s.ids, s.indexes, 0, 0, kKey);
     }},
    {"isImportFlaggedByPath", kRead,
     [](Scratch& s, Field& f) {
         f.isImportFlaggedByPath(&s.byte, "Main", "A", 1, s.indexes, 0, 0, kKey);
     }},
    {"registerPlugin", kDefine, [](Scratch& s, Field& f) { f.registerPlugin(nullptr, "Main", s.ids, 0); }},
    {"registerPluginByPath", kDefine, [](Scratch& s, Field& f) { f.registerPluginByPath(nullptr, "Main", "A", 1); }},
    {"unregisterPlugin", kDefine, [](Scratch& s, Field& f) { f.unregisterPlugin("Main", s.ids, 0); }},
    {"unregisterPluginByPath", kDefine, [](Scratch& s, Field& f) { f.unregisterPluginByPath("Main", "A", 1); }},
    {"hasPlugin", kQuery, [](Scratch& s, Field& f) { f.hasPlugin(&s.byte, "Main", s.ids, 0); }},
    {"hasPluginByPath", kQuery, [](Scratch& s, Field& f) { f.hasPluginByPath(&s.byte, "Main", "A", 1); }},
    {"getPlugin", kQuery, [](Scratch& s, Field& f) { f.getPlugin(&s.plugin, "Main", s.ids, 0); }},
    {"getPluginByPath", kQuery, [](Scratch& s, Field& f) { f.getPluginByPath(&s.plugin, "Main", "A", 1); }},
    {"getRootCount", kQuery, [](Scratch& s, Field& f) { f.getRootCount(s.words); }},
    {"getRootName", kQuery, [](Scratch& s, Field& f) { f.getRootName(s.text, 0); }},
    {"getNodeCounts", kQuery, [](Scratch& s, Field& f) { f.getNodeCounts(s.words, s.words, "Main"); }},
    {"getCollectionCount", kQuery, [](Scratch& s, Field& f) { f.getCollectionCount(s.words, "Main"); }},
    {"getParameterCount", kQuery, [](Scratch& s, Field& f) { f.getParameterCount(s.words, "Main"); }},
    {"getImageRootName", kQuery, [](Scratch& s, Field& f) { f.getImageRootName(s.text, "Main"); }},
    {"getImageVersion", kQuery, [](Scratch& s, Field& f) { f.getImageVersion(s.text, "Main"); }},
    {"getMaxDepth", kQuery, [](Scratch& s, Field& f) { f.getMaxDepth(s.words, "Main"); }},
    {"getElementCount", kQuery, [](Scratch& s, Field& f) { f.getElementCount(s.words, "Main"); }},
    {"getPathTextSize", kQuery, [](Scratch& s, Field& f) { f.getPathTextSize(s.words, "Main", 0); }},
    {"getPathTextLength", kQuery, [](Scratch& s, Field& f) { f.getPathTextLength(s.words, "Main", s.ids, 0, 0); }},
    {"getImportSummary", kRead, [](Scratch& s, Field& f) { f.getImportSummary(&s.byte, "Main", kKey); }},
    {"getNodeImageSize", kQuery, [](Scratch& s, Field& f) { f.getNodeImageSize(s.words, "Main", s.ids, 0, 0); }},
    {"getNodeImageSizeByPath", kQuery,
     [](Scratch& s, Field& f) {
         f.getNodeImageSizeByPath(s.words, "Main", "A", 1, 0);
     }},
    {"writeNodeImage", kRead,
     [](Scratch& s, Field& f) {
         f.writeNodeImage(s.buffer, s.words, kScratchSize, "Main", s.ids, s.indexes, 0, 0, 0, 0, kKey, 0, &s.byte);
     }},
    {"writeNodeImageByPath", kRead,
     [](Scratch& s, Field& f) {
         f.writeNodeImageByPath(s.buffer, s.words, kScratchSize, "Main", "A", 1, s.indexes, 0, 0, 0, 0, kKey, 0,
                                &s.byte);
     }},
    {"getFieldImageSize", kQuery, [](Scratch& s, Field& f) { f.getFieldImageSize(s.words); }},
    {"writeFieldImage", kRead,
     [](Scratch& s, Field& f) {
         f.writeFieldImage(s.buffer, s.words, kScratchSize, 0, 0, kKey);
     }},
    {"getValue", kRead,
     [](Scratch& s, Field& f) {
         f.getValue(&s.value, &s.byte, "Main", s.ids, s.indexes, 0, 0, kKey);
     }},
    {"getValueByPath", kRead,
     [](Scratch& s, Field& f) {
         f.getValueByPath(&s.value, &s.byte, "Main", "A", 1, s.indexes, 0, 0, kKey);
     }},
    {"getValues", kRead,
     [](Scratch& s, Field& f) {
         f.getValues(&s.values, &s.byte, 0, "Main", s.ids, s.indexes, s.indexes, 0, 0, kKey);
     }},
    {"getValuesByPath", kRead,
     [](Scratch& s, Field& f) {
         f.getValuesByPath(&s.values, &s.byte, 0, "Main", "A", 1, s.indexes, s.indexes, 0, 0, kKey);
     }},
    {"nextChange", kRead,
     [](Scratch& s, Field& f) {
         f.nextChange(s.words, s.words, s.words, 5, "Main", s.ids, s.indexes, 0, 0, kKey);
     }},
    {"nextChangePath", kRead,
     [](Scratch& s, Field& f) {
         f.nextChangePath(s.text, kScratchSize, s.words, s.words, 5, "Main", "A", 1, s.indexes, 0, 0, kKey, 0);
     }},
    {"nextChangedElement", kRead,
     [](Scratch& s, Field& f) {
         f.nextChangedElement(s.words, s.words, 5, "Main", s.ids, s.indexes, 0, 0, kKey);
     }},
    {"nextChangedElementByPath", kRead,
     [](Scratch& s, Field& f) {
         f.nextChangedElementByPath(s.words, s.words, 5, "Main", "A", 1, s.indexes, 0, 0, kKey);
     }},
    {"nextImportChange", kRead,
     [](Scratch& s, Field& f) {
         f.nextImportChange(s.words, s.words, s.words, 5, "Main", s.ids, s.indexes, 0, 0, kKey);
     }},
    {"nextImportChangePath", kRead,
     [](Scratch& s, Field& f) {
         f.nextImportChangePath(s.text, kScratchSize, s.words, s.words, 5, "Main", "A", 1, s.indexes, 0, 0, kKey, 0);
     }},
    {"getChildCount", kQuery, [](Scratch& s, Field& f) { f.getChildCount(s.words, "Main", s.ids, 0); }},
    {"getChildCountByPath", kQuery, [](Scratch& s, Field& f) { f.getChildCountByPath(s.words, "Main", "A", 1); }},
    {"getName", kQuery, [](Scratch& s, Field& f) { f.getName(s.text, "Main", s.ids, 0); }},
    {"getChildNameByPath", kQuery, [](Scratch& s, Field& f) { f.getChildNameByPath(s.text, "Main", "A", 1, 0); }},
    {"getArraySize", kQuery, [](Scratch& s, Field& f) { f.getArraySize(s.words, "Main", s.ids, 0); }},
    {"getArraySizeByPath", kQuery, [](Scratch& s, Field& f) { f.getArraySizeByPath(s.words, "Main", "A", 1); }},
    {"isParameter", kQuery, [](Scratch& s, Field& f) { f.isParameter(&s.byte, "Main", s.ids, 0); }},
    {"isParameterByPath", kQuery, [](Scratch& s, Field& f) { f.isParameterByPath(&s.byte, "Main", "A", 1); }},
    {"getElementNumberStride", kQuery,
     [](Scratch& s, Field& f) {
         f.getElementNumberStride(s.words, "Main", s.ids, 0);
     }},
    {"getElementNumberStrideByPath", kQuery,
     [](Scratch& s, Field& f) {
         f.getElementNumberStrideByPath(s.words, "Main", "A", 1);
     }},
    {"getChangeBitStride", kQuery, [](Scratch& s, Field& f) { f.getChangeBitStride(s.words, "Main", s.ids, 0); }},
    {"getChangeBitStrideByPath", kQuery,
     [](Scratch& s, Field& f) {
         f.getChangeBitStrideByPath(s.words, "Main", "A", 1);
     }},
    {"getElementSize", kQuery, [](Scratch& s, Field& f) { f.getElementSize(s.words, "Main", s.ids, 0); }},
    {"getElementSizeByPath", kQuery, [](Scratch& s, Field& f) { f.getElementSizeByPath(s.words, "Main", "A", 1); }},
    {"getParameterInfo", kQuery, [](Scratch& s, Field& f) { f.getParameterInfo(&s.info, "Main", s.ids, 0); }},
    {"getParameterInfoByPath", kQuery, [](Scratch& s, Field& f) { f.getParameterInfoByPath(&s.info, "Main", "A", 1); }},
    {"getType", kQuery, [](Scratch& s, Field& f) { f.getType(s.words, "Main", s.ids, 0); }},
    {"getTypeByPath", kQuery, [](Scratch& s, Field& f) { f.getTypeByPath(s.words, "Main", "A", 1); }},
    {"getMinimum", kQuery, [](Scratch& s, Field& f) { f.getMinimum(&s.value, "Main", s.ids, 0); }},
    {"getMinimumByPath", kQuery, [](Scratch& s, Field& f) { f.getMinimumByPath(&s.value, "Main", "A", 1); }},
    {"getMaximum", kQuery, [](Scratch& s, Field& f) { f.getMaximum(&s.value, "Main", s.ids, 0); }},
    {"getMaximumByPath", kQuery, [](Scratch& s, Field& f) { f.getMaximumByPath(&s.value, "Main", "A", 1); }},
    {"getDefault", kQuery, [](Scratch& s, Field& f) { f.getDefault(&s.value, "Main", s.ids, 0); }},
    {"getElementDefault", kQuery,
     [](Scratch& s, Field& f) {
         f.getElementDefault(&s.value, "Main", s.ids, s.indexes, 0);
     }},
    {"getDefaultByPath", kQuery, [](Scratch& s, Field& f) { f.getDefaultByPath(&s.value, "Main", "A", 1); }},
    {"getElementDefaultByPath", kQuery,
     [](Scratch& s, Field& f) {
         f.getElementDefaultByPath(&s.value, "Main", "A", 1, s.indexes, 0);
     }},
    {"getStep", kQuery, [](Scratch& s, Field& f) { f.getStep(&s.value, "Main", s.ids, 0); }},
    {"getStepByPath", kQuery, [](Scratch& s, Field& f) { f.getStepByPath(&s.value, "Main", "A", 1); }},
    {"getNominal", kQuery, [](Scratch& s, Field& f) { f.getNominal(&s.value, "Main", s.ids, 0); }},
    {"getNominalByPath", kQuery, [](Scratch& s, Field& f) { f.getNominalByPath(&s.value, "Main", "A", 1); }},
    {"getUnitLength", kQuery, [](Scratch& s, Field& f) { f.getUnitLength(s.words, "Main", s.ids, 0); }},
    {"getUnitLengthByPath", kQuery, [](Scratch& s, Field& f) { f.getUnitLengthByPath(s.words, "Main", "A", 1); }},
    {"getUnit", kQuery, [](Scratch& s, Field& f) { f.getUnit(s.text, "Main", s.ids, 0); }},
    {"getUnitByPath", kQuery, [](Scratch& s, Field& f) { f.getUnitByPath(s.text, "Main", "A", 1); }},
    {"getScaling", kQuery, [](Scratch& s, Field& f) { f.getScaling(&s.word, "Main", s.ids, 0); }},
    {"getScalingByPath", kQuery, [](Scratch& s, Field& f) { f.getScalingByPath(&s.word, "Main", "A", 1); }},
    {"getKind", kQuery, [](Scratch& s, Field& f) { f.getKind(&s.word, "Main", s.ids, 0); }},
    {"getKindByPath", kQuery, [](Scratch& s, Field& f) { f.getKindByPath(&s.word, "Main", "A", 1); }},
    {"getNodeImageInfo", kQuery,
     [](Scratch& s, Field& f) {
         f.getNodeImageInfo(&s.rootInfo, "Main", s.ids, s.indexes, 0);
     }},
    {"getNodeImageInfoByPath", kQuery,
     [](Scratch& s, Field& f) {
         f.getNodeImageInfoByPath(&s.rootInfo, "Main", "A", 1, s.indexes, 0);
     }},
    {"setChannelLinker", kDefine, [](Scratch& s, Field& f) { f.setChannelLinker("Main", nullptr); }},
};

class LockKindTest : public testing::TestWithParam<LockRow>
{
};

TEST_P(LockKindTest, OperationTakesItsLockKind)
{
    RecordingMutex mutex;
    Field field(nullptr, &mutex);
    Scratch scratch;
    ASSERT_EQ(addRoot(field, "Main"), 0);
    ASSERT_EQ(addRoot(scratch.target, "Copy"), 0);
    mutex.take();
    GetParam().call(scratch, field);
    EXPECT_EQ(mutex.take(), GetParam().locks);
}

INSTANTIATE_TEST_SUITE_P(AllOperations, LockKindTest, testing::ValuesIn(kLockRows),
                         [](const testing::TestParamInfo<LockRow>& info) { return std::string(info.param.operation); });

TEST(LockKindTableTest, CoversEveryOperation)
{
    EXPECT_EQ(sizeof(kLockRows) / sizeof(kLockRows[0]), 128u);
}

struct FlagRow
{
    uint8_t flags;
    uint32_t ignoreMask;
    uint8_t flagged;
};

class WriteFlagsTest : public testing::TestWithParam<FlagRow>
{
};

// Flags 0x04 and 0x80 make change kind 1, flag 0x01 kind 2, flag 0x20 kind 4.
TEST_P(WriteFlagsTest, IgnoreMaskMeetsTheChangeKinds)
{
    Field field(nullptr, nullptr);
    ASSERT_EQ(addRoot(field, "Main"), 0);
    ASSERT_EQ(field.subscribe(GetParam().ignoreMask, kKey, 1, 0), 0);
    ASSERT_EQ(setA(field, 33, "Main", GetParam().flags), MMS::kStatusChanged);
    EXPECT_EQ(changedA(field, kKey), GetParam().flagged);
}

INSTANTIATE_TEST_SUITE_P(Rows, WriteFlagsTest,
                         testing::Values(FlagRow{0x00, 0x7, 1}, FlagRow{0x04, 0x1, 0}, FlagRow{0x80, 0x1, 0},
                                         FlagRow{0x01, 0x2, 0}, FlagRow{0x20, 0x4, 0}, FlagRow{0x01, 0x1, 1},
                                         FlagRow{0x02, 0x7, 1}, FlagRow{0x04, 0x6, 1}, FlagRow{0x25, 0x4, 0}));

// A field of the same definition whose A holds value; its root or field image.
std::vector<uint8_t> rootImageWithA(uint32_t value)
{
    Field source(nullptr, nullptr);
    EXPECT_EQ(addRoot(source, "Main"), 0);
    EXPECT_EQ(setA(source, value), MMS::kStatusChanged);
    std::vector<uint8_t> image(1024);
    uint32_t size = 0;
    EXPECT_EQ(source.writeNodeImage(image.data(), &size, 1024, "Main", nullptr, nullptr, 0, 1, 0, 0, 0, 0, nullptr),
              0);
    image.resize(size);
    return image;
}

std::vector<uint8_t> fieldImage(Field& source, uint8_t byteOrder = 0)
{
    uint32_t size = 0;
    EXPECT_EQ(source.getFieldImageSize(&size), 0);
    std::vector<uint8_t> image(size);
    uint32_t written = 0;
    EXPECT_EQ(source.writeFieldImage(image.data(), &written, size, 0, byteOrder, 0), 0);
    EXPECT_EQ(written, size);
    return image;
}

uint32_t hostWord(const uint8_t* bytes)
{
    uint32_t word = 0;
    std::memcpy(&word, bytes, 4);
    return word;
}

TEST_F(FieldFixture, QuietRootMergeMarksButWakesNobody)
{
    ASSERT_EQ(field.subscribe(0, kKey, 1, 0), 0);
    std::vector<uint8_t> image = rootImageWithA(42);
    EXPECT_EQ(field.mergeRootImage(image.data(), static_cast<uint32_t>(image.size()), nullptr, 0, "Main", nullptr,
                                   nullptr, 0, 0, 1, 0x02, kWriterKey, 0),
              0);
    EXPECT_EQ(getA(field), 42u);
    EXPECT_EQ(changedA(field, kKey), 1);
    EXPECT_TRUE(trigger.calls.empty());

    image = rootImageWithA(43);
    EXPECT_EQ(field.mergeRootImageInPlace(image.data(), static_cast<uint32_t>(image.size()), nullptr, 0, "Main",
                                          nullptr, nullptr, 0, 0, 1, 0x00, kWriterKey, 0),
              0);
    EXPECT_EQ(getA(field), 43u);
    ASSERT_EQ(trigger.calls.size(), 1u);
    EXPECT_EQ(trigger.calls[0].originKey, kWriterKey);
}

TEST_F(FieldFixture, FieldMergeWakesDespiteTheQuietFlag)
{
    ASSERT_EQ(field.subscribe(0, kKey, 1, 0), 0);
    Field source(nullptr, nullptr);
    ASSERT_EQ(addRoot(source, "Main"), 0);
    ASSERT_EQ(setA(source, 44), MMS::kStatusChanged);
    const std::vector<uint8_t> image = fieldImage(source);
    EXPECT_EQ(field.mergeFieldImage(image.data(), static_cast<uint32_t>(image.size()), nullptr, 0, 0, 1, 0x02,
                                    kWriterKey, 0),
              0);
    EXPECT_EQ(getA(field), 44u);
    ASSERT_EQ(trigger.calls.size(), 1u);
    EXPECT_EQ(trigger.calls[0].originKey, kWriterKey);
    EXPECT_EQ(trigger.calls[0].keys, std::vector<uint32_t>{kKey});
}

class FieldImageTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(addRoot(field, "One"), 0);
        ASSERT_EQ(addRoot(field, "Two"), 0);
        ASSERT_EQ(setA(field, 21, "One"), MMS::kStatusChanged);
        ASSERT_EQ(setA(field, 22, "Two"), MMS::kStatusChanged);
    }

    Field field{nullptr, nullptr};
};

TEST_F(FieldImageTest, HeaderAndOneEntryPerRoot)
{
    const std::vector<uint8_t> image = fieldImage(field);
    ASSERT_GT(image.size(), 48u + 2 * 32u);
    EXPECT_EQ(std::memcmp(image.data(), "MDF", 3), 0);
    EXPECT_EQ(image[3], 48);
    EXPECT_EQ(hostWord(&image[44]), 2u);

    uint32_t position = 48;
    for (const char* root : {"One", "Two"}) {
        SCOPED_TRACE(root);
        ASSERT_LE(position + 32, image.size());
        EXPECT_EQ(std::memcmp(&image[position], "MDR", 3), 0);
        EXPECT_EQ(image[position + 3], 32);
        EXPECT_STREQ(reinterpret_cast<const char*>(&image[position + 4]), root);
        const uint32_t rootSize = hostWord(&image[position + 28]);
        EXPECT_EQ(std::memcmp(&image[position + 32], "MMS", 3), 0);
        position += 32 + rootSize;
    }
    EXPECT_EQ(position, image.size());
}

TEST_F(FieldImageTest, BufferOfTheHeaderAloneCountsNoRoot)
{
    uint8_t buffer[48];
    uint32_t size = 0;
    ASSERT_EQ(field.writeFieldImage(buffer, &size, sizeof(buffer), 0, 0, 0), 0);
    EXPECT_EQ(size, 48u);
    EXPECT_EQ(hostWord(&buffer[44]), 0u);

    EXPECT_EQ(field.writeFieldImage(buffer, &size, 47, 0, 0, 0), MMS::kResultBadArgument);
    EXPECT_EQ(field.writeFieldImage(buffer, &size, sizeof(buffer), 0, 3, 0), MMS::kResultBadArgument);
    EXPECT_EQ(field.writeFieldImage(nullptr, &size, sizeof(buffer), 0, 0, 0), MMS::kResultBadArgument);
    EXPECT_EQ(field.writeFieldImage(buffer, nullptr, sizeof(buffer), 0, 0, 0), MMS::kResultBadArgument);

    Field empty(nullptr, nullptr);
    ASSERT_EQ(empty.getFieldImageSize(&size), 0);
    EXPECT_EQ(size, 0u);
}

TEST_F(FieldImageTest, MergeSkipsRootsTheFieldDoesNotHave)
{
    const std::vector<uint8_t> image = fieldImage(field, MMS::Image::kBigEndian);
    const std::vector<uint8_t> original = image;
    Field target(nullptr, nullptr);
    ASSERT_EQ(addRoot(target, "Two"), 0);
    EXPECT_EQ(target.mergeFieldImage(image.data(), static_cast<uint32_t>(image.size()), nullptr, 0, 0, 1, 0, 0, 0),
              0);
    EXPECT_EQ(getA(target, "Two"), 22u);
    EXPECT_EQ(image, original);  // merged from a private copy
}

TEST_F(FieldImageTest, MalformedImagesAreRefused)
{
    std::vector<uint8_t> image = fieldImage(field);
    const auto size = static_cast<uint32_t>(image.size());
    Field target(nullptr, nullptr);
    ASSERT_EQ(addRoot(target, "One"), 0);

    EXPECT_EQ(target.mergeFieldImage(image.data(), 47, nullptr, 0, 0, 1, 0, 0, 0), MMS::kResultBadArgument);
    EXPECT_EQ(target.mergeFieldImage(nullptr, size, nullptr, 0, 0, 1, 0, 0, 0), MMS::kResultBadArgument);
    EXPECT_EQ(target.mergeFieldImage(image.data(), size, image.data(), 0, 0, 1, 0, 0, 0), MMS::kResultBadArgument);
    EXPECT_EQ(target.mergeFieldImage(image.data(), size, nullptr, 4, 0, 1, 0, 0, 0), MMS::kResultBadArgument);

    // A short entry length would step over the same bytes again and again.
    std::vector<uint8_t> shortEntry = image;
    shortEntry[48 + 3] = 0;
    EXPECT_EQ(target.mergeFieldImageInPlace(shortEntry.data(), size, nullptr, 0, 0, 1, 0, 0, 0),
              MMS::kResultBadArgument);
    std::vector<uint8_t> badTag = image;
    badTag[0] = 'X';
    EXPECT_EQ(target.mergeFieldImageInPlace(badTag.data(), size, nullptr, 0, 0, 1, 0, 0, 0), MMS::kResultBadArgument);

    // A header that counts more roots than the image holds merges what is there.
    std::vector<uint8_t> truncated = image;
    const uint32_t count = 5;
    std::memcpy(&truncated[44], &count, 4);
    EXPECT_EQ(target.mergeFieldImageInPlace(truncated.data(), size, nullptr, 0, 0, 1, 0, 0, 0), 0);
    EXPECT_EQ(getA(target, "One"), 21u);
}

TEST_F(FieldImageTest, ProtectedElementsKeepTheirValues)
{
    // A selection field image of the same roots whose value bytes are all marked.
    Field selection(nullptr, nullptr);
    ASSERT_EQ(addRoot(selection, "One"), 0);
    std::vector<uint8_t> filter = fieldImage(selection);
    const uint32_t entry = 48;
    const uint32_t rootImage = entry + 32;
    const uint32_t recordSize = hostWord(&filter[rootImage + 80]);
    const uint32_t dataSize = hostWord(&filter[rootImage + 84]);
    std::memset(&filter[rootImage + 88 + recordSize], 0xFF, dataSize);

    std::vector<uint8_t> image = fieldImage(field);
    Field target(nullptr, nullptr);
    ASSERT_EQ(addRoot(target, "One"), 0);
    ASSERT_EQ(addRoot(target, "Two"), 0);
    EXPECT_EQ(target.mergeFieldImage(image.data(), static_cast<uint32_t>(image.size()), filter.data(),
                                     static_cast<uint32_t>(filter.size()), 0, 1, 0, 0, 0),
              0);
    EXPECT_EQ(getA(target, "One"), 5u);   // protected by the filter's entry
    EXPECT_EQ(getA(target, "Two"), 22u);  // no entry in the filter: merged
}

TEST_F(FieldImageTest, CopyRootRefusesTheSameRoot)
{
    EXPECT_EQ(field.copyRoot("One", "One", 0, 0), MMS::kResultBadArgument);
    EXPECT_EQ(field.copyRoot(nullptr, nullptr, 0, 0), MMS::kResultBadArgument);
    EXPECT_EQ(field.copyRoot(nullptr, "One", 0, 0), MMS::kResultBadArgument);  // null is the first root
    EXPECT_EQ(field.copyRoot("One", "None", 0, 0), MMS::kResultNoPath);

    EXPECT_EQ(field.copyRoot("One", "Two", 0, 0), 0);
    EXPECT_EQ(getA(field, "Two"), 21u);

    MMS::Base base(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(base.copyRoot("One", "Two", 0, 0), MMS::kResultInternal);
    EXPECT_EQ(base.copyRootToField("One", &field, "Two", 0, 0), MMS::kResultInternal);
}

TEST(FieldCopyTest, CopyRootWakesTheTargetsSubscribers)
{
    RecordingTrigger trigger;
    Field field(&trigger, nullptr);
    ASSERT_EQ(addRoot(field, "One"), 0);
    ASSERT_EQ(addRoot(field, "Two"), 0);
    ASSERT_EQ(field.subscribe(0, kKey, 1, 0), 0);
    ASSERT_EQ(setA(field, 61, "One"), MMS::kStatusChanged);
    trigger.calls.clear();
    EXPECT_EQ(field.copyRoot("One", "Two", 1, kWriterKey), 0);  // value by value, with change flags
    EXPECT_EQ(getA(field, "Two"), 61u);
    ASSERT_EQ(trigger.calls.size(), 1u);
    EXPECT_EQ(trigger.calls[0].notifyOrigin, 1u);
    EXPECT_EQ(trigger.calls[0].originKey, kWriterKey);
}

// Nothing of one write is kept for the next: after a copy into a root and a merge into it, a
// write still lands on its own element and flags only that one.
TEST(FieldCopyTest, WritesAfterACopyAndAMergeLandOnTheirElement)
{
    Field field(nullptr, nullptr);
    ASSERT_EQ(addRoot(field, "Main"), 0);
    ASSERT_EQ(addRoot(field, "Copy"), 0);
    ASSERT_EQ(field.subscribe(0, kKey, 1, 0), 0);
    const auto setLevel = [&field](const char* root, uint32_t channel, uint32_t index, uint32_t value) {
        const uint32_t indexes[] = {channel, index};
        return field.setValue(KVariant(value), root, kIdsLevel, indexes, 2, 0, 1, 0, 0, kWriterKey, nullptr);
    };
    const auto level = [&field](const char* root, uint32_t channel, uint32_t index) {
        const uint32_t indexes[] = {channel, index};
        KVariant value;
        EXPECT_EQ(field.getValue(&value, nullptr, root, kIdsLevel, indexes, 2, 0, 0), 0);
        return static_cast<uint32_t>(value.getInteger());
    };
    const auto drained = [&field](const char* root) {
        std::vector<std::vector<uint32_t>> found;
        uint32_t ids[5];
        uint32_t indexes[5];
        uint32_t depth = 0;
        while (found.size() < 64
               && field.nextChange(ids, indexes, &depth, 5, root, nullptr, nullptr, 0, 1, kKey) >= 0)
            found.push_back(std::vector<uint32_t>(indexes, indexes + depth));
        return found;
    };
    ASSERT_EQ(setLevel("Main", 3, 1, 9), MMS::kStatusChanged);
    ASSERT_EQ(field.copyRoot("Main", "Copy", 1, kWriterKey), 0);
    ASSERT_EQ(level("Copy", 3, 1), 9u);
    std::vector<uint8_t> image = rootImageWithA(42);
    ASSERT_EQ(field.mergeRootImage(image.data(), static_cast<uint32_t>(image.size()), nullptr, 0, "Copy", nullptr,
                                   nullptr, 0, 0, 1, 0, kWriterKey, 0),
              0);
    drained("Main");
    drained("Copy");

    ASSERT_EQ(setLevel("Copy", 2, 0, 11), MMS::kStatusChanged);
    ASSERT_EQ(setLevel("Main", 1, 1, 12), MMS::kStatusChanged);
    EXPECT_EQ(level("Copy", 2, 0), 11u);
    EXPECT_EQ(level("Copy", 3, 1), 7u); // the merged image held the default
    EXPECT_EQ(getA(field, "Copy"), 42u);
    EXPECT_EQ(level("Main", 1, 1), 12u);
    EXPECT_EQ(level("Main", 2, 0), 7u);
    EXPECT_EQ(level("Main", 3, 1), 9u);
    EXPECT_EQ(drained("Copy"), (std::vector<std::vector<uint32_t>>{{2, 0}}));
    EXPECT_EQ(drained("Main"), (std::vector<std::vector<uint32_t>>{{1, 1}}));
}

TEST(FieldCopyTest, CopyRootToFieldNeedsATargetOfItsOwnLock)
{
    RecordingMutex mutex;
    Field source(nullptr, &mutex);
    Field sharing(nullptr, &mutex);
    Field isolated(nullptr, nullptr);
    MMS::Base bare(nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(addRoot(source, "Main"), 0);
    ASSERT_EQ(addRoot(sharing, "Main"), 0);
    ASSERT_EQ(addRoot(isolated, "Main"), 0);
    ASSERT_EQ(setA(source, 71), MMS::kStatusChanged);
    mutex.take();

    // The target would need the shared side upgraded by the same thread: refused, no lock taken.
    EXPECT_EQ(source.copyRootToField("Main", &sharing, "Main", 0, 0), MMS::kResultBadArgument);
    EXPECT_EQ(mutex.take(), "");
    EXPECT_EQ(source.copyRootToField("Main", &bare, "Main", 0, 0), MMS::kResultBadArgument);
    EXPECT_EQ(source.copyRootToField("Main", nullptr, "Main", 0, 0), MMS::kResultBadArgument);

    EXPECT_EQ(source.copyRootToField("Main", &isolated, "Main", 0, 0), 0);
    EXPECT_EQ(mutex.take(), "S+ S-");
    EXPECT_EQ(getA(isolated), 71u);

    // Into itself only a field without lock gets that far; the names are then checked as by copyRoot.
    EXPECT_EQ(isolated.copyRootToField("Main", &isolated, "Main", 0, 0), MMS::kResultBadArgument);
    EXPECT_EQ(isolated.copyRootToField(nullptr, &isolated, nullptr, 0, 0), MMS::kResultBadArgument);
}

TEST_F(FieldFixture, QueriesOfTheField)
{
    EXPECT_EQ(field.getMutex(), &mutex);
    MMS::Base base(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(base.getMutex(), nullptr);
    EXPECT_EQ(field.getEventTrigger(), &trigger);

    KVariant byDefault;
    KVariant byElement;
    const uint32_t indexes[] = {3, 1};
    ASSERT_EQ(field.getDefault(&byDefault, "Main", kIdsLevel, 2), 0);
    ASSERT_EQ(field.getElementDefault(&byElement, "Main", kIdsLevel, indexes, 2), 0);
    EXPECT_EQ(byDefault.getInteger(), 7);
    EXPECT_EQ(byElement.getInteger(), 7);

    char unit[8] = "keep";
    EXPECT_EQ(field.getUnit(unit, "Main", kIdsA, 1), 0);
    EXPECT_STREQ(unit, "keep");
    const uint32_t idsB[] = {1};
    EXPECT_EQ(field.getUnit(unit, "Main", idsB, 1), 0);
    EXPECT_STREQ(unit, "dB");

    uint32_t count = 0;
    ASSERT_EQ(field.getCollectionCount(&count, nullptr), 0);
    EXPECT_EQ(count, 2u);
    ASSERT_EQ(field.getParameterCount(&count, nullptr), 0);
    EXPECT_EQ(count, 3u);
    char name[24];
    EXPECT_EQ(field.getRootName(name, 1), MMS::kResultNoPath);
    EXPECT_EQ(field.getRootName(nullptr, 0), MMS::kResultBadArgument);
    EXPECT_EQ(field.getType(&count, "Other", kIdsA, 1), MMS::kResultNoPath);

    uint8_t present = 9;
    EXPECT_EQ(field.hasPlugin(&present, "Main", nullptr, 0), 0);
    EXPECT_EQ(present, 0);
    EXPECT_EQ(field.hasPlugin(nullptr, "Main", nullptr, 0), MMS::kResultBadArgument);
    EXPECT_EQ(field.advanceChangeWriteMap(kOtherKey), 0);
    EXPECT_EQ(field.advanceChangeReadMap(kOtherKey), 0);
}

TEST_F(FieldFixture, ValueArraysHoldOneSlotPerElement)
{
    const uint32_t first[] = {1, 0};
    const uint32_t last[] = {2, 1};
    KVariantArray four(KVariant::TypeUInt32, 2, 4);
    EXPECT_EQ(field.getValues(&four, nullptr, 4, "Main", kIdsLevel, first, last, 2, 0, 0), 0);
    KVariant value;
    ASSERT_EQ(four.getAt(&value, 3), KVariant::kStored);
    EXPECT_EQ(value.getInteger(), 7);
    EXPECT_EQ(field.getValues(&four, nullptr, 3, "Main", kIdsLevel, first, last, 2, 0, 0), MMS::kResultBadArgument);
    KVariantArray three(KVariant::TypeUInt32, 2, 3);
    EXPECT_EQ(field.getValues(&three, nullptr, 0, "Main", kIdsLevel, first, last, 2, 0, 0), MMS::kResultBadArgument);
    EXPECT_EQ(field.getValuesByPath(&four, nullptr, 0, "Main", "Ch/Level", 8, first, last, 2, 0, 0), 0);
    EXPECT_EQ(field.getValuesByPath(&three, nullptr, 0, "Main", "Ch/Level", 8, first, last, 2, 0, 0),
              MMS::kResultBadArgument);
}

TEST_F(FieldFixture, ResetToDefaultsWakesAndIgnoresMissingDefaults)
{
    ASSERT_EQ(field.subscribe(0, kKey, 1, 0), 0);
    ASSERT_EQ(setA(field, 90), MMS::kStatusChanged);
    trigger.calls.clear();
    EXPECT_EQ(field.resetToDefaults("Main", 0, 1, kWriterKey), 0);  // B has no default
    EXPECT_EQ(getA(field), 5u);
    ASSERT_EQ(trigger.calls.size(), 1u);
    EXPECT_EQ(trigger.calls[0].originKey, kWriterKey);
}

} // namespace
