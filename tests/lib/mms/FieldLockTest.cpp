// The lock kind every operation of the field takes, one row per operation.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "FieldFixture.h"
#include "klib/KVariant.h"
#include "klib/KVariantArray.h"
#include "mms/Field.h"
#include "mms/ParameterInfo.h"
#include "mms/RootInfo.h"

namespace {

using MMS::Field;
using namespace mmstest;

// Scratch arguments for calling every operation once.
constexpr uint32_t kScratchSize = 256;

// Holds the inputs and outputs for one call. Each test builds its own, so what one operation
// writes never reaches another. Rows often pass the same array for several results, which works
// because only the lock tokens are looked at afterwards.
struct Scratch
{
    // Zeroed and passed with a depth of 0, the ids and indexes address the root itself rather than
    // A or B.
    uint32_t ids[5] = {};
    uint32_t indexes[5] = {};
    uint32_t words[8] = {};
    int32_t word = 0;
    uint8_t byte = 0;
    // Some calls, such as getName and getUnit, take this array without a size, so it must hold the
    // longest text the test's definition can give them.
    char text[kScratchSize] = {};
    uint8_t buffer[kScratchSize] = {};
    KVariant value{uint32_t(1)};
    KVariantArray values{KVariant::TypeUInt32, 4, 1};
    MMS::ParameterInfo info;
    MMS::RootInfo rootInfo{};
    MMS::ILinkPlugin* plugin = nullptr;
    // Has no lock of its own, so a copy into it leaves just the source field's tokens in the
    // record.
    Field target{nullptr, nullptr};
};

// Lock tokens of each kind: none, parameter mutex, shared, exclusive, parameter + exclusive.
constexpr const char* kNone = "";
// A plus marks a lock being taken and a minus its release, in the order they happen, so the text
// also fixes the order and that the lock is given back.
constexpr const char* kQuery = "P+ P-";
constexpr const char* kRead = "S+ S-";
constexpr const char* kWrite = "X+ X-";
// The parameter mutex is the outer lock and the exclusive one is nested inside; taking them in the
// other order would record another text and fail the row.
constexpr const char* kDefine = "P+ X+ X- P-";

// Ties an operation to the tokens it must leave and to a call that runs it once. The call returns
// nothing, so the status of the operation is dropped.
struct LockRow
{
    // Becomes the last part of the test's name, which googletest requires to be unique and made of
    // letters, digits and underscores.
    const char* operation;
    const char* locks;
    std::function<void(Scratch&, Field&)> call;
};

// The kinds follow what an operation touches: definition changes take both locks, value writes the
// exclusive one, value and change-flag reads the shared one, and descriptions the parameter mutex
// alone. By-path variants expect the kind of their by-id sibling. A name can mislead:
// setImageRootName and setImageVersion expect the query kind, copyRoot the shared one, and
// getState no lock while getRootState takes the mutex. Many rows use arguments the field may
// refuse, so an early return placed ahead of the lock would fail them.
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
         // A is a parameter and not a collection, so it is an odd parent; the row asks only that
         // both locks are taken and released, whatever the call answers.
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
         // The three results share one array and overwrite each other, which is fine here because
         // none is read.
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
         // No image is passed, yet the exclusive lock is expected: it has to be taken before the
         // arguments are looked at, and whatever way out the merge takes must release it.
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
         // setA reaches A with a depth of 1; the depth of 0 here names no parameter, so this row
         // exercises the lock and not the store.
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
         // kKey is not subscribed in this test, and the row expects the shared lock all the same.
         // The 0 before kKey asks without clearing, as in changedA.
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
         // Asking for a size expects the parameter mutex alone, while writing the image, which
         // reads the values, expects the shared lock.
         f.getNodeImageSizeByPath(s.words, "Main", "A", 1, 0);
     }},
    {"writeNodeImage", kRead,
     [](Scratch& s, Field& f) {
         // The room is 256 bytes, where FieldImageTest offers 1024 for the same root. Whether the
         // image fits does not matter to the row, since the lock is expected either way.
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
         // 256 bytes hold the 48-byte field header, and a root that finds no room is left out
         // without an error, so the call does not need a buffer for the whole field.
         f.writeFieldImage(s.buffer, s.words, kScratchSize, 0, 0, kKey);
     }},
    {"getValue", kRead,
     [](Scratch& s, Field& f) {
         // getA passes null for the second result and 0 as key; this row asks for that result with
         // a real key, which must not change the lock kind.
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
         // Ids, indexes and depth land in the same array, unlike in the drained helper of
         // FieldImageTest, which reads them back. With 0 instead of 1 before kKey the call does
         // not clear what it finds.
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
         // The import walk mirrors nextChange argument for argument and expects the same tokens.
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
         // From here to the end of the table the rows ask about the definition, so with the
         // exception of setChannelLinker they expect the parameter mutex alone.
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
         // Asks for the default of one element, hence the indexes that getDefault lacks; the lock
         // kind is the same because a default belongs to the definition and not to the stored
         // values.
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
         // Describes the node's image without writing one, so this expects the mutex and not the
         // shared lock of writeNodeImage.
         f.getNodeImageInfo(&s.rootInfo, "Main", s.ids, s.indexes, 0);
     }},
    {"getNodeImageInfoByPath", kQuery,
     [](Scratch& s, Field& f) {
         f.getNodeImageInfoByPath(&s.rootInfo, "Main", "A", 1, s.indexes, 0);
     }},
    {"setChannelLinker", kDefine, [](Scratch& s, Field& f) { f.setChannelLinker("Main", nullptr); }},
};

// Empty because the test body owns all its objects; the base class just supplies the row through
// GetParam.
class LockKindTest : public testing::TestWithParam<LockRow>
{
};

// Runs one row against a fresh field and compares the whole record with the row's text, so an
// extra, missing or reordered lock fails it. As each row starts anew, a call such as removeRoot
// cannot disturb the others.
TEST_P(LockKindTest, OperationTakesItsLockKind)
{
    // Declared before the field, which is given a pointer to it, so that it is destroyed after the
    // field.
    RecordingMutex mutex;
    Field field(nullptr, &mutex);
    Scratch scratch;
    ASSERT_EQ(addRoot(field, "Main"), 0);
    // The name Copy exists in the target of copyRootToField; the field under test has just Main,
    // so the copyRoot row names a root it lacks and must still show the shared lock.
    ASSERT_EQ(addRoot(scratch.target, "Copy"), 0);
    // Without this, tokens left by building Main would stand in front of those of the row's call.
    mutex.take();
    GetParam().call(scratch, field);
    EXPECT_EQ(mutex.take(), GetParam().locks);
}

// Makes each row a test of its own, so a failure names the operation and can be run alone with a
// filter.
INSTANTIATE_TEST_SUITE_P(AllOperations, LockKindTest, testing::ValuesIn(kLockRows),
                         [](const testing::TestParamInfo<LockRow>& info) { return std::string(info.param.operation); });

// Compares the number of rows with a fixed number, so a row dropped by mistake is noticed. It
// counts the table alone: a new operation needs its row added and the 128 raised along with it.
TEST(LockKindTableTest, CoversEveryOperation)
{
    EXPECT_EQ(sizeof(kLockRows) / sizeof(kLockRows[0]), 128u);
}

} // namespace
