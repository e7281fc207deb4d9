/*
 * Gives the link tests a running model to write to and read from, and a node that records its
 * calls. LinkedModel creates the manager first, registers plug-ins while the fields configure, and
 * builds the nodes last, when the fields exist. Reads and writes then go through a field's facade
 * by path. CountingNode works from the other end: a change calls it, and its action can make link
 * writes through the accessor.
 */
#include "LinkTestSupport.h"

#include "MMSFunc/mmsf_FieldInfo.h"
#include "mms/CollectionWrapper.h"
#include "mms/IField.h"

#include <gtest/gtest.h>

#include <cstring>

namespace LinkTest {

namespace {

    const char* rootOf(int32_t field)
    {
        return MMSFUNC::FieldCollectionForPZ().fieldInfo(field)->fieldName;
    }

    // Fills short lists with zeros, so { 2 } becomes { 2, 0, 0, 0, 0 }. The facade calls pass 5
    // along with the array, whatever the path's depth.
    std::vector<uint32_t> fullIndexes(Indexes indexes)
    {
        std::vector<uint32_t> full(indexes);
        full.resize(5, 0);
        return full;
    }

} // namespace

KVariant text(const char* value)
{
    return KVariant(value, KVariant::kMaxStringSize);
}

// The parameter type decides the variant's type: a bare literal such as 1 is an int and would pick
// the signed constructor.
KVariant u(uint32_t value)
{
    return KVariant(value);
}

KVariant s(int32_t value)
{
    return KVariant(value);
}

LinkedModel::LinkedModel(bool withNodes)
    : m_manager(std::make_unique<ZEPHRA::ZephraMMSLinkPluginManager>())
{
    ZEPHRA::ZephraMMSLinkPluginManager* manager = m_manager.get();
    m_fields = std::make_unique<ConsoleTest::ShippedFields>(std::initializer_list<int32_t> { 0, 1, 3, 5, 6, 9, 12 },
        [manager](MMS::IField* field, int32_t index) { EXPECT_EQ(manager->registerPlugin(field, index), 0) << index; });
    if (withNodes) {
        EXPECT_EQ(m_manager->buildNodes(m_fields.get()), 0);
    }
}

LinkedModel::~LinkedModel()
{
    // Undoes the constructor's order, so the manager is still there while the fields go.
    m_fields.reset();
    m_manager.reset();
}

int32_t LinkedModel::write(int32_t field, const char* path, Indexes indexes, const KVariant& value)
{
    const std::vector<uint32_t> full = fullIndexes(indexes);
    const int32_t result = m_fields->facade(field)->setValueByPath(value, rootOf(field), path,
        static_cast<uint32_t>(std::strlen(path) + 1), full.data(), 5, 0, 0, 0, 0, 0, nullptr);
    // A negative answer is an error and is passed on whole, since clearing a bit would alter its
    // code. Otherwise 0xD00, for example, becomes 0x900.
    return result < 0 ? result : result & ~0x400;
}

KVariant LinkedModel::read(int32_t field, const char* path, Indexes indexes)
{
    const std::vector<uint32_t> full = fullIndexes(indexes);
    KVariant value;
    const int32_t result = m_fields->facade(field)->getValueByPath(
        &value, nullptr, rootOf(field), path, static_cast<uint32_t>(std::strlen(path) + 1), full.data(), 5, 0, 0);
    EXPECT_GE(result, 0) << path;
    return value;
}

int32_t LinkedModel::readInt(int32_t field, const char* path, Indexes indexes)
{
    return read(field, path, indexes).getInteger();
}

// The log is kept by reference, so the caller's vector must outlive the node.
CountingNode::CountingNode(std::string name, std::vector<std::string>& log)
    : m_name(std::move(name))
    , m_log(log)
{
}

int32_t CountingNode::initialize()
{
    ++initialized;
    return 0;
}

int32_t CountingNode::onChanged(const KVariant&, const KVariant* previous, uint32_t, const ZEPHRA::LinkAddress& address,
    MMS::MMS_PLUGIN_STRUCT* context)
{
    EXPECT_NE(previous, nullptr);
    // Logged before the action runs, so calls caused by the action's link writes come later in the
    // log.
    m_log.push_back(m_name);
    return action ? action(*this, address, context) : 0;
}

bool CountingNode::watchedCollections(std::vector<uint32_t>* ids) const
{
    // Only the first id of each path is used. at(0) throws when a path does not resolve, because
    // idsOf then returns an empty list.
    for (const char* path : watched)
        ids->push_back(idsOf(path).at(0));
    return !watched.empty();
}

std::vector<uint32_t> CountingNode::idsOf(const char* path) const
{
    uint32_t ids[5] = {};
    uint32_t depth = 0;
    // Unlike in the facade calls, the length leaves out the terminating zero.
    if (accessor() == nullptr
        || accessor()->resolvePath(ids, &depth, 5, path, static_cast<uint32_t>(std::strlen(path))) < 0)
        return {};
    return std::vector<uint32_t>(ids, ids + depth);
}

int32_t CountingNode::linkWrite(
    const char* path, Indexes indexes, const KVariant& value, MMS::MMS_PLUGIN_STRUCT* context)
{
    const std::vector<uint32_t> ids = idsOf(path);
    const std::vector<uint32_t> full = fullIndexes(indexes);
    return accessor()->setPrmValue(&value, 0, ids.data(), full.data(), static_cast<uint32_t>(ids.size()), context);
}

} // namespace LinkTest
