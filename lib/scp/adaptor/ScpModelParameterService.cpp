/*
 * Serves remote get, set and info requests by address index, joining the constant address map to
 * the model's facades. The constructor numbers the groups of the current mixer type first and the
 * fixed-answer addresses after them; address lookup hands out these numbers and the other calls
 * take them. A request is located as an Element, then answered by its exception if it has one, or
 * passed with facade, model address and converter to the row's adaptor. Writes to model rows need
 * a user level check in between. Facades and row models are fetched on first need and then kept.
 */
#include "scp/adaptor/ScpModelParameterService.h"

#include "ModelFramework/UserLevelCheck.h"
#include "ZephraCore/ZephraChInfo.h"
#include "devctrl/IFacade.h"
#include "devctrl/MMSBroker.h"
#include "expression/IExpression.h"
#include "expression/SharedExpressions.h"
#include "expression/ValueInfo.h"
#include "klib/KVariant.h"
#include "mms/ParameterInfo.h"
#include "scp/ScpInfoRecords.h"
#include "scp/ScpResult.h"
#include "scp/adaptor/IParameterAdaptorException.h"
#include "scp/adaptor/ParameterAdaptor.h"
#include "scp/adaptor/ScpAddressMap.h"
#include "scp/adaptor/ISubAddressConverter.h"

#include <cstring>

namespace SCPMMS {
namespace {

using ZEPHRA::kScpAddressMap;
using ZEPHRA::kScpAddressMapRows;
using ZEPHRA::kScpExceptionMap;
using ZEPHRA::kScpExceptionMapRows;
using ZEPHRA::ScpAddressMapRecord;

// The row that opens a group plus its two possible continuation rows.
constexpr uint32_t kAlternatives = 3;
// Slots are indexed by the field number itself. The highest named field is 7, so eight are needed
// and the unnamed numbers stay empty.
constexpr uint32_t kFieldSlots = 8;
constexpr uint32_t kRootNameSize = 25;
// These match positions in the value type words: 0 is "integer" and 3 is "string".
constexpr int32_t kTypeInteger = 0;
constexpr int32_t kTypeString = 3;

const char* fieldName(uint32_t field)
{
    switch (field) {
    case 0:
        return "Mixing";
    case 1:
        return "Processing";
    case 3:
        return "Setup";
    case 7:
        return "Status";
    default:
        return nullptr;
    }
}

// Built on first use and shared by all rows without an adaptor of their own, which works because
// adaptors keep no state per request.
const ParameterAdaptor& genericAdaptor()
{
    static const ParameterAdaptor adaptor{};
    return adaptor;
}

const Expression::IExpression* expressionOfKind(int32_t kind)
{
    uint32_t count = 0;
    const Expression::ExpressionIdEntry* table = Expression::getGuiExpressionTable(count);
    for (uint32_t i = 0; table != nullptr && i < count; ++i) {
        if (table[i].id == kind)
            return table[i].expression;
    }
    // Without a converter the generic adaptor still passes plain values through, but refuses
    // index, step and text operations.
    return nullptr;
}

bool isString(const KVariant& value)
{
    return value.getType() == KVariant::TypeString;
}

} // namespace

// What the model says about one map row, read once and then shared by all its elements. Elements
// keep raw pointers to it, so it lives on the heap and is not replaced once stored.
struct ScpModelParameterService::RowModel
{
    DeviceControl::IFacade* facade = nullptr;
    // Borrowed from m_rootNames, so that string must not change while the row model is in use.
    const char* rootName = nullptr;
    uint32_t ids[ScpModelAddress::kMaxDepth] = {};
    // The number of elements at each level of the path; locateAnew uses it to decide which levels
    // take an index.
    uint32_t arraySizes[ScpModelAddress::kMaxDepth] = {};
    uint32_t depth = 0;
    MMS::ParameterInfo attributes;
    Expression::ValueInfo info;
    const Expression::IExpression* converter = nullptr;
};

// The target of one request. After a successful locate either the exception is set, or the row and
// model are. The accessors below follow the row or model pointer without a test, so the exception
// must be checked first.
struct ScpModelParameterService::Element
{
    const ScpAddressMapRecord* row = nullptr;
    const RowModel* model = nullptr;
    const IParameterAdaptorException* exception = nullptr;
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t indexes[ScpModelAddress::kMaxDepth] = {};

