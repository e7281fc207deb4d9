// Tree nodes: node ids, paths, layout, numbering and the lookups between numbers and addresses.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "MmsTestTree.h"
#include "mms/CollectionNode.h"
#include "mms/MmsResult.h"
#include "mms/NodeAddress.h"
#include "mms/NodeLocation.h"
#include "mms/NodeLocator.h"
#include "mms/ParameterNode.h"
#include "mms/ParameterType.h"
#include "mms/RecordTreeChecker.h"
#include "mms/TreeLayout.h"
#include "mms/TreeNavigator.h"
#include "mms/TreeNumbers.h"
#include "mms/TreePath.h"

using namespace MMS;
using MmsTest::Ids;
using MmsTest::TestTree;

namespace {

// Looks the parent up by ids alone, without indexes, and asks the location for the child's name.
// EXPECT is used because ASSERT macros need a function returning void. An id without a child gives
// "?", which callers compare like a name.
std::string childName(CollectionNode& root, const Ids& parent, uint32_t childId)
{
    NodeLocation location;
    EXPECT_EQ(TreeNavigator::find(root, {parent.data(), nullptr, uint32_t(parent.size())}, &location), kResultOk);
    char name[24] = {};
    if (isFailure(location.childName(childId, name)))
        return "?";
    return name;
}

TEST(TreeNodes, ParametersAreNumberedBeforeCollections)
{
    TestTree tree("Root");
    uint32_t id = 99;
    ASSERT_EQ(tree.addParameter({}, "p1", 1, kTypeUInt8, {}, &id), kResultOk);
    EXPECT_EQ(id, 0u);
    ASSERT_EQ(tree.addParameter({}, "p2", 1, kTypeUInt8, {}, &id), kResultOk);
    EXPECT_EQ(id, 1u);
    ASSERT_EQ(tree.addCollection({}, "c1", 1, &id), kResultOk);
    EXPECT_EQ(id, 2u);
    ASSERT_EQ(tree.addCollection({}, "c2", 1, &id), kResultOk);
    EXPECT_EQ(id, 3u);

    // An id is a position among the siblings with parameters in front, so p3 takes the 2 that c1
    // had, and c1 and c2 move on to 3 and 4.
    ASSERT_EQ(tree.addParameter({}, "p3", 1, kTypeUInt8, {}, &id), kResultOk);
    EXPECT_EQ(id, 2u);
    const std::vector<std::string> expected = {"p1", "p2", "p3", "c1", "c2"};
    for (uint32_t child = 0; child < expected.size(); ++child)
        EXPECT_EQ(childName(tree.root(), {}, child), expected[child]);
    EXPECT_EQ(childName(tree.root(), {}, 5), "?");
}

TEST(TreeNodes, AddingChecksNamesParentsAndDepth)
{
    TestTree tree("Root");
    ASSERT_EQ(tree.addParameter({}, "Level", 1, kTypeInt8), kResultOk);
    EXPECT_EQ(tree.addCollection({}, "Level", 1), kResultExists);
    EXPECT_EQ(tree.addParameter({}, "Level", 1, kTypeInt8), kResultExists);
    EXPECT_EQ(tree.addParameter({0}, "Below", 1, kTypeInt8), kResultNoPath);  // a parameter is no parent
    EXPECT_EQ(tree.addParameter({7}, "Below", 1, kTypeInt8), kResultNoPath);
    // Collects the id of each new collection, so each one lies inside the one before. Level
    // already holds id 0 at the root, so L1 gets 1 and the path ends as {1, 0, 0, 0, 0}.
    Ids parent;
    for (const char* name : {"L1", "L2", "L3", "L4", "L5"}) {
        uint32_t id = 0;
        ASSERT_EQ(tree.addCollection(parent, name, 1, &id), kResultOk) << name;
        parent.push_back(id);
    }
    // L5 lies 5 levels below the root: nothing more goes below it.
    EXPECT_EQ(tree.addParameter(parent, "Deep", 1, kTypeInt8), kResultRefused);
    EXPECT_EQ(tree.addCollection(parent, "Deeper", 1), kResultRefused);
}

// Tree shared by path and layout tests: Brightness is {0}, FaderBank with 4 elements is {1}, Mode
// is {1, 0} and SelectedBank with 2 elements is {1, 1}. The ids and sizes expected in the tests
// follow from these additions and their order.
class ConsoleSetup : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(tree.addParameter({}, "Brightness", 1, kTypeUInt8), kResultOk);
        ASSERT_EQ(tree.addCollection({}, "FaderBank", 4), kResultOk);
        ASSERT_EQ(tree.addParameter({1}, "Mode", 1, kTypeUInt8), kResultOk);
        ASSERT_EQ(tree.addParameter({1}, "SelectedBank", 2, kTypeInt16), kResultOk);
        tree.prepare();
    }

    TestTree tree{"ConsoleSetup"};
};

