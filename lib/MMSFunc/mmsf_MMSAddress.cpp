/*
 * Addresses one element of a model field or, through wildcard indexes, a set of them, and passes
 * reads and writes on to the field or the product bindings. Setting a path or ids fixes the field,
 * root name, ids and depth and zeroes the indexes; the index setters then choose elements within
 * the sizes the field reports. Ids give the place in the structure, indexes the array element at
 * each level below m_depth. Reads and writes of several elements share the walk in forEachElement,
 * so both run in the same order. Writes pass the user level check first and then hold the field's
 * mutex exclusively.
 */
#include "MMSFunc/mmsf_MMSAddress.h"
#include "MMSFunc/mmsf_Result.h"

#include "MMSFunc/mmsf_FieldCollection.h"
#include "MMSFunc/mmsf_ProductBindings.h"
#include "klib/Report.h"
#include "mms/IField.h"
#include "mms/MutexLock.h"

#include <cstring>

namespace MMSFUNC {

namespace {
    // Kept in the unsigned index array as 0xFFFFFFFF, which is why isWildcard() casts back to
    // int32_t before it compares.
    constexpr int32_t kWildcard = -1;

    // Any negative answer of the field becomes kResultFailed and any other becomes 0, so callers
    // can test for != 0.
    int32_t folded(int32_t fieldResult)
    {
        return fieldResult < 0 ? kResultFailed : 0;
    }

    // Calls visit for every fully indexed element the address covers, the outermost wildcard
    // level varying slowest. Once a wildcard was expanded, failed elements do not fail the walk:
    // only an address without wildcards passes its element's result on.
    template <typename Visit>
    int32_t forEachElement(const MMSAddress& shape, MMSAddress element, uint32_t fromLevel, Visit& visit)
    {
        // Levels with a fixed index are passed over; if no wildcard is left, the element is
        // complete and is visited once.
        uint32_t level = fromLevel;
        while (level < element.depth() && !element.isWildcard(level))
            ++level;
        if (level >= element.depth())
            return visit(element);
        // With level sizes 2 and 3 and both levels wild, the visits are (0,0), (0,1), (0,2),
        // (1,0), (1,1), (1,2); with level 1 fixed at 2 they are (0,2) and (1,2).
        const int32_t count = shape.getMaxIndex(level) - shape.getMinIndex(level) + 1;
        for (int32_t n = 0; n < count; ++n) {
            if (!shape.isValidIndex(level, n) || element.setIndex(level, n) != 0)
                continue;
            // The element is passed by value: the deeper call replaces inner wildcards in its own
            // copy, so they are still wild here for the next n. By reference, the inner level
            // would be expanded for the first n only.
            static_cast<void>(forEachElement(shape, element, level + 1, visit));
        }
        return 0;
    }