    DeviceControl::IFacade* facade() const { return model->facade; }
    // Points into this element's own indexes and the row model's ids, so the element must outlive
    // the address it returns.
    ScpModelAddress address() const { return {model->ids, indexes, model->depth}; }
    const Expression::IExpression* converter() const { return model->converter; }
    const Expression::ValueInfo& info() const { return model->info; }
    const IParameterAdaptor& adaptor() const
    {
        return row->adaptor != nullptr ? *row->adaptor : genericAdaptor();
    }
};

ScpModelParameterService::ScpModelParameterService(const std::string& fieldPrefix, uint32_t subscriberId)
    : m_fieldPrefix(fieldPrefix), m_subscriberId(subscriberId)
{
    const int32_t mixerType = ZEPHRA::ZephraChInfo::getMixerType();
    // Types 1 to 31 select one bit: type 3 gives 8, which matches a mask of 12 but not one of 4.
    // Any other type gives 0, so no model row is offered.
    const uint32_t bit = mixerType > 0 && mixerType < 32 ? 1u << mixerType : 0;
    for (uint32_t row = 0; row < kScpAddressMapRows; ++row) {
        // Continuation rows have no address and get no index; they are reached through the row
        // that opens their group.
        if (kScpAddressMap[row].remoteAddress != nullptr && (kScpAddressMap[row].mixerTypes & bit) != 0) {
            // The size before the push is the position the group is about to take, so this must
            // come before push_back.
            m_indexOfAddress.emplace(kScpAddressMap[row].remoteAddress, static_cast<int32_t>(m_groups.size()));
            m_groups.push_back(row);
        }
    }
    // Exceptions follow the last group and do not depend on the mixer type. With 100 groups they
    // take the indexes 100 to 108.
    for (uint32_t i = 0; i < kScpExceptionMapRows; ++i)
        m_indexOfAddress.emplace(kScpExceptionMap[i].remoteAddress, static_cast<int32_t>(m_groups.size() + i));
    // Sized by map rows rather than groups, because a continuation row has a model parameter, and
    // so a row model, of its own.
    m_rowModels.resize(kScpAddressMapRows);
    m_rowModelRead.assign(kScpAddressMapRows, false);
}

ScpModelParameterService::~ScpModelParameterService()
{
    DeviceControl::MMSBroker* broker = DeviceControl::MMSBroker::getInstance();
    for (uint32_t field = 0; field < kFieldSlots; ++field) {
        // Each facade is closed under the name it was opened with, which is why the names are
        // kept.
        if (m_facades[field] != nullptr)
            static_cast<void>(broker->closeFacade(&m_facades[field], m_fieldNames[field].c_str()));
    }
}

DeviceControl::IFacade* ScpModelParameterService::facadeOf(uint32_t field)
{
    if (field >= kFieldSlots || fieldName(field) == nullptr)
        return nullptr;
    // Opened on first use. A failed opening leaves the slot null, so the next call tries again.
    if (m_facades[field] == nullptr) {
        m_fieldNames[field] = m_fieldPrefix + fieldName(field);
        char root[kRootNameSize] = {};
        if (DeviceControl::MMSBroker::getInstance()->openFacade(&m_facades[field], m_fieldNames[field].c_str(), 1, 0,
                                                                1, m_subscriberId) < 0)
            m_facades[field] = nullptr;
        else if (m_facades[field]->getRootName(root, 0) >= 0)
            m_rootNames[field] = root;
    }
    return m_facades[field];
}

const ScpAddressMapRecord* ScpModelParameterService::groupOf(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_groups.size())
        return nullptr;
    // Points into the map itself; locateAnew relies on this to get the row number by subtraction.
    return &kScpAddressMap[m_groups[static_cast<size_t>(index)]];
}

