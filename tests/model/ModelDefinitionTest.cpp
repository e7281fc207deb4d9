/*
 * Builds each shipped model field from its definition and compares the result with the listed
 * expectations. StartupBuild runs the configuration steps and keeps their results, and
 * shippedBuild caches one such build per field for the tests that only read. Those tests check
 * node counts, path resolution, and parameter attributes with their stored defaults. The last test
 * edits the definition text and builds separate fields from it, so the cached ones stay untouched.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "ModelExpectations.h"
#include "klib/KVariant.h"
#include "lib/mms/FieldRecorders.h"
#include "mms/Field.h"
#include "mms/MmsDefinitionReader.h"
#include "mms/ParameterType.h"

// The shipped model definitions (data/Descriptor), read by the model's own reader and compared
// with tests/model/expectations.txt. The reader drops nodes and attributes without an error, so
// only this read-back shows a definition that lost something.

namespace {

// The field table in its order; each row has one definition file whose root collection carries
// the field's name.
const char* const kFieldTable[] = { "Mixing", "Processing", "FX", "Setup", "StaticSetup", "Security", "Volatile",
    "Status", "Calibration", "Property", "SceneList", "SceneStatus", "SceneInfo", "PresetInfo", "ProjectInfo",
    "ConsoleSetup", "Diagnostics", "ConsoleStatus", "Fading" };

// Size of the id arrays and the limit handed to resolvePath, one id per level below the root
// collection. A definition with deeper nesting needs a larger value.
constexpr uint32_t kMaxDepth = 5;

const ModelExpectations& expectations()
{
    // Loaded on first use and kept until the process ends, so pointers to its fields and nodes
    // stay usable in the tests. A load error is not reported here; ModelExpectationsTest asserts
    // that error() is empty.
    static const ModelExpectations loaded = ModelExpectations::load(MODEL_EXPECTATIONS_FILE);
    return loaded;
}

uint32_t lengthOf(const std::string& text)
{
    // The length excludes the terminator; StartupBuild::nameSize adds it where root names are
    // passed.
    return static_cast<uint32_t>(text.size());
}

std::string readFile(const std::string& path)
{
    // Binary mode keeps the line ends as stored. A file that cannot be opened yields an empty
    // string, which the caller has to check.
    std::ifstream stream(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// Attribute values as expectations.txt writes them.
std::string textOf(const KVariant& value)
{
    switch (value.getType()) {
    case KVariant::TypeInt32:
        return std::to_string(value.getInteger());
    case KVariant::TypeUInt32:
        // The cast makes the upper half of the range print as positive: the bits FFFFFFFF give
        // 4294967295, not -1.
        return std::to_string(static_cast<uint32_t>(value.getInteger()));
    case KVariant::TypeString:
        return value.getString();
    case KVariant::TypeFloat: {
        // Default stream format drops trailing zeros, so 1.0 becomes "1" and 2.5 becomes "2.5";
        // std::to_string would give "1.000000". At most six significant digits are kept.
        std::ostringstream text;
        text << value.toFloat();
        return text.str();
    }
    default:
        // A visible marker, so that a value of another type does not pass for an empty text.
        return "<no value>";
    }
}

// Maps a type name from the expectations to the code the field reports. "double" is expected under
// the same code as "float", and an unknown name gives 0.
uint32_t typeCode(const std::string& type)
{
    static const std::map<std::string, uint32_t> codes = { { "int8_t", MMS::kTypeInt8 }, { "int16_t", MMS::kTypeInt16 },
        { "int32_t", MMS::kTypeInt32 }, { "uint8_t", MMS::kTypeUInt8 }, { "uint16_t", MMS::kTypeUInt16 },
        { "uint32_t", MMS::kTypeUInt32 }, { "bit", MMS::kTypeBit }, { "string", MMS::kTypeString },
        { "float", MMS::kTypeFloat }, { "double", MMS::kTypeFloat } };
    const auto found = codes.find(type);
    return found == codes.end() ? 0 : found->second;
}

struct NodeCounts {
    uint32_t collections = 0;
    uint32_t parameters = 0;

    // Used where a loss may hit either kind of node, as with a string pool that is too small.
    uint32_t total() const { return collections + parameters; }
    bool operator==(const NodeCounts& other) const
    {
        return collections == other.collections && parameters == other.parameters;
    }
};

// Lets GoogleTest print readable counts when a comparison fails. It must stay in the namespace of
// NodeCounts to be found there.
std::ostream& operator<<(std::ostream& stream, const NodeCounts& counts)
{
    return stream << counts.collections << " collections, " << counts.parameters << " parameters";
}

// "/Field/Coll:n/.../Param:n" split the way the model cores split it: the names form an
// absolute path, the indexes (one per level below the root collection) travel beside it.
struct IndexedPath {
    // Stays false until the whole path has been read. An early return can leave names and indexes
    // partly filled, so check this first.
    bool valid = false;
    std::string names;
    std::vector<uint32_t> indexes;
};

// Turns "/Mixing/A:2/B:0" into the names "/Mixing/A/B" and the indexes 2 and 0. The root segment
// carries no index.
IndexedPath splitIndexedPath(const std::string& text)
{
    IndexedPath split;
    std::istringstream segments(text);
    std::string segment;
    // The text before the leading slash must be empty; a path that does not start with a slash is
    // rejected by the next check.
    std::getline(segments, segment, '/');
    if (!segment.empty() || !std::getline(segments, segment, '/') || segment.empty())
        return split;
    split.names = "/" + segment;
    while (std::getline(segments, segment, '/')) {
        const std::string::size_type colon = segment.find(':');
        // Rejects "A", ":1", "A:" and "A:1x". Since the first colon is used, "A:1:2" fails too,
        // because the second colon is not a digit.
        if (colon == std::string::npos || colon == 0 || colon + 1 == segment.size()
            || segment.find_first_not_of("0123456789", colon + 1) != std::string::npos)
            return split;
        split.names += "/" + segment.substr(0, colon);
        // The check above leaves only digits, so stoul always has a number to convert.
        split.indexes.push_back(static_cast<uint32_t>(std::stoul(segment.substr(colon + 1))));
    }
    // The root on its own, such as "/Mixing", has no index and does not count as valid.
    split.valid = !split.indexes.empty();
    return split;
}

// The text with the value of one count attribute of "function" replaced; empty when the text
// has no such attribute.
std::string withCount(const std::string& text, const std::string& attribute, uint32_t count)
{
    // The leading space keeps the search from matching the tail of a longer attribute name. The
    // first occurrence in the text is the one replaced.
    const std::string opening = " " + attribute + "=\"";
    const std::string::size_type start = text.find(opening);
    if (start == std::string::npos)
        return std::string();
    const std::string::size_type value = start + opening.size();
    const std::string::size_type end = text.find('"', value);
    if (end == std::string::npos)
        return std::string();
    // Everything between the quotes is exchanged, so the number of digits may change, as from
    // "100" to "99".
    return text.substr(0, value) + std::to_string(count) + text.substr(end);
}

// A field built the way start-up builds it: the caller brackets the reader (mode 0), so a
// default that the layout cannot write shows as a soft failure of prepareRoots.
class StartupBuild {
public:
    // The value -1 marks a step that has not run. After a failed read, prepare keeps it.
    struct Results {
        int32_t begin = -1;
        int32_t read = -1;
        int32_t prepare = -1;
        int32_t end = -1;
    };

    // Only stores the name. The field stays empty until fromFile or fromText runs the
    // configuration.
    explicit StartupBuild(const std::string& name)
        : m_name(name)
    {
    }

    void fromFile(const std::string& directory, const std::string& fileName)
    {
        // The root name goes in with its terminator counted, while directory and file name are
        // passed with their plain lengths.
        build([&] {
            return mmsBuildFieldFromXmlFile(&m_field, root(), nameSize(), root(), nameSize(), directory.c_str(),
                lengthOf(directory), fileName.c_str(), lengthOf(fileName), kMmsDefinitionModeCaller);
        });
    }

    void fromText(const std::string& text)
    {
        build([&] {
            return mmsBuildFieldFromXmlText(&m_field, root(), nameSize(), root(), nameSize(), text.c_str(),
                lengthOf(text), kMmsDefinitionModeCaller);
        });
    }

    MMS::IField& field() { return m_field; }
    const char* root() const { return m_name.c_str(); }
    const Results& results() const { return m_results; }

    // Zero counts when the root is missing.
    NodeCounts counts()
    {
        NodeCounts counts;
        // A failed call may have written one of the two counts, so both are reset.
        if (m_field.getNodeCounts(&counts.collections, &counts.parameters, root()) < 0)
            counts = NodeCounts();
        return counts;
    }

private:
    // Runs the steps in their fixed order and records each result instead of asserting, so a test
    // can decide which failure matters. The roots are prepared only after a successful read, but
    // endConfigure runs in either case, so a started configuration does not stay open.
    template <typename Read> void build(Read read)
    {
        m_results.begin = m_field.beginConfigure();
        m_results.read = read();
        if (m_results.read == 0)
            m_results.prepare = m_field.prepareRoots(1);
        m_results.end = m_field.endConfigure(1);
    }

    uint32_t nameSize() const { return lengthOf(m_name) + 1; }

    std::string m_name;
    // Trigger and mutex must be declared before m_field, which receives their addresses: members
    // are constructed in this order and destroyed in reverse, so both outlive the field. The
    // object has to stay at its address for the same reason.
    RecordingTrigger m_trigger;
    RecordingMutex m_mutex;
    MMS::Field m_field { &m_trigger, &m_mutex };
    Results m_results;
};

// Each shipped file is built once per process and shared by the tests that read it.
StartupBuild& shippedBuild(const std::string& name)
{
    static std::map<std::string, std::unique_ptr<StartupBuild>> builds;
    // The first request inserts an empty pointer, and the reference lets the new build be stored
    // straight into the map. A build whose read failed is kept as well, so later tests see the
    // same failed results.
    std::unique_ptr<StartupBuild>& build = builds[name];
    if (!build) {
        build = std::make_unique<StartupBuild>(name);
        build->fromFile(MODEL_DESCRIPTOR_DIR, "mms_" + name + ".xml");
    }
    return *build;
}

// Uses a field of its own that is gone on return. Results of the steps are not looked at; a
// missing root shows as zero counts.
NodeCounts countsBuiltFrom(const std::string& name, const std::string& text)
{
    StartupBuild build(name);
    build.fromText(text);
    return build.counts();
}

// Resolves the path without indexes and the names of the indexed path, and expects the same ids
// from both. It then checks the stated indexes, the array size and the node kind. A failed ASSERT
// leaves only this function, so the caller goes on with the next node.
void expectPathFormsResolve(MMS::IField& field, const char* root, const NodeExpectation& node)
{
    uint32_t ids[kMaxDepth] = {};
    uint32_t depth = 0;
    ASSERT_EQ(field.resolvePath(ids, &depth, kMaxDepth, root, node.path.c_str(), lengthOf(node.path)), 0)
        << "index-free form " << node.path;

    const IndexedPath indexed = splitIndexedPath(node.indexedPath);
    ASSERT_TRUE(indexed.valid) << "malformed indexed form";
    uint32_t indexedIds[kMaxDepth] = {};
    uint32_t indexedDepth = 0;
    ASSERT_EQ(
        field.resolvePath(indexedIds, &indexedDepth, kMaxDepth, root, indexed.names.c_str(), lengthOf(indexed.names)),
        0)
        << "indexed form " << indexed.names;
    // Each vector is cut to its own depth, so differing depths fail as well and unused array
    // entries play no part.
    EXPECT_EQ(std::vector<uint32_t>(indexedIds, indexedIds + indexedDepth), std::vector<uint32_t>(ids, ids + depth))
        << "the two forms name different nodes";
    // The loop reads one index per level, so the counts have to agree first.
    ASSERT_EQ(indexed.indexes.size(), indexedDepth);
    // Levels start at 1 while the vector starts at 0. An array of size 8 accepts the indexes 0 to
    // 7.
    for (uint32_t level = 1; level <= indexedDepth; ++level) {
        uint32_t size = 0;
        ASSERT_EQ(field.getArraySize(&size, root, indexedIds, level), 0);
        EXPECT_LT(indexed.indexes[level - 1], size) << "index beyond the array at level " << level;
    }

    uint32_t arraySize = 0;
    ASSERT_EQ(field.getArraySizeByPath(&arraySize, root, node.path.c_str(), lengthOf(node.path)), 0);
    EXPECT_EQ(arraySize, node.arraySize);
    uint8_t isParameter = 0;
    ASSERT_EQ(field.isParameterByPath(&isParameter, root, node.path.c_str(), lengthOf(node.path)), 0);
    EXPECT_EQ(isParameter != 0, node.isParameter);
}

using AttributeRead = int32_t (MMS::IField::*)(KVariant*, const char*, const char*, uint32_t);

// Pairs an attribute key of the expectations with the getter that reads it, so one loop can check
// them all.
struct ValueAttribute {
    const char* key;
    AttributeRead read;
};

const ValueAttribute kValueAttributes[] = { { "minimum", &MMS::IField::getMinimumByPath },
    { "maximum", &MMS::IField::getMaximumByPath }, { "default", &MMS::IField::getDefaultByPath },
    { "step", &MMS::IField::getStepByPath }, { "nominal", &MMS::IField::getNominalByPath } };

// Scaling and kind are always set: 1 and 0 unless the source states them.
struct WordAttribute {
    const char* key;
    int32_t (MMS::IField::*read)(int32_t*, const char*, const char*, uint32_t);
    // Text expected when the expectations do not state the attribute.
    const char* unstated;
};

const WordAttribute kWordAttributes[]
    = { { "scaling", &MMS::IField::getScalingByPath, "1" }, { "kind", &MMS::IField::getKindByPath, "0" } };

// Compares the attributes of one parameter with the expectations, in both directions: a stated
// attribute must be present with the same text, and an unstated one must not appear.
void expectAttributes(MMS::IField& field, const char* root, const NodeExpectation& node)
{
    const char* path = node.path.c_str();
    const uint32_t length = lengthOf(node.path);
    uint32_t type = 0;
    ASSERT_EQ(field.getTypeByPath(&type, root, path, length), 0);
    EXPECT_EQ(type, typeCode(node.type)) << node.type;

    for (const ValueAttribute& attribute : kValueAttributes) {
        KVariant value;
        const int32_t result = (field.*attribute.read)(&value, root, path, length);
        const std::string* stated = node.attribute(attribute.key);
        // An unstated attribute has to be refused with a negative result, not answered with a
        // made-up value.
        if (stated == nullptr) {
            EXPECT_LT(result, 0) << attribute.key << " is set: " << textOf(value);
            continue;
        }
        EXPECT_EQ(result, 0) << attribute.key << " is missing";
        EXPECT_EQ(textOf(value), *stated) << attribute.key;
    }

    char unit[32] = {};
    const int32_t unitResult = field.getUnitByPath(unit, root, path, length);
    if (const std::string* stated = node.attribute("unit")) {
        EXPECT_EQ(unitResult, 0) << "unit is missing";
        EXPECT_EQ(std::string(unit), *stated) << "unit";
    } else {
        // A missing unit may show either as a failed call or as an empty text; both are accepted.
        EXPECT_TRUE(unitResult < 0 || unit[0] == '\0') << "unit is set: " << unit;
    }

    for (const WordAttribute& attribute : kWordAttributes) {
        // The start value differs from both unstated values, 1 and 0, so a getter that writes
        // nothing is noticed.
        int32_t word = -1;
        EXPECT_EQ((field.*attribute.read)(&word, root, path, length), 0) << attribute.key;
        const std::string* stated = node.attribute(attribute.key);
        EXPECT_EQ(std::to_string(word), stated != nullptr ? *stated : attribute.unstated) << attribute.key;
    }

    // The layout wrote the default into every element; the indexed form reads the last one.
    const std::string* defaultValue = node.attribute("default");
    const IndexedPath indexed = splitIndexedPath(node.indexedPath);
    // Without a default there is no value to compare. A malformed indexed path ends here quietly,
    // because expectPathFormsResolve already reports it.
    if (defaultValue == nullptr || !indexed.valid)
        return;
    KVariant stored;
    ASSERT_EQ(field.getValueByPath(&stored, nullptr, root, indexed.names.c_str(), lengthOf(indexed.names),
                  indexed.indexes.data(), static_cast<uint32_t>(indexed.indexes.size()), 0, 0),
        0)
        << "no value at " << node.indexedPath;
    EXPECT_EQ(textOf(stored), *defaultValue) << "value at " << node.indexedPath;
}

// A count that the test lowers by one: the shipped "collections" and "parameters", and for
// "stringsize" the exact need of the texts (the shipped pool has a margin).
struct CountAttribute {
    const char* name;
    // Pointer to the member of FieldExpectation that holds the exact count, read later for the
    // field under test.
    uint32_t FieldExpectation::*exact;
};

const CountAttribute kCountAttributes[] = { { "collections", &FieldExpectation::collections },
    { "parameters", &FieldExpectation::parameters }, { "stringsize", &FieldExpectation::poolNeed } };

TEST(ModelExpectationsTest, ListsTheFieldTableInOrder)
{
    // Checked first, because a list from a failed load would only give a misleading difference in
    // the names.
    ASSERT_EQ(expectations().error(), "");
    EXPECT_EQ(expectations().fieldNames(), std::vector<std::string>(std::begin(kFieldTable), std::end(kFieldTable)));
}

// Looks up the expectations of one field for each test. The members are initialised in the order
// of declaration, so name has to stay ahead of expected and nodes, which are found by it.
class ShippedDefinitionTest : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        // The test bodies dereference expected without a check. A fatal failure in SetUp keeps the
        // body from running.
        ASSERT_NE(expected, nullptr) << "no expectations for " << name;
        ASSERT_FALSE(nodes.empty()) << "no nodes listed for " << name;
    }

    const std::string name = GetParam();
    const FieldExpectation* expected = expectations().field(name);
    const std::vector<const NodeExpectation*> nodes = expectations().nodesOf(name);
};

TEST_P(ShippedDefinitionTest, BuildsCompleteUnderItsFieldName)
{
    EXPECT_EQ(expected->fileName, "mms_" + name + ".xml");
    StartupBuild& build = shippedBuild(name);
    EXPECT_EQ(build.results().begin, 0);
    ASSERT_EQ(build.results().read, 0);
    EXPECT_EQ(build.results().prepare, 0) << "the layout left a default unwritten";
    EXPECT_EQ(build.results().end, 0);

    MMS::IField& field = build.field();
    uint32_t roots = 0;
    ASSERT_EQ(field.getRootCount(&roots), 0);
    EXPECT_EQ(roots, 1u);
    char text[24] = {};
    ASSERT_EQ(field.getImageRootName(text, build.root()), 0);
    EXPECT_EQ(std::string(text), name);
    char version[12] = {};
    ASSERT_EQ(field.getImageVersion(version, build.root()), 0);
    EXPECT_STREQ(version, "01.00.00");
    // Zero levels address the root collection itself, so its name must equal the field name.
    const uint32_t rootCollection[] = { 0 };
    ASSERT_EQ(field.getName(text, build.root(), rootCollection, 0), 0);
    EXPECT_EQ(std::string(text), name);

    NodeCounts listed { 1, 0 }; // the root collection has no line of its own
    for (const NodeExpectation* node : nodes)
        ++(node->isParameter ? listed.parameters : listed.collections);
    // Two steps tell the causes apart: the announced counts must match the listed nodes, then the
    // built field must match the announced counts.
    const NodeCounts announced { expected->collections, expected->parameters };
    EXPECT_EQ(announced, listed);
    EXPECT_EQ(build.counts(), announced);
}

TEST_P(ShippedDefinitionTest, ResolvesEveryPathInBothForms)
{
    StartupBuild& build = shippedBuild(name);
    ASSERT_EQ(build.results().read, 0);
    for (const NodeExpectation* node : nodes) {
        // Adds the node's path to failures raised inside the helper, whose own line would not tell
        // which node was checked.
        SCOPED_TRACE(node->indexedPath);
        expectPathFormsResolve(build.field(), build.root(), *node);
    }
}

TEST_P(ShippedDefinitionTest, ParametersCarryTheirStatedAttributes)
{
    StartupBuild& build = shippedBuild(name);
    ASSERT_EQ(build.results().read, 0);
    for (const NodeExpectation* node : nodes) {
        if (!node->isParameter)
            continue;
        SCOPED_TRACE(node->indexedPath);
        expectAttributes(build.field(), build.root(), *node);
    }
}

// The reader drops what does not fit without an error: only the node counts show it.
TEST_P(ShippedDefinitionTest, LosesNodesWhenACountIsOneShort)
{
    const std::string text = readFile(std::string(MODEL_DESCRIPTOR_DIR) + "/" + expected->fileName);
    ASSERT_FALSE(text.empty());
    const NodeCounts complete { expected->collections, expected->parameters };
    for (const CountAttribute& count : kCountAttributes) {
        SCOPED_TRACE(count.name);
        const uint32_t exact = expected->*count.exact;
        // Besides having nothing to lose, a count of 0 would wrap to 4294967295 when lowered by
        // one.
        if (exact == 0)
            continue; // nothing to run short of
        // The control case: with the exact count the field must be complete, so a loss in the next
        // build comes from the one that was taken away. For "stringsize" this also removes the
        // margin of the shipped pool.
        const std::string exactText = withCount(text, count.name, exact);
        ASSERT_FALSE(exactText.empty()) << "no attribute " << count.name;
        EXPECT_EQ(countsBuiltFrom(name, exactText), complete) << "exactly " << exact;
        const NodeCounts short1 = countsBuiltFrom(name, withCount(text, count.name, exact - 1));
        // Totals are compared because the lost node may be of either kind: with 3 collections and
        // 10 parameters, anything below 13 passes.
        EXPECT_LT(short1.total(), complete.total()) << "one short of " << exact << " lost nothing: " << short1;
    }
}

INSTANTIATE_TEST_SUITE_P(Fields, ShippedDefinitionTest, testing::ValuesIn(kFieldTable),
    [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
