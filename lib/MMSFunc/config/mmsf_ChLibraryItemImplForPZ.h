#pragma once

#include "MMSFunc/config/mmsf_ChLibraryContentsImplForPZ.h"
#include "MMSFunc/config/mmsf_PresetItemImplForPZ.h"

#include <cstdint>
#include <string>

namespace FILECACHE {
class MBDF;
class MBDFAbstractBlock;
}

namespace MMSFUNC {

// The console's channel preset: a "Preset" archive in the library folder with the information
// block "Preset" and, per stored channel, "Mixing", "Process" and "FX" blocks tagged with the
// channel. Presets of the other family are converted on import.
class ChLibraryItemImplForPZ : public PresetItemImplForPZ, public ChLibraryContentsImplForPZ {
public:
    ChLibraryItemImplForPZ();
    ~ChLibraryItemImplForPZ() override = default;

    int32_t store(const char* channelType, int32_t channelIndex, const char* fileName, const char* title,
        const char* comment, const char* category, const char* ownerName, uint32_t writeArg, int32_t reserved) override;
    int32_t recall(const char* channelType, int32_t channelIndex, const char* module, RecallSafe* recallSafe,
        uint32_t origin) override;
    bool isLoaded() const override;
    int32_t unload() override;

protected:
    void bindContents(FieldCollection* collection) override { setCollection(collection); }
    void dropRecords() override { m_records.clear(); }
    int32_t readBlocks(const FILECACHE::MBDF& archive) override;
    int32_t writeFile(const std::string& name) override;
    int32_t importOtherFamily(const std::string& name, uint8_t* converted, const char* newFileName) override;

private:
    struct ChannelList;

    int32_t importFile(const std::string& name);
    int32_t readChannelList(ChannelList& list);
    int32_t importMixing(LibraryItemChannelRecord& record, const FILECACHE::MBDFAbstractBlock& block);
    int32_t importProcessing(LibraryItemChannelRecord& record, const FILECACHE::MBDFAbstractBlock& block);
    int32_t rewriteImportedInformation();
    int32_t readBlock(
        LibraryItemChannelRecord& record, const std::string& name, const FILECACHE::MBDFAbstractBlock& block);
    void copyLabelsIntoSnapshots();
    // The title goes to the channel's last recalled preset; a channel without one is skipped.
    void writeLastRecallTitle(const char* channelType, int32_t channelIndex);
    void copyLabelsToChannel(const char* channelType, int32_t channelIndex);
};

} // namespace MMSFUNC