// One row of the path table. The ids are compared only in rows with kResultOk; failing rows leave
// them empty.
struct PathCase
{
    const char* text;
    int32_t result;
    Ids ids;
};

class PathResolution : public ConsoleSetup, public testing::WithParamInterface<PathCase>
{
};

TEST_P(PathResolution, ResolvesToIds)
{
    const PathCase& row = GetParam();
    uint32_t ids[kMaxAddressDepth] = {};
    // Starts at a wrong value so that rows for the root itself prove something: they expect no
    // ids, which needs depth to be written as 0.
    uint32_t depth = 99;
    EXPECT_EQ(TreePath::resolve(tree.root(), row.text, uint32_t(std::strlen(row.text)), ids, kMaxAddressDepth, &depth),
              row.result);
    if (row.result == kResultOk) {
        EXPECT_EQ(Ids(ids, ids + depth), row.ids);
    }
}

// A leading slash makes the first name the root's own, so "/ConsoleSetup" gives no ids and "/"
// fails for want of a name. Without it names start below the root, and an empty text is the root
// itself. Repeated and trailing slashes do not count. Names must match whole and in case, and
// nothing can follow a parameter such as Brightness.
INSTANTIATE_TEST_SUITE_P(
    Texts, PathResolution,
    testing::Values(PathCase{"FaderBank/SelectedBank", kResultOk, {1, 1}},
                    PathCase{"FaderBank//SelectedBank", kResultOk, {1, 1}},
                    PathCase{"/ConsoleSetup/FaderBank/SelectedBank", kResultOk, {1, 1}},
                    PathCase{"//ConsoleSetup///FaderBank/SelectedBank/", kResultOk, {1, 1}},
                    PathCase{"Brightness", kResultOk, {0}},
                    PathCase{"FaderBank", kResultOk, {1}},
                    PathCase{"", kResultOk, {}},
                    PathCase{"/ConsoleSetup", kResultOk, {}},
                    PathCase{"/consolesetup/FaderBank/SelectedBank", kResultNoPath, {}},
                    PathCase{"/Console/FaderBank", kResultNoPath, {}},
                    PathCase{"/", kResultNoPath, {}},
                    PathCase{"FaderBank/Selected", kResultNoPath, {}},
                    PathCase{"FaderBank/SelectedBankX", kResultNoPath, {}},
                    PathCase{"Brightness/Mode", kResultNoPath, {}}));

// The ids array has room for the five nested collections. L6 is not in the tree, yet the sixth
// name must give kResultBadArgument and not kResultNoPath: the lack of room counts before the
// missing name.
TEST(TreePaths, SixNamesBelowTheRootFindNoRoom)
{
    TestTree tree("Root");
    Ids parent;
    std::string path;
    for (const char* name : {"L1", "L2", "L3", "L4", "L5"}) {
        uint32_t id = 0;
        ASSERT_EQ(tree.addCollection(parent, name, 1, &id), kResultOk);
        parent.push_back(id);
        path += std::string(name) + "/";
    }
    tree.prepare();
    uint32_t ids[kMaxAddressDepth] = {};
    uint32_t depth = 0;
    ASSERT_EQ(TreePath::resolve(tree.root(), path.c_str(), uint32_t(path.size()), ids, kMaxAddressDepth, &depth),
              kResultOk);
    EXPECT_EQ(depth, 5u);
    path += "L6";
    EXPECT_EQ(TreePath::resolve(tree.root(), path.c_str(), uint32_t(path.size()), ids, kMaxAddressDepth, &depth),
              kResultBadArgument);
}

