/*
 * Tracks which cue switches are on and decides by priority which of them a new cue turns off,
 * saves for later or brings back. A cue-mode notification or applyCueMode installs one of two
 * handlers, and onChanged passes switch changes to it. Last-cue mode keeps m_current and the stack
 * m_saved; mix mode keeps m_active and the stack m_savedSets. A higher priority pushes the present
 * cues on the stack, and releasing it pops them. Handlers write through the caller's context,
 * while clearing, rebuilding and pairing repairs write to the field directly, with m_clearing
 * holding the handlers still during a clear.
 */
#include "ZephraMMS/ZephraCueStack.h"

#include "MMSFunc/mmsf_FieldFactory.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraMMS/ZephraMMSLinkConstants.h"
#include "ZephraMMS/ZephraMMSLinkResult.h"
#include "ZephraMMS/ZephraMMSStLinkInfo.h"
#include "klib/KVariant.h"
#include "mms/IField.h"

#include <algorithm>
#include <cstring>

namespace ZEPHRA {

namespace {

    constexpr const char* kRootName = "Volatile";
    constexpr char kModePath[] = "Cue/Mode";
    constexpr uint32_t kModePathLength = sizeof(kModePath) - 1;
    constexpr uint32_t kFirstSwitch = 2;
    constexpr uint32_t kLastSwitch = 19;
    // The switches' channel collection ("Cue/InputChannel" ...) sits at this depth.
    constexpr uint32_t kChannelDepth = 2;
    // Also the highest priority in the table below. In mix mode a cue at this level replaces the
    // active cues instead of joining them, even those of its own item.
    constexpr int32_t kExclusivePriority = 0x8000;

    // The position of a path is the item number used by the category rows, the switch helpers and
    // the lookup range 2 to 19, so inserting a path means renumbering all of those.
    constexpr const char* kPaths[ZephraCueStackAddressSet::kItems] = {
        "Cue",
        "Cue/ActiveCategory",
        "Cue/InputChannel/On",
        "Cue/InputChannel/Gate/KeyIn/On",
        "Cue/StInChannel/On",
        "Cue/StInChannel/Gate/KeyIn/On",
        "Cue/FxRtnChannel/On",
        "Cue/FxRtnChannel/Gate/KeyIn/On",
        "Cue/Group/On",
        "Cue/Mix/On",
        "Cue/StMix/On",
        "Cue/Matrix/On",
        "Cue/FxBus/On",
        "Cue/Stereo/On",
        "Cue/Mono/On",
        "Cue/DCA/On",
        "Cue/FX/On",
        "Cue/InsFX/On",
        "Cue/Recorder/Record/On",
        "Cue/Recorder/Playback/On",
    };

    // Columns are item, category and priority. Items 9 to 14 share category 9 and 0x4000, so in
    // mix mode they can be on together. Item 2 at 0x7000 interrupts them, and item 3 at 0x8000
    // interrupts item 2.
    constexpr ZephraCueStack::CategoryRow kCategoryRows[] = {
        { 2, 6, 0x7000 },
        { 3, 1, 0x8000 },
        { 4, 6, 0x7000 },
        { 5, 1, 0x8000 },
        { 6, 6, 0x7000 },
        { 7, 1, 0x8000 },
        { 8, 7, 0x6000 },
        { 9, 9, 0x4000 },
        { 10, 9, 0x4000 },
        { 11, 9, 0x4000 },
        { 12, 9, 0x4000 },
        { 13, 9, 0x4000 },
        { 14, 9, 0x4000 },
        { 15, 8, 0x5000 },
        { 16, 2, 0x8000 },
        { 17, 3, 0x8000 },
        { 18, 4, 0x8000 },
        { 19, 5, 0x8000 },
    };

    // The items a rebuild scans for an active category.
    std::vector<uint32_t> itemsOfCategory(int32_t category)
    {
        // The items of one list share a priority, so scanItem can put them all in m_active, where
        // the front group's priority stands for the rest. A category without a list gives no
        // items, and the rebuild then leaves the state empty.
        switch (category) {
        case 1:
            return { 3, 5, 7 };
        case 2:
            return { 16 };
        case 4:
            return { 18 };
        case 5:
            return { 19 };
        case 6:
            return { 2, 4, 6 };
        case 9:
            return { 9, 11, 12, 13 };
        default:
            return {};
        }
    }

