/*
 * Stands in for both ends of parameter linking in tests: a plug-in that logs the changes it is
 * told of, and a linker that walks a fixed group of channels. A walk starts in firstLinkedChannel,
 * which notes the written channel and rewinds, and goes on through nextLinkedChannel until null.
 * Both steps move one shared cursor, so a linker can run one walk at a time, and a channel must be
 * used before the next is asked for. Public counters and answers let a test steer the doubles and
 * see what was called.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "klib/KVariant.h"
#include "mms/BasedPlugin.h"
#include "mms/IChannelLinker.h"

namespace mmstest {

// A link plug-in that records every call and answers what the test asks for; an optional
// action may write partners through the wrapper.
class CountingPlugin : public MMS::BasedPlugin {
public:
    // Holds copies of everything, ids and indexes included, so a test can inspect a call after the
    // caller's arrays are gone.
    struct Call {
        KVariant value;
        // Tells a missing previous value from an empty one, as previous is a default KVariant in
        // both cases.
        bool hadPrevious;
        KVariant previous;
        uint32_t element;
        std::vector<uint32_t> ids;
        std::vector<uint32_t> indexes;
    };
    using Action = std::function<int32_t(CountingPlugin&, const Call&, MMS::MMS_PLUGIN_STRUCT*)>;

    // The loop reads m_paths because the parameter has been moved from. The strings must stay
    // unchanged afterwards, since the table was built from their c_str() pointers.
    explicit CountingPlugin(std::vector<std::string> paths)
        : m_paths(std::move(paths))
    {
        for (const std::string& path : m_paths)
            m_table.push_back(MMS::LinkAddressEntry { path.c_str(), {}, 0, 0 });
    }

    int32_t onChanged(const KVariant& value, const KVariant* previous, uint32_t element, const uint32_t* ids,
        const uint32_t* indexes, uint32_t depth, MMS::ILinkReason*, MMS::MMS_PLUGIN_STRUCT* context) override
    {
        Call call { value, previous != nullptr, previous != nullptr ? *previous : KVariant(), element,
            std::vector<uint32_t>(ids, ids + depth), std::vector<uint32_t>(indexes, indexes + depth) };
        // Logged before the action runs, so the action already finds its own call in the list. The
        // action gets the local copy rather than the list's element, because a nested onChanged
        // would grow the vector and could move its elements.
        calls.push_back(call);
        // Once an action is set, its result is returned and answer is ignored.
        return action ? action(*this, call, context) : answer;
    }

    int32_t getAddressTable(MMS::LinkAddressEntry** table, uint32_t* count) override
    {
        *table = m_table.data();
        *count = static_cast<uint32_t>(m_table.size());
        return 0;
    }

    const std::vector<MMS::LinkAddressEntry>& table() const { return m_table; }

    std::vector<Call> calls;
    int32_t answer = 0;
    Action action;

private:
    std::vector<std::string> m_paths;
    std::vector<MMS::LinkAddressEntry> m_table;
};

// A channel linker over one parameter of the channel collection: writing value v at member c of
// the group stores v at c and v + offset(p) - offset(c) at every member p (the written channel
// included, where that is v again, as the link engine does).
class RelativeLinker : public MMS::IChannelLinker {
public:
    // Members and offsets belong together by position, so offsets needs at least as many entries
    // as members.
    RelativeLinker(std::vector<uint32_t> parameterIds, std::vector<uint32_t> members, std::vector<int32_t> offsets)
        : m_ids(std::move(parameterIds))
        , m_members(std::move(members))
        , m_offsets(std::move(offsets))
        , m_cursor(*this)
    {
    }

    uint32_t isLinkedPair(const uint32_t*, const uint32_t*, uint32_t, const uint32_t*) override
    {
        ++pairQuestions;
        return rangeWritable ? 1 : 0;
    }

    // The refused flag is raised first and lowered only when the ids match, so an early return
    // leaves it at 1. An empty group gives null with the flag at 0.
    ILinkedChannel* firstLinkedChannel(const uint32_t* ids, const uint32_t* indexes, uint32_t depth,
        const uint32_t* lastIndexes, uint8_t* refused) override
    {
        if (refused != nullptr)
            *refused = 1;
        // The depth is compared first, so std::equal reads no further than the caller's ids go.
        if (depth != m_ids.size() || !std::equal(m_ids.begin(), m_ids.end(), ids))
            return nullptr;
        if (refused != nullptr)
            *refused = 0;
        m_written = indexes[0];
        m_position = 0;
        // Without last indexes the write covers a single element, so the range ends where it
        // begins.
        m_last.assign(
            lastIndexes != nullptr ? lastIndexes : indexes, (lastIndexes != nullptr ? lastIndexes : indexes) + depth);
        m_indexes.assign(indexes, indexes + depth);
        return advance();
    }

    ILinkedChannel* nextLinkedChannel(const uint32_t*, const uint32_t*, uint32_t, ILinkedChannel*) override
    {
        return advance();
    }

    int32_t update(const uint32_t*, const uint32_t*, uint32_t) override
    {
        ++updates;
        return 0;
    }

    void endVisit(ILinkedChannel*) override { ++endedVisits; }

    bool rangeWritable = true;
    int pairQuestions = 0;
    int updates = 0;
    int endedVisits = 0;

private:
    class Cursor : public ILinkedChannel {
    public:
        explicit Cursor(RelativeLinker& linker)
            : m_linker(linker)
        {
        }
        const uint32_t* indexes() override { return m_linker.m_indexes.data(); }
        const uint32_t* maxIndexes() override { return m_linker.m_last.data(); }
        bool isRelative() override { return true; }
        KVariant* relativeValue(KVariant* out, const KVariant& base) override
        {
            // With offset 2 at the written channel and 5 at the current one, a base of 10 gives 10
            // + 5 - 2 = 13. At the written channel the offsets cancel and the base comes back.
            const int32_t offset = m_linker.offsetOf(m_linker.m_indexes[0]) - m_linker.offsetOf(m_linker.m_written);
            *out = KVariant(static_cast<int32_t>(base.toInt() + offset));
            return out;
        }
        const uint32_t* nodeIds() override { return m_linker.m_ids.data(); }
        KVariant* originValue(KVariant* out, const KVariant& written) override
        {
            *out = written;
            return out;
        }

    private:
        RelativeLinker& m_linker;
    };

    // A channel outside the group counts as offset 0.
    int32_t offsetOf(uint32_t channel) const
    {
        for (size_t i = 0; i < m_members.size(); ++i) {
            if (m_members[i] == channel)
                return m_offsets[i];
        }
        return 0;
    }

    ILinkedChannel* advance()
    {
        if (m_position >= m_members.size())
            return nullptr;
        const uint32_t channel = m_members[m_position++];
        // Moves the end of the range along with its start, keeping the width: a range 3 to 5 moved
        // to channel 8 becomes 8 to 10. This must come before m_indexes[0] is replaced, as it
        // needs the old start.
        m_last[0] = channel + (m_last[0] - m_indexes[0]);
        m_indexes[0] = channel;
        return &m_cursor;
    }

    std::vector<uint32_t> m_ids;
    std::vector<uint32_t> m_members;
    std::vector<int32_t> m_offsets;
    Cursor m_cursor;
    // Kept apart because advance() overwrites m_indexes[0], while relativeValue still needs the
    // channel that was written.
    uint32_t m_written = 0;
    size_t m_position = 0;
    std::vector<uint32_t> m_indexes;
    std::vector<uint32_t> m_last;
};

} // namespace mmstest