    bool sameValues(const std::vector<KVariant>& current, const std::vector<KVariant>& wanted)
    {
        if (current.size() != wanted.size())
            return false;
        for (size_t i = 0; i < current.size(); ++i) {
            if (current[i] != wanted[i])
                return false;
        }
        return true;
    }

} // namespace

MMSAddress::MMSAddress() = default;

MMSAddress::MMSAddress(const FieldCollection* collection, int32_t fieldIndex, const char* rootName, const char* path)
{
    // A failed set can leave the field assigned with depth 0; clearing makes the object an unset
    // address instead of one that points at the root.
    if (setPathInCollection(collection, fieldIndex, rootName, path) != 0)
        clear();
}

MMSAddress::MMSAddress(MMS::IField* field, const char* rootName, const char* path)
{
    if (setPath(field, rootName, path) != 0)
        clear();
}

MMSAddress::~MMSAddress() = default;

// ---- setting -------------------------------------------------------------------------------

int32_t MMSAddress::setPathInCollection(
    const FieldCollection* collection, int32_t fieldIndex, const char* rootName, const char* path)
{
    if (collection == nullptr)
        return kResultFailed;
    return setPath(collection->facade(fieldIndex), rootName, path);
}

int32_t MMSAddress::setPath(MMS::IField* field, const char* rootName, const char* path)
{
    if (field == nullptr || path == nullptr)
        return kResultFailed;
    resetIdsAndIndexes();
    m_field = field;
    m_rootName = rootName;
    // Depth stays 0 until the path is resolved, so a failure cannot leave the old depth over the
    // zeroed ids.
    m_depth = 0;
    uint32_t depth = 0;
    // The length includes the terminating zero: a path of 5 characters is passed as 6.
    const uint32_t length = static_cast<uint32_t>(std::strlen(path)) + 1;
    // A depth above kMaxDepth is refused even if the field reports success, since the later loops
    // index the fixed arrays up to m_depth.
    if (field->resolvePath(m_ids, &depth, kMaxDepth, rootName, path, length) < 0 || depth > kMaxDepth) {
        resetIdsAndIndexes();
        return kResultFailed;
    }
    m_depth = depth;
    static_cast<void>(onAddressChanged());
    return 0;
}

int32_t MMSAddress::setIds(MMS::IField* field, const char* rootName, const uint32_t* ids, uint32_t count)
{
    // The count is checked before the copy because m_ids has room for kMaxDepth entries. The ids
    // themselves are taken as given, without asking the field about them.
    if (field == nullptr || ids == nullptr || count > kMaxDepth)
        return kResultFailed;
    resetIdsAndIndexes();
    m_field = field;
    m_rootName = rootName;
    std::memcpy(m_ids, ids, count * sizeof(uint32_t));
    m_depth = count;
    static_cast<void>(onAddressChanged());
    return 0;
}

// Ids and indexes keep their old contents, but with depth 0 the getters no longer show them. The
// exemption from the user level check also stays.
void MMSAddress::clear()
{
    m_field = nullptr;
    m_rootName = nullptr;
    m_depth = 0;
}

void MMSAddress::setUserLevelExempt()
{
    m_userLevelExempt = 1;
}

// Does nothing here. setPath() and setIds() call it last, once field, ids and depth are in place,
// and ignore its result.
int32_t MMSAddress::onAddressChanged()
{
    return 0;
}

// After this each level points at element 0 and none is a wildcard.
void MMSAddress::resetIdsAndIndexes()
{
    std::memset(m_ids, 0, sizeof(m_ids));
    std::memset(m_indexes, 0, sizeof(m_indexes));
}

// ---- indexes -------------------------------------------------------------------------------

int32_t MMSAddress::getMinIndex(uint32_t) const
{
    return 0;
}

int32_t MMSAddress::getMaxIndex(uint32_t level) const
{
    if (level >= m_depth)
        return 0;
    const uint32_t size = levelSize(level);
    // A size of 4 gives 3. A size of 0, which levelSize() also returns when the field cannot
    // answer, gives 0, so such a level still counts as one element with index 0.
    return size == 0 ? 0 : static_cast<int32_t>(size - 1);
}

uint32_t MMSAddress::levelSize(uint32_t level) const
{
    uint32_t size = 0;
    // The field takes a number of ids, not a level, hence level + 1. Indexes are not passed, so a
    // level's size does not depend on the element chosen further out.
    if (m_field == nullptr || m_field->getArraySize(&size, m_rootName, m_ids, level + 1) < 0)
        return 0;
    return size;
}

bool MMSAddress::isValidIndex(uint32_t level, int32_t index) const
{
    // Tested before the depth, so a wildcard counts as valid at any level, even one beyond the
    // address.
    if (index == kWildcard)
        return true;
    if (level >= m_depth)
        return false;
    const int32_t count = getMaxIndex(level) - getMinIndex(level) + 1;
    // The unsigned comparison also rejects negative indexes: with count 4, -2 becomes 4294967294
    // and fails.
    return static_cast<uint32_t>(index) < static_cast<uint32_t>(count);
}

int32_t MMSAddress::getIndex(uint32_t level) const
{
    return level < m_depth ? static_cast<int32_t>(m_indexes[level]) : 0;
}

uint32_t MMSAddress::id(uint32_t level) const
{
    return level < m_depth ? m_ids[level] : 0;
}

bool MMSAddress::isWildcard(uint32_t level) const
{
    return level < m_depth && static_cast<int32_t>(m_indexes[level]) == kWildcard;
}

bool MMSAddress::isFullyIndexed() const
{
    for (uint32_t level = 0; level < m_depth; ++level) {
        if (isWildcard(level))
            return false;
    }
    return true;
}

int32_t MMSAddress::setIndex(uint32_t level, int32_t index)
{
    // The kMaxDepth test is needed besides isValidIndex(), which accepts a wildcard at any level
    // and would let the write run past the array.
    if (level >= kMaxDepth || !isValidIndex(level, index))
        return kResultFailed;
    m_indexes[level] = static_cast<uint32_t>(index);
    return 0;
}

// Each level is handled by itself: a bad index leaves that level as it was and the others are
// still set. With sizes 2 and 3, the indexes 5 and 1 leave level 0 alone, set level 1 to 1 and
// return kResultFailed.
int32_t MMSAddress::setIndices(int32_t index0, int32_t index1, int32_t index2, int32_t index3, int32_t index4)
{
    const int32_t indexes[kMaxDepth] = { index0, index1, index2, index3, index4 };
    int32_t result = 0;
    for (uint32_t level = 0; level < m_depth && level < kMaxDepth; ++level) {
        if (isValidIndex(level, indexes[level]))
            m_indexes[level] = static_cast<uint32_t>(indexes[level]);
        else
            result = kResultFailed;
    }
    return result;
}

int32_t MMSAddress::setIndexArray(const int32_t* indexes, uint32_t count)
{
    int32_t result = 0;
    for (uint32_t level = 0; level < m_depth; ++level) {
        // Levels the caller gave no index for go to element 0, unlike an out-of-range index, which
        // keeps the old one and makes the result a failure.
        if (indexes == nullptr || level >= count) {
            m_indexes[level] = 0;
        } else if (isValidIndex(level, indexes[level])) {
            m_indexes[level] = static_cast<uint32_t>(indexes[level]);
        } else {
            result = kResultFailed;
        }
    }
    return result;
}

int32_t MMSAddress::setWildcard(uint32_t level)
{
    // A level outside the address changes nothing, and the result is still 0.
    if (level < m_depth)
        m_indexes[level] = static_cast<uint32_t>(kWildcard);
    return 0;
}

int32_t MMSAddress::setAllWildcards()
{
    for (uint32_t level = 0; level < m_depth; ++level)
        m_indexes[level] = static_cast<uint32_t>(kWildcard);
    return 0;
}

// ---- structure -----------------------------------------------------------------------------

MMSAddress MMSAddress::child(uint32_t childNumber) const
{
    // There is no room for another id at full depth, so the answer is an unset address, as it is
    // for a child number the field does not have.
    if (m_depth >= kMaxDepth) {
        K_DBGBRK();
        return MMSAddress();
    }
    if (childNumber >= childCount())
        return MMSAddress();
    MMSAddress deeper(*this);
    deeper.m_ids[m_depth] = childNumber;
    // Needed because setIndex() can store a wildcard beyond the depth; without the reset it would
    // come into force as the new level becomes part of the address.
    deeper.m_indexes[m_depth] = 0;
    deeper.m_depth = m_depth + 1;
    return deeper;
}

uint32_t MMSAddress::childCount() const
{
    uint32_t count = 0;
    if (m_field == nullptr || m_field->getChildCount(&count, m_rootName, m_ids, m_depth) < 0)
        return 0;
    return count;
}

uint32_t MMSAddress::type(int32_t* result) const
{
    uint32_t typeCode = 0;
    int32_t answer = kResultFailed;
    if (isSet()) {
        answer = folded(m_field->getType(&typeCode, m_rootName, m_ids, m_depth));
        // Whatever the field wrote before failing is dropped, so a failure always returns type 0.
        if (answer != 0)
            typeCode = 0;
    }
    if (result != nullptr)
        *result = answer;
    return typeCode;
}

int32_t MMSAddress::getPath(char* buffer, uint32_t size) const
{
    if (buffer == nullptr || size == 0 || !isSet())
        return kResultFailed;
    return folded(m_field->getPathText(buffer, size, m_rootName, m_ids, m_depth, 0));
}

uint32_t MMSAddress::pathLength() const
{
    uint32_t length = 0;
    if (!isSet() || m_field->getPathTextLength(&length, m_rootName, m_ids, m_depth, 0) < 0)
        return 0;
    return length;
}

// ---- attributes ----------------------------------------------------------------------------

int32_t MMSAddress::readAttribute(int32_t accessKind, KVariant& value) const
{
    if (!isSet())
        return kResultFailed;
    // The whole address goes to the bindings, indexes included. Nominal value, step, scaling and
    // kind below ask the field directly with the ids alone, so indexes and wildcards have no
    // effect on them.
    return folded(productBindings().mmsAddressAccess(accessKind, value, *this, nullptr, 0, 0));
}

int32_t MMSAddress::getMinimum(KVariant& value) const
{
    return readAttribute(kAccessMinimum, value);
}

int32_t MMSAddress::getMaximum(KVariant& value) const
{
    return readAttribute(kAccessMaximum, value);
}

int32_t MMSAddress::getDefaultValue(KVariant& value) const
{
    return readAttribute(kAccessDefault, value);
}

int32_t MMSAddress::getNominal(KVariant& value) const
{
    if (!isSet())
        return kResultFailed;
    return folded(m_field->getNominal(&value, m_rootName, m_ids, m_depth));
}

int32_t MMSAddress::getStep(KVariant& value) const
{
    if (!isSet())
        return kResultFailed;
    return folded(m_field->getStep(&value, m_rootName, m_ids, m_depth));
}

int32_t MMSAddress::getScaling(int32_t& scaling) const
{
    // An unset address leaves the neutral factor 1 here rather than an undefined value.
    scaling = 1;
    if (!isSet())
        return kResultFailed;
    return folded(m_field->getScaling(&scaling, m_rootName, m_ids, m_depth));
}

int32_t MMSAddress::getKind(int32_t& kind) const
{
    kind = 0;
    if (!isSet() || m_field->getKind(&kind, m_rootName, m_ids, m_depth) < 0)
        return kResultFailed;
    // Success returns the kind itself, not 0, so callers must test for a negative result. For kind
    // 3 this returns 3, and kind() turns that into result 0.
    return kind;
}

// ---- reading -------------------------------------------------------------------------------

int32_t MMSAddress::getValue(KVariant& value, uint8_t* changed, uint8_t option, uint32_t subscriber) const
{
    // A single value cannot stand for several elements, so an address with a wildcard fails here;
    // getValues() is the call for those.
    if (!isSet() || !isFullyIndexed())
        return kResultFailed;
    return folded(productBindings().mmsAddressAccess(kAccessValue, value, *this, changed, option, subscriber));
}

int32_t MMSAddress::getValues(
    int32_t accessKind, std::vector<KVariant>& values, uint8_t* changed, uint8_t option, uint32_t subscriber) const
{
    if (!isSet())
        return kResultFailed;
    values.clear();
    const ProductBindings& bindings = productBindings();
    auto readElement = [&](const MMSAddress& element) {
        KVariant value;
        // A failed element adds nothing to the list, so later values move up: if the second of
        // three fails, the list holds two and the result of the wildcard walk is still 0.
        if (bindings.mmsAddressAccess(accessKind, value, element, changed, option, subscriber) < 0)
            return kResultFailed;
        values.push_back(value);
        return 0;
    };
    // Held over the whole walk, so that writeElements(), which takes the same mutex exclusively,
    // cannot change some elements between two reads.
    MMS::MutexLock lock(m_field->getMutex(), MMS::MutexLock::kParameter | MMS::MutexLock::kShared);
    return forEachElement(*this, *this, 0, readElement);
}

KVariant MMSAddress::value(int32_t* result, uint8_t* changed, uint8_t option, uint32_t subscriber) const
{
    KVariant read;
    const int32_t answer = getValue(read, changed, option, subscriber);
    // The caller gets a cleared value on failure, not a partly filled one.
    if (answer != 0)
        read.clear();
    if (result != nullptr)
        *result = answer;
    return read;
}

namespace {

