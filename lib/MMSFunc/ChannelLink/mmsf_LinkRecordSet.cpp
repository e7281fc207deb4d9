/*
 * Keeps the table of linked parameters: it resolves configured paths to field addresses, holds the
 * reference values behind relative links and copies values between channels. attach() comes first,
 * then addEntry() creates the records and, for the relative modes, their reference buffers; the
 * two refer to each other by index. derive() adds narrower records for addresses that are actually
 * written. captureRun() and absorbChangedReferences() fill references from the field, while
 * transferReferences() moves them to or from a mirror in the volatile field. Selectors and
 * PrmFlagStock decide which elements a filtered capture or reissueRecord() touches.
 */
#include "MMSFunc/ChannelLink/mmsf_LinkRecordSet_p.h"

#include "MMSFunc/ChannelLink/mmsf_ChannelLinkManager.h"
#include "MMSFunc/config/mmsf_ChannelLinkConfig.h"
#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_Result.h"
#include "klib/KVariantArray.h"
#include "mms/IField.h"
#include "mms/ParameterInfo.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace MMSFUNC {

namespace {
    constexpr uint8_t kReissueFlags = 0x80;
    constexpr uint8_t kMirrorFlags = 0x80;
    // Positive on purpose of the tests below: a refused mirror is not caught by a check for
    // negative results, so transferReferences() looks for this value by name.
    constexpr int32_t kMirrorRefused = 4;

    // The low byte of the definition type is the size in bytes and the rest selects the type:
    // 0x0304 gives a float of 4 bytes. An unknown selector gives TypeEmpty.
    uint32_t valueTypeOf(uint32_t definitionType, uint32_t* byteSize)
    {
        *byteSize = definitionType & 0xFF;
        switch (definitionType >> 8) {
        case 0:
            return KVariant::TypeInt32;
        case 1:
            return KVariant::TypeUInt32;
        case 2:
            return KVariant::TypeString;
        case 3:
            return KVariant::TypeFloat;
        default:
            return KVariant::TypeEmpty;
        }
    }

    // Both ends are inclusive: {0,0} to {1,3} gives 2 * 4 = 8. No level of last may be below
    // first, as the unsigned difference would wrap.
    uint32_t countOf(const uint32_t* first, const uint32_t* last, uint32_t depth)
    {
        uint32_t count = 1;
        for (uint32_t level = 0; level < depth; ++level)
            count *= last[level] - first[level] + 1;
        return count;
    }

    // Steps a tuple through first..last, last level fastest; false after the last tuple.
    bool nextTuple(uint32_t* tuple, const uint32_t* first, const uint32_t* last, uint32_t depth)
    {
        // Works like an odometer. Between {0,0} and {1,2}, the tuple {0,2} resets its last level
        // and carries into {1,0}. After the last tuple all levels are back at first.
        for (uint32_t level = depth; level-- > 0;) {
            if (tuple[level] < last[level]) {
                ++tuple[level];
                return true;
            }
            tuple[level] = first[level];
        }
        return false;
    }

    // Values read over first..last (row-major) into the reference buffer.
    void storeValues(
        ReferenceRecord& reference, const KVariantArray& values, const uint32_t* first, const uint32_t* last)
    {
        uint32_t tuple[kMaxLevels];
        std::copy(first, first + reference.depth, tuple);
        uint32_t taken = 0;
        do {
            KVariant value;
            const int64_t at = reference.position(tuple);
            if (at >= 0 && values.getAt(&value, taken) >= 0)
                reference.values[static_cast<size_t>(at)] = LinkValues::numberOf(value);
            // Counts every tuple, including those that were not stored, so that it stays in step
            // with the row-major order of the values read.
            ++taken;
        } while (nextTuple(tuple, first, last, reference.depth));
    }

    // The key has to be a real string; rows without a path never match it.
    bool keyListHas(const LinkRecord& record, const char* key)
    {
        uint32_t keyCount = 0;
        const ChannelLinkKey* keys = channelLinkKeys(&keyCount);
        for (int32_t row : record.keyRows) {
            const char* path = keys[row].path;
            if (path != nullptr && std::strcmp(path, key) == 0)
                return true;
        }
        return false;
    }

} // namespace

// ---- switch stock and selectors ------------------------------------------------------------

int32_t PrmFlagStock::build(const ChannelLinkManager& manager, const LinkRecord& record, int32_t group)
{
    // Takes a snapshot of the group's switches, one entry per key row of the record. Later switch
    // changes are not seen until the stock is built again.
    m_entries.clear();
    m_count = 0;
    for (int32_t row : record.keyRows) {
        Entry entry;
        if (manager.readSwitch(row, group, &entry.values, &entry.arrayed) < 0 || entry.values.empty()) {
            entry.values.assign(1, 1); // a key without a usable path counts as on
            entry.arrayed = false;
        }
        // The longest switch sets the element count, so a single switch next to one with 4 values
        // gives 4 elements.
        m_count = std::max(m_count, static_cast<uint32_t>(entry.values.size()));
        m_entries.push_back(std::move(entry));
    }
    return 0;
}