TEST_F(ConsoleSetup, PathTextNamesTheAddress)
{
    const Ids ids = {1, 1};
    const NodeAddress address{ids.data(), nullptr, 2};
    char buffer[64];
    ASSERT_EQ(TreePath::text(tree.root(), address, true, buffer, sizeof(buffer)), kResultOk);
    EXPECT_STREQ(buffer, "/ConsoleSetup/FaderBank/SelectedBank");
    ASSERT_EQ(TreePath::text(tree.root(), address, false, buffer, sizeof(buffer)), kResultOk);
    EXPECT_STREQ(buffer, "FaderBank/SelectedBank");
    uint32_t length = 0;
    ASSERT_EQ(TreePath::textLength(tree.root(), address, true, &length), kResultOk);
    // 13 characters for "/ConsoleSetup", 10 for "/FaderBank" and 13 for "/SelectedBank" make 36.
    // The terminating NUL is not counted, so a buffer needs one byte more.
    EXPECT_EQ(length, 36u);
    EXPECT_EQ(TreePath::text(tree.root(), address, true, buffer, 36), kResultBadArgument);  // no room for the NUL
    // The buffer still held the relative path from before; a refused call must leave an empty
    // string there, not old or cut text.
    EXPECT_EQ(buffer[0], '\0');
    const Ids beyond = {1, 9};
    EXPECT_EQ(TreePath::text(tree.root(), {beyond.data(), nullptr, 2}, false, buffer, sizeof(buffer)), kResultNoPath);
}

// Bit parameters are packed one after the other across byte borders: a takes bits 0 to 2, b 3 to 5
// and c 6 to 8. The base is the byte a parameter starts in, bitBase the bit within it. Byte 1
// holds c's last bit, so level starts at byte 2 and the values take 3 bytes.
TEST(TreeLayout, BitParametersShareBytesAndOthersStartOnTheNext)
{
    TestTree tree("Root");
    for (const char* name : {"a", "b", "c"})
        ASSERT_EQ(tree.addParameter({}, name, 3, kTypeBit), kResultOk);
    ASSERT_EQ(tree.addParameter({}, "level", 1, kTypeUInt8), kResultOk);
    tree.prepare();
    const uint8_t bitBases[3] = {0, 3, 6};
    const uint32_t bytes[3] = {0, 0, 0};
    for (uint32_t i = 0; i < 3; ++i) {
        const ParameterNode* bit = tree.root().parameterAt(i);
        EXPECT_EQ(bit->bitBase(), bitBases[i]);
        EXPECT_EQ(bit->valueArea().base, bytes[i]);
        // A bit element fills no whole byte, so its size is 0 and an index times elementSize gives
        // no position for it.
        EXPECT_EQ(bit->elementSize(), 0u);
    }
    EXPECT_EQ(tree.root().parameterAt(3)->valueArea().base, 2u);
    EXPECT_EQ(tree.totals().valueBytes, 3u);

    // The third bit parameter runs into byte 1: its last element is bit 0 of byte 1.
    ASSERT_EQ(tree.set({2}, {2}, KVariant(uint32_t{1})), kStatusChanged);
    EXPECT_EQ(tree.data()[1], 0x01);
    ASSERT_EQ(tree.set({0}, {0}, KVariant(uint32_t{1})), kStatusChanged);
    EXPECT_EQ(tree.data()[0], 0x01);
}

// One FaderBank element takes 1 value byte for Mode and 2 * 2 for SelectedBank, and 3 element
// numbers, as its own slot has no number. The totals are the root's share plus 4 times the stride.
TEST_F(ConsoleSetup, LayoutGivesSlotsRecordsAndStrides)
{
    const CollectionNode& bank = *tree.root().collectionAt(0);
    // One element: its own slot, Mode, SelectedBank x 2.
    EXPECT_EQ(bank.area(CollectionNode::kSlotArea).stride, 4u);
    EXPECT_EQ(bank.area(CollectionNode::kSlotArea).base, 2u);  // behind the root's slot and Brightness
    EXPECT_EQ(bank.area(CollectionNode::kValueArea).stride, 5u);
    EXPECT_EQ(bank.area(CollectionNode::kValueArea).base, 1u);
    EXPECT_EQ(bank.area(CollectionNode::kElementNumberArea).stride, 3u);
    EXPECT_EQ(bank.area(CollectionNode::kImportArea).stride, 1u);
    // Records describe nodes, not elements: 48 bytes for a collection, 32 for a parameter.
    // FaderBank's stands behind those of the root and Brightness, and the array size 4 does not
    // enter into the total of 192.
    EXPECT_EQ(bank.area(CollectionNode::kRecordArea).base, 48u + 32u);
    EXPECT_EQ(bank.area(CollectionNode::kRecordArea).stride, 48u + 64u);
    EXPECT_EQ(tree.totals().slots, 2u + 4 * 4);
    EXPECT_EQ(tree.totals().valueBytes, 1u + 4 * 5);
    EXPECT_EQ(tree.totals().importBits, 1u + 4);
    EXPECT_EQ(tree.totals().recordBytes, 48u + 32 + 48 + 64);
    EXPECT_EQ(TreeLayout::depth(tree.root()), 2u);
    EXPECT_EQ(Image::RecordTreeChecker::check(tree.records().data(), uint32_t(tree.records().size()), false,
                                       tree.totals().valueBytes),
              kResultOk);
}

