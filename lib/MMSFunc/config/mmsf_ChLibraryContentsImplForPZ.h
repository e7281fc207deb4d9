#pragma once

#include "MMSFunc/config/mmsf_ChannelRef.h"
#include "MMSFunc/mmsf_DataSnapshot.h"

#include <array>
#include <cstdint>
#include <vector>

namespace MMS {
class IField;
}

namespace MMSFUNC {

class FieldCollection;
class MMSAddress;
class RecallSafe;

// One stored channel: its strip (Mixing), its patched input port (Processing) and its effect
// rack (FX). Empty when no part holds data.
struct LibraryItemChannelRecord {
    ChannelRef channel;
    DataSnapshot mixing;
    DataSnapshot processing;
    DataSnapshot fx;
    uint8_t hasMixing = 0;
    uint8_t hasProcessing = 0;
    uint8_t hasFx = 0;

    bool isEmpty() const { return hasMixing == 0 && hasProcessing == 0 && hasFx == 0; }
};

// What a channel preset holds of the console (a channel and its link partner) and how it goes
// back: which modules may be recalled between which channel kinds, what a recall keeps, and how
// a mono preset spreads over a pair or a pair folds onto one channel. The channel preset item
// derives from it; the channel copy buffer uses it alone.
class ChLibraryContentsImplForPZ {
public:
    enum FieldKind : int32_t { kMixingKind = 0, kProcessingKind = 1, kFxKind = 2 };
    // How a record goes onto a channel: 0 capture, 1 onto one channel, 2 / 3 a mono record onto
    // the lower / higher channel of a pair, 4 a pair's first record onto one channel, 5 / 6 a
    // pair's records onto the lower / higher channel.
    enum RecallMode : int32_t {
        kCaptureMode = 0,
        kSingleMode = 1,
        kSpreadLowerMode = 2,
        kSpreadHigherMode = 3,
        kFoldMode = 4,
        kPairLowerMode = 5,
        kPairHigherMode = 6,
    };

    ChLibraryContentsImplForPZ() = default;
    virtual ~ChLibraryContentsImplForPZ() = default;

    void setCollection(FieldCollection* collection) { m_collection = collection; }
    FieldCollection* collection() const { return m_collection; }

    // Fills the references and records from the live model (current values or the defaults);
    // without defaults the effect name goes to the rack of an "FX"/"FXBS" target. 0 or 0x80000000.
    int32_t capture(const char* effectName, const char* channelType, int32_t channelIndex, bool withDefaults);
    // Writes the records onto the channel (and its partner); the recall safe applies to "ALL"
    // only. Non-negative, or 0x80000000 with nothing changed for an unusable target or records.
    int32_t recall(const char* title, const char* channelType, int32_t channelIndex, const char* module,
        RecallSafe* recallSafe, uint32_t origin);
    int32_t clear();

    static bool isCompatible(const ChannelRef& target, const LibraryItemChannelRecord& record, const char* module);
    // The module's address in the field of that kind for the target (cleared when the module
    // has no part there) and the parameters a recall must keep. 0 or 0x80000000.
    int32_t moduleAddress(int32_t fieldKind, MMS::IField* field, const ChannelRef& target, const ChannelRef& source,
        const char* module, int32_t mode, MMSAddress& address, std::vector<MMSAddress>& exclusions) const;

    // The kind number of a preset code ("CH" ... "FXBS"); 0 for any other text.
    static uint32_t kindNumberOfCode(const char* code);
    // The reference of a code and an index; empty for an unknown code or an invalid index.
    static ChannelRef kindOfCode(const char* code, int32_t index);
    // The channel's root in the Mixing field ("InputChannel", ...); null for an invalid reference.
    static const char* kindRoot(const ChannelRef& channel);

    const std::vector<ChannelRef>& channelRefs() const { return m_channelRefs; }
    const std::vector<LibraryItemChannelRecord>& records() const { return m_records; }

protected:
    // A record's three parts by field kind.
    struct RecordPart {
        int32_t kind;
        DataSnapshot* snapshot;
        uint8_t* hasData;
    };
    static std::array<RecordPart, 3> partsOf(LibraryItemChannelRecord& record);

    // The same place in a copy of the address's field (same layout).
    static bool addressInCopy(MMSAddress& out, const MMSAddress& address, MMS::IField* field, const char* rootName);
    int32_t captureRecord(LibraryItemChannelRecord& record, bool withDefaults);
    int32_t captureDefaultPort(const ChannelRef& channel, DataSnapshot& snapshot, uint8_t& hasData);
    int32_t recallRecord(const LibraryItemChannelRecord& record, const ChannelRef& target, const char* title,
        const char* module, int32_t mode, RecallSafe* recallSafe, uint32_t origin);
    int32_t recallField(int32_t fieldKind, const DataSnapshot& snapshot, const ChannelRef& target,
        const ChannelRef& source, const char* title, const char* module, int32_t mode, RecallSafe* recallSafe,
        uint32_t origin);
    int32_t writeEffectName(MMS::IField* field, const char* rootName, const ChannelRef& target, const char* name);
    void repairPair(const ChannelRef& lower, const ChannelRef& higher);
    void repairSingle(const ChannelRef& channel);
    void resetDelays(const ChannelRef& target, const ChannelRef& partner);
    bool isGeqUnlinked(const ChannelRef& target) const;

    FieldCollection* m_collection = nullptr;
    std::vector<ChannelRef> m_channelRefs;
    std::vector<LibraryItemChannelRecord> m_records;
};

} // namespace MMSFUNC