bool PrmFlagStock::allOn(uint32_t element) const
{
    // A switch that is not arrayed has one value that applies to all elements. An arrayed one
    // shorter than the element asked for counts as off.
    for (const Entry& entry : m_entries) {
        const uint32_t at = entry.arrayed ? element : 0;
        if (at >= entry.values.size() || entry.values[at] == 0)
            return false;
    }
    return true;
}

bool IChLinkPrmSelector::acceptsElement(uint32_t element, const PrmFlagStock& stock) const
{
    // The bound is tested first, because allOn() has no upper limit of its own for switches that
    // are not arrayed.
    return element < stock.elementCount() && stock.allOn(element);
}

ParameterFlagSelector::ParameterFlagSelector(const char* key)
    : m_key(key)
{
}

// A null key accepts all records.
bool ParameterFlagSelector::acceptsRecord(const LinkRecord& record, int32_t) const
{
    return m_key == nullptr || keyListHas(record, m_key);
}

ParameterFlagTargetSelector::ParameterFlagTargetSelector(const char* key, uint32_t element)
    : ParameterFlagSelector(key)
    , m_element(element)
{
}

// Narrows the choice to one element, which still needs its switches on.
bool ParameterFlagTargetSelector::acceptsElement(uint32_t element, const PrmFlagStock& stock) const
{
    return element == m_element && IChLinkPrmSelector::acceptsElement(element, stock);
}

AddrSelector::AddrSelector(int32_t record, int32_t element)
    : m_record(record)
    , m_element(element)
{
}

// A negative element leaves the element open, for records without an element level. The switches
// have to be on in either case.
bool AddrSelector::acceptsElement(uint32_t element, const PrmFlagStock& stock) const
{
    return (m_element < 0 || element == static_cast<uint32_t>(m_element))
        && IChLinkPrmSelector::acceptsElement(element, stock);
}

// ---- building ------------------------------------------------------------------------------

void LinkRecordSet::attach(ChannelLinkManager* manager, MMS::IField* field, const char* rootName)
{
    // The pointers are only stored, so manager, field and root name have to outlive this object's
    // use of them.
    m_manager = manager;
    m_field = field;
    m_rootName = rootName;
}

bool LinkRecordSet::resolve(const char* path, KindAddress* address) const
{
    return resolveKind(path, address) >= 0;
}

int32_t LinkRecordSet::describe(KindAddress* address) const
{
    // Fills in the type and the array limits for ids and depth that are already set. The field has
    // to be attached and the depth at least 1; resolveKind() checks both before it calls here.
    uint8_t parameter = 0;
    if (m_field->isParameter(&parameter, m_rootName, address->ids, address->depth) < 0)
        return kResultFailed;
    for (uint32_t level = 0; level < address->depth; ++level) {
        uint32_t size = 0;
        // A size of 0 is refused because the highest index, size - 1, would wrap to the largest
        // unsigned value.
        if (m_field->getArraySize(&size, m_rootName, address->ids, level + 1) < 0 || size == 0)
            return kResultFailed;
        address->levelMax[level] = size - 1;
    }
    // The element count is that of the last level alone, not the product over all levels.
    address->elementCount = address->levelMax[address->depth - 1] + 1;
    if (parameter != 0) {
        MMS::ParameterInfo info;
        if (m_field->getParameterInfo(&info, m_rootName, address->ids, address->depth) < 0)
            return kResultFailed;
        address->valueType = valueTypeOf(info.type, &address->byteSize);
        address->nodeType = kNodeParameter;
    } else {
        address->nodeType = kNodeCollection;
    }
    return 0;
}

// The address is cleared at the start and again when describe() fails, so that a failure does not
// leave a half-filled address that looks resolved.
int32_t LinkRecordSet::resolveKind(const char* path, KindAddress* address) const
{
    *address = KindAddress();
    if (m_field == nullptr || path == nullptr)
        return kResultFailed;
    // The length includes the terminating zero, and so does the limit it is compared with.
    const uint32_t length = static_cast<uint32_t>(std::strlen(path)) + 1;
    if (length > kMaxPathText)
        return kResultFailed;
    uint32_t depth = 0;
    if (m_field->resolvePath(address->ids, &depth, kMaxLevels, m_rootName, path, length) < 0 || depth == 0)
        return kResultFailed;
    address->depth = depth;
    if (describe(address) < 0) {
        *address = KindAddress();
        return kResultFailed;
    }
    return 0;
}