TEST(TreeNumbering, PluginSlotsFollowPreOrder)
{
    TestTree tree("Root");
    uint32_t c1 = 0;
    uint32_t c2 = 0;
    ASSERT_EQ(tree.addCollection({}, "c1", 1, &c1), kResultOk);
    ASSERT_EQ(tree.addCollection({}, "c2", 1, &c2), kResultOk);
    ASSERT_EQ(tree.addCollection({c2}, "d1", 1), kResultOk);
    ASSERT_EQ(tree.addCollection({c2}, "d2", 1), kResultOk);
    tree.prepare();
    // No collection here has parameters, so collection ids start at 0 on each level: d1 is {c2, 0}
    // and d2 is {c2, 1}.
    const std::vector<std::pair<Ids, uint32_t>> slots = {{{}, 0}, {{c1}, 1}, {{c2}, 2}, {{c2, 0}, 3}, {{c2, 1}, 4}};
    for (const auto& [ids, slot] : slots) {
        NodeLocation location;
        ASSERT_EQ(TreeNavigator::find(tree.root(), {ids.data(), nullptr, uint32_t(ids.size())}, &location), kResultOk);
        EXPECT_EQ(location.pluginSlot, slot);
    }
    uint32_t collections = 0;
    uint32_t parameters = 0;
    ASSERT_EQ(TreeLayout::number(tree.root(), &collections, &parameters), kResultOk);
    EXPECT_EQ(collections, 5u);
    EXPECT_EQ(parameters, 0u);
}

// Every node of a tree: its ids.
void collectNodes(const CollectionNode& collection, Ids path, std::vector<Ids>* out)
{
    // The collection goes in ahead of its children, and each child's subtree is finished before
    // the next id. NodeNumbersAndIdsAreInverse relies on that order when it compares each number
    // with its place in the list.
    out->push_back(path);
    for (uint32_t id = 0; id < collection.childCount(); ++id) {
        Ids child = path;
        child.push_back(id);
        // Ids run on from parameters to collections while collectionAt counts collections alone,
        // so the parameter count has to come off first: in "Mixing", id 2 is collectionAt(0).
        if (id < collection.parameterCount())
            out->push_back(child);
        else
            collectNodes(*collection.collectionAt(id - collection.parameterCount()), child, out);
    }
}

// Finished ids: a {0}, b {1}, Ch {2} with x {2, 0} and Eq {2, 1}, Empty {3}, Bus {4} with y {4,
// 0}; Eq holds g {2, 1, 0} and q {2, 1, 1}. Arrays inside arrays and a collection without children
// make a wrong stride or a skipped node show up in the numbers.
class NumberedTree : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(tree.addParameter({}, "a", 2, kTypeUInt8), kResultOk);
        ASSERT_EQ(tree.addCollection({}, "Ch", 3), kResultOk);
        ASSERT_EQ(tree.addCollection({}, "Empty", 2), kResultOk);
        ASSERT_EQ(tree.addCollection({}, "Bus", 2), kResultOk);
        ASSERT_EQ(tree.addParameter({}, "b", 1, kTypeBit), kResultOk);  // renumbers the collections
        // Adding b moved Ch from 1 to 2 and Bus from 3 to 4. The ids from here on are the new
        // ones, so these lines have to stay behind b.
        ASSERT_EQ(tree.addParameter({2}, "x", 1, kTypeInt16), kResultOk);
        ASSERT_EQ(tree.addCollection({2}, "Eq", 4), kResultOk);
        ASSERT_EQ(tree.addParameter({2, 1}, "g", 2, kTypeFloat), kResultOk);
        ASSERT_EQ(tree.addParameter({2, 1}, "q", 1, kTypeUInt16), kResultOk);
        ASSERT_EQ(tree.addParameter({4}, "y", 3, kTypeInt8), kResultOk);
        tree.prepare();
    }

    TestTree tree{"Mixing"};
};

