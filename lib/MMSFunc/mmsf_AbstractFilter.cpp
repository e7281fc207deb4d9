/*
 * Keeps a byte map with the layout of a field's image and marks elements in it through the mms
 * filter functions. The map comes from initialize or from another filter through assign; without
 * one, marking and merging fail. select and deselect share mark, which lets markExpanded resolve
 * wildcards recursively down to concrete addresses. The any-selected flag is kept beside the map
 * and not computed from it, so it can stay set after every element was deselected singly.
 */
#include "MMSFunc/mmsf_AbstractFilter.h"

#include "MMSFunc/mmsf_FieldCollection.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "MMSFunc/mmsf_NodeImageReader_p.h"
#include "MMSFunc/mmsf_Result.h"

#include "mms/ImageFunctions.h"
#include "mms/OrCommand.h"
#include "mms/SelectionMapFunctions.h"

#include <cstring>
#include <new>

namespace MMSFUNC {

namespace {

    constexpr uint32_t kImageHeaderSize = 88;

    // Two maps have the same layout when their sizes and definition headers agree.
    bool haveSameLayout(const uint8_t* first, uint32_t firstSize, const uint8_t* second, uint32_t secondSize)
    {
        if (firstSize != secondSize)
            return false;
        // Zeroed so that bytes a call might leave unwritten compare equal in both headers.
        uint8_t firstHeader[kImageHeaderSize] = {};
        uint8_t secondHeader[kImageHeaderSize] = {};
        uint8_t firstOrder = 0;
        uint8_t secondOrder = 0;
        if (mmsImageGetDefinitionId(firstHeader, &firstOrder, first, firstSize) < 0
            || mmsImageGetDefinitionId(secondHeader, &secondOrder, second, secondSize) < 0)
            return false;
        return firstOrder == secondOrder && std::memcmp(firstHeader, secondHeader, kImageHeaderSize) == 0;
    }

} // namespace

AbstractFilter::AbstractFilter() = default;

AbstractFilter::AbstractFilter(const AbstractFilter& other)
{
    // During construction this reaches the assign of this class, not an override in a derived one.
    // The result is dropped: after a failed allocation the new filter simply has no map.
    assign(other);
}

AbstractFilter& AbstractFilter::operator=(const AbstractFilter& other)
{
    assign(other);
    return *this;
}

AbstractFilter::~AbstractFilter() = default;

int32_t AbstractFilter::initialize(const FieldCollection* collection, int32_t fieldIndex, bool selectAll)
{
    if (!collection || m_map)
        return kResultFailed;
    MMS::IField* field = collection->facade(fieldIndex);
    if (!field)
        return kResultFailed;
    uint32_t size = 0;
    int32_t result = kResultFailed;
    // The image is read for its layout; the marking below then sets or clears all its elements.
    std::unique_ptr<uint8_t[]> map = NodeImageReader(*field, nullptr).readAll(&size, &result);
    if (!map)
        return kResultFailed;
    // Marking works on the local map, which becomes the member only on success. A failed call thus
    // leaves the filter without a map, and initialize can be called again.
    const int32_t marked
        = selectAll ? mmsFilterSetAll(map.get(), size, nullptr) : mmsFilterClearAll(map.get(), size, nullptr);
    if (marked < 0)
        return kResultFailed;
    m_map = std::move(map);
    m_size = size;
    return 0;
}

int32_t AbstractFilter::selectAll()
{
    if (!m_map || mmsFilterSetAll(m_map.get(), m_size, nullptr) < 0)
        return kResultFailed;
    m_anySelected = 1;
    return 0;
}

int32_t AbstractFilter::clearAll()
{
    if (!m_map || mmsFilterClearAll(m_map.get(), m_size, nullptr) < 0)
        return kResultFailed;
    m_anySelected = 0;
    return 0;
}

int32_t AbstractFilter::select(const MMSAddress& address)
{
    const int32_t result = mark(address, true);
    if (result >= 0)
        m_anySelected = 1;
    return result;
}

int32_t AbstractFilter::deselect(const MMSAddress& address)
{
    return mark(address, false);
}

int32_t AbstractFilter::merge(const AbstractFilter& other)
{
    // The OR runs over m_size bytes of both buffers, so equal sizes keep it in bounds, and equal
    // headers ensure that the same byte belongs to the same element.
    if (!m_map || !other.data() || !haveSameLayout(m_map.get(), m_size, other.data(), other.size()))
        return kResultFailed;
    if (MMS::OrCommand().merge(m_map.get(), other.data(), m_size) < 0)
        return kResultFailed;
    if (other.isAnySelected())
        m_anySelected = 1;
    return 0;
}

int32_t AbstractFilter::assign(const AbstractFilter& other)
{
    if (&other == this)
        return 0;
    const uint8_t* source = other.data();
    // A source without a map counts as size 0, which makes this filter drop its own map below.
    const uint32_t size = source ? other.size() : 0;
    // A buffer of the right size is reused. Otherwise the new one is allocated before the old one
    // is released, so a failed allocation leaves this filter unchanged.
    if (size != m_size || !m_map) {
        std::unique_ptr<uint8_t[]> map;
        if (size > 0) {
            map.reset(new (std::nothrow) uint8_t[size]);
            if (!map)
                return kResultFailed;
        }
        m_map = std::move(map);
        m_size = size;
    }
    if (size > 0)
        std::memcpy(m_map.get(), source, size);
    m_anySelected = other.isAnySelected() ? 1 : 0;
    return 0;
}

int32_t AbstractFilter::checkArguments(const void* first, const void* second) const
{
    return first && second ? 0 : kResultFailed;
}

const uint8_t* AbstractFilter::data() const
{
    return m_map.get();
}

uint32_t AbstractFilter::size() const
{
    return m_size;
}

int32_t AbstractFilter::reserved11() const
{
    return 0;
}

bool AbstractFilter::isAnySelected() const
{
    return m_anySelected != 0;
}

int32_t AbstractFilter::mark(const MMSAddress& address, bool selected)
{
    if (!m_map || address.depth() == 0)
        return kResultFailed;
    return markExpanded(address, 0, selected);
}

int32_t AbstractFilter::markExpanded(const MMSAddress& address, uint32_t fromLevel, bool selected)
{
    // Levels before fromLevel already hold concrete indexes, so the search for the next wildcard
    // starts there. If none is left, the address names one node and can be marked directly.
    uint32_t level = fromLevel;
    while (level < address.depth() && !address.isWildcard(level))
        ++level;
    if (level == address.depth()) {
        const uint32_t* ids = address.idArray();
        const uint32_t* indexes = address.indexArray();
        const int32_t result = selected
            ? mmsFilterSetAddress(m_map.get(), m_size, nullptr, ids, indexes, address.depth())
            : mmsFilterClearAddress(m_map.get(), m_size, nullptr, ids, indexes, address.depth());
        return result < 0 ? kResultFailed : 0;
    }
    // Every combination of the wildcard levels' indexes; single failures do not fail the expansion.
    const int32_t count = address.getMaxIndex(level) - address.getMinIndex(level) + 1;
    // The indexes are set in a copy, so the caller's address keeps its wildcard. Limits of 0 and 7
    // give a count of 8 and the indexes 0 to 7; a second wildcard level with 4 elements makes 32
    // addresses in all.
    MMSAddress element(address);
    for (int32_t index = 0; index < count; ++index) {
        if (element.setIndex(level, index) == 0)
            markExpanded(element, level + 1, selected);
    }
    // An expansion returns 0 whatever its single elements gave, so select sets the any-selected
    // flag after it.
    return 0;
}

} // namespace MMSFUNC