const IParameterAdaptorException* ScpModelParameterService::exceptionOf(int32_t index) const
{
    // Indexes below the group count belong to groupOf, so the two lookups never both answer for
    // one index.
    if (index < 0 || static_cast<size_t>(index) < m_groups.size())
        return nullptr;
    // With 100 groups, index 103 is the exception at position 3.
    const size_t position = static_cast<size_t>(index) - m_groups.size();
    return position < kScpExceptionMapRows ? kScpExceptionMap[position].exception : nullptr;
}

const char* ScpModelParameterService::addressOf(int32_t index) const
{
    if (const ScpAddressMapRecord* row = groupOf(index))
        return row->remoteAddress;
    if (exceptionOf(index) != nullptr)
        return kScpExceptionMap[static_cast<size_t>(index) - m_groups.size()].remoteAddress;
    return nullptr;
}

int32_t ScpModelParameterService::resolveAddress(int32_t* index, const SCP::ScpString& address)
{
    // Four bytes per character is the most UTF-8 needs.
    char text[SCP::ScpParameterInfo::kAddressRoom * 4];
    uint32_t length = 0;
    if (address.toUtf8(text, sizeof(text), &length) != 0)
        return SCP::kScpNoSuchItem;  // longer than any address
    return resolveAddressUtf8(index, text, length);
}

int32_t ScpModelParameterService::resolveAddressUtf8(int32_t* index, const char* address, uint32_t length)
{
    if (address == nullptr || std::memchr(address, '\0', length) != nullptr)
        return SCP::kScpNoSuchItem;  // no address has a NUL inside
    const auto found = m_indexOfAddress.find(std::string_view(address, length));
    // The caller's index keeps its old value when nothing matches, so the result must be tested
    // before it is used.
    if (found == m_indexOfAddress.end())
        return SCP::kScpNoSuchItem;
    *index = found->second;
    return SCP::kScpOk;
}

int32_t ScpModelParameterService::getAddress(SCP::ScpString* address, int32_t index)
{
    const char* text = addressOf(index);
    if (text == nullptr)
        return SCP::kScpNoSuchItem;
    return address->copyFromAscii(text) < 0 ? SCP::kScpRefused : SCP::kScpOk;
}

int32_t ScpModelParameterService::getAddressUtf8(char* address, uint32_t size, uint32_t* length, int32_t index)
{
    if (address == nullptr || size == 0)
        return SCP::kScpRefused;
    *length = 0;
    // Emptied before the lookup, so an unknown index leaves an empty text and length 0.
    address[0] = '\0';
    const char* text = addressOf(index);
    if (text == nullptr)
        return SCP::kScpNoSuchItem;
    // A long address is cut and still reported as success. With size 8 and an address of 20
    // characters, 7 are copied and the terminator goes to position 7.
    const size_t whole = std::strlen(text);
    *length = static_cast<uint32_t>(whole < size - 1 ? whole : size - 1);  // the map's addresses are ASCII
    std::memcpy(address, text, *length);
    address[*length] = '\0';
    return SCP::kScpOk;
}

int32_t ScpModelParameterService::getParameterCount()
{
    // Valid indexes run from 0 to one below this count, model groups and exceptions together.
    return static_cast<int32_t>(m_groups.size() + kScpExceptionMapRows);
}

