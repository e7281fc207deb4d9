#pragma once

#include "ZephraMMS/ZephraMMSPluginNode.h"

#include <map>
#include <memory>
#include <vector>

namespace MMS {
class IField;
}

namespace ZEPHRA {

class ZephraMMSStLinkInfo;

// A node that brings its own field's per-channel settings in line when the "Mixing" stereo link
// forms or breaks a pair. The count points at the running write count of the stereo link.
class ZephraStLinkOtherField : public ZephraMMSPluginNode {
public:
    ZephraStLinkOtherField(MMS::IField* field, ZephraMMSStLinkInfo* relations);
    ~ZephraStLinkOtherField() override;

    virtual int32_t onLink(int32_t kind, uint32_t channel, uint32_t partner, int32_t* count) = 0;
    virtual int32_t onUnlink(int32_t kind, uint32_t channel, int32_t* count) = 0;

protected:
    MMS::IField* field() const { return m_field; }
    ZephraMMSStLinkInfo* relations() const { return m_relations; }

private:
    MMS::IField* m_field;
    ZephraMMSStLinkInfo* m_relations;
};

// One watched switch of another field: its record, the cache type its channel is paired by and
// the index level that carries the channel.
struct OtherFieldItem {
    const char* path;
    int32_t cacheType; // -1: never mirrored on change
    uint32_t channelLevel;
};

// The shared body of the three other-field nodes: a table of items resolved by root name against
// the own field, per-kind item lists, the mirror of a paired change and the copy on pairing.
class ZephraStLinkOtherFieldTable : public ZephraStLinkOtherField {
public:
    ~ZephraStLinkOtherFieldTable() override;
    int32_t initialize() override;
    int32_t onChanged(const KVariant& value, const KVariant* previous, uint32_t parentIndex, const LinkAddress& address,
        MMS::MMS_PLUGIN_STRUCT* context) override;
    int32_t onLink(int32_t kind, uint32_t channel, uint32_t partner, int32_t* count) override;
    // Breaking a pair changes nothing here.
    int32_t onUnlink(int32_t kind, uint32_t channel, int32_t* count) override;

protected:
    enum class Order { kPartnerFirst, kChangedFirst };
    ZephraStLinkOtherFieldTable(MMS::IField* field, ZephraMMSStLinkInfo* relations, const char* rootName,
        const OtherFieldItem* items, uint32_t itemCount, std::vector<uint32_t> matchOrder, Order order,
        std::map<int32_t, std::vector<uint32_t>> kindLists);

private:
    class Set;

    const char* m_rootName;
    const OtherFieldItem* m_table;
    uint32_t m_tableSize;
    std::vector<uint32_t> m_matchOrder;
    Order m_order;
    std::map<int32_t, std::vector<uint32_t>> m_kindLists;
    std::unique_ptr<Set> m_set;
};

// "Setup": mute safe, recall safe and monitor-source switches.
class ZephraStLinkSetup : public ZephraStLinkOtherFieldTable {
public:
    ZephraStLinkSetup(MMS::IField* field, ZephraMMSStLinkInfo* relations);
};

// "Volatile": cue (copied only), temporary mute-off, temporary recall-safe and gain-unlink.
class ZephraStLinkVolatile : public ZephraStLinkOtherFieldTable {
public:
    ZephraStLinkVolatile(MMS::IField* field, ZephraMMSStLinkInfo* relations);
};

// "SceneInfo": fading switches.
class ZephraStLinkSceneInfo : public ZephraStLinkOtherFieldTable {
public:
    ZephraStLinkSceneInfo(MMS::IField* field, ZephraMMSStLinkInfo* relations);
};

} // namespace ZEPHRA