// Adds a record for the entry, or one more key row if the entry is already known. In created it
// gives the new index, and -1 when no record was made, which can go with a result of 0. Entries
// inside a collection have to be added before that collection under the same key, since
// collectContained() only looks back.
int32_t LinkRecordSet::addEntry(const ChannelLinkEntry& entry, int32_t keyRow, int32_t* created)
{
    *created = -1;
    if (m_field == nullptr)
        return kResultNoAccess;
    for (LinkRecord& record : m_records) {
        // Entries are told apart by address, so the caller has to pass the same object each time,
        // and it has to live as long as the records.
        if (record.entry == &entry) {
            record.keyRows.push_back(keyRow);
            return 0;
        }
    }
    LinkRecord record;
    record.entry = &entry;
    record.keyRows.push_back(keyRow);
    bool any = false;
    for (int32_t kind = 0; kind < kLinkKinds; ++kind) {
        if (entry.paths[kind] != nullptr && resolveKind(entry.paths[kind], &record.kinds[kind]) >= 0)
            any = true;
    }
    // An entry whose paths do not exist in this field is dropped without an error.
    if (!any)
        return 0;
    // The list of candidates for collectContained() covers one run of additions under the same key
    // row and starts over when the row changes.
    if (keyRow != m_currentKey) {
        m_currentKeyRecords.clear();
        m_currentKey = keyRow;
    }
    const int32_t index = static_cast<int32_t>(m_records.size());
    m_records.push_back(std::move(record));
    // Excluded and relative entries are noted here, so that a collection added later can leave
    // their parameters out of its copies.
    if (entry.mode != kModeAbsolute)
        m_currentKeyRecords.push_back(index);
    for (int32_t kind = 0; kind < kLinkKinds; ++kind) {
        if (!m_records[index].kinds[kind].resolved())
            continue;
        if (entry.mode == kModeAbsolute && m_records[index].kinds[kind].nodeType == kNodeCollection)
            collectContained(m_records[index], kind);
        if (entry.mode == kModeRelative || entry.mode == kModeRelativeLevel)
            makeReference(index, kind);
    }
    *created = index;
    return 0;
}

// Notes the earlier records that lie strictly below this collection. copyCollection() skips their
// parameters, because those follow rules of their own.
void LinkRecordSet::collectContained(LinkRecord& record, int32_t kind)
{
    KindAddress& collection = record.kinds[kind];
    for (int32_t other : m_currentKeyRecords) {
        const KindAddress& inner = m_records[other].kinds[kind];
        if (inner.resolved() && inner.depth > collection.depth && collection.isPrefixOf(inner.ids, inner.depth))
            collection.contained.push_back(other);
    }
}

// Sets up a zero-filled buffer with one value per element, if the address is a numeric parameter.
// Limits {47, 3} give 48 * 4 = 192 values. Where no buffer is made, the address keeps its unset
// reference index and referenceOf() gives null.
void LinkRecordSet::makeReference(int32_t record, int32_t kind)
{
    KindAddress& address = m_records[record].kinds[kind];
    if (address.nodeType != kNodeParameter || !LinkValues::isNumberType(address.valueType))
        return;
    ReferenceRecord reference;
    reference.kind = kind;
    reference.record = record;
    reference.depth = address.depth;
    reference.valueType = address.valueType;
    // The product is built in 64 bits, so that large arrays are caught by the limit below and do
    // not wrap at 32 bits first.
    uint64_t count = 1;
    for (uint32_t level = 0; level < address.depth; ++level) {
        reference.levelMax[level] = address.levelMax[level];
        count *= uint64_t { address.levelMax[level] } + 1;
    }
    if (count == 0 || count > 0x100000)
        return; // cannot be sized: the parameter follows absolutely
    reference.count = static_cast<uint32_t>(count);
    reference.values.assign(reference.count, 0.0);
    // Only kModeRelative needs the range, for the headroom of a linked write. If either bound is
    // missing or not a number, the reference stays unlimited and setHeadroom() passes over it.
    if (m_records[record].entry->mode == kModeRelative) {
        KVariant minimum;
        KVariant maximum;
        if (m_field->getMinimum(&minimum, m_rootName, address.ids, address.depth) >= 0
            && m_field->getMaximum(&maximum, m_rootName, address.ids, address.depth) >= 0
            && LinkValues::isNumberType(minimum.getType()) && LinkValues::isNumberType(maximum.getType())) {
            reference.limited = true;
            reference.minimum = LinkValues::numberOf(minimum);
            reference.maximum = LinkValues::numberOf(maximum);
        }
    }
    // The index is taken before the push, when the size is still the position the new reference
    // will get.
    address.reference = static_cast<int32_t>(m_references.size());
    m_references.push_back(std::move(reference));
}