const ScpModelParameterService::RowModel* ScpModelParameterService::rowModelOf(uint32_t row)
{
    // The row was tried before. The result may be null: a row that failed past the facade step is
    // not read again.
    if (m_rowModelRead[row])
        return m_rowModels[row].get();
    const ScpAddressMapRecord& record = kScpAddressMap[row];
    auto model = std::make_unique<RowModel>();
    model->facade = facadeOf(record.field);
    if (model->facade == nullptr)
        return nullptr;  // asked again next time: the field may come up later
    // Set before the steps that can fail, which makes their failure final for this service object.
    m_rowModelRead[row] = true;
    const char* path = record.modelPath;
    // The path is passed with its terminator counted. A depth of 0 would name no level at all and
    // is refused, since later steps need at least one.
    if (model->facade->resolvePath(model->ids, &model->depth, ScpModelAddress::kMaxDepth, nullptr, path,
                                   static_cast<uint32_t>(std::strlen(path) + 1)) < 0 ||
        model->depth == 0)
        return nullptr;
    for (uint32_t level = 0; level < model->depth; ++level) {
        // Each level is asked with the ids down to and including it, so a path of depth 3 asks
        // with 1, 2 and 3 ids.
        if (model->facade->getArraySize(&model->arraySizes[level], nullptr, model->ids, level + 1) < 0)
            return nullptr;
    }
    if (model->facade->getParameterInfo(&model->attributes, nullptr, model->ids, model->depth) < 0)
        return nullptr;
    const MMS::ParameterInfo& attributes = model->attributes;
    // The converters take their limits and step from this copy of the attributes.
    model->info.minimum = attributes.minimum;
    model->info.maximum = attributes.maximum;
    model->info.nominal = attributes.nominal;
    model->info.defaultValue = attributes.defaultValue;
    model->info.step = attributes.step;
    // Zero and negative scalings become 1, so the converter is given a positive factor.
    model->info.scaling = attributes.scaling > 0 ? static_cast<uint32_t>(attributes.scaling) : 1;
    model->info.unitLength = attributes.unitLength;
    // The size is that of the source array, so the target must be at least as large.
    std::memcpy(model->info.unit, attributes.unit, sizeof(attributes.unit));
    model->converter = expressionOfKind(attributes.kind);
    model->rootName = m_rootNames[record.field].c_str();
    // Stored only once complete, so a partly read model is never handed out. Moving the pointer
    // leaves the object where it is.
    m_rowModels[row] = std::move(model);
    return m_rowModels[row].get();
}

int32_t ScpModelParameterService::locate(int32_t index, int32_t x, int32_t y, Element& element)
{
    // Remembers the last element found, which helps when one element is addressed several times in
    // a row. A hit skips the range checks and does not ask the row's converter again.
    if (m_located != nullptr && m_locatedAt[0] == index && m_locatedAt[1] == x && m_locatedAt[2] == y) {
        element = *m_located;
        return SCP::kScpOk;
    }
    const int32_t located = locateAnew(index, x, y, element);
    // Failures are not remembered, so a row whose field comes up later can still be found.
    if (located == SCP::kScpOk) {
        if (m_located == nullptr)
            m_located = std::make_unique<Element>();
        *m_located = element;
        m_locatedAt[0] = index;
        m_locatedAt[1] = x;
        m_locatedAt[2] = y;
    }
    return located;
}

