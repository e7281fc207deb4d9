/*
 * Keeps the pans of an input channel equal toward pan-linked buses, and copies a send point change
 * to the partner bus. ZephraPanLink builds one address set per channel kind in initialize, and
 * onChanged uses these sets to find what changed, so initialize has to run first. A pan-link
 * switch change then goes to the pair of buses, and a pan change goes across the destinations.
 * ZephraSendPointLink works separately, with two resolved addresses in place of sets. Both classes
 * write through the context passed to onChanged and return a write count there.
 */
#include "ZephraMMS/ZephraPanLink.h"

#include "ZephraMMS/ZephraMMSLinkConstants.h"
#include "ZephraMMS/ZephraMMSLinkResult.h"
#include "klib/KVariant.h"

#include <cstring>

namespace ZEPHRA {

namespace {

    constexpr uint32_t kItemChannels = 0;
    constexpr uint32_t kItemPanLink = 1;
    constexpr int32_t kInputKind = 0;
    constexpr int32_t kMixKind = 4;
    constexpr int32_t kStMixKind = 5;
    constexpr int32_t kMatrixKind = 6;
    constexpr int32_t kStereoKind = 7;

    // The position in the table is the item number used in kDestinations and kStereoPanItem, so a
    // path can't be moved alone. Slot 1 stays null because inputs have no path for kItemPanLink.
    constexpr const char* kInputPaths[ZephraPanLinkAddressSet::kItems]
        = { "InputChannel", nullptr, "InputChannel/ToMix/Pan", "InputChannel/ToStMix/Pan", "InputChannel/ToMatrix/Pan",
              "InputChannel/ToStereo/Pan" };
    // Only the first two slots are given; the language fills the other four with null.
    constexpr const char* kMixPaths[ZephraPanLinkAddressSet::kItems] = { "Mix", "Mix/Signal/PanLink" };
    constexpr const char* kMatrixPaths[ZephraPanLinkAddressSet::kItems] = { "Matrix", "Matrix/Signal/PanLink" };

    // Where an input's pan leads: its item in the input set, the bus set and whether the pan
    // always follows (the stereo bus) or only toward pan-linked buses.
    struct PanDestination {
        uint32_t inputItem;
        int32_t busKind;
        bool always;
    };
    // The stereo entry has no set built for its kind, so code walking this table must test
    // "always" before it uses a bus set.
    constexpr PanDestination kDestinations[] = {
        { 2, kMixKind, false },
        { 3, kStMixKind, false },
        { 4, kMatrixKind, false },
        { 5, kStereoKind, true },
    };
    constexpr uint32_t kStereoPanItem = 5;

