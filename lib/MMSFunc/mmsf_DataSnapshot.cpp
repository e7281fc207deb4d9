/*
 * Keeps a private copy of a field's image bytes and merges it back into a field on request. Bytes
 * enter either from the caller through store() or from a field through captureImage(), and leave
 * through write(). The root name and base address are kept beside the bytes, because value() and
 * putValue() need them to find a parameter inside the copy. An address of depth 0 stands for the
 * whole root, so the public calls that take an address refuse it before they reach the shared
 * private methods.
 */
#include "MMSFunc/mmsf_DataSnapshot.h"

#include "MMSFunc/mmsf_AbstractFilter.h"
#include "MMSFunc/mmsf_NodeImageReader_p.h"
#include "MMSFunc/mmsf_Result.h"

#include "klib/KVariant.h"
#include "mms/ByteOrderCode.h"
#include "mms/ByteOrderConverter.h"
#include "mms/IField.h"
#include "mms/ImageFunctions.h"
#include "mms/ImageLayout.h"

#include <cstring>
#include <new>
#include <utility>

namespace MMSFUNC {

namespace {

    constexpr uint8_t kWholeRootOption = 1;
    constexpr uint8_t kWriteByType = 0;
    constexpr uint8_t kNotifyWord = 1;
    constexpr uint32_t kNoSubscriber = 0;
    constexpr uint32_t kNoExtra = 0;

    // The option word of an image write: bit 0 the last flag, bit 1 "do not wake the
    // subscribers", bits 4 to 7 the group.
    uint8_t writeOptionWord(uint32_t group, bool notify, uint8_t last)
    {
        // Only the low four bits of the group survive. Group 0x12 without notification and with
        // the last flag set gives 0x20 | 0x02 | 0x01 = 0x23.
        return static_cast<uint8_t>((last != 0 ? 0x01u : 0u) | (notify ? 0u : 0x02u) | ((group & 0x0Fu) << 4));
    }

    // The node ids and indexes of the target's levels below the base's depth: where the target
    // lies inside data taken under the base address.
    struct RelativePath {
        RelativePath(const MMSAddress& base, const MMSAddress& target)
        {
            // With a base of depth 2 and a target of depth 5, levels 2, 3 and 4 land in slots 0 to
            // 2 and depth becomes 3. A target no deeper than the base leaves depth 0, which the
            // callers test for. The shared upper levels are not compared, so the caller must pass
            // a target that lies below the base.
            for (uint32_t level = base.depth(); level < target.depth(); ++level) {
                ids[depth] = target.idArray()[level];
                indexes[depth] = target.indexArray()[level];
                ++depth;
            }
        }

