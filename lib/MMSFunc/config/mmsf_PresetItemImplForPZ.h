#pragma once

#include "MMSFunc/config/mmsf_ChannelRef.h"
#include "MMSFunc/mmsf_ILibraryItemImpl.h"

#include <cstdint>
#include <string>
#include <vector>

namespace FILECACHE {
class MBDF;
class MBDFAbstractBlock;
}

namespace MMS {
class IField;
}

namespace MMSFUNC {

// What the console's preset items share: the file in the library folder, the information root
// made by the process-wide "PresetInfo" factory, and the modified flag. The kinds add their
// contents, their file layout, capture and recall.
class PresetItemImplForPZ : public ILibraryItemImpl {
public:
    // The document type of the kind's files ("Preset", "PresetDante"); not copied.
    explicit PresetItemImplForPZ(const char* documentType);
    ~PresetItemImplForPZ() override;
    PresetItemImplForPZ(const PresetItemImplForPZ&) = delete;
    PresetItemImplForPZ& operator=(const PresetItemImplForPZ&) = delete;

    int32_t initialize(FieldCollection* collection, const char* folder) override;
    int32_t load(const char* fileName, bool keepData) override;
    // A preset of this console is adopted unread; one of the other family is handed to
    // importOtherFamily. *converted is cleared first.
    int32_t loadOrImport(const char* fileName, uint8_t* converted, const char* newFileName, bool keepData) override;
    std::string fileName() const override { return m_fileName; }
    int32_t timeStamp(FILECACHE::FileTimeStamp& stamp, bool local) override;
    int32_t getValue(
        const char* path, const int32_t* indexes, uint32_t depth, KVariant& value, uint32_t subscriber) override;
    int32_t setValue(
        const char* path, const int32_t* indexes, uint32_t depth, const KVariant& value, uint32_t writeArg) override;
    int32_t setStringValue(
        const char* path, const int32_t* indexes, uint32_t depth, const char* text, uint32_t writeArg) override;
    int32_t save(int32_t reserved) override;
    int32_t remove() override;
    bool isModified(int32_t reserved, bool clear) override;
    bool isInitialized() const override { return m_boundCollection != nullptr; }
    int32_t reload() override;

protected:
    static constexpr const char* kInfoRoot = "Root";

    // Hands the collection to the kind's contents.
    virtual void bindContents(FieldCollection* collection) = 0;
    virtual void dropRecords() = 0;
    // Reads the kind's blocks of an opened archive into the records and the information root.
    virtual int32_t readBlocks(const FILECACHE::MBDF& archive) = 0;
    virtual int32_t writeFile(const std::string& name) = 0;
    // Converts the other family's preset name and writes it (under newFileName, or over name);
    // a failure keeps the user's file.
    virtual int32_t importOtherFamily(const std::string& name, uint8_t* converted, const char* newFileName) = 0;

    // Drops the records, opens the file as one of this console and reads it: 0 or the failure.
    int32_t readFile(const std::string& name);
    std::string pathOf(const std::string& name) const;
    // Loads a preset archive of the folder (with its data parts on request) and checks its
    // document type and, when given, its product: 0x80000001 unbound or no name, 0x80000008 no
    // information root, 0x80000000 unreadable, 0x80000009 another document or product,
    // 0x80000005 damaged.
    int32_t openArchive(FILECACHE::MBDF& archive, const std::string& name, bool withData, const char* documentType,
        const char* product) const;
    // Deletes a file of the folder; a file that is not there counts as deleted.
    int32_t deleteFile(const std::string& name) const;
    // Resets the information root and writes the table of a store: products, the channels held,
    // title, comment, owner, category (the argument, else the channel's), the channel's labels
    // read below labelRoot (with the channel index on level 0), rating and the UTC time.
    int32_t writeInformation(const std::vector<ChannelRef>& channels, const char* title, const char* comment,
        const char* category, const char* ownerName, const std::string& labelRoot, int32_t channelIndex,
        uint32_t writeArg);
    // The end of a store: a failed write deletes the new file and reads the previous one again;
    // otherwise the item moves to the new file. 0 or 0x80000000.
    int32_t finishStore(const std::string& newFileName, int32_t written);
    // A live Mixing label as text; empty when it cannot be read.
    std::string channelLabel(const std::string& path, int32_t channelIndex) const;
    FieldCollection* boundCollection() const;
    // Writes one information value (element index of level 1, or -1) without the protection
    // check; 0 or 0x80000000.
    int32_t writeInfo(const char* path, int32_t index, const KVariant& value, uint32_t writeArg = 0);
    // The image of an information block becomes the information root; 0 or 0x80000000.
    int32_t readInformationBlock(const FILECACHE::MBDFAbstractBlock& block);

    // A copy: callers may pass a folder text that goes before the item does.
    std::string m_folder;
    std::string m_fileName;
    MMS::IField* m_infoField = nullptr;
    bool m_modified = false;

private:
    FieldCollection* m_boundCollection = nullptr;
    const char* m_documentType;
};

// A text value of the information and label parameters (null gives the empty text).
KVariant presetText(const char* text);

// The 8-byte tag of a preset's channel block: the kind code zero-padded to 4 bytes (not
// terminated when it fills them), then the channel index big-endian.
constexpr uint32_t kChannelTagSize = 8;
void makeChannelTag(uint8_t (&tag)[kChannelTagSize], const ChannelRef& channel);
// The code and index of a tag; false for a tag shorter than 8 bytes.
bool readChannelTag(const uint8_t* data, size_t size, std::string& code, uint32_t& index);

} // namespace MMSFUNC