// Node numbers count each node once, whatever its array size. The 11 nodes run root 0, a 1, b 2,
// Ch 3, x 4, Eq 5, g 6, q 7, Empty 8, Bus 9, y 10.
TEST_F(NumberedTree, NodeNumbersAndIdsAreInverse)
{
    std::vector<Ids> nodes;
    collectNodes(tree.root(), {}, &nodes);
    std::vector<uint32_t> numbers;
    for (const Ids& ids : nodes) {
        uint32_t number = 0;
        ASSERT_EQ(TreeNumbers::nodeNumber(tree.root(), {ids.data(), nullptr, uint32_t(ids.size())}, &number),
                  kResultOk);
        numbers.push_back(number);
        uint32_t back[kMaxAddressDepth] = {};
        uint32_t depth = 0;
        ASSERT_EQ(TreeNumbers::idsFromNodeNumber(tree.root(), number, back, kMaxAddressDepth, &depth), kResultOk)
            << number;
        EXPECT_EQ(Ids(back, back + depth), ids) << number;
    }
    // Depth-first, parameters before the collections of each level: 0 .. nodes - 1.
    for (uint32_t i = 0; i < numbers.size(); ++i)
        EXPECT_EQ(numbers[i], i);
    // The node count, 11, is the first number without a node. Number 6 does exist, but its 3 ids
    // do not fit into room for 1, so that call fails as a bad argument instead.
    uint32_t depth = 0;
    uint32_t ids[kMaxAddressDepth];
    EXPECT_EQ(TreeNumbers::idsFromNodeNumber(tree.root(), uint32_t(nodes.size()), ids, kMaxAddressDepth, &depth),
              kResultNotFound);
    EXPECT_EQ(TreeNumbers::idsFromNodeNumber(tree.root(), 6, ids, 1, &depth), kResultBadArgument);  // g: 3 levels
}

TEST_F(NumberedTree, ElementNumbersAndAddressesAreInverse)
{
    // Walk every parameter element with indexes, compute its number, look the address up again.
    uint32_t expected = 0;
    const auto check = [&](const Ids& ids, const Ids& indexes) {
        NodeLocation location;
        ASSERT_EQ(TreeNavigator::findElement(tree.root(), {ids.data(), indexes.data(), uint32_t(ids.size())}, &location),
                  kResultOk);
        // Adds the start of the enclosing collection elements, the parameter's base within its
        // collection and the last index. For q in channel 1, Eq element 2, the sum is 25: 3 for a
        // and b, 13 for channel 0, 1 for x, 2 * 3 for two Eq elements and 2 for g.
        const uint32_t number =
            location.positions.elementNumber + location.parameter->elementNumberArea().base + indexes.back();
        EXPECT_EQ(number, expected++);
        uint32_t backIds[kMaxAddressDepth] = {};
        uint32_t backIndexes[kMaxAddressDepth] = {};
        uint32_t depth = 0;
        ASSERT_EQ(TreeNumbers::addressFromElementNumber(tree.root(), number, backIds, backIndexes, kMaxAddressDepth,
                                                        &depth),
                  kResultOk);
        EXPECT_EQ(Ids(backIds, backIds + depth), ids);
        EXPECT_EQ(Ids(backIndexes, backIndexes + depth), indexes);
    };
    for (uint32_t i = 0; i < 2; ++i)
        check({0}, {i});
    check({1}, {0});
    for (uint32_t ch = 0; ch < 3; ++ch) {
        check({2, 0}, {ch, 0});
        for (uint32_t eq = 0; eq < 4; ++eq) {
            check({2, 1, 0}, {ch, eq, 0});
            check({2, 1, 0}, {ch, eq, 1});
            check({2, 1, 1}, {ch, eq, 0});
        }
    }
    // Ch has used 3 * 13 numbers, 3 to 41. Empty has no parameters and takes none, so Bus starts
    // at 42 and the walk ends with expected at 48.
    for (uint32_t bus = 0; bus < 2; ++bus) {
        for (uint32_t y = 0; y < 3; ++y)
            check({4, 0}, {bus, y});
    }
    uint32_t ids[kMaxAddressDepth];
    uint32_t indexes[kMaxAddressDepth];
    uint32_t depth = 0;
    EXPECT_EQ(TreeNumbers::addressFromElementNumber(tree.root(), expected, ids, indexes, kMaxAddressDepth, &depth),
              kResultNotFound);
}