        uint32_t ids[MMSAddress::kMaxDepth] = {};
        uint32_t indexes[MMSAddress::kMaxDepth] = {};
        uint32_t depth = 0;
    };

} // namespace

DataSnapshot::DataSnapshot() = default;

DataSnapshot::DataSnapshot(const DataSnapshot& other)
{
    *this = other;
}

DataSnapshot& DataSnapshot::operator=(const DataSnapshot& other)
{
    if (&other == this)
        return *this;
    // Emptied first, so an invalid source or a failed allocation leaves an empty snapshot.
    // Assignment has no result code; isValid() tells whether the copy holds data.
    clear();
    if (other.isValid() && reserve(other.m_length)) {
        std::memcpy(m_data.get(), other.m_data.get(), other.m_length);
        m_rootName = other.m_rootName;
        m_address = other.m_address;
    }
    return *this;
}

DataSnapshot::DataSnapshot(DataSnapshot&& other) noexcept
{
    *this = std::move(other);
}

// The moved-from snapshot is left empty.
DataSnapshot& DataSnapshot::operator=(DataSnapshot&& other) noexcept
{
    if (&other == this)
        return *this;
    m_rootName = std::move(other.m_rootName);
    m_address = other.m_address;
    m_data = std::move(other.m_data);
    m_length = std::exchange(other.m_length, 0);
    // Needed although the buffer is already gone: a moved-from string has unspecified content, and
    // the address was only copied.
    other.clear();
    return *this;
}

DataSnapshot::~DataSnapshot() = default;

int32_t DataSnapshot::setData(
    MMS::IField* field, const char* rootName, const MMSAddress& address, const uint8_t* bytes, uint32_t length)
{
    if (address.depth() == 0)
        return kResultFailed;
    return store(field, rootName, address, bytes, length);
}

int32_t DataSnapshot::setData(MMS::IField* field, const char* rootName, const uint8_t* bytes, uint32_t length)
{
    return store(field, rootName, MMSAddress(), bytes, length);
}

int32_t DataSnapshot::capture(MMS::IField* field, const char* rootName, const MMSAddress& address, uint8_t option)
{
    if (address.depth() == 0)
        return kResultFailed;
    return captureImage(field, rootName, address, option, false);
}

int32_t DataSnapshot::captureWithDefaults(
    MMS::IField* field, const char* rootName, const MMSAddress& address, uint8_t option)
{
    if (address.depth() == 0)
        return kResultFailed;
    return captureImage(field, rootName, address, option, true);
}

int32_t DataSnapshot::capture(MMS::IField* field, const char* rootName)
{
    return captureImage(field, rootName, MMSAddress(), kWholeRootOption, false);
}

int32_t DataSnapshot::restore(MMS::IField* field, const char* rootName, const MMSAddress& address,
    const AbstractFilter* filter, uint32_t origin, uint32_t group, bool notify, uint8_t last) const
{
    if (address.depth() == 0)
        return kResultFailed;
    return write(field, rootName, address, filter, origin, group, notify, last);
}

int32_t DataSnapshot::restore(MMS::IField* field, const char* rootName, const AbstractFilter* filter, uint32_t origin,
    uint32_t group, bool notify, uint8_t last) const
{
    return write(field, rootName, MMSAddress(), filter, origin, group, notify, last);
}

void DataSnapshot::clear()
{
    m_rootName.clear();
    m_address = MMSAddress();
    m_data.reset();
    m_length = 0;
}

KVariant DataSnapshot::value(const MMSAddress& target, int32_t* result) const
{
    KVariant value;
    // The path is counted from the base address of the data. For a snapshot of the whole root that
    // base has depth 0, so the target's full path is used.
    const RelativePath path(m_address, target);
    int32_t status = kResultFailed;
    if (isValid() && path.depth > 0
        && mmsImageGetValue(m_data.get(), m_length, imageRootName(), path.ids, path.indexes, path.depth, &value) >= 0)
        status = 0;
    // Drops whatever a failed lookup may have left in the variant, so failure always comes with an
    // empty value.
    if (status < 0)
        value.clear();
    if (result)
        *result = status;
    return value;
}

// Changes only the copy; a field receives the new value when the snapshot is restored into it.
int32_t DataSnapshot::putValue(const MMSAddress& target, const KVariant& value)
{
    const RelativePath path(m_address, target);
    if (!isValid() || path.depth == 0)
        return kResultFailed;
    const int32_t result = mmsImageSetValue(
        m_data.get(), m_length, imageRootName(), path.ids, path.indexes, path.depth, &value, kWriteByType);
    return result < 0 ? kResultFailed : 0;
}

int32_t DataSnapshot::store(
    MMS::IField* field, const char* rootName, const MMSAddress& address, const uint8_t* bytes, uint32_t length)
{
    if (!field)
        return kResultFailed;
    if (!bytes || length == 0)
        return 0;
    // Nothing has been changed before this point, and reserve() keeps the old buffer when it
    // fails, so a failed allocation leaves the previous snapshot intact.
    if (!reserve(length))
        return kResultFailed;
    std::memcpy(m_data.get(), bytes, length);
    m_rootName = rootName ? rootName : "";
    m_address = address;
    // A console of the other byte order wrote it: taken into the host's order once, so values
    // read and written inside the copy are right. A damaged image stays as it came.
    uint8_t order = 0;
    // The length test must come first, because reading the tag needs kOrderTagSize bytes from
    // kHeaderOrderAt on. The conversion works on the copy, so the caller's bytes are not altered.
    if (length >= MMS::Image::kHeaderOrderAt + MMS::Image::kOrderTagSize
        && !isFailure(MMS::Image::byteOrderFromTag(m_data.get() + MMS::Image::kHeaderOrderAt, &order))
        && order != MMS::Image::kHostOrder)
        MMS::Image::ByteOrderConverter::imageToHost(m_data.get(), length, nullptr);
    return 0;
}

int32_t DataSnapshot::captureImage(
    MMS::IField* field, const char* rootName, const MMSAddress& address, uint8_t option, bool withDefaults)
{
    if (!field)
        return kResultFailed;
    const NodeImageReader reader(*field, rootName, address, option);
    uint32_t size = 0;
    // Up to here the old content is untouched, so a failed size query keeps it. Later failures
    // empty the snapshot, since the buffer may then hold a partial image.
    if (reader.size(&size) < 0 || size == 0)
        return kResultFailed;
    if (!reserve(size)) {
        clear();
        return kResultFailed;
    }
    // Must be set before the defaults are filled in: writeDefault() looks up parameters under this
    // root name.
    m_rootName = rootName ? rootName : "";
    m_address = address;
    if (reader.read(m_data.get(), size) < 0 || (withDefaults && fillDefaults(address, address) < 0)) {
        clear();
        return kResultFailed;
    }
    return 0;
}

// Root name and address come from the caller, not from the snapshot, so data can be written to
// another place than the one it was taken from. Only the low eight bits of origin are passed on.
int32_t DataSnapshot::write(MMS::IField* field, const char* rootName, const MMSAddress& address,
    const AbstractFilter* filter, uint32_t origin, uint32_t group, bool notify, uint8_t last) const
{
    if (!field || !isValid())
        return kResultFailed;
    const uint8_t* map = filter ? filter->data() : nullptr;
    const uint32_t mapSize = map ? filter->size() : 0;
    // The whole root is addressed by null id and index arrays together with depth 0.
    const bool wholeRoot = address.depth() == 0;
    const int32_t result = field->mergeRootImage(m_data.get(), m_length, map, mapSize, rootName,
        wholeRoot ? nullptr : address.idArray(), wholeRoot ? nullptr : address.indexArray(), address.depth(),
        static_cast<uint8_t>(origin), kNotifyWord, writeOptionWord(group, notify, last), kNoSubscriber, kNoExtra);
    return result < 0 ? kResultFailed : 0;
}

// Every element of every array below the base receives its default; a parameter named by the
// base itself keeps the value read.
int32_t DataSnapshot::fillDefaults(const MMSAddress& base, const MMSAddress& current)
{
    // A node without children is a parameter and ends the recursion; other nodes are walked child
    // by child and element by element.
    const uint32_t children = current.childCount();
    if (children == 0)
        return writeDefault(base, current);
    int32_t result = 0;
    for (uint32_t number = 0; number < children; ++number) {
        MMSAddress child = current.child(number);
        if (child.depth() == 0)
            return kResultFailed;
        const uint32_t level = child.depth() - 1;
        // Both bounds are inclusive: bounds of 1 and 4 give a count of 4, and index runs from 0 to
        // 3.
        const int32_t count = child.getMaxIndex(level) - child.getMinIndex(level) + 1;
        for (int32_t index = 0; index < count; ++index) {
            // A failed element is remembered but does not stop the others. The child address is
            // reused, with only its last level changing between rounds.
            if (child.setIndex(level, index) < 0 || fillDefaults(base, child) < 0)
                result = kResultFailed;
        }
    }
    return result;
}

int32_t DataSnapshot::writeDefault(const MMSAddress& base, const MMSAddress& parameter)
{
    int32_t read = kResultFailed;
    const KVariant defaultValue = parameter.defaultValue(&read);
    const RelativePath path(base, parameter);
    // Neither case is an error: a parameter whose default cannot be read keeps the captured value,
    // and depth 0 means that the base itself is the parameter.
    if (read < 0 || path.depth == 0)
        return 0;
    const int32_t result = mmsImageSetValue(
        m_data.get(), m_length, imageRootName(), path.ids, path.indexes, path.depth, &defaultValue, kWriteByType);
    return result < 0 ? kResultFailed : 0;
}

// A buffer of the same length is reused; otherwise the new one replaces the old only once it
// exists. Old content is not carried over, so callers must fill the buffer afterwards. They pass
// lengths above 0.
bool DataSnapshot::reserve(uint32_t length)
{
    if (m_data && m_length == length)
        return true;
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[length]);
    if (!buffer)
        return false;
    m_data = std::move(buffer);
    m_length = length;
    return true;
}

// An empty name is handed on as null, so a snapshot taken with a null root name passes null again
// in later lookups.
const char* DataSnapshot::imageRootName() const
{
    return m_rootName.empty() ? nullptr : m_rootName.c_str();
}

} // namespace MMSFUNC