// Turns index, x and y into an element in steps: exception or group, then the row serving (x, y),
// then the model indexes, then their place in the path. The element must be fresh, because levels
// without an index rely on its zeros.
int32_t ScpModelParameterService::locateAnew(int32_t index, int32_t x, int32_t y, Element& element)
{
    // Must come before the casts, which would turn -1 into a huge index.
    if (x < 0 || y < 0)
        return SCP::kScpBadArgument;
    element.x = static_cast<uint32_t>(x);
    element.y = static_cast<uint32_t>(y);
    // An exception gets x and y without a range check here and judges them itself.
    if ((element.exception = exceptionOf(index)) != nullptr)
        return SCP::kScpOk;
    const ScpAddressMapRecord* group = groupOf(index);
    if (group == nullptr)
        return SCP::kScpNoSuchItem;
    // The alternative whose converter accepts (x, y); without a converter only the first.
    uint32_t alternative = 0;
    const ISubAddressConverter* converter = group->converter;
    // Tries alternatives 0, 1 and 2 and stops at the first that accepts the pair; reaching 3 means
    // none did.
    while (converter != nullptr && alternative < kAlternatives && !converter->isValid(element.x, element.y, alternative))
        ++alternative;
    // Alternatives directly follow their group's first row: a group at row 40 with alternative 1
    // gives row 41.
    const uint32_t row = static_cast<uint32_t>(group - kScpAddressMap) + alternative;
    // A later row with an address of its own opens another group, so it cannot be an alternative
    // of this one.
    if (alternative == kAlternatives || row >= kScpAddressMapRows ||
        (alternative > 0 && kScpAddressMap[row].remoteAddress != nullptr))
        return SCP::kScpBadArgument;
    element.row = &kScpAddressMap[row];
    // Preset with x and y, which stand as the model indexes when the row has no converter.
    uint32_t model[2] = {element.x, element.y};
    if (converter != nullptr && converter->toModel(model[0], model[1], element.x, element.y, alternative) < 0)
        return SCP::kScpBadArgument;
    element.model = rowModelOf(row);
    if (element.model == nullptr)
        return SCP::kScpNoSuchItem;  // the row's parameter is not in this model
    // The model indexes go to the path's array levels in order; other levels take element 0.
    uint32_t placed = 0;
    for (uint32_t level = 0; level < element.model->depth; ++level) {
        const uint32_t size = element.model->arraySizes[level];
        // For sizes 1, 72 and 8 with model indexes 5 and 2, level 0 is passed over and the result
        // is 0, 5, 2.
        if (size > 1 && placed < 2)
            element.indexes[level] = model[placed++];
        // Covers every level, including those left at 0: a level of size 0 has no element and is
        // refused.
        if (element.indexes[level] >= size)
            return SCP::kScpBadArgument;
    }
    // For sizes 1 and 72 the second index has no level. It must then be 0; a 1 is refused instead
    // of being silently dropped.
    for (uint32_t unplaced = placed; unplaced < 2; ++unplaced) {
        if (model[unplaced] != 0)
            return SCP::kScpBadArgument;  // an index the path has no level for
    }
    return SCP::kScpOk;
}

// Asks whether the current user level allows a remote write. It needs a model row, so callers
// handle exceptions before calling it.
bool ScpModelParameterService::mayWrite(const Element& element)
{
    const RowModel& model = *element.model;
    std::vector<uint32_t>& address = m_checkedAddress;
    address.clear();
    // The check takes one flat list of depth, ids and indexes. Depth 2 with ids 10 and 20 and
    // indexes 0 and 5 gives 2, 10, 20, 0, 5. The vector is a member so that its storage is reused.
    address.push_back(model.depth);
    address.insert(address.end(), model.ids, model.ids + model.depth);
    address.insert(address.end(), element.indexes, element.indexes + model.depth);
    return ModelFramework::checkUserLevelForModelData(model.rootName, address, kRemoteOrigin);
}

int32_t ScpModelParameterService::setValue(uint32_t clientIndex, int32_t index, int32_t x, int32_t y,
                                           const KVariant& value)
{
    Element element;
    const int32_t located = locate(index, x, y, element);
    if (located < 0)
        return located;
    // The order is the same in all four write calls: exceptions answer first, as they have no
    // model for mayWrite to look at, then the level check, then the adaptor.
    if (element.exception != nullptr)
        return element.exception->setValue(clientIndex, element.x, element.y, kRemoteOrigin, value);
    if (!mayWrite(element))
        return SCP::kScpWriteRefused;
    return element.adaptor().setValue(element.facade(), element.address(), kRemoteOrigin, element.converter(),
                                      element.info(), value);
}

