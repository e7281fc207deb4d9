/*
 * Builds the "Mix" tree for the root tests and wraps a root around it for short calls. defineMix
 * adds the nodes through two helpers; the MixRoot constructor makes the memory and the root,
 * defines the tree and, if asked, activates it. After that, set and get turn id and index vectors
 * into the root's pointer-and-length calls, and drain walks the flagged elements of one key.
 */
#include "RootFixture.h"

#include <cstring>

#include "mms/MmsResult.h"

namespace mmstest {

namespace {

    int32_t parameter(MMS::Root& root, const Ids& parent, const char* name, uint32_t arraySize, uint32_t type,
        const KVariant* minimum = nullptr, const KVariant* maximum = nullptr, const KVariant* defaultValue = nullptr)
    {
        // The new id is dropped: ids follow the order of adding under each parent, as MixIds lists
        // them.
        uint32_t id = 0;
        return root.addParameter(&id, parent.data(), static_cast<uint32_t>(parent.size()), name, arraySize, type,
            minimum, maximum, defaultValue, nullptr, nullptr, nullptr, 0, 0, 0);
    }

    int32_t collection(MMS::Root& root, const Ids& parent, const char* name, uint32_t arraySize)
    {
        uint32_t id = 0;
        return root.addCollection(&id, parent.data(), static_cast<uint32_t>(parent.size()), name, arraySize);
    }

} // namespace

int32_t defineMix(MMS::Root& root)
{
    const KVariant masterMin(int32_t { -100 });
    const KVariant masterMax(int32_t { 100 });
    const KVariant zero(int32_t { 0 });
    const KVariant textMax(uint32_t { 8 });
    const KVariant text("init", 4);
    const KVariant ten(uint32_t { 10 });
    const KVariant gainMin(int32_t { -50 });
    const KVariant gainMax(int32_t { 50 });
    const KVariant thousand(uint32_t { 1000 });
    // A braced list is evaluated left to right, so the order here fixes the ids: { 2 } is a valid
    // parent only because Ch is the third node added at the top. The calls run on after a failure,
    // and the loop below returns the first one.
    const int32_t steps[] = {
        parameter(root, {}, "Master", 1, MMS::kTypeInt16, &masterMin, &masterMax, &zero),
        parameter(root, {}, "Name", 1, MMS::kTypeString, nullptr, &textMax, &text),
        collection(root, {}, "Ch", 8),
        parameter(root, { 2 }, "Level", 1, MMS::kTypeUInt8, nullptr, nullptr, &ten),
        parameter(root, { 2 }, "Mute", 1, MMS::kTypeBit),
        parameter(root, { 2 }, "Gain", 1, MMS::kTypeInt16, &gainMin, &gainMax, &zero),
        collection(root, { 2 }, "Eq", 2),
        parameter(root, { 2, 3 }, "Freq", 1, MMS::kTypeUInt16, nullptr, nullptr, &thousand),
        collection(root, {}, "Bus", 3),
        parameter(root, { 3 }, "Send", 4, MMS::kTypeUInt8),
    };
    for (int32_t step : steps) {
        if (MMS::isFailure(step))
            return step;
    }
    return MMS::kResultOk;
}

MixRoot::MixRoot(bool activate)
    : m_memory(std::make_unique<RootMemory>())
{
    int32_t result = MMS::kResultInternal;
    m_root.reset(new (std::nothrow)
            MMS::Root(&result, &m_memory->structure, &m_memory->values, &m_memory->subscriptions, "Mix", 0, 0, 64));
    // With this definition activate(1) returns a failure code, because Mute and Send have no
    // default, yet the root ends up running. Its result is not a usable check here.
    if (m_root != nullptr && result == MMS::kResultOk && defineMix(*m_root) == MMS::kResultOk && activate)
        m_root->activate(1);
}

int32_t MixRoot::set(const Ids& ids, const Ids& indexes, const KVariant& value, uint32_t originKey,
    uint8_t notifyOrigin, uint32_t changeKinds)
{
    // The length of ids is the only depth passed on, so indexes must hold at least as many
    // entries.
    return m_root->setValue(value, ids.data(), indexes.data(), static_cast<uint32_t>(ids.size()), 1, notifyOrigin, 0, 0,
        originKey, nullptr, changeKinds);
}

KVariant MixRoot::get(const Ids& ids, const Ids& indexes)
{
    KVariant value;
    m_root->getValue(&value, nullptr, ids.data(), indexes.data(), static_cast<uint32_t>(ids.size()), 0, 0);
    return value;
}

std::vector<std::pair<Ids, Ids>> MixRoot::drain(uint32_t key)
{
    std::vector<std::pair<Ids, Ids>> found;
    Ids ids(5);
    Ids indexes(5);
    uint32_t depth = 0;
    // Empty cursors give depth 0 and start the search at the beginning; each hit then becomes the
    // cursor for the next call.
    Ids cursorIds;
    Ids cursorIndexes;
    // Ends at the first failure code; the cap of 1000 also ends a search that never moves on.
    while (found.size() < 1000) {
        const int32_t result = m_root->nextChange(ids.data(), indexes.data(), &depth, 5, cursorIds.data(),
            cursorIndexes.data(), static_cast<uint32_t>(cursorIds.size()), 1, key);
        if (MMS::isFailure(result))
            break;
        // Entries from depth onwards do not belong to this hit and may be left over from a deeper
        // one.
        cursorIds.assign(ids.begin(), ids.begin() + depth);
        cursorIndexes.assign(indexes.begin(), indexes.begin() + depth);
        found.emplace_back(cursorIds, cursorIndexes);
    }
    return found;
}

} // namespace mmstest