    using AttributeGetter = int32_t (MMSAddress::*)(KVariant&) const;

    // Shared by the by-value attribute getters: runs the given member function and clears the
    // value when it fails.
    KVariant attributeOf(const MMSAddress& address, AttributeGetter getter, int32_t* result)
    {
        KVariant read;
        const int32_t answer = (address.*getter)(read);
        if (answer != 0)
            read.clear();
        if (result != nullptr)
            *result = answer;
        return read;
    }

} // namespace

KVariant MMSAddress::minimum(int32_t* result) const
{
    return attributeOf(*this, &MMSAddress::getMinimum, result);
}

KVariant MMSAddress::maximum(int32_t* result) const
{
    return attributeOf(*this, &MMSAddress::getMaximum, result);
}

KVariant MMSAddress::defaultValue(int32_t* result) const
{
    return attributeOf(*this, &MMSAddress::getDefaultValue, result);
}

KVariant MMSAddress::nominal(int32_t* result) const
{
    return attributeOf(*this, &MMSAddress::getNominal, result);
}

KVariant MMSAddress::step(int32_t* result) const
{
    return attributeOf(*this, &MMSAddress::getStep, result);
}

int32_t MMSAddress::kind(int32_t* result) const
{
    int32_t kindValue = 0;
    const int32_t answer = getKind(kindValue);
    if (result != nullptr)
        *result = answer < 0 ? answer : 0;
    return kindValue;
}

int32_t MMSAddress::scaling(int32_t* result) const
{
    int32_t scalingValue = 1;
    const int32_t answer = getScaling(scalingValue);
    if (result != nullptr)
        *result = answer;
    return scalingValue;
}

bool MMSAddress::isChanged(uint8_t option, uint32_t subscriber) const
{
    if (m_field == nullptr)
        return false;
    if (!isFullyIndexed()) {
        K_DBGBRK();
        return false;
    }
    // Without a subscriber the calling task's id is the key under which the field is asked for
    // changes.
    const uint32_t key = subscriber != 0 ? subscriber : productBindings().currentTaskId();
    uint8_t changed = 0;
    if (m_field->isChanged(&changed, m_rootName, m_ids, m_indexes, m_depth, option, key) < 0)
        return false;
    return changed != 0;
}

bool MMSAddress::isWritable(uint32_t origin) const
{
    // The exemption is tested first, so an exempt address does not consult the bindings at all.
    if (m_userLevelExempt != 0)
        return true;
    return productBindings().userLevelAllowsChange(*this, origin);
}

// ---- writing -------------------------------------------------------------------------------

int32_t MMSAddress::setValue(const KVariant& value, uint32_t origin, uint8_t w1, uint8_t w2, uint8_t w3, uint32_t w4)
{
    if (!isSet())
        return kResultFailed;
    if (!isWritable(origin))
        return refuseSingleWrite(value);
    return writeElements(std::vector<KVariant> { value }, origin, w1, w2, w3, w4);
}

int32_t MMSAddress::setStringValue(const char* text, uint32_t origin, uint8_t w1, uint8_t w2, uint8_t w3, uint32_t w4)
{
    if (text == nullptr)
        return kResultFailed;
    // The size includes the terminating zero: a text of 3 characters is stored with size 4.
    const KVariant value(text, static_cast<uint32_t>(std::strlen(text)) + 1);
    if (!isWritable(origin))
        return refuseSingleWrite(value);
    return setValue(value, origin, w1, w2, w3, w4);
}

int32_t MMSAddress::setValues(
    const std::vector<KVariant>& values, uint32_t origin, uint8_t w1, uint8_t w2, uint8_t w3, uint32_t w4)
{
    if (!isSet())
        return kResultFailed;
    if (isWritable(origin))
        return writeElements(values, origin, w1, w2, w3, w4);
    std::vector<KVariant> current;
    // The result is ignored: a failed or incomplete read gives a list of another length, which
    // counts as a difference and is reported.
    static_cast<void>(getValues(kAccessValue, current));
    if (!sameValues(current, values))
        static_cast<void>(productBindings().reportPermissionDenied());
    // Writing the values already present is refused as well, but without a report to the user.
    return kResultRefusedByUserLevel;
}

// Uses the field without a check of its own, so callers test isSet() first.
int32_t MMSAddress::writeElements(
    const std::vector<KVariant>& values, uint32_t origin, uint8_t w1, uint8_t w2, uint8_t w3, uint32_t w4)
{
    size_t next = 0;
    auto writeElement = [&](const MMSAddress& element) {
        // Values are used up in walk order, outermost level slowest. Two values over three
        // wildcard elements write the first two, leave the third alone and still return 0.
        if (next >= values.size())
            return kResultFailed;
        // The position advances before the write, so an element that fails uses up its value and
        // the following ones keep theirs.
        const KVariant& value = values[next++];
        // The walk changes only indexes, so ids and depth can come from this address while the
        // indexes come from the element.
        return folded(m_field->setValue(value, m_rootName, m_ids, element.m_indexes, m_depth,
            static_cast<uint8_t>(origin), w1, w2, w3, w4, nullptr));
    };
    MMS::MutexLock lock(m_field->getMutex(), MMS::MutexLock::kParameter | MMS::MutexLock::kExclusive);
    return forEachElement(*this, *this, 0, writeElement);
}

int32_t MMSAddress::refuseSingleWrite(const KVariant& value) const
{
    KVariant current;
    // Read only to decide whether the refusal is worth reporting; the write is refused either way.
    static_cast<void>(getValue(current));
    if (current != value)
        static_cast<void>(productBindings().reportPermissionDenied());
    return kResultRefusedByUserLevel;
}

} // namespace MMSFUNC