// ---- derived records -----------------------------------------------------------------------

const LinkRecord* LinkRecordSet::derivedRecord(int32_t index) const
{
    // The index may be -1, as derive() returns on failure; the answer is null then. The pointer
    // holds only until the next derive() grows the list.
    return index >= 0 && index < static_cast<int32_t>(m_derived.size()) ? &m_derived[index] : nullptr;
}

bool LinkRecordSet::pathOf(const uint32_t* ids, uint32_t depth, char* buffer, uint32_t size) const
{
    return m_field->getPathText(buffer, size, m_rootName, ids, depth, 0) >= 0;
}

// Finds or builds the record for the exact address written, which may lie below the one that was
// configured. The written kind takes the address as it is; the other kinds are found by swapping
// the kind name in its path text. Returns an index, or -1 if the address has no path text.
int32_t LinkRecordSet::derive(
    int32_t record, int32_t writtenKind, const uint32_t* ids, uint32_t depth, const char* const* kindNames)
{
    // An address written before is found again by its parent record and ids, so repeated writes do
    // not need the path lookups.
    for (size_t i = 0; i < m_derived.size(); ++i) {
        const KindAddress& known = m_derived[i].kinds[writtenKind];
        if (m_derived[i].parent == record && known.depth == depth && std::equal(ids, ids + depth, known.ids))
            return static_cast<int32_t>(i);
    }
    const LinkRecord& source = m_records[record];
    LinkRecord derived;
    derived.parent = record;
    derived.entry = source.entry;
    derived.keyRows = source.keyRows;
    char text[kMaxPathText + 1] = {};
    if (!pathOf(ids, depth, text, sizeof(text)))
        return -1;
    const std::string written(text);
    for (int32_t kind = 0; kind < kLinkKinds; ++kind) {
        const KindAddress& linkAddress = source.kinds[kind];
        if (!linkAddress.resolved())
            continue;
        KindAddress address;
        if (kind == writtenKind) {
            address.depth = depth;
            std::copy(ids, ids + depth, address.ids);
            if (describe(&address) < 0)
                continue;
        } else {
            // Only the first place where the kind name occurs is replaced. If the path does not
            // contain it, the other kind stays unresolved.
            const size_t at = written.find(kindNames[writtenKind]);
            if (at == std::string::npos)
                continue;
            std::string other = written;
            other.replace(at, std::strlen(kindNames[writtenKind]), kindNames[kind]);
            // The swapped path has to exist and to lie at or below the address configured for that
            // kind.
            if (resolveKind(other.c_str(), &address) < 0 || !linkAddress.isPrefixOf(address.ids, address.depth))
                continue;
        }
        // Equal depth means the same parameter as in the parent, so the indexes fit its reference
        // buffer. A deeper address has a different shape and gets none.
        if (address.depth == linkAddress.depth)
            address.reference = linkAddress.reference;
        derived.kinds[kind] = std::move(address);
    }
    m_derived.push_back(std::move(derived));
    return static_cast<int32_t>(m_derived.size() - 1);
}

// ---- references ----------------------------------------------------------------------------

ReferenceRecord* LinkRecordSet::referenceRecord(int32_t index)
{
    return index >= 0 && index < static_cast<int32_t>(m_references.size()) ? &m_references[index] : nullptr;
}

// The pointer leads into the reference buffer itself, so writing through it changes the reference.
// Null means no buffer, or indexes outside it.
double* LinkRecordSet::referenceOf(const KindAddress& address, const uint32_t* indexes)
{
    ReferenceRecord* reference = referenceRecord(address.reference);
    if (reference == nullptr)
        return nullptr;
    const int64_t at = reference->position(indexes);
    return at < 0 ? nullptr : &reference->values[static_cast<size_t>(at)];
}

// Refreshes part of a reference from the field, with both range ends included. When the read
// fails, the old values stay.
int32_t LinkRecordSet::readReferences(ReferenceRecord& reference, const uint32_t* first, const uint32_t* last)
{
    const KindAddress& address = m_records[reference.record].kinds[reference.kind];
    const uint32_t count = countOf(first, last, reference.depth);
    KVariantArray values(reference.valueType, 4, count);
    const int32_t result
        = m_field->getValues(&values, nullptr, count, m_rootName, address.ids, first, last, reference.depth, 0, 0);
    if (result < 0)
        return result;
    storeValues(reference, values, first, last);
    return 0;
}