    // Channels a rebuild scans, from the mixer type's channel counts.
    int32_t channelsOfItem(uint32_t item)
    {
        // Two switches of the same channel collection share a count, as items 2 and 3 do. An item
        // not listed gives 0, which ends the scan loop at once.
        switch (item) {
        case 2:
        case 3:
            return ZephraChInfo::getTotalInputChCount();
        case 4:
        case 5:
            return ZephraChInfo::getStInChCount(false);
        case 6:
        case 7:
            return ZephraChInfo::getFxRtnChCount(false);
        case 9:
            return ZephraChInfo::getMixChCount();
        case 11:
            return ZephraChInfo::getMatrixChCount();
        case 12:
            return ZephraChInfo::getFxBusChCount();
        case 13:
            return ZephraChInfo::getStereoChCount(false);
        case 16:
            return 2;
        case 18:
        case 19:
            return 1;
        default:
            return 0;
        }
    }

    // The relation-table type of the items paired by relation, or -1.
    int32_t pairingType(uint32_t item)
    {
        // An answer of -1 doesn't mean unpaired: stereoPartner then falls back to the fixed
        // pairing of partnerIndex.
        switch (item) {
        case 2:
        case 3:
            return ZephraMMSStLinkInfo::kTypeInput;
        case 9:
            return ZephraMMSStLinkInfo::kTypeMix;
        case 11:
            return ZephraMMSStLinkInfo::kTypeMatrix;
        default:
            return -1;
        }
    }

    // Does a pairing notification of this link kind concern the item?
    bool itemOfLinkKind(int32_t kind, uint32_t item)
    {
        // Wider than linkedItemOfKind: for kind 0 it accepts item 3 as well as item 2. onUnlink
        // uses this test, onLink the other one.
        switch (kind) {
        case 0:
            return item == 2 || item == 3;
        case 4:
            return item == 9;
        case 6:
            return item == 11;
        default:
            return false;
        }
    }

    // Answers kItems, one past the last valid item, for a kind that doesn't concern the stack;
    // onLink tests for exactly that value.
    uint32_t linkedItemOfKind(int32_t kind)
    {
        switch (kind) {
        case 0:
            return 2;
        case 4:
            return 9;
        case 6:
            return 11;
        default:
            return ZephraCueStackAddressSet::kItems;
        }
    }

    bool contains(const std::vector<uint32_t>& channels, uint32_t channel)
    {
        return std::find(channels.begin(), channels.end(), channel) != channels.end();
    }

    // Keeps a channel list free of duplicates. The tests for one or two channels in sameModeFixUp
    // and onUnlink depend on that, since they take two entries as a pair.
    void appendOnce(std::vector<uint32_t>& channels, uint32_t channel)
    {
        if (!contains(channels, channel))
            channels.push_back(channel);
    }

    void removeAll(std::vector<uint32_t>& channels, uint32_t channel)
    {
        channels.erase(std::remove(channels.begin(), channels.end(), channel), channels.end());
    }

    bool isOn(const KVariant& value)
    {
        return value == getLinkConstant(kLinkSwitchOn);
    }

    // A value may equal neither constant, so the change handlers test for on and off separately
    // instead of negating one of them.
    bool isOff(const KVariant& value)
    {
        return value == getLinkConstant(kLinkSwitchOff);
    }

    // Level 0 stays 0 and level 1 takes the channel, so channel 5 gives 0, 5 and zeros after that.
    // The active category uses the same form with channel 0.
    void switchIndexes(uint32_t (&indexes)[MMS::kMaxAddressDepth], uint32_t channel)
    {
        std::fill(std::begin(indexes), std::end(indexes), 0u);
        indexes[1] = channel;
    }

    // A temporary copy of a field, released when it goes.
    class TemporaryCopy {
    public:
        explicit TemporaryCopy(MMS::IField* live)
            : m_factory(live)
            , m_copy(m_factory.createField(kRootName))
        {
        }
        ~TemporaryCopy()
        {
            if (m_copy != nullptr)
                static_cast<void>(m_factory.releaseField(&m_copy));
        }
        // Two owners of the same pointer would release the field twice, so copying is ruled out.
        TemporaryCopy(const TemporaryCopy&) = delete;
        TemporaryCopy& operator=(const TemporaryCopy&) = delete;
        MMS::IField* get() const { return m_copy; }

