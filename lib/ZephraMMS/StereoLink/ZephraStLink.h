#pragma once

#include "MMSFunc/mmsf_MMSAddress.h"
#include "ZephraMMS/StereoLink/ZephraStLinkAddressSet.h"
#include "ZephraMMS/ZephraMMSLinkShared.h"
#include "ZephraMMS/ZephraMMSPluginNode.h"

#include <vector>

namespace MMSFUNC {
class FieldCollection;
}

namespace ZEPHRA {

class ZephraMMSStLinkInfo;
class ZephraStLinkOtherField;

// Keeps the two channels of a stereo pair equal in "Mixing": forms and breaks pairs when a
// relation is written, repeats every other change of a paired channel on its partner (except
// what stays per channel), and keeps the relation cache in line with the model.
class ZephraStLink : public ZephraMMSPluginNode {
public:
    ZephraStLink(MMSFUNC::FieldCollection* collection, ZephraMMSStLinkInfo* relations);
    ~ZephraStLink() override;

    int32_t initialize() override;
    int32_t onChanged(const KVariant& value, const KVariant* previous, uint32_t parentIndex, const LinkAddress& address,
        MMS::MMS_PLUGIN_STRUCT* context) override;
    bool watchedCollections(std::vector<uint32_t>* ids) const override;

    int32_t addObserver(ZephraStLinkOtherField* observer);
    // Rebuilds the relation cache from the inputs', mixes' and matrices' relations.
    int32_t resync();

    // The relation-cache type of a set kind (10: none).
    static int32_t cacheType(int32_t kind);

private:
    using Set = ZephraStLinkAddressSet;
    struct Change;

    // Whether the channel is paired, and its partner by relation (or neighbour) or the channel
    // itself, from one read of the relation.
    RelationPair pairOf(const Set& set, uint32_t channel, MMS::MMS_PLUGIN_STRUCT* context) const;
    uint32_t partnerOf(const Set& set, uint32_t channel, MMS::MMS_PLUGIN_STRUCT* context) const;
    // The pan of a channel's pair side by the cache; 0 when the cache has it unpaired.
    int32_t cachedSide(const Set& set, uint32_t channel) const;
    uint32_t channelCount(const Set& set, MMS::MMS_PLUGIN_STRUCT* context) const;
    void write(const KVariant& value, const Set& set, uint32_t item, std::initializer_list<uint32_t> indexes,
        MMS::MMS_PLUGIN_STRUCT* context, int32_t* count) const;
    void writeAt(const KVariant& value, const AddressRecord* record, const uint32_t* indexes,
        MMS::MMS_PLUGIN_STRUCT* context, int32_t* count) const;
    void copyElement(const Set& set, uint32_t item, std::initializer_list<uint32_t> from,
        std::initializer_list<uint32_t> to, MMS::MMS_PLUGIN_STRUCT* context, int32_t* count) const;

    void formPair(const Change& change, int32_t* count);
    void breakPair(const Change& change, int32_t* count);
    void inputPairPans(const Set& set, uint32_t a, uint32_t b, MMS::MMS_PLUGIN_STRUCT* context, int32_t* count);
    void mixPairRule(uint32_t a, uint32_t b, bool pairing, MMS::MMS_PLUGIN_STRUCT* context, int32_t* count);
    void mixToMatrixRule(uint32_t a, uint32_t b, bool pairing, MMS::MMS_PLUGIN_STRUCT* context, int32_t* count);
    void matrixPairRule(uint32_t a, uint32_t b, bool pairing, MMS::MMS_PLUGIN_STRUCT* context, int32_t* count);
    void copyLinkSwitches(uint32_t item, uint32_t from, uint32_t to, MMS::MMS_PLUGIN_STRUCT* context, int32_t* count);
    void linkSwitchRule(const Change& change, int32_t* count);
    void sendToMixRule(const Change& change, int32_t* count);
    void sendToMatrixRule(const Change& change, int32_t* count);
    void gainRule(const Change& change, int32_t* count);
    bool isGainUnlinked(const Set& set, uint32_t channel) const;

    MMSFUNC::FieldCollection* m_collection;
    ZephraMMSStLinkInfo* m_relations;
    AddressSets<Set> m_sets;
    MMSFUNC::MMSAddress m_gainUnlink[3];
    std::vector<ZephraStLinkOtherField*> m_observers;
};

} // namespace ZEPHRA