// Copies a range between the reference buffer and its mirror: out of the buffer with toMirror,
// into it otherwise. The first attempt that gets as far also resolves the mirror's address, which
// is then kept in the reference.
int32_t LinkRecordSet::mirror(ReferenceRecord& reference, bool toMirror, const uint32_t* first, const uint32_t* last)
{
    if (m_manager->relativeValuesEnabled() == 0)
        return kMirrorRefused;
    MMS::IField* volatileField = m_manager->field(FieldCollectionForPZ::kVolatileRow);
    if (volatileField == nullptr)
        return kResultNoAccess;
    int32_t prefixField = 0;
    const char* prefix = nullptr;
    uint32_t prefixSize = 0;
    uint32_t leading = 0;
    if (channelLinkRelativeValueLocation(&prefixField, &prefix, &prefixSize, &leading) < 0 || prefix == nullptr)
        return kResultMissing;
    // The mirror address has the extra leading levels in front of the reference's own, and both
    // together have to fit the fixed arrays below.
    if (prefixSize > kMaxPathText || leading + reference.depth > kMaxLevels)
        return kResultBadArgument;
    // A depth of 0 means not resolved yet. The mirror path is the prefix, a slash and the
    // parameter's own path.
    if (reference.mirrorDepth == 0) {
        const KindAddress& address = m_records[reference.record].kinds[reference.kind];
        char text[kMaxPathText + 1] = {};
        if (!pathOf(address.ids, address.depth, text, sizeof(text)))
            return kResultMissing;
        const std::string path = std::string(prefix) + "/" + text;
        uint32_t depth = 0;
        if (path.size() + 1 > kMaxPathText
            || volatileField->resolvePath(reference.mirrorIds, &depth, kMaxLevels, nullptr, path.c_str(),
                   static_cast<uint32_t>(path.size() + 1))
                < 0)
            return kResultBadArgument;
        reference.mirrorDepth = depth;
    }
    // The two shapes have to line up level by level, or the shifted indexes below would address
    // other elements.
    if (reference.mirrorDepth != leading + reference.depth)
        return kResultBadArgument;
    // The leading levels stay at index 0. With one of them, the range {2,0} to {2,3} becomes
    // {0,2,0} to {0,2,3}.
    uint32_t mirrorFirst[kMaxLevels] = {};
    uint32_t mirrorLast[kMaxLevels] = {};
    std::copy(first, first + reference.depth, mirrorFirst + leading);
    std::copy(last, last + reference.depth, mirrorLast + leading);
    const uint32_t count = countOf(first, last, reference.depth);
    KVariantArray values(reference.valueType, 4, count);
    if (toMirror) {
        uint32_t tuple[kMaxLevels];
        std::copy(first, first + reference.depth, tuple);
        uint32_t taken = 0;
        do {
            // A tuple outside the buffer still puts in a 0, so that the later values keep their
            // places.
            const int64_t at = reference.position(tuple);
            values.setAt(
                taken++, LinkValues::make(at < 0 ? 0 : reference.values[static_cast<size_t>(at)], reference.valueType));
        } while (nextTuple(tuple, first, last, reference.depth));
        return volatileField->setValues(values, nullptr, reference.mirrorIds, mirrorFirst, mirrorLast,
            reference.mirrorDepth, 0, 0, 0, 0, kMirrorFlags, m_manager->subscriberId(), nullptr, 1);
    }
    const int32_t result = volatileField->getValues(
        &values, nullptr, count, nullptr, reference.mirrorIds, mirrorFirst, mirrorLast, reference.mirrorDepth, 0, 0);
    if (result < 0)
        return result;
    storeValues(reference, values, first, last);
    return 0;
}