    private:
        // Has to be declared before m_copy: members are initialized in declaration order, and the
        // factory makes the copy.
        MMSFUNC::FieldFactory m_factory;
        MMS::IField* m_copy;
    };

} // namespace

// Holds references to the arguments of onChanged and to an entry of m_rows, so it is valid for the
// length of that call and must not be stored.
struct ZephraCueStack::Change {
    const KVariant& value;
    uint32_t channel;
    const LinkAddress& address;
    MMS::MMS_PLUGIN_STRUCT* context;
    const AddressRecord* record;
    const CategoryRow& row;
};

ZephraCueStackAddressSet::ZephraCueStackAddressSet()
    : ZephraMMSPluginAddressSet(kKind)
{
}

int32_t ZephraCueStackAddressSet::build(MMS::CollectionWrapper* accessor)
{
    const int32_t result = buildItems(accessor, kPaths, kItems);
    if (result < 0)
        return result;
    // The lookup group holds the switches alone. Item 1 stays out because onChanged tests the
    // active category by itself before it searches the group.
    setLookupGroups(1);
    addItemsToLookup(0, kFirstSwitch, kLastSwitch);
    return result;
}

ZephraCueStack::ZephraCueStack(MMS::IField* field, ZephraMMSStLinkInfo* relations)
    : ZephraStLinkOtherField(field, relations)
{
}

ZephraCueStack::~ZephraCueStack() = default;

int32_t ZephraCueStack::initialize()
{
    if (accessor() == nullptr)
        return kLinkFailed;
    auto set = std::make_unique<ZephraCueStackAddressSet>();
    if (set->build(accessor()) < 0)
        return kLinkFailed;
    m_set = std::move(set);
    // The map is keyed by the record pointers of the set, so it must be refilled whenever the set
    // is replaced. An item without a record gets no row, which is why rowOf answers null for a
    // null record.
    m_rows.clear();
    for (const CategoryRow& row : kCategoryRows) {
        if (const AddressRecord* record = m_set->item(row.item))
            m_rows.emplace(record, row);
    }
    return kLinkOk;
}

const ZephraCueStack::CategoryRow* ZephraCueStack::rowOf(const AddressRecord* record) const
{
    const auto found = m_rows.find(record);
    return found != m_rows.end() ? &found->second : nullptr;
}

int32_t ZephraCueStack::onChanged(const KVariant& value, const KVariant*, uint32_t parentIndex,
    const LinkAddress& address, MMS::MMS_PLUGIN_STRUCT* context)
{
    if (parentIndex != 0 || !address.isComplete() || context == nullptr || !m_set)
        return kLinkFailed;
    // No mode has been installed yet, so the change is passed over without being an error.
    if (m_handler == nullptr)
        return 0;
    if (m_set->itemMatches(ZephraCueStackAddressSet::kActiveCategory, address.ids, address.depth)) {
        // Writing 0 to the active category is the request to clear the cues. Other values need no
        // action, such as the 6 that a handler writes after an input cue.
        return value == KVariant(static_cast<int32_t>(0)) ? clearAll() : 0;
    }
    // A shorter address carries no channel, and indexes[1] is read as the channel below.
    if (address.depth < kChannelDepth || address.depth > MMS::kMaxAddressDepth)
        return 0;
    const AddressRecord* found = m_set->lookupGroup(0).find(address.ids, address.depth);
    if (found == nullptr)
        return 0;
    const CategoryRow* row = rowOf(found);
    if (row == nullptr)
        return 0;
    const Change change { value, address.indexes[1], address, context, found, *row };
    return (this->*m_handler)(change);
}

// Changes the mode but leaves the groups alone, so onSubjectChanged can still clear or convert
// what the old mode left behind.
void ZephraCueStack::installHandler(uint8_t lastCue)
{
    m_lastCue = lastCue;
    m_handler = lastCue != 0 ? &ZephraCueStack::lastCueChanged : &ZephraCueStack::mixCueChanged;
}

// Forgets the groups of both modes without writing a switch. A caller that wants them off has to
// copy the groups first, as clearAll does.
void ZephraCueStack::resetState()
{
    m_current = CueGroup();
    m_saved.clear();
    m_active.clear();
    m_savedSets.clear();
}

ZephraCueStack::CueGroup ZephraCueStack::newGroup(
    const AddressRecord* record, const CategoryRow& row, uint32_t channel)
{
    return newGroup(record, row, channel, stereoPartner(channel, row.item));
}

ZephraCueStack::CueGroup ZephraCueStack::newGroup(
    const AddressRecord* record, const CategoryRow& row, uint32_t channel, uint32_t partner)
{
    CueGroup group;
    group.record = record;
    group.item = row.item;
    group.category = row.category;
    group.priority = row.priority;
    group.channels.push_back(channel);
    // A partner equal to the channel is the sign of an unpaired channel, so the group then has one
    // entry instead of the same channel twice.
    if (partner != channel)
        group.channels.push_back(partner);
    return group;
}

uint32_t ZephraCueStack::stereoPartner(uint32_t channel, uint32_t item)
{
    // Item 12 and the items from 14 up have no partner, and without a relation table nothing has
    // one. Of the rest, items 2, 3, 9 and 11 ask the table, while 4 to 8, 10 and 13 use the fixed
    // pairs.
    if (relations() == nullptr || item < 2 || item > 13 || item == 12)
        return channel;
    const int32_t type = pairingType(item);
    if (type < 0)
        return partnerIndex(channel);
    // The table answers the channel itself for an unpaired one; one question takes its mutex once.
    return static_cast<uint32_t>(relations()->getPartner(type, static_cast<int32_t>(channel)));
}

// One group is current, and m_saved holds the interrupted ones with priorities rising toward the
// back and below the current one. With a mix cue (0x4000) on, an input cue (0x7000) switches the
// mix group off, saves it and becomes current. Switching the input cue off pops the mix group and
// switches it on again.
int32_t ZephraCueStack::lastCueChanged(const Change& change)
{
    // While clearAll runs, changes caused by its writes must not be handled as new cues.
    if (m_clearing != 0 || accessor() == nullptr)
        return 0;
    int32_t count = 0;
    // Work on copies: the state may change under a nested write.
    const CueGroup previous = m_current;
    // The old group goes off before the new one goes on. With a channel in both, such as one that
    // is cued again, the other order would leave it off.
    if (!previous.isNone() && !previous.channels.empty())
        static_cast<void>(switchGroup(getLinkConstant(kLinkSwitchOff), { previous }, change.context, &count));
    if (isOn(change.value)) {
        const int32_t priority = change.row.priority;
        if (!previous.isNone()) {
            if (previous.priority < priority) {
                m_saved.push_back(previous);
            } else if (previous.priority > priority) {
                // Saved groups at or above the new priority are dropped, which keeps the stack
                // below the current group. With 0x4000 and 0x6000 saved under a current 0x7000, a
                // new cue at 0x5000 leaves just the 0x4000 group. At equal priority the current
                // group is replaced and the stack stays as it is.
                m_saved.erase(std::remove_if(m_saved.begin(), m_saved.end(),
                                  [priority](const CueGroup& saved) { return saved.priority >= priority; }),
                    m_saved.end());
            }
        }
        m_current = newGroup(change.record, change.row, change.channel);
        static_cast<void>(switchGroup(getLinkConstant(kLinkSwitchOn), { m_current }, change.context, &count));
    } else if (isOff(change.value)) {
        if (m_saved.empty()) {
            m_current = CueGroup();
        } else {
            m_current = m_saved.back();
            m_saved.pop_back();
            static_cast<void>(switchGroup(getLinkConstant(kLinkSwitchOn), { m_current }, change.context, &count));
        }
    }
    if (writeActiveCategory(m_current, change.context) >= 0)
        ++count;
    return count;
}

// Cues are grouped by item, and a channel enters or leaves its group together with its partner.
// The groups are updated first, then the change is written to both channels, then the category.
int32_t ZephraCueStack::mixCueChanged(const Change& change)
{
    if (m_clearing != 0 || accessor() == nullptr)
        return 0;
    const uint32_t c = change.channel;
    const uint32_t partner = stereoPartner(c, change.row.item);
    const bool hasPartner = partner != c;
    int32_t count = 0;
    if (isOn(change.value)) {
        static_cast<void>(mixCueOn(change, partner, &count));
    } else if (isOff(change.value)) {
        const auto group = std::find_if(m_active.begin(), m_active.end(),
            [&change](const CueGroup& active) { return active.item == change.row.item; });
        // No active group has this item, so the off releases nothing, and the partner and the
        // category are left as they are.
        if (group == m_active.end())
            return 0;
        removeAll(group->channels, c);
        if (hasPartner)
            removeAll(group->channels, partner);
        if (group->channels.empty()) {
            m_active.erase(group);
            // A saved set returns once the last active group has gone. With a mix and a matrix cue
            // active, switching the mix off leaves the matrix group active and the stack
            // untouched.
            if (m_active.empty() && !m_savedSets.empty()) {
                m_active = m_savedSets.back();
                m_savedSets.pop_back();
                // The list to write is a copy, since a nested write may alter m_active while
                // switchGroup walks through it.
                const GroupList restored = m_active;
                static_cast<void>(switchGroup(getLinkConstant(kLinkSwitchOn), restored, change.context, &count));
            }
        }
    }
    // Has to come after mixCueOn, which may have just switched this same channel off: a repeated
    // cue at 0x8000 replaces its own group, and the switch must still end up on.
    writeCounted(change.value, change.record, change.address.indexes, change.context, &count);
    if (hasPartner) {
        uint32_t indexes[MMS::kMaxAddressDepth] = {};
        switchIndexes(indexes, partner);
        writeCounted(change.value, change.record, indexes, change.context, &count);
    }
    // The active groups share one category, so the front group can name it for all of them.
    if (writeActiveCategory(m_active.empty() ? CueGroup() : m_active.front(), change.context) >= 0)
        ++count;
    return count;
}

// At equal priority below 0x8000 the cue joins: a mix and then a matrix cue, both 0x4000, give two
// groups, and a second mix is added to the first group. Otherwise the active groups are switched
// off together. They are saved if their priority was lower and dropped if it was equal or higher.
int32_t ZephraCueStack::mixCueOn(const Change& change, uint32_t partner, int32_t* count)
{
    const uint32_t c = change.channel;
    const int32_t priority = change.row.priority;
    if (!m_active.empty()) {
        const int32_t first = m_active.front().priority;
        if (priority == first && priority != kExclusivePriority) {
            for (CueGroup& active : m_active) {
                if (active.item == change.row.item) {
                    appendOnce(active.channels, c);
                    appendOnce(active.channels, partner);
                    return kLinkOk;
                }
            }
        } else {
            const GroupList replaced = m_active;
            static_cast<void>(switchGroup(getLinkConstant(kLinkSwitchOff), replaced, change.context, count));
            if (first < priority) {
                m_savedSets.push_back(replaced);
            } else if (first > priority) {
                // Removes saved sets at or above the new priority, so those left are all below the
                // new active group. The emptiness test must come first because front() needs an
                // element.
                m_savedSets.erase(std::remove_if(m_savedSets.begin(), m_savedSets.end(),
                                      [priority](const GroupList& set) {
                                          return !set.empty() && set.front().priority >= priority;
                                      }),
                    m_savedSets.end());
            }
            m_active.clear();
        }
    }
    // Uses the partner the caller has already looked up, so the relation table isn't asked a
    // second time.
    m_active.push_back(newGroup(change.record, change.row, c, partner));
    return kLinkOk;
}

int32_t ZephraCueStack::writeActiveCategory(const CueGroup& group, MMS::MMS_PLUGIN_STRUCT* context)
{
    const AddressRecord* record = m_set ? m_set->item(ZephraCueStackAddressSet::kActiveCategory) : nullptr;
    if (record == nullptr)
        return kLinkFailed;
    const uint32_t indexes[MMS::kMaxAddressDepth] = {};
    const int32_t result = writeRecord(KVariant(static_cast<int32_t>(group.category)), record, indexes, context);
    return result < 0 ? result : kLinkOk;
}

// Writes through the plugin context of the change being handled. The loop goes on after a failed
// write, and the successes show up in the counter.
int32_t ZephraCueStack::switchGroup(
    const KVariant& value, const GroupList& groups, MMS::MMS_PLUGIN_STRUCT* context, int32_t* counter)
{
    if (context == nullptr || counter == nullptr)
        return kLinkFailed;
    for (const CueGroup& group : groups) {
        for (uint32_t channel : group.channels) {
            uint32_t indexes[MMS::kMaxAddressDepth] = {};
            switchIndexes(indexes, channel);
            writeCounted(value, group.record, indexes, context, counter);
        }
    }
    return kLinkOk;
}

// The group supplies the record, while channels names the switches to write and needn't match the
// group's list: onUnlink passes a channel that has just left it. Values are set in a temporary
// copy first, so a failure before the merge leaves the live field untouched.
int32_t ZephraCueStack::writeChannels(
    const KVariant& value, const CueGroup& group, const std::vector<uint32_t>& channels)
{
    const AddressRecord* record = group.record;
    if (field() == nullptr || channels.empty() || record == nullptr || record->depth < kChannelDepth)
        return kLinkFailed;
    const TemporaryCopy copy(field());
    if (copy.get() == nullptr)
        return kLinkFailed;
    for (uint32_t channel : channels) {
        uint32_t indexes[MMS::kMaxAddressDepth] = {};
        switchIndexes(indexes, channel);
        if (copy.get()->setValue(value, kRootName, record->ids, indexes, record->depth, 0, 0, 0, 0, 0, nullptr) < 0)
            return kLinkFailed;
    }
    // The whole channel array of the switch, as one merge that runs no link node: the nodes
    // would otherwise see these writes as user changes.
    const uint32_t first[MMS::kMaxAddressDepth] = {};
    uint32_t size = 0;
    // Depth 2 cuts the switch's path down to its channel collection, "Cue/InputChannel" for item
    // 2. The size must be asked for the same node and depth as the image below, as it sizes the
    // buffer.
    if (copy.get()->getNodeImageSize(&size, kRootName, record->ids, kChannelDepth, 1) < 0 || size == 0)
        return kLinkFailed;
    std::vector<uint8_t> image(size);
    uint32_t written = 0;
    if (copy.get()->writeNodeImage(image.data(), &written, size, kRootName, record->ids, first, kChannelDepth, 1, 0, 0,
            0, 0, nullptr)
            < 0
        || written == 0)
        return kLinkFailed;
    const int32_t merged
        = field()->mergeRootImage(image.data(), written, nullptr, 0, kRootName, record->ids, first, kChannelDepth, 0, 1, 0, 0, 0);
    return merged < 0 ? kLinkFailed : kLinkOk;
}

// Writes one switch directly to the field, without a plugin context. A null record counts as a
// failed write, so callers can pass on what item() gave them without a test of their own.
bool ZephraCueStack::writeOwn(const KVariant& value, const AddressRecord* record, uint32_t channel)
{
    if (field() == nullptr || record == nullptr)
        return false;
    uint32_t indexes[MMS::kMaxAddressDepth] = {};
    switchIndexes(indexes, channel);
    return field()->setValue(value, kRootName, record->ids, indexes, record->depth, 0, 0, 0, 0, 0, nullptr) >= 0;
}

bool ZephraCueStack::readOwn(KVariant& value, const AddressRecord* record, uint32_t channel) const
{
    if (field() == nullptr || record == nullptr)
        return false;
    uint32_t indexes[MMS::kMaxAddressDepth] = {};
    switchIndexes(indexes, channel);
    return field()->getValue(&value, nullptr, kRootName, record->ids, indexes, record->depth, 0, 0) >= 0;
}

// Switches off what is on in either mode and then writes category 0. Saved groups need no write,
// since they were switched off when they were saved. The result is the number of writes that
// succeeded.
int32_t ZephraCueStack::clearAll()
{
    const uint8_t wasClearing = m_clearing;
    m_clearing = 1;
    // The state goes first, so the clearing that the 0 below starts again finds nothing left.
    const CueGroup current = m_current;
    const GroupList active = m_active;
    resetState();
    int32_t count = 0;
    const KVariant& off = getLinkConstant(kLinkSwitchOff);
    for (uint32_t channel : current.channels)
        count += writeOwn(off, current.record, channel) ? 1 : 0;
    for (const CueGroup& group : active) {
        for (uint32_t channel : group.channels)
            count += writeOwn(off, group.record, channel) ? 1 : 0;
    }
    const AddressRecord* category = m_set ? m_set->item(ZephraCueStackAddressSet::kActiveCategory) : nullptr;
    count += writeOwn(KVariant(static_cast<int32_t>(0)), category, 0) ? 1 : 0;
    // Puts the former value back instead of 0, so a nested call doesn't end the quiet period of
    // the outer one.
    m_clearing = wasClearing;
    return count;
}

// Rebuilds the state from the switches in the field. The handler and the empty state come first
// because scanItem chooses its branch by m_lastCue and adds to the groups it finds. The stacks
// start empty: interrupted cues are off in the field and leave no trace there.
int32_t ZephraCueStack::applyCueMode(const KVariant& mode)
{
    if (field() == nullptr || relations() == nullptr || !m_set)
        return kLinkFailed;
    installHandler(isOn(mode) ? 1 : 0);
    resetState();
    KVariant category;
    if (!readOwn(category, m_set->item(ZephraCueStackAddressSet::kActiveCategory), 0))
        return kLinkFailed;
    // Shared by the items of the category, so a conflict found in one item also switches off the
    // cues of the items after it.
    bool conflict = false;
    for (uint32_t item : itemsOfCategory(category.getInteger()))
        scanItem(item, &conflict);
    return kLinkOk;
}

// Mix mode collects the switches that are on into one group per item. Last-cue mode accepts one
// channel or one pair: with 0 and 1 paired and both on, they form the current group. With
// unrelated 0 and 5 on, clearAll switches 0 off, 5 is written off here, and a 7 found on later
// goes off through the conflict branch.
void ZephraCueStack::scanItem(uint32_t item, bool* conflict)
{
    const AddressRecord* record = m_set->item(item);
    const CategoryRow* row = rowOf(record);
    if (row == nullptr)
        return;
    const int32_t channels = channelsOfItem(item);
    for (int32_t i = 0; i < channels; ++i) {
        const uint32_t c = static_cast<uint32_t>(i);
        KVariant value;
        if (!readOwn(value, record, c) || !isOn(value))
            continue;
        if (m_lastCue == 0) {
            const auto group = std::find_if(
                m_active.begin(), m_active.end(), [item](const CueGroup& active) { return active.item == item; });
            if (group != m_active.end()) {
                appendOnce(group->channels, c);
            } else {
                CueGroup added = newGroup(record, *row, c);
                added.channels.resize(1); // partners are found by their own switches
                m_active.push_back(added);
            }
        } else if (*conflict) {
            static_cast<void>(writeOwn(getLinkConstant(kLinkSwitchOff), record, c));
        } else if (m_current.isNone()) {
            m_current = newGroup(record, *row, c);
        } else if (m_current.record != record || !contains(m_current.channels, c)) {
            // Two unrelated cues in last-cue mode: none of them stays.
            static_cast<void>(clearAll());
            static_cast<void>(writeOwn(getLinkConstant(kLinkSwitchOff), record, c));
            *conflict = true;
        }
    }
}

int32_t ZephraCueStack::onSubjectChanged(const KVariant& value, const char* path, uint32_t pathLength, const LinkAddress&)
{
    if (path == nullptr || pathLength != kModePathLength || std::strncmp(path, kModePath, kModePathLength) != 0)
        return 0;
    // Read before installHandler overwrites it, as the old and new mode together choose the
    // action. Mix to last-cue clears the cues, last-cue to mix converts them, and the same mode
    // again just repairs the pairs.
    const uint8_t previous = m_lastCue;
    installHandler(isOn(value) ? 1 : 0);
    if (previous == 0 && m_lastCue != 0)
        return clearAll();
    if (previous != 0 && m_lastCue == 0)
        return lastToMix();
    return sameModeFixUp();
}

// Carries the last-cue state over into the mix-mode lists. Saved groups with one channel gain
// their partner in the list alone, since their switches are off.
int32_t ZephraCueStack::lastToMix()
{
    m_active.clear();
    m_savedSets.clear();
    if (relations() != nullptr) {
        for (CueGroup& saved : m_saved) {
            if (saved.channels.size() == 1)
                appendOnce(saved.channels, stereoPartner(saved.channels.front(), saved.item));
        }
    }
    // Each saved group becomes a set of its own in the same order, so the back of the stack is
    // still the cue interrupted last.
    for (const CueGroup& saved : m_saved)
        m_savedSets.push_back({ saved });
    m_saved.clear();
    const CueGroup current = m_current;
    m_active.push_back(current);
    m_current = CueGroup();
    int32_t count = 0;
    if (relations() == nullptr || field() == nullptr)
        return count;
    // Walks the copy, because m_current has already been emptied.
    for (uint32_t channel : current.channels) {
        const uint32_t partner = stereoPartner(channel, current.item);
        if (partner != channel && !contains(current.channels, partner))
            count += writeOwn(getLinkConstant(kLinkSwitchOn), current.record, partner) ? 1 : 0;
    }
    return count;
}

// With channels 4 and 2 paired to 5 and 3, the group becomes 2, 3, 4, 5 and the answer is 5, 3, so
// the caller can write just the new switches. The partners are gathered separately because
// inserting into the vector during the loop would invalidate its iterators.
std::vector<uint32_t> ZephraCueStack::completePairs(CueGroup& group)
{
    std::vector<uint32_t> added;
    for (uint32_t channel : group.channels) {
        const uint32_t partner = stereoPartner(channel, group.item);
        if (partner != channel && !contains(group.channels, partner))
            appendOnce(added, partner);
    }
    group.channels.insert(group.channels.end(), added.begin(), added.end());
    std::sort(group.channels.begin(), group.channels.end());
    return added;
}

// Brings the groups in line with the present pairing when the mode itself hasn't changed. The
// result tells whether the partner of the current cue was switched on; the merged writes aren't
// counted.
int32_t ZephraCueStack::sameModeFixUp()
{
    if (m_lastCue == 0) {
        for (size_t i = 0; i < m_active.size(); ++i) {
            if (m_active[i].isNone())
                continue;
            const std::vector<uint32_t> added = completePairs(m_active[i]);
            if (!added.empty())
                static_cast<void>(writeChannels(getLinkConstant(kLinkSwitchOn), m_active[i], added));
        }
        // Saved sets are switched off in the field, so completing their lists is enough and the
        // added channels are dropped here.
        for (GroupList& set : m_savedSets) {
            for (CueGroup& group : set) {
                if (!group.isNone())
                    static_cast<void>(completePairs(group));
            }
        }
    }
    bool switched = false;
    if (!m_current.isNone() && !m_current.channels.empty()) {
        const CueGroup current = m_current;
        const uint32_t first = current.channels.front();
        const uint32_t partner = stereoPartner(first, current.item);
        if (current.channels.size() == 1 && partner != first) {
            // Two channels that are no longer a pair keep the lower one: 4 and 5 become 4, and 5
            // is switched off without running the link nodes.
            switched = writeOwn(getLinkConstant(kLinkSwitchOn), current.record, partner);
        } else if (current.channels.size() == 2 && partner == first) {
            const uint32_t larger = std::max(current.channels[0], current.channels[1]);
            removeAll(m_current.channels, larger);
            static_cast<void>(writeChannels(getLinkConstant(kLinkSwitchOff), current, { larger }));
        }
    }
    // The same repair for interrupted groups, in the lists alone. They get the right channels when
    // they are switched on again.
    for (CueGroup& saved : m_saved) {
        if (saved.channels.empty())
            continue;
        const uint32_t first = saved.channels.front();
        const uint32_t partner = stereoPartner(first, saved.item);
        if (saved.channels.size() == 1 && partner != first)
            saved.channels.push_back(partner);
        else if (saved.channels.size() == 2 && partner == first)
            removeAll(saved.channels, std::max(saved.channels[0], saved.channels[1]));
    }
    return switched ? 1 : 0;
}

// Adjusts the interrupted cues alone, without writing a switch. For a = 4 and b = 5, a group of 4
// becomes 4, 5, a group of 5, 8 becomes 8, and a group of just 5 ends up empty and is removed.
int32_t ZephraCueStack::onLink(int32_t kind, uint32_t a, uint32_t b, int32_t*)
{
    const uint32_t item = linkedItemOfKind(kind);
    if (item == ZephraCueStackAddressSet::kItems)
        return kLinkOk;
    const auto hasItem = [item](const CueGroup& group) { return group.item == item; };
    // A in the list takes b along; a list without a loses b.
    const auto update = [a, b](CueGroup& group) {
        if (contains(group.channels, a))
            appendOnce(group.channels, b);
        else
            removeAll(group.channels, b);
        return group.channels.empty();
    };
    // Groups in m_saved belong to last-cue mode, where m_savedSets is empty, so there is nothing
    // more to look at after them.
    if (!m_saved.empty()) {
        const auto group = std::find_if(m_saved.begin(), m_saved.end(), hasItem);
        if (group != m_saved.end() && update(*group))
            m_saved.erase(group);
        return kLinkOk;
    }
    for (auto set = m_savedSets.begin(); set != m_savedSets.end(); ++set) {
        const auto group = std::find_if(set->begin(), set->end(), hasItem);
        if (group == set->end())
            continue;
        if (update(*group)) {
            set->erase(group);
            if (set->empty())
                m_savedSets.erase(set);
        }
        // Has to leave the loop here, since the set's iterator is no longer valid once the set has
        // been erased.
        break;
    }
    return kLinkOk;
}

// Reduces a pair to the channel a. For a current group of 4, 5 and a = 4, the group keeps 4 and
// channel 5 is switched off; saved groups change in the list alone.
int32_t ZephraCueStack::onUnlink(int32_t kind, uint32_t a, int32_t*)
{
    const auto pairedWith = [kind, a](const CueGroup& group) {
        return group.channels.size() == 2 && itemOfLinkKind(kind, group.item) && contains(group.channels, a);
    };
    for (CueGroup& saved : m_saved) {
        if (pairedWith(saved))
            saved.channels = { a };
    }
    if (pairedWith(m_current)) {
        // The other channel has to be picked out before the list is overwritten on the next line.
        const uint32_t other = m_current.channels[0] == a ? m_current.channels[1] : m_current.channels[0];
        m_current.channels = { a };
        static_cast<void>(writeChannels(getLinkConstant(kLinkSwitchOff), m_current, { other }));
    }
    return kLinkOk;
}

} // namespace ZEPHRA