TEST_F(NumberedTree, ElementIndexAtTheArraySizeIsRefused)
{
    const Ids ids = {2, 1, 1};
    const Ids indexes = {2, 4, 0};  // Eq has 4 elements
    NodeLocation location;
    EXPECT_EQ(TreeNavigator::findElement(tree.root(), {ids.data(), indexes.data(), 3}, &location), kResultBadArgument);
    const Ids inside = {2, 3, 0};
    EXPECT_EQ(TreeNavigator::findElement(tree.root(), {ids.data(), inside.data(), 3}, &location), kResultOk);
    KVariant value;
    EXPECT_EQ(tree.get(ids, {2, 3, 1}, &value), kResultBadArgument);  // q has one element
    // Empty has no child 0 either, yet the answer is not kResultNoPath: the bad index counts
    // before the missing child.
    EXPECT_EQ(tree.get({3, 0}, {2, 0}, &value), kResultBadArgument);  // Empty has 2 elements
}

// Values and slots exist for each element, so their positions take the index of each level into
// account. Records exist once per node, so recordOffset adds the bases alone and does not depend
// on the indexes.
TEST_F(NumberedTree, LocatorDescribesOneCollectionElement)
{
    const Ids ids = {2, 1};
    const Ids indexes = {1, 3};
    NodeLocator locator{};
    ASSERT_EQ(locateCollectionElement(tree.root(), {ids.data(), indexes.data(), 2}, &locator), kResultOk);
    const CollectionNode& channel = *tree.root().collectionAt(0);
    const CollectionNode& eq = *channel.collectionAt(0);
    EXPECT_EQ(locator.collection, &eq);
    EXPECT_EQ(locator.valuePosition, channel.area(CollectionNode::kValueArea).at(1) +
                                         eq.area(CollectionNode::kValueArea).at(3));
    EXPECT_EQ(locator.slotPosition,
              channel.area(CollectionNode::kSlotArea).at(1) + eq.area(CollectionNode::kSlotArea).at(3));
    EXPECT_EQ(locator.recordOffset,
              channel.area(CollectionNode::kRecordArea).base + eq.area(CollectionNode::kRecordArea).base);
    EXPECT_EQ(locator.valueBytesPerElement, 10u);  // two floats and a uint16
    EXPECT_EQ(locator.slotsPerElement, 4u);
    EXPECT_EQ(locator.slotBytes, 1u);
    EXPECT_EQ(locator.recordSubtreeSize, 48u + 64u);
    const Ids parameter = {2, 1, 0};
    const Ids parameterIndexes = {0, 0, 0};
    EXPECT_EQ(locateCollectionElement(tree.root(), {parameter.data(), parameterIndexes.data(), 3}, &locator),
              kResultNoPath);
}

// Sizes and strides are given per element. One Ch element holds 2 bytes for x and 4 Eq elements of
// 10 bytes. It takes 18 change bits: its own, one for x and 4 * 4 for Eq. Element numbers leave
// out the collections' own slots and come to 13.
TEST_F(NumberedTree, QueriesAnswerPerNodeKind)
{
    NodeLocation location;
    ASSERT_EQ(TreeNavigator::find(tree.root(), {nullptr, nullptr, 0}, &location), kResultOk);
    EXPECT_EQ(location.arraySize(), 1u);
    EXPECT_EQ(location.childCount(), 5u);
    char name[24];
    location.name(name);
    EXPECT_STREQ(name, "Mixing");

    const Ids channel = {2};
    ASSERT_EQ(TreeNavigator::find(tree.root(), {channel.data(), nullptr, 1}, &location), kResultOk);
    EXPECT_FALSE(location.isParameter());
    EXPECT_EQ(location.arraySize(), 3u);
    EXPECT_EQ(location.elementSize(), 2u + 4 * 10);
    EXPECT_EQ(location.changeBitStride(), 2u + 4 * 4);
    EXPECT_EQ(location.elementNumberStride(), 1u + 4 * 3);

    const Ids gain = {2, 1, 0};
    ASSERT_EQ(TreeNavigator::find(tree.root(), {gain.data(), nullptr, 3}, &location), kResultOk);
    EXPECT_TRUE(location.isParameter());
    EXPECT_EQ(location.arraySize(), 2u);
    EXPECT_EQ(location.elementSize(), 4u);
    EXPECT_EQ(location.changeBitStride(), 1u);
    // With no children, even id 0 is a bad argument for childName. Going on through a parameter
    // with find, as below, is a path error instead.
    EXPECT_EQ(location.childCount(), 0u);
    EXPECT_EQ(location.childName(0, name), kResultBadArgument);

    const Ids throughParameter = {0, 1};
    EXPECT_EQ(TreeNavigator::find(tree.root(), {throughParameter.data(), nullptr, 2}, &location), kResultNoPath);
}

} // namespace