// Mode 1 reads the field and then writes the mirror, mode 2 writes the mirror from the buffers,
// mode 3 loads the buffers from the mirror, and mode 0 does the work of mode 1 for changed
// elements only. A null key takes all references; otherwise the record must have that key.
int32_t LinkRecordSet::transferReferences(int32_t mode, const char* key, uint32_t subscription)
{
    int32_t first = 0;
    // Keeps the first failure. A refused mirror is noted only while nothing else is, and a later
    // failure replaces it.
    auto note = [&first](int32_t result) {
        if ((result < 0 && first >= 0) || (result == kMirrorRefused && first == 0))
            first = result;
    };
    for (ReferenceRecord& reference : m_references) {
        const LinkRecord& record = m_records[reference.record];
        if (record.entry == nullptr || reference.depth > kMaxLevels || (key != nullptr && !keyListHas(record, key)))
            continue;
        uint32_t low[kMaxLevels] = {};
        uint32_t high[kMaxLevels] = {};
        std::copy(reference.levelMax, reference.levelMax + reference.depth, high);
        switch (mode) {
        case 1: {
            const int32_t read = readReferences(reference, low, high);
            note(read);
            // The mirror is written only after a successful read, so that it does not receive old
            // values as if they were new.
            if (read >= 0)
                note(mirror(reference, true, low, high));
            break;
        }
        case 2:
            note(mirror(reference, true, low, high));
            break;
        case 3:
            note(mirror(reference, false, low, high));
            break;
        case 0: {
            const KindAddress& address = record.kinds[reference.kind];
            uint32_t arrayLevels[kMaxLevels];
            uint32_t arrays = 0;
            // Levels with a single element are left out, so arrayLevels[0] is the outermost level
            // that really has a choice of index.
            for (uint32_t level = 0; level < reference.depth; ++level) {
                if (reference.levelMax[level] > 0)
                    arrayLevels[arrays++] = level;
            }
            forEachChangedElement(
                m_field, m_rootName, address.ids, address.depth, subscription, [&](const uint32_t* indexes) {
                    uint32_t sliceLow[kMaxLevels] = {};
                    uint32_t sliceHigh[kMaxLevels] = {};
                    std::copy(high, high + reference.depth, sliceHigh);
                    // With two or more array levels, the outermost index is held and the rest is
                    // read whole: limits {47, 3} and a change at {5, 2} give {5, 0} to {5, 3}.
                    // With fewer, the whole reference is read.
                    if (arrays >= 2) {
                        sliceLow[arrayLevels[0]] = indexes[arrayLevels[0]];
                        sliceHigh[arrayLevels[0]] = indexes[arrayLevels[0]];
                    }
                    const int32_t read = readReferences(reference, sliceLow, sliceHigh);
                    note(read);
                    if (read >= 0)
                        note(mirror(reference, true, sliceLow, sliceHigh));
                });
            break;
        }
        default:
            return kResultBadArgument;
        }
    }
    return first;
}

// Reads the references of the channels first to last, both included, for the records the selector
// accepts. The result is 1 if something was read, 0 if nothing matched, or the first failure,
// after which the other references are still tried.
int32_t LinkRecordSet::captureRun(
    int32_t kind, int32_t first, int32_t last, int32_t group, const IChLinkPrmSelector& selector)
{
    int32_t result = 0;
    PrmFlagStock stock;
    for (ReferenceRecord& reference : m_references) {
        const LinkRecord& record = m_records[reference.record];
        if (reference.kind != kind || !selector.acceptsRecord(record, reference.record))
            continue;
        const uint32_t channelLevel = static_cast<uint32_t>(record.entry->channelLevel);
        const int32_t elementLevel = record.entry->elementLevel;
        // The cast turns a negative channel level into a huge number, so records without one are
        // skipped here as well, along with those that have fewer channels than asked for.
        if (channelLevel >= reference.depth || static_cast<uint32_t>(last) > reference.levelMax[channelLevel])
            continue;
        uint32_t low[kMaxLevels] = {};
        uint32_t high[kMaxLevels] = {};
        std::copy(reference.levelMax, reference.levelMax + reference.depth, high);
        low[channelLevel] = static_cast<uint32_t>(first);
        high[channelLevel] = static_cast<uint32_t>(last);
        const bool arrayed = elementLevel >= 0 && static_cast<uint32_t>(elementLevel) < reference.depth;
        // Without an element filter one read covers all elements, and the switches need not be
        // looked at.
        if (!selector.filtersElements()) {
            const int32_t read = readReferences(reference, low, high);
            if (read < 0 && result >= 0)
                result = read;
            else if (read >= 0 && result == 0)
                result = 1;
            continue;
        }
        stock.build(*m_manager, record, group);
        for (uint32_t element = 0; element < stock.elementCount(); ++element) {
            if (!selector.acceptsElement(element, stock))
                continue;
            if (arrayed) {
                // Elements only count upwards, so the ones after this would be out of range too.
                if (element > reference.levelMax[elementLevel])
                    break;
                low[elementLevel] = element;
                high[elementLevel] = element;
            }
            const int32_t read = readReferences(reference, low, high);
            if (read < 0 && result >= 0)
                result = read;
            else if (read >= 0 && result == 0)
                result = 1;
            // A record without an element level has nothing to narrow, so the first accepted
            // element has already read the full range.
            if (!arrayed)
                break;
        }
    }
    return result;
}

