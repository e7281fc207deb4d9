/*
 * Builds a parameter tree in memory for tests and reads and writes its values through the
 * library's own navigator and value access. Nodes are added first, then prepare() lays out the
 * tree and sizes the data, status and record buffers, and only then can values be set, read or
 * packed into an image. Adding nodes later needs another prepare(), which resets the values to
 * zero. The free functions build on this: one fills a tree with known content, the other joins
 * finished root images into a field image.
 */
#include "MmsTestTree.h"

#include <cstring>
#include <gtest/gtest.h>

#include "mms/FieldImageHeader.h"
#include "mms/ImageLayout.h"
#include "mms/MmsResult.h"
#include "mms/NodeAddress.h"
#include "mms/NodeLocation.h"
#include "mms/ParameterNode.h"
#include "mms/ParameterValueAccess.h"
#include "mms/RootEntryRecord.h"
#include "mms/TreeBuilder.h"
#include "mms/TreeNavigator.h"
#include "mms/ParameterType.h"

namespace MmsTest {

using namespace MMS;

// The root lives in zeroed raw memory and becomes usable through setUp, as no constructor runs.
// m_memory is used while m_root is initialised, so it has to be declared before it.
TestTree::TestTree(const char* rootName, uint32_t stringPoolSize)
    : m_root(static_cast<CollectionNode*>(m_memory.allocateZeroed(sizeof(CollectionNode))))
{
    EXPECT_EQ(m_root->setUp(rootName, 1), kResultOk);
    EXPECT_EQ(m_strings.create(&m_memory, stringPoolSize), kResultOk);
    m_tagInfo.setName(rootName);
    m_tagInfo.setVersion("01.02.03");
}

TestTree::~TestTree()
{
    // The root must release what it holds before its own block is freed, and all of this needs
    // m_memory to be still alive.
    m_root->release(&m_memory, &m_memory);
    m_memory.free(m_root);
    m_strings.release(&m_memory);
    m_tagInfo.freeBlock(&m_memory);
}

// The new node belongs to this method until the builder accepts it, so it is freed here on
// failure. After success the tree owns it. newId is written only on success.
int32_t TestTree::addCollection(const Ids& parent, const char* name, uint32_t arraySize, uint32_t* newId)
{
    auto* node = static_cast<CollectionNode*>(m_memory.allocateZeroed(sizeof(CollectionNode)));
    int32_t result = node->setUp(name, arraySize);
    uint32_t id = 0;
    if (!isFailure(result))
        result = TreeBuilder::addCollection(*m_root, &m_memory, {parent.data(), nullptr, uint32_t(parent.size())},
                                            node, &id);
    if (isFailure(result))
        m_memory.free(node);
    else if (newId != nullptr)
        *newId = id;
    return result;
}

int32_t TestTree::addParameter(const Ids& parent, const char* name, uint32_t arraySize, uint32_t type,
                               const Attributes& attributes, uint32_t* newId)
{
    // The attribute pointers are passed on as they are, so an attribute left null reaches setUp as
    // null.
    ParameterDefinition definition{name,
                                   arraySize,
                                   type,
                                   attributes.minimum,
                                   attributes.maximum,
                                   attributes.defaultValue,
                                   attributes.step,
                                   attributes.nominal,
                                   0,
                                   0,
                                   1,
                                   0};
    auto* node = static_cast<ParameterNode*>(m_memory.allocateZeroed(sizeof(ParameterNode)));
    int32_t result = node->setUp(definition);
    uint32_t id = 0;
    if (!isFailure(result))
        result = TreeBuilder::addParameter(*m_root, &m_memory, {parent.data(), nullptr, uint32_t(parent.size())},
                                           node, &id);
    if (isFailure(result))
        m_memory.free(node);
    else if (newId != nullptr)
        *newId = id;
    return result;
}

// A text parameter keeps its default as an offset into the string pool, not as text, so the
// default has to be stored first. The maximum limits the stored default and is also the
// parameter's upper bound.
int32_t TestTree::addText(const Ids& parent, const char* name, uint32_t maximum, const char* defaultText)
{
    uint32_t offset = 0;
    uint32_t stored = 0;
    EXPECT_EQ(m_strings.store(&offset, &stored, defaultText, maximum, false), kResultOk);
    const KVariant maximumValue(maximum);
    const KVariant defaultOffset(offset);
    Attributes attributes;
    attributes.maximum = &maximumValue;
    attributes.defaultValue = &defaultOffset;
    return addParameter(parent, name, 1, kTypeString, attributes);
}

// The steps depend on each other: the layout totals size the three buffers, the records are
// written into their buffer, and the tag information copies from the finished records. Values set
// before this call are lost, because the data is filled with zeros.
void TestTree::prepare()
{
    ASSERT_EQ(TreeLayout::layout(*m_root, &m_totals), kResultOk);
    m_data.assign(m_totals.valueBytes, 0);
    m_status.assign(m_totals.slots, 0);
    m_records.assign(m_totals.recordBytes, 0);
    ASSERT_EQ(TreeLayout::writeRecords(*m_root, m_records.data(), uint32_t(m_records.size())), kResultOk);
    ASSERT_EQ(m_tagInfo.copyBlock(&m_memory, m_records.data(), uint32_t(m_records.size())), kResultOk);
    uint32_t collections = 0;
    uint32_t parameters = 0;
    ASSERT_EQ(TreeLayout::number(*m_root, &collections, &parameters), kResultOk);
}

// The images point straight into the vectors and are not copies. Fetch them after prepare(), since
// another one may move the buffers.
ValueImages TestTree::images()
{
    return ValueImages{m_data.data(), uint32_t(m_data.size()), m_status.data(), uint32_t(m_status.size()), &m_strings};
}

int32_t TestTree::set(const Ids& ids, const Ids& indexes, const KVariant& value, uint8_t rangeMode,
                      IDirtyFlagHolder* recorder)
{
    // Only the number of ids is passed as the depth, so indexes needs an entry for each id.
    const NodeAddress address{ids.data(), indexes.data(), uint32_t(ids.size())};
    NodeLocation location;
    const int32_t found = TreeNavigator::findParameter(*m_root, address, &location);
    if (isFailure(found))
        return found;
    const WriteContext context{7, rangeMode, nullptr, recorder, nullptr};
    // The last level of the address is the parameter itself, so depth - 1 picks its element: ids
    // {4, 0} with indexes {1, 0} mean element 0 of parameter 0 in the second instance of
    // collection 4.
    return ParameterValueAccess::setValue(*location.parameter, address, address.depth - 1, location.positions,
                                          images(), value, context, nullptr);
}

int32_t TestTree::get(const Ids& ids, const Ids& indexes, KVariant* value)
{
    const NodeAddress address{ids.data(), indexes.data(), uint32_t(ids.size())};
    NodeLocation location;
    const int32_t found = TreeNavigator::findParameter(*m_root, address, &location);
    if (isFailure(found))
        return found;
    return ParameterValueAccess::getValue(*location.parameter, address, address.depth - 1, location.positions,
                                          images(), value, nullptr, nullptr);
}

// The layout is header, records, data, without gaps. Status bytes and the string pool are not
// included. The two copies take the bytes as they lie in memory, and the byte order is passed only
// to writeHeader.
std::vector<uint8_t> TestTree::image(uint8_t byteOrder)
{
    std::vector<uint8_t> bytes(Image::kHeaderSize + m_records.size() + m_data.size());
    std::memcpy(bytes.data() + Image::kHeaderSize, m_records.data(), m_records.size());
    std::memcpy(bytes.data() + Image::kHeaderSize + m_records.size(), m_data.data(), m_data.size());
    EXPECT_EQ(m_tagInfo.writeHeader(bytes.data(), uint32_t(bytes.size()), uint32_t(m_records.size()),
                                    uint32_t(m_data.size()), byteOrder),
              kResultOk);
    return bytes;
}

// The ids follow from the order of adding: Level 0, Flags 1, Gain 2, Title 3 and Channel 4, with
// Delay 0 and Mute 1 inside Channel. Inserting a parameter shifts the ids used below.
void buildSampleRoot(TestTree& tree)
{
    ASSERT_EQ(tree.addParameter({}, "Level", 2, kTypeInt16), kResultOk);
    ASSERT_EQ(tree.addParameter({}, "Flags", 3, kTypeBit), kResultOk);
    ASSERT_EQ(tree.addParameter({}, "Gain", 1, kTypeFloat), kResultOk);
    ASSERT_EQ(tree.addText({}, "Title", 6, "abc"), kResultOk);
    ASSERT_EQ(tree.addCollection({}, "Channel", 2), kResultOk);
    ASSERT_EQ(tree.addParameter({4}, "Delay", 1, kTypeUInt32), kResultOk);
    ASSERT_EQ(tree.addParameter({4}, "Mute", 1, kTypeBit), kResultOk);
    tree.prepare();
    // The data starts as zeros and each value written here differs from that, so every write must
    // report a change. Values are set in the second Channel only, leaving the first at zero.
    ASSERT_EQ(tree.set({0}, {0}, KVariant(int32_t{-2})), kStatusChanged);
    ASSERT_EQ(tree.set({0}, {1}, KVariant(int32_t{0x1234})), kStatusChanged);
    ASSERT_EQ(tree.set({1}, {2}, KVariant(uint32_t{1})), kStatusChanged);
    ASSERT_EQ(tree.set({2}, {0}, KVariant(1.5f)), kStatusChanged);
    ASSERT_EQ(tree.set({3}, {0}, KVariant("hi", 6)), kStatusChanged);
    ASSERT_EQ(tree.set({4, 0}, {1, 0}, KVariant(uint32_t{0xA0B0C0D0})), kStatusChanged);
    ASSERT_EQ(tree.set({4, 1}, {1, 0}, KVariant(uint32_t{1})), kStatusChanged);
}

// Each root contributes a fixed-size entry with its name and image size, directly followed by the
// image. The images are appended unchanged, while the byte order applies to the header and the
// size field, so the caller has to pass images that match it.
std::vector<uint8_t> fieldImage(const std::vector<std::pair<const char*, std::vector<uint8_t>>>& roots,
                                uint8_t byteOrder, bool withHeader)
{
    // Without a header the result starts with the first root entry, and an empty list of roots
    // gives no bytes at all.
    std::vector<uint8_t> bytes(withHeader ? Image::kFieldHeaderSize : 0);
    if (withHeader) {
        Image::initFieldImageHeader(bytes.data());
        EXPECT_EQ(Image::setFieldImageByteOrder(bytes.data(), byteOrder, uint32_t(roots.size())), kResultOk);
    }
    for (const auto& [name, rootImage] : roots) {
        uint8_t entry[Image::kRootEntrySize];
        Image::initRootEntry(entry);
        Image::setRootEntryName(entry, name);
        EXPECT_EQ(Image::setRootEntryImageSize(entry, uint32_t(rootImage.size()), byteOrder), kResultOk);
        bytes.insert(bytes.end(), entry, entry + sizeof(entry));
        bytes.insert(bytes.end(), rootImage.begin(), rootImage.end());
    }
    return bytes;
}

} // namespace MmsTest