    // Leaves out the stereo entry, which has no pan-link switch. A kind without an entry gives
    // kItems, one past the last item, so a caller must compare the result before using it as an
    // item number.
    uint32_t inputItemOfBusKind(int32_t kind)
    {
        for (const PanDestination& destination : kDestinations) {
            if (destination.busKind == kind && !destination.always)
                return destination.inputItem;
        }
        return ZephraPanLinkAddressSet::kItems;
    }

} // namespace

int32_t ZephraPanLinkAddressSetInput::build(MMS::CollectionWrapper* accessor)
{
    if (kind() != kInputKind)
        return kLinkFailed;
    return buildItems(accessor, kInputPaths, kItems);
}

int32_t ZephraPanLinkAddressSetOutput::build(MMS::CollectionWrapper* accessor)
{
    if (kind() != kMixKind && kind() != kMatrixKind)
        return kLinkFailed;
    return buildItems(accessor, kind() == kMixKind ? kMixPaths : kMatrixPaths, kItems);
}

std::unique_ptr<ZephraPanLinkAddressSet> ZephraPanLinkAddressSetFactory::create(int32_t kind)
{
    if (kind == kInputKind)
        return std::make_unique<ZephraPanLinkAddressSetInput>(kind);
    if (kind == kMixKind || kind == kMatrixKind)
        return std::make_unique<ZephraPanLinkAddressSetOutput>(kind);
    return nullptr;
}

ZephraPanLink::ZephraPanLink() = default;
ZephraPanLink::~ZephraPanLink() = default;

int32_t ZephraPanLink::initialize()
{
    if (accessor() == nullptr)
        return kLinkFailed;
    // The stereo mix kind is asked for too, but the factory gives null for it. A missing set does
    // not make initialize fail; later code checks the sets it looks up.
    m_sets.build(
        accessor(), { kInputKind, kMixKind, kStMixKind, kMatrixKind }, &ZephraPanLinkAddressSetFactory::create);
    return kLinkOk;
}

bool ZephraPanLink::watchedCollections(std::vector<uint32_t>* ids) const
{
    m_sets.addCollections(ids);
    return true;
}

int32_t ZephraPanLink::onChanged(const KVariant& value, const KVariant*, uint32_t parentIndex,
    const LinkAddress& address, MMS::MMS_PLUGIN_STRUCT* context)
{
    if (parentIndex != 0 || !address.isComplete() || context == nullptr)
        return kLinkFailed;
    const ZephraPanLinkAddressSet* found = m_sets.byCollection(address.ids, address.depth);
    if (found == nullptr || !found->mayBeItem(address.ids, address.depth))
        return 0;
    const ZephraPanLinkAddressSet& set = *found;
    // This first index is a bus only in the output sets; in the input set it is the channel, which
    // inputPanChanged reads from the address itself.
    const uint32_t bus = address.indexes[0];
    int32_t count = 0;
    if (set.itemMatches(kItemPanLink, address.ids, address.depth)) {
        if (value == getLinkConstant(kLinkSwitchOn)) {
            static_cast<void>(panLinkOn(set, bus, context, &count));
            return count;
        }
        if (value == getLinkConstant(kLinkSwitchOff))
            return panLinkOff(set, bus, context);
    }
    // A pan-link value that is neither on nor off also gets here, and inputPanChanged ignores it
    // because its set is not the input set.
    static_cast<void>(inputPanChanged(set, value, address, context, &count));
    return count;
}

// A switch that can't be read counts as off, so no pan is copied on its account.
bool ZephraPanLink::isPanLinkOn(
    const ZephraPanLinkAddressSet& busSet, uint32_t bus, MMS::MMS_PLUGIN_STRUCT* context) const
{
    KVariant value;
    const uint32_t indexes[MMS::kMaxAddressDepth] = { bus, 0, 0, 0, 0 };
    return readRecord(value, busSet.item(kItemPanLink), indexes, context) == kLinkOk
        && value == getLinkConstant(kLinkSwitchOn);
}

// Gives the bus itself when it has no partner, which callers test for. With 5 buses, if
// partnerIndex pairs bus 4 with 5, the result is 4. The count is checked for negative values
// before the cast, which would otherwise turn an error into a huge count.
uint32_t ZephraPanLink::busPartner(
    const ZephraPanLinkAddressSet& busSet, uint32_t bus, MMS::MMS_PLUGIN_STRUCT* context) const
{
    const int32_t buses = elementCount(busSet.item(kItemChannels), context);
    const uint32_t partner = partnerIndex(bus);
    return buses >= 0 && bus < static_cast<uint32_t>(buses) && partner < static_cast<uint32_t>(buses) ? partner : bus;
}

// Copies the stereo pans first and sets both switches last, so the pans already agree when the
// pair is switched on. With 4 readable input channels that is 8 pan writes and 2 switch writes.
// Nothing is written for a bus without a partner.
int32_t ZephraPanLink::panLinkOn(
    const ZephraPanLinkAddressSet& busSet, uint32_t bus, MMS::MMS_PLUGIN_STRUCT* context, int32_t* counter)
{
    const uint32_t item = inputItemOfBusKind(busSet.kind());
    if (item >= ZephraPanLinkAddressSet::kItems || counter == nullptr)
        return kLinkFailed;
    const uint32_t partner = busPartner(busSet, bus, context);
    if (partner == bus)
        return kLinkFailed;
    const ZephraPanLinkAddressSet* inputs = m_sets.byKind(kInputKind);
    // Without the input set or one of these items the pans are left out, but the pair still gets
    // its switches.
    if (inputs != nullptr && inputs->item(kStereoPanItem) != nullptr && inputs->item(item) != nullptr) {
        const int32_t channels = elementCount(inputs->item(kItemChannels), context);
        for (int32_t channel = 0; channel < channels; ++channel) {
            const uint32_t c = static_cast<uint32_t>(channel);
            const uint32_t stereo[MMS::kMaxAddressDepth] = { c, 0, 0, 0, 0 };
            KVariant pan;
            // An unreadable stereo pan skips this channel only; its pans toward the pair stay as
            // they were.
            if (readRecord(pan, inputs->item(kStereoPanItem), stereo, context) != kLinkOk)
                continue;
            for (uint32_t target : { bus, partner }) {
                const uint32_t indexes[MMS::kMaxAddressDepth] = { c, target, 0, 0, 0 };
                writeCounted(pan, inputs->item(item), indexes, context, counter);
            }
        }
    }
    for (uint32_t target : { bus, partner }) {
        const uint32_t indexes[MMS::kMaxAddressDepth] = { target, 0, 0, 0, 0 };
        writeCounted(getLinkConstant(kLinkSwitchOn), busSet.item(kItemPanLink), indexes, context, counter);
    }
    return kLinkOk;
}

// Switches off both buses of the pair and leaves the pans at their last values.
int32_t ZephraPanLink::panLinkOff(const ZephraPanLinkAddressSet& busSet, uint32_t bus, MMS::MMS_PLUGIN_STRUCT* context)
{
    const uint32_t partner = busPartner(busSet, bus, context);
    if (partner == bus)
        return 0;
    int32_t count = 0;
    for (uint32_t target : { bus, partner }) {
        const uint32_t indexes[MMS::kMaxAddressDepth] = { target, 0, 0, 0, 0 };
        writeCounted(getLinkConstant(kLinkSwitchOff), busSet.item(kItemPanLink), indexes, context, &count);
    }
    return count;
}

// Finds which destination the changed pan leads to, then writes the value toward the stereo bus
// and the pan-linked buses. If channel 2 is panned toward mix 4, and only mixes 4 and 5 are
// linked, the writes go to mix indexes {2, 4} and {2, 5} and stereo index {2, 0}.
int32_t ZephraPanLink::inputPanChanged(const ZephraPanLinkAddressSet& set, const KVariant& value,
    const LinkAddress& address, MMS::MMS_PLUGIN_STRUCT* context, int32_t* counter)
{
    if (set.kind() != kInputKind || counter == nullptr || address.depth < 2)
        return kLinkOk;
    const PanDestination* changed = nullptr;
    for (const PanDestination& destination : kDestinations) {
        if (set.itemMatches(destination.inputItem, address.ids, address.depth)) {
            changed = &destination;
            break;
        }
    }
    if (changed == nullptr)
        return kLinkOk;
    // A pan toward a bus that is not linked belongs to that bus alone and is not spread.
    if (!changed->always) {
        const ZephraPanLinkAddressSet* buses = m_sets.byKind(changed->busKind);
        if (buses == nullptr || !isPanLinkOn(*buses, address.indexes[1], context))
            return kLinkOk;
    }
    const uint32_t channel = address.indexes[0];
    for (const PanDestination& destination : kDestinations) {
        const AddressRecord* item = set.item(destination.inputItem);
        if (item == nullptr)
            continue;
        const ZephraPanLinkAddressSet* buses = m_sets.byKind(destination.busKind);
        int32_t busCount = 1;
        // A missing set gives 0 buses, so the loop below does not run and the null pointer is not
        // dereferenced. The stereo bus keeps the count of 1 without needing a set.
        if (destination.busKind != kStereoKind)
            busCount = buses != nullptr ? elementCount(buses->item(kItemChannels), context) : 0;
        for (int32_t bus = 0; bus < busCount; ++bus) {
            const uint32_t b = static_cast<uint32_t>(bus);
            if (!destination.always && !isPanLinkOn(*buses, b, context))
                continue;
            const uint32_t indexes[MMS::kMaxAddressDepth] = { channel, b, 0, 0, 0 };
            writeCounted(value, item, indexes, context, counter);
        }
    }
    return kLinkOk;
}

// The collection is not owned: the destructor leaves it alone, and it must still exist when
// initialize uses it.
ZephraSendPointLink::ZephraSendPointLink(MMSFUNC::FieldCollection* collection)
    : m_collection(collection)
{
}

ZephraSendPointLink::~ZephraSendPointLink() = default;

int32_t ZephraSendPointLink::initialize()
{
    if (m_collection == nullptr)
        return kLinkFailed;
    // Both paths are tried before either result is checked, so a failure of the first does not
    // keep the second from being set.
    const int32_t mix = m_mixSendPoint.setPathInCollection(m_collection, 0, "Mixing", "Mix/SendPoint/Pre");
    const int32_t matrix = m_matrixSendPoint.setPathInCollection(m_collection, 0, "Mixing", "Matrix/SendPoint/Pre");
    return mix != 0 || matrix != 0 ? kLinkFailed : kLinkOk;
}

bool ZephraSendPointLink::watchedCollections(std::vector<uint32_t>* ids) const
{
    for (const MMSFUNC::MMSAddress* built : { &m_mixSendPoint, &m_matrixSendPoint }) {
        // An address of depth 0 has no first id to report.
        if (built->depth() != 0)
            ids->push_back(built->idArray()[0]);
    }
    return true;
}

int32_t ZephraSendPointLink::onChanged(const KVariant& value, const KVariant*, uint32_t parentIndex,
    const LinkAddress& address, MMS::MMS_PLUGIN_STRUCT* context)
{
    if (parentIndex != 0 || !address.isComplete() || context == nullptr)
        return kLinkFailed;
    const MMSFUNC::MMSAddress* matched = nullptr;
    for (const MMSFUNC::MMSAddress* built : { &m_mixSendPoint, &m_matrixSendPoint }) {
        // The depths must agree first, since the id comparison runs over the depth of the incoming
        // address.
        if (built->depth() != 0 && built->depth() == address.depth
            && sameIds(built->idArray(), address.ids, address.depth)) {
            matched = built;
            break;
        }
    }
    if (matched == nullptr || accessor() == nullptr)
        return 0;
    const uint32_t indexes[MMS::kMaxAddressDepth] = { partnerIndex(address.indexes[0]), 0, 0, 0, 0 };
    // writeRecord takes an AddressRecord, so the ids and depth of the matched address are copied
    // into one; a depth of 3 copies 12 bytes. The braces zero the remaining fields.
    AddressRecord record {};
    std::memcpy(record.ids, matched->idArray(), matched->depth() * sizeof(uint32_t));
    record.depth = matched->depth();
    record.resolved = 1;
    return writeRecord(value, &record, indexes, context) == kLinkOk ? 1 : 0;
}

} // namespace ZEPHRA