// Takes values that changed while their group was marked off as new references. Any mode other
// than 0 goes through the changes without capturing. The result is 1 if at least one reference was
// stored.
int32_t LinkRecordSet::absorbChangedReferences(uint32_t subscription, int32_t mode)
{
    int32_t captured = 0;
    for (size_t r = 0; r < m_references.size(); ++r) {
        const ReferenceRecord& reference = m_references[r];
        const LinkRecord& record = m_records[reference.record];
        const KindAddress& address = record.kinds[reference.kind];
        forEachChangedElement(
            m_field, m_rootName, address.ids, address.depth, subscription, [&](const uint32_t* indexes) {
                if (mode != 0)
                    return; // the marks are consumed only
                const int32_t channel = static_cast<int32_t>(indexes[record.entry->channelLevel]);
                bool off = false;
                const int32_t group = m_manager->groupOf(&off, reference.kind, channel);
                // Group 0 means that the channel has no group. While the group is not off, the
                // change is left out, and the reference stays as it was.
                if (group == 0 || !off)
                    return;
                const int32_t elementLevel = record.entry->elementLevel;
                // Limits the capture to this record and, where it has an element level, to the
                // element that changed.
                const AddrSelector selector(
                    reference.record, elementLevel >= 0 ? static_cast<int32_t>(indexes[elementLevel]) : -1);
                if (captureRun(reference.kind, channel, channel, group, selector) > 0)
                    captured = 1;
            });
    }
    return captured;
}

// ---- re-issue ------------------------------------------------------------------------------

int32_t LinkRecordSet::copyParameter(const KindAddress& source, const KindAddress& target,
    const uint32_t* sourceIndexes, const uint32_t* targetIndexes, uint32_t fixedLevels)
{
    // Copies one parameter between two positions. Levels below fixedLevels are held at the given
    // indexes, and the remaining ones run over their full size. With limits {47, 3}, one fixed
    // level, source {3, 0} and target {7, 0}, the values {3, 0} to {3, 3} go to {7, 0} to {7, 3}.
    // The target has to have the same shape, since the source's depth and limits serve both.
    uint32_t last[kMaxLevels] = {};
    uint32_t targetLast[kMaxLevels] = {};
    std::copy(sourceIndexes, sourceIndexes + source.depth, last);
    std::copy(targetIndexes, targetIndexes + source.depth, targetLast);
    for (uint32_t level = fixedLevels; level < source.depth; ++level) {
        last[level] = source.levelMax[level];
        targetLast[level] = source.levelMax[level];
    }
    const uint32_t count = countOf(sourceIndexes, last, source.depth);
    // Single values and types that are not numbers go one by one, because the array below is laid
    // out for 4-byte numbers. In this loop a failing element does not stop the rest, and the first
    // failure is returned.
    if (count == 1 || !LinkValues::isNumberType(source.valueType)) {
        uint32_t tuple[kMaxLevels];
        uint32_t targetTuple[kMaxLevels];
        std::copy(sourceIndexes, sourceIndexes + source.depth, tuple);
        int32_t result = 0;
        do {
            // The target takes its own indexes on the fixed levels and follows the source on the
            // others.
            for (uint32_t level = 0; level < source.depth; ++level)
                targetTuple[level] = level < fixedLevels ? targetIndexes[level] : tuple[level];
            KVariant value;
            int32_t step = m_field->getValue(&value, nullptr, m_rootName, source.ids, tuple, source.depth, 0, 0);
            if (step >= 0)
                step = m_field->setValue(
                    value, m_rootName, target.ids, targetTuple, target.depth, 0, 1, 0, kReissueFlags, 0, nullptr);
            if (step < 0 && result >= 0)
                result = step;
        } while (nextTuple(tuple, sourceIndexes, last, source.depth));
        return result;
    }
    KVariantArray values(source.valueType, 4, count);
    const int32_t read
        = m_field->getValues(&values, nullptr, count, m_rootName, source.ids, sourceIndexes, last, source.depth, 0, 0);
    if (read < 0)
        return read;
    return m_field->setValues(values, m_rootName, target.ids, targetIndexes, targetLast, target.depth, 0, 0, 1, 0,
        kReissueFlags, 0, nullptr, 0);
}

// Collects the parameters at any depth below the collection. The list is kept in the address, so
// later calls return at once unless it came out empty.
int32_t LinkRecordSet::listParameters(KindAddress& collection) const
{
    if (!collection.parameters.empty())
        return 0;
    // Depth-first over the collection's children; node ids are child numbers.
    struct Level {
        uint32_t count;
        uint32_t next;
    };
    KindAddress walk;
    walk.depth = collection.depth;
    std::copy(collection.ids, collection.ids + collection.depth, walk.ids);
    std::vector<Level> stack;
    uint32_t count = 0;
    if (m_field->getChildCount(&count, m_rootName, walk.ids, walk.depth) < 0)
        return kResultFailed;
    stack.push_back({ count, 0 });
    while (!stack.empty()) {
        Level& top = stack.back();
        // All children of this node are done, so the walk goes back up one level.
        if (top.next >= top.count) {
            stack.pop_back();
            --walk.depth;
            continue;
        }
        // The next child would need an id beyond the fixed array, so nodes at this depth are not
        // opened.
        if (walk.depth >= kMaxLevels) {
            stack.pop_back();
            --walk.depth;
            continue;
        }
        walk.ids[walk.depth] = top.next++;
        ++walk.depth;
        KindAddress child;
        child.depth = walk.depth;
        std::copy(walk.ids, walk.ids + walk.depth, child.ids);
        // A parameter is a leaf: it is recorded, and the walk steps back to go on with its next
        // sibling.
        if (describe(&child) >= 0 && child.nodeType == kNodeParameter) {
            collection.parameters.push_back(child);
            --walk.depth;
            continue;
        }
        uint32_t children = 0;
        // A child that is not a collection, or whose children cannot be counted, is passed over
        // and its siblings still follow.
        if (child.nodeType != kNodeCollection
            || m_field->getChildCount(&children, m_rootName, child.ids, child.depth) < 0) {
            --walk.depth;
            continue;
        }
        stack.push_back({ children, 0 });
    }
    return 0;
}

