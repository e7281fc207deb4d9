/*
 * Keeps the ports in a map that owns them by id and fills it from two constant tables on request.
 * Both create calls go through addPort, where the first port of an id wins. The tables share no
 * id, so they can be loaded in either order, and loading one again leaves its existing ports and
 * their current values alone.
 */
#include "ZephraCore/ZephraGPIOCollectionImpl.h"

#include "ZephraCore/ZephraGPIOPortImpl.h"

#include <cstddef>

namespace ZEPHRA {

namespace {

    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000);

    // Group and pin name the board wiring; an in-memory port keeps only id, enable and value.
    struct PortRow {
        int32_t id;
        int32_t group;
        int32_t pin;
        uint8_t enabled;
        uint8_t value;
    };

    // The board revision inputs.
    constexpr PortRow kPortSet1[] = {
        { 35, 3, 4, 0, 0 },
        { 36, 3, 13, 0, 0 },
        { 37, 0, 23, 0, 0 },
    };

    constexpr PortRow kPortSet2[] = {
        { 38, 0, 6, 1, 0 },
        { 0, 0, 18, 0, 0 },
        { 1, 0, 20, 1, 1 },
        { 2, 0, 22, 1, 1 },
        { 3, 0, 26, 1, 1 },
        { 4, 0, 27, 1, 1 },
        { 5, 1, 4, 0, 0 },
        { 6, 1, 5, 0, 0 },
        { 7, 1, 6, 0, 0 },
        { 8, 1, 7, 0, 0 },
        { 9, 1, 12, 0, 0 },
        { 10, 1, 13, 0, 0 },
        { 11, 1, 14, 1, 0 },
        { 16, 1, 22, 1, 1 },
        { 17, 1, 24, 0, 0 },
        { 18, 1, 25, 0, 0 },
        { 19, 1, 28, 1, 1 },
        { 20, 1, 29, 0, 0 },
        { 21, 2, 0, 1, 1 },
        { 22, 2, 1, 0, 0 },
        { 23, 2, 2, 0, 0 },
        { 24, 2, 3, 1, 1 },
        { 25, 2, 4, 1, 0 },
        { 26, 2, 5, 1, 0 },
        { 27, 2, 22, 0, 0 },
        { 28, 2, 23, 1, 0 },
        { 29, 2, 26, 0, 0 },
        { 30, 2, 27, 1, 0 },
        { 31, 2, 28, 0, 0 },
        { 32, 2, 29, 1, 0 },
        { 33, 2, 30, 1, 1 },
        { 34, 2, 31, 1, 1 },
    };

    // Reports 0 even when addPort refuses a row, so a repeated call also succeeds.
    template <size_t N> int32_t createPorts(ZephraGPIOCollectionImpl& collection, const PortRow (&rows)[N])
    {
        // An id already present keeps its first port; the table's own port is dropped.
        for (const PortRow& row : rows)
            collection.addPort(row.id, std::make_unique<ZephraGPIOPortImpl>(row.id, row.enabled, row.value));
        return 0;
    }

} // namespace

ZephraGPIOCollectionImpl::ZephraGPIOCollectionImpl() = default;
// Defined here because destroying the map's unique_ptr values needs the complete IGPIOPort type,
// which the header only forward-declares.
ZephraGPIOCollectionImpl::~ZephraGPIOCollectionImpl() = default;

int32_t ZephraGPIOCollectionImpl::createPortSet1()
{
    return createPorts(*this, kPortSet1);
}

int32_t ZephraGPIOCollectionImpl::createPortSet2()
{
    return createPorts(*this, kPortSet2);
}

int32_t ZephraGPIOCollectionImpl::clear()
{
    // Pointers obtained from findPort dangle after this.
    m_Ports.clear();
    return 0;
}

int32_t ZephraGPIOCollectionImpl::addPort(int32_t id, std::unique_ptr<IGPIOPort> port)
{
    if (!port)
        return kFailed;
    // The second member of emplace's result is false when the id already exists, and the map then
    // keeps its old entry.
    return m_Ports.emplace(id, std::move(port)).second ? 0 : kFailed;
}

IGPIOPort* ZephraGPIOCollectionImpl::findPort(int32_t id)
{
    const auto it = m_Ports.find(id);
    // The map keeps ownership; the caller gets a plain pointer, or null for an unknown id.
    return it == m_Ports.end() ? nullptr : it->second.get();
}

} // namespace ZEPHRA
