#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "klib/KVariant.h"
#include "mms/CollectionNode.h"
#include "mms/CollectionTagInfo.h"
#include "mms/ParameterDefinition.h"
#include "mms/SharedMemWrapper.h"
#include "mms/StringMemoryFactory.h"
#include "mms/TreeLayout.h"
#include "mms/ValueImages.h"
#include "mms/WriteContext.h"

namespace MmsTest {

using Ids = std::vector<uint32_t>;

// Optional attributes of a test parameter; null pointers are absent.
struct Attributes
{
    const KVariant* minimum = nullptr;
    const KVariant* maximum = nullptr;
    const KVariant* defaultValue = nullptr;
    const KVariant* step = nullptr;
    const KVariant* nominal = nullptr;
};

// A root's tree built node by node on the heap, laid out with its images the way a root does
// it: data image, status bytes, definition block and string pool.
class TestTree
{
public:
    explicit TestTree(const char* rootName, uint32_t stringPoolSize = 256);
    ~TestTree();
    TestTree(const TestTree&) = delete;
    TestTree& operator=(const TestTree&) = delete;

    // Result of the add walk; the new id goes to newId.
    int32_t addCollection(const Ids& parent, const char* name, uint32_t arraySize, uint32_t* newId = nullptr);
    int32_t addParameter(const Ids& parent, const char* name, uint32_t arraySize, uint32_t type,
                         const Attributes& attributes = {}, uint32_t* newId = nullptr);
    // A text parameter whose default text goes to the string pool.
    int32_t addText(const Ids& parent, const char* name, uint32_t maximum, const char* defaultText);

    // Layout, records, numbering, data image and defaults.
    void prepare();

    MMS::CollectionNode& root() { return *m_root; }
    MMS::ValueImages images();
    const MMS::TreeLayout::Totals& totals() const { return m_totals; }
    std::vector<uint8_t>& data() { return m_data; }
    std::vector<uint8_t>& status() { return m_status; }
    const std::vector<uint8_t>& records() const { return m_records; }
    MMS::CollectionTagInfo& tagInfo() { return m_tagInfo; }
    MMS::StringMemoryFactory& strings() { return m_strings; }

    // Value walks over one element (ids and indexes of equal length).
    int32_t set(const Ids& ids, const Ids& indexes, const KVariant& value, uint8_t rangeMode = 0,
                MMS::IDirtyFlagHolder* recorder = nullptr);
    int32_t get(const Ids& ids, const Ids& indexes, KVariant* value);

    // The whole root as an image in byte order (0 host, 1 little, 2 big).
    std::vector<uint8_t> image(uint8_t byteOrder);

private:
    MMS::SharedMemWrapper m_memory;
    MMS::CollectionNode* m_root;
    MMS::StringMemoryFactory m_strings;
    MMS::CollectionTagInfo m_tagInfo;
    MMS::TreeLayout::Totals m_totals{};
    std::vector<uint8_t> m_data;
    std::vector<uint8_t> m_status;
    std::vector<uint8_t> m_records;
};

// A root with every value class, a bit run, a text and a nested array collection, prepared and
// filled with values: Level(int16 x2), Flags(bit x3), Gain(float), Title(text 6), Channel x2
// holding Delay(uint32) and Mute(bit).
void buildSampleRoot(TestTree& tree);

// A field image of root images with "MDF" header (or without) in byte order.
std::vector<uint8_t> fieldImage(const std::vector<std::pair<const char*, std::vector<uint8_t>>>& roots,
                                uint8_t byteOrder, bool withHeader = true);

} // namespace MmsTest
