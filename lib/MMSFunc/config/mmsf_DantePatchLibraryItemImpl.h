#pragma once

#include "MMSFunc/config/mmsf_ChannelRef.h"
#include "MMSFunc/config/mmsf_PresetItemImplForPZ.h"
#include "MMSFunc/mmsf_DataHash.h"
#include "MMSFunc/mmsf_DataSnapshot.h"

#include <cstdint>
#include <string>
#include <vector>

namespace FILECACHE {
class MBDF;
}

namespace MMS {
class IField;
}

namespace MMSFUNC {

class MMSAddress;

// What an audio-network patch preset holds: the console's reported patch ("Status" below
// "Dante") per channel reference, and how it goes back (into "Volatile" below "Dante", which the
// console applies). The only reference is ("DNTP", 0).
class DantePatchLibraryContentsImpl {
public:
    struct Record {
        ChannelRef channel;
        DataSnapshot status;
        bool hasData = false;
    };

    virtual ~DantePatchLibraryContentsImpl() = default;

    void setCollection(FieldCollection* collection) { m_collection = collection; }
    // The reference of a code of the patch kind table and an index; empty otherwise.
    static ChannelRef kindOfCode(const char* code, int32_t index);
    int32_t capture(const char* channelType, int32_t channelIndex, bool withDefaults);
    int32_t recall(
        const char* title, const char* channelType, int32_t channelIndex, const char* module, uint32_t origin);
    // "Dante" in "Status" (kind 7, mode 0) or "Volatile" (kind 6, mode 1) for "DANTEPATCH".
    int32_t moduleAddress(int32_t fieldKind, MMS::IField* field, const char* module, int32_t mode, MMSAddress& address,
        std::vector<MMSAddress>& exclusions) const;

protected:
    int32_t recallRecord(const Record& record, const char* module, uint32_t origin);

    FieldCollection* m_collection = nullptr;
    std::vector<ChannelRef> m_channelRefs;
    std::vector<Record> m_records;
};

// The console's audio-network patch preset: a "PresetDante" archive in the library folder with
// the information block "Preset" and one "Status" block per record, tagged with the channel.
class DantePatchLibraryItemImpl : public PresetItemImplForPZ, public DantePatchLibraryContentsImpl {
public:
    DantePatchLibraryItemImpl();
    ~DantePatchLibraryItemImpl() override;

    int32_t store(const char* channelType, int32_t channelIndex, const char* fileName, const char* title,
        const char* comment, const char* category, const char* ownerName, uint32_t writeArg, int32_t reserved) override;
    int32_t recall(const char* channelType, int32_t channelIndex, const char* module, RecallSafe* recallSafe,
        uint32_t origin) override;
    bool isLoaded() const override;
    int32_t unload() override;

    DataHash fileId() const { return m_fileId; }

protected:
    void bindContents(FieldCollection* collection) override { setCollection(collection); }
    void dropRecords() override { m_records.clear(); }
    int32_t readBlocks(const FILECACHE::MBDF& archive) override;
    int32_t writeFile(const std::string& name) override;
    int32_t importOtherFamily(const std::string& name, uint8_t* converted, const char* newFileName) override;

private:
    DataHash m_fileId;
};

} // namespace MMSFUNC