int32_t ScpModelParameterService::setNormalizedValue(uint32_t clientIndex, int32_t index, int32_t x, int32_t y,
                                                     int32_t step, uint32_t resolution)
{
    Element element;
    const int32_t located = locate(index, x, y, element);
    if (located < 0)
        return located;
    // Tested after locating, so a wrong address reports its own error first, and before the casts
    // to unsigned in both branches.
    if (step < 0)
        return SCP::kScpBadArgument;
    if (element.exception != nullptr)
        return element.exception->setNormalizedValue(clientIndex, element.x, element.y, kRemoteOrigin,
                                                     static_cast<uint32_t>(step), resolution);
    if (!mayWrite(element))
        return SCP::kScpWriteRefused;
    return element.adaptor().setNormalizedValue(element.facade(), element.address(), kRemoteOrigin, element.converter(),
                                                element.info(), static_cast<uint32_t>(step), resolution);
}

int32_t ScpModelParameterService::setRelativeValue(uint32_t clientIndex, int32_t index, int32_t x, int32_t y,
                                                   int32_t steps, int32_t stepMode, int32_t acceleration)
{
    Element element;
    const int32_t located = locate(index, x, y, element);
    if (located < 0)
        return located;
    if (element.exception != nullptr)
        return element.exception->setRelativeValue(clientIndex, element.x, element.y, kRemoteOrigin, steps, stepMode,
                                                   acceleration);
    // Refused before the adaptor reads the current value, so a forbidden step does not touch the
    // facade here.
    if (!mayWrite(element))
        return SCP::kScpWriteRefused;
    return element.adaptor().setRelativeValue(element.facade(), element.address(), kRemoteOrigin, element.converter(),
                                              element.info(), steps, stepMode, acceleration);
}

int32_t ScpModelParameterService::setTextValue(uint32_t clientIndex, int32_t index, int32_t x, int32_t y,
                                               const SCP::ScpString& text)
{
    Element element;
    const int32_t located = locate(index, x, y, element);
    if (located < 0)
        return located;
    if (element.exception != nullptr)
        return element.exception->setTextValue(clientIndex, element.x, element.y, kRemoteOrigin, text);
    // The level check comes before any look at the text, so a forbidden write is reported as such
    // even when the text is bad.
    if (!mayWrite(element))
        return SCP::kScpWriteRefused;
    return element.adaptor().setTextValue(element.facade(), element.address(), kRemoteOrigin, element.converter(),
                                          element.info(), text);
}

int32_t ScpModelParameterService::getValue(KVariant* value, uint32_t clientIndex, int32_t index, int32_t x, int32_t y)
{
    Element element;
    const int32_t located = locate(index, x, y, element);
    if (located < 0)
        return located;
    if (element.exception != nullptr)
        return element.exception->getValue(*value, clientIndex, element.x, element.y);
    // Reads go to the adaptor without a level check.
    return element.adaptor().getValue(*value, element.facade(), element.address(), element.converter(),
                                      element.info());
}

int32_t ScpModelParameterService::getNormalizedValue(int32_t* step, uint32_t resolution, uint32_t clientIndex,
                                                     int32_t index, int32_t x, int32_t y)
{
    Element element;
    const int32_t located = locate(index, x, y, element);
    if (located < 0)
        return located;
    // Collected in a local, so the caller's step changes only when the result is not negative.
    uint32_t normalized = 0;
    const int32_t result =
        element.exception != nullptr
            ? element.exception->getNormalizedValue(normalized, resolution, clientIndex, element.x, element.y)
            : element.adaptor().getNormalizedValue(normalized, resolution, element.facade(), element.address(),
                                                   element.converter(), element.info());
    if (result >= 0)
        *step = static_cast<int32_t>(normalized);
    return result;
}

int32_t ScpModelParameterService::getTextValue(SCP::ScpString* text, uint32_t clientIndex, int32_t index, int32_t x,
                                               int32_t y)
{
    Element element;
    const int32_t located = locate(index, x, y, element);
    if (located < 0)
        return located;
    if (element.exception != nullptr)
        return element.exception->getTextValue(*text, clientIndex, element.x, element.y);
    return element.adaptor().getTextValue(*text, element.facade(), element.address(), element.converter(),
                                          element.info());
}

