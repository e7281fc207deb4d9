#pragma once

#include "MMSFunc/ChannelLink/mmsf_LinkRecords_p.h"

#include <cstdint>
#include <vector>

namespace MMS {
class IField;
}

namespace MMSFUNC {

class ChannelLinkManager;

// The switch values of one group for the keys of one link record, read from the model.
class PrmFlagStock {
public:
    int32_t build(const ChannelLinkManager& manager, const LinkRecord& record, int32_t group);
    uint32_t elementCount() const { return m_count; }
    // Every key of the record is on for the element.
    bool allOn(uint32_t element) const;

private:
    struct Entry {
        std::vector<uint8_t> values;
        bool arrayed = false;
    };
    std::vector<Entry> m_entries;
    uint32_t m_count = 0;
};

// Which records and elements a capture or re-issue takes.
class IChLinkPrmSelector {
public:
    virtual ~IChLinkPrmSelector() = default;
    virtual bool acceptsRecord(const LinkRecord& record, int32_t recordIndex) const = 0;
    virtual bool filtersElements() const = 0;
    virtual bool acceptsElement(uint32_t element, const PrmFlagStock& stock) const;
};

class AllSelector : public IChLinkPrmSelector {
public:
    bool acceptsRecord(const LinkRecord&, int32_t) const override { return true; }
    bool filtersElements() const override { return false; }
};

class ParameterFlagSelector : public IChLinkPrmSelector {
public:
    explicit ParameterFlagSelector(const char* key);
    bool acceptsRecord(const LinkRecord& record, int32_t recordIndex) const override;
    bool filtersElements() const override { return true; }

private:
    const char* m_key; // null: every record
};

class ParameterFlagTargetSelector : public ParameterFlagSelector {
public:
    ParameterFlagTargetSelector(const char* key, uint32_t element);
    bool acceptsElement(uint32_t element, const PrmFlagStock& stock) const override;

private:
    uint32_t m_element;
};

class AddrSelector : public IChLinkPrmSelector {
public:
    AddrSelector(int32_t record, int32_t element);
    bool acceptsRecord(const LinkRecord&, int32_t recordIndex) const override { return recordIndex == m_record; }
    bool filtersElements() const override { return true; }
    bool acceptsElement(uint32_t element, const PrmFlagStock& stock) const override;

private:
    int32_t m_record;
    int32_t m_element;
};

// The link records of one root with their reference values: building them from the entries,
// deriving records for addresses inside an entry, reading and mirroring references, and
// re-issuing a channel's values through the model. Shared by the root and head-amp linkers.
class LinkRecordSet {
public:
    void attach(ChannelLinkManager* manager, MMS::IField* field, const char* rootName);
    ChannelLinkManager* manager() const { return m_manager; }
    MMS::IField* field() const { return m_field; }
    const char* rootName() const { return m_rootName; }

    // Adds the entry under the key row; *created is the new record or -1 when the entry only
    // took the key (or resolved for no kind).
    int32_t addEntry(const ChannelLinkEntry& entry, int32_t keyRow, int32_t* created);
    // Resolves a path of this root into a kind address.
    bool resolve(const char* path, KindAddress* address) const;

    std::vector<LinkRecord>& records() { return m_records; }
    const std::vector<LinkRecord>& records() const { return m_records; }
    const LinkRecord* derivedRecord(int32_t index) const;
    // The derived record of the written address inside record, made by replacing the written
    // kind's name in the path text by each other kind's name; -1 when none can be made.
    int32_t derive(
        int32_t record, int32_t writtenKind, const uint32_t* ids, uint32_t depth, const char* const* kindNames);

    // The reference value of an element of a kind address; null when it has none.
    double* referenceOf(const KindAddress& address, const uint32_t* indexes);
    ReferenceRecord* referenceRecord(int32_t index);

    // Mirror modes: 0 changed only, 1 capture all, 2 mirror all, 3 take all.
    int32_t transferReferences(int32_t mode, const char* key, uint32_t subscription);
    // Reads the current values of the channels first..last of a kind into the references of the
    // records the selector takes. 1 when anything was read.
    int32_t captureRun(int32_t kind, int32_t first, int32_t last, int32_t group, const IChLinkPrmSelector& selector);
    // Consumes the changes of every relative parameter for the subscription; in mode 0 the
    // references of changed channels of temporarily-off groups are captured.
    int32_t absorbChangedReferences(uint32_t subscription, int32_t mode);

    // Writes the values of one record from the source channel to the target channel.
    int32_t reissueRecord(int32_t record, const PrmFlagStock& stock, const IChLinkPrmSelector& selector,
        int32_t sourceKind, int32_t sourceChannel, int32_t targetKind, int32_t targetChannel);

private:
    int32_t resolveKind(const char* path, KindAddress* address) const;
    // Fills the level maxima, node type and value type of an address whose ids are set.
    int32_t describe(KindAddress* address) const;
    int32_t listParameters(KindAddress& collection) const;
    void collectContained(LinkRecord& record, int32_t kind);
    void makeReference(int32_t record, int32_t kind);
    int32_t readReferences(ReferenceRecord& reference, const uint32_t* first, const uint32_t* last);
    int32_t mirror(ReferenceRecord& reference, bool toMirror, const uint32_t* first, const uint32_t* last);
    int32_t copyParameter(const KindAddress& source, const KindAddress& target, const uint32_t* sourceIndexes,
        const uint32_t* targetIndexes, uint32_t fixedLevels);
    int32_t copyCollection(LinkRecord& record, int32_t kind, const uint32_t* sourceIndexes,
        const uint32_t* targetIndexes, uint32_t fixedLevels);
    bool pathOf(const uint32_t* ids, uint32_t depth, char* buffer, uint32_t size) const;

    ChannelLinkManager* m_manager = nullptr;
    MMS::IField* m_field = nullptr;
    const char* m_rootName = nullptr;
    std::vector<LinkRecord> m_records;
    std::vector<LinkRecord> m_derived;
    std::vector<ReferenceRecord> m_references;
    int32_t m_currentKey = -2;
    std::vector<int32_t> m_currentKeyRecords;
};

} // namespace MMSFUNC