// Copies the parameters of a collection one after the other, within one kind. A failure does not
// stop the others, and the first one is returned.
int32_t LinkRecordSet::copyCollection(LinkRecord& record, int32_t kind, const uint32_t* sourceIndexes,
    const uint32_t* targetIndexes, uint32_t fixedLevels)
{
    KindAddress& collection = record.kinds[kind];
    const int32_t listed = listParameters(collection);
    if (listed < 0)
        return listed;
    int32_t result = 0;
    for (const KindAddress& parameter : collection.parameters) {
        // Parameters at or below a contained record have an entry of their own, which is excluded
        // or relative, so the absolute copy has to leave them alone.
        bool protectedByEntry = false;
        for (int32_t inner : collection.contained)
            protectedByEntry
                = protectedByEntry || m_records[inner].kinds[kind].isPrefixOf(parameter.ids, parameter.depth);
        if (protectedByEntry)
            continue;
        uint32_t source[kMaxLevels] = {};
        uint32_t target[kMaxLevels] = {};
        std::copy(sourceIndexes, sourceIndexes + fixedLevels, source);
        std::copy(targetIndexes, targetIndexes + fixedLevels, target);
        const int32_t copied = copyParameter(parameter, parameter, source, target, fixedLevels);
        if (copied < 0 && result >= 0)
            result = copied;
    }
    return result;
}

// Writes the source channel's values to the target channel for each element the selector accepts.
// The stock has to be built for this record beforehand, as it supplies the element count and the
// switch states.
int32_t LinkRecordSet::reissueRecord(int32_t recordIndex, const PrmFlagStock& stock, const IChLinkPrmSelector& selector,
    int32_t sourceKind, int32_t sourceChannel, int32_t targetKind, int32_t targetChannel)
{
    LinkRecord& record = m_records[recordIndex];
    const KindAddress& source = record.kinds[sourceKind];
    const KindAddress& target = record.kinds[targetKind];
    const int32_t channelLevel = record.entry->channelLevel;
    const int32_t elementLevel = record.entry->elementLevel;
    if (!source.resolved() || !target.resolved() || channelLevel < 0
        || static_cast<uint32_t>(channelLevel) >= source.depth
        || (elementLevel >= 0 && static_cast<uint32_t>(elementLevel) >= source.depth))
        return kResultFailed;
    // All levels up to the deeper of the two are held: channel level 0 and element level 1 give 2,
    // and an element level of -1 gives 1. The levels after that are copied whole.
    const uint32_t fixedLevels = static_cast<uint32_t>(std::max(channelLevel, elementLevel) + 1);
    int32_t result = 0;
    for (uint32_t element = 0; element < stock.elementCount(); ++element) {
        if (!selector.acceptsElement(element, stock))
            continue;
        if (elementLevel >= 0 && element > source.levelMax[elementLevel])
            break;
        uint32_t sourceIndexes[kMaxLevels] = {};
        uint32_t targetIndexes[kMaxLevels] = {};
        sourceIndexes[channelLevel] = static_cast<uint32_t>(sourceChannel);
        targetIndexes[channelLevel] = static_cast<uint32_t>(targetChannel);
        if (elementLevel >= 0) {
            sourceIndexes[elementLevel] = element;
            targetIndexes[elementLevel] = element;
        }
        int32_t copied = 0;
        if (source.nodeType == kNodeParameter)
            copied = copyParameter(source, target, sourceIndexes, targetIndexes, fixedLevels);
        else if (sourceKind == targetKind)
            copied = copyCollection(record, sourceKind, sourceIndexes, targetIndexes, fixedLevels);
        else
            copied = kResultFailed;
        if (copied < 0 && result >= 0)
            result = copied;
        // Without an element level the first accepted element has copied everything, and another
        // round would repeat the same write.
        if (elementLevel < 0)
            break;
    }
    return result;
}

} // namespace MMSFUNC
