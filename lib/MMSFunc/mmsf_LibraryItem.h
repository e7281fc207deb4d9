#pragma once

#include <cstdint>
#include <memory>
#include <string>

class KVariant;

namespace FILECACHE {
struct FileTimeStamp;
}

namespace MMSFUNC {

class FieldCollection;
class ILibraryItemImpl;
class RecallSafe;

// The library item every user of a preset deals with: it makes the product's implementation in
// initialize and forwards every operation to it (ILibraryItemImpl tells what each does). Before
// an implementation exists, operations answer 0x80000000, false or an empty text.
class LibraryItem {
public:
    LibraryItem();
    virtual ~LibraryItem();
    LibraryItem(const LibraryItem&) = delete;
    LibraryItem& operator=(const LibraryItem&) = delete;

    // 0, or 0x80000000 when no implementation can be made or its initialize fails (it then
    // stays attached).
    int32_t initialize(FieldCollection* collection, const char* folder);

    int32_t store(const char* channelType, int32_t channelIndex, const char* fileName, const char* title,
        const char* comment, const char* category, const char* ownerName, uint32_t writeArg, int32_t reserved);
    int32_t recall(
        const char* channelType, int32_t channelIndex, const char* module, RecallSafe* recallSafe, uint32_t origin);
    int32_t load(const char* fileName, bool keepData);
    int32_t loadOrImport(const char* fileName, uint8_t* converted, const char* newFileName, bool keepData);
    std::string fileName() const;
    int32_t timeStamp(FILECACHE::FileTimeStamp& stamp, bool local);
    int32_t getValue(const char* path, const int32_t* indexes, uint32_t depth, KVariant& value, uint32_t subscriber);
    int32_t setValue(
        const char* path, const int32_t* indexes, uint32_t depth, const KVariant& value, uint32_t writeArg);
    int32_t setStringValue(
        const char* path, const int32_t* indexes, uint32_t depth, const char* text, uint32_t writeArg);
    int32_t save(int32_t reserved);
    int32_t remove();
    bool isModified(int32_t reserved, bool clear);
    bool isInitialized() const;
    bool isLoaded() const;
    int32_t reload();
    int32_t unload();
    bool isProtected();

private:
    std::unique_ptr<ILibraryItemImpl> m_impl;
};

} // namespace MMSFUNC