int32_t ScpModelParameterService::getParameterInfo(SCP::ScpParameterInfo* info, int32_t index)
{
    // A non-null exception proves that the index lies past the groups, so the subtraction below
    // stays within the exception map.
    if (const IParameterAdaptorException* exception = exceptionOf(index))
        return exception->getParameterInfo(*info,
                                           kScpExceptionMap[static_cast<size_t>(index) - m_groups.size()].remoteAddress);
    const ScpAddressMapRecord* group = groupOf(index);
    if (group == nullptr)
        return SCP::kScpNoSuchItem;
    Element element;
    // Element (0, 0) stands for the whole group: its row supplies the attributes, and the group
    // cannot be described if that element cannot be located.
    const int32_t located = locate(index, 0, 0, element);
    if (located < 0)
        return located;
    // Taken from the group, because the located row may be a continuation row without an address.
    static_cast<void>(info->address.copyFromAscii(group->remoteAddress));
    info->xnum = group->converter != nullptr ? static_cast<int32_t>(group->converter->xCount()) : 1;
    info->ynum = group->converter != nullptr ? static_cast<int32_t>(group->converter->yCount()) : 1;
    const MMS::ParameterInfo& attributes = element.model->attributes;
    // A string in either the default or the maximum marks a text parameter, whose minimum is then
    // given as 0 without converting the attribute.
    const bool text = isString(attributes.defaultValue) || isString(attributes.maximum);
    info->minimum = text ? 0 : attributes.minimum.toInt();
    info->maximum = attributes.maximum.toInt();
    info->defaultValue = attributes.defaultValue;
    // The length is bounded because a unit may fill its array without a terminator.
    const std::string unit(attributes.unit, strnlen(attributes.unit, sizeof(attributes.unit)));
    // The record holds only a pointer, so the service keeps one copy of each distinct unit, and
    // the pointer stays valid as long as that entry does.
    info->unit = m_units.insert(unit).first->c_str();
    info->type = text ? kTypeString : kTypeInteger;
    // In the word tables, index 0 is "any" among the controls and "rw" among the access words.
    info->ui = 0;
    info->access = 0;
    info->scaling = attributes.scaling != 0 ? attributes.scaling : 1;
    // Called last, so that the adaptor sees the finished record and can replace any part of it.
    return element.adaptor().adjustParameterInfo(*info, element.facade(), element.model->ids, element.model->depth);
}

// Scene memories and the client-side slots are not served by the model.
int32_t ScpModelParameterService::setParameterCount(int32_t)
{
    return SCP::kScpRefused;
}

int32_t ScpModelParameterService::setParameterInfo(const SCP::ScpParameterInfo&, int32_t)
{
    return SCP::kScpRefused;
}

int32_t ScpModelParameterService::getSceneCount(const SCP::ScpString&)
{
    return SCP::kScpRefused;
}

int32_t ScpModelParameterService::setSceneCount(const SCP::ScpString&, int32_t)
{
    return SCP::kScpRefused;
}

int32_t ScpModelParameterService::getSceneInfo(SCP::ScpSceneInfo*, const SCP::ScpString&, int32_t)
{
    // The record is not filled in, so the caller has only the result to go by.
    return SCP::kScpRefused;
}

int32_t ScpModelParameterService::setSceneInfo(const SCP::ScpSceneInfo&, const SCP::ScpString&, int32_t, uint32_t)
{
    return SCP::kScpRefused;
}

int32_t ScpModelParameterService::getCurrentScene(int32_t*, uint8_t*, const SCP::ScpString&)
{
    // Neither output is written; the caller's variables keep their old values.
    return SCP::kScpRefused;
}

int32_t ScpModelParameterService::setCurrentScene(int32_t&, bool, uint32_t, const SCP::ScpString&)
{
    return SCP::kScpRefused;
}

int32_t ScpModelParameterService::recallScene(uint32_t, const SCP::ScpString&, int32_t)
{
    return SCP::kScpRefused;
}

int32_t ScpModelParameterService::storeScene(uint32_t, const SCP::ScpString&, int32_t)
{
    return SCP::kScpRefused;
}

} // namespace SCPMMS
