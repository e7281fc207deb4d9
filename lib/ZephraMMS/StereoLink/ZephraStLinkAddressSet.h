#pragma once

#include "ZephraMMS/ZephraMMSPluginAddressSet.h"

#include <memory>
#include <string>
#include <vector>

namespace ZEPHRA {

// Set kinds of the stereo link.
constexpr int32_t kStLinkInputKind = 0;
constexpr int32_t kStLinkStInKind = 1;
constexpr int32_t kStLinkFxRtnKind = 2;
constexpr int32_t kStLinkMixKind = 4;
constexpr int32_t kStLinkMatrixKind = 6;
constexpr int32_t kStLinkStereoKind = 7;
constexpr int32_t kStLinkChLinkKind = 23;

// The stereo link's address sets. Item slots mean the same in every kind (0 the channel
// collection, 4 "Signal/Relation", 17 "Input/Gain" ...); lookup group 1 holds the parameters that
// stay per channel, group 0 those copied when a pair forms.
class ZephraStLinkAddressSet : public ZephraMMSPluginAddressSet {
public:
    static constexpr uint32_t kItems = 25;
    static constexpr uint32_t kCopyGroup = 0;
    static constexpr uint32_t kExclusionGroup = 1;

    enum Item : uint32_t {
        kChannels = 0,
        kToMix = 1,
        kToStMix = 2,
        kToMatrix = 3,
        kRelation = 4,
        kPanLink = 5,
        kBalance = 6,
        kToMixLevel = 7,
        kToMixPan = 8,
        kToMixOn = 9,
        kToMixPre = 10,
        kToStMixPan = 11,
        kToStereoPan = 12,
        kToMatrixLevel = 13,
        kToMatrixPan = 14,
        kToMatrixOn = 15,
        kToMatrixPre = 16,
        kGain = 17,
        kGainOffset = 18,
        kBuiltInGainOffset = 19,
        kSlotGainOffset = 20,
        kLinkToMixOn = 21,
        kLinkToMatrixOn = 22,
        kMixRelation = 23,
        kMatrixRelation = 24,
    };

    using ZephraMMSPluginAddressSet::ZephraMMSPluginAddressSet;

    // The copy list in table order (resolved records only).
    const std::vector<const AddressRecord*>& copyList() const { return m_copyList; }
    // The channel count once read, -1 before: a collection's size is fixed when it is built.
    int32_t knownChannelCount() const { return m_channelCount; }
    void keepChannelCount(int32_t count) const { m_channelCount = count; }

protected:
    // Resolves the items (kItems paths, empty for an absent item), the exclusion and the copy
    // list; all paths from the field's root.
    int32_t buildSet(MMS::CollectionWrapper* accessor, const std::vector<std::string>& items,
        const std::vector<std::string>& excluded, const std::vector<std::string>& copied);

private:
    std::vector<std::string> m_paths;
    std::vector<const AddressRecord*> m_copyList;
    mutable int32_t m_channelCount = -1;
};

#define ZEPHRA_ST_LINK_SET(Name)                                                                                       \
    class Name : public ZephraStLinkAddressSet {                                                                       \
    public:                                                                                                            \
        using ZephraStLinkAddressSet::ZephraStLinkAddressSet;                                                          \
        int32_t build(MMS::CollectionWrapper* accessor) override;                                                      \
    };
ZEPHRA_ST_LINK_SET(ZephraStLinkAddressSetInput)
ZEPHRA_ST_LINK_SET(ZephraStLinkAddressSetStIn)
ZEPHRA_ST_LINK_SET(ZephraStLinkAddressSetFxRtn)
ZEPHRA_ST_LINK_SET(ZephraStLinkAddressSetMix)
ZEPHRA_ST_LINK_SET(ZephraStLinkAddressSetMatrix)
ZEPHRA_ST_LINK_SET(ZephraStLinkAddressSetStereo)
ZEPHRA_ST_LINK_SET(ZephraStLinkAddressSetChLink)
#undef ZEPHRA_ST_LINK_SET

class ZephraStLinkAddressSetFactory {
public:
    // 0 input, 1 stereo input, 2 effect return, 4 mix, 6 matrix, 7 stereo, 23 channel-link
    // switches; null for any other kind.
    static std::unique_ptr<ZephraStLinkAddressSet> create(int32_t kind);
};

} // namespace ZEPHRA
