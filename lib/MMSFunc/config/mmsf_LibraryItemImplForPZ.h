#pragma once

#include "MMSFunc/mmsf_ILibraryItemImpl.h"

#include <cstdint>
#include <memory>
#include <string>

namespace MMSFUNC {

struct ProductBindings;

// The implementation every library item of the console makes: it holds a channel preset item or
// an audio-network patch preset item and replaces it when a file or a store asks for the other
// kind, so one list holds both kinds of preset.
class LibraryItemImplForPZ : public ILibraryItemImpl {
public:
    LibraryItemImplForPZ() = default;
    ~LibraryItemImplForPZ() override = default;
    LibraryItemImplForPZ(const LibraryItemImplForPZ&) = delete;
    LibraryItemImplForPZ& operator=(const LibraryItemImplForPZ&) = delete;

    int32_t initialize(FieldCollection* collection, const char* folder) override;
    int32_t store(const char* channelType, int32_t channelIndex, const char* fileName, const char* title,
        const char* comment, const char* category, const char* ownerName, uint32_t writeArg, int32_t reserved) override;
    int32_t recall(const char* channelType, int32_t channelIndex, const char* module, RecallSafe* recallSafe,
        uint32_t origin) override;
    int32_t load(const char* fileName, bool keepData) override;
    int32_t loadOrImport(const char* fileName, uint8_t* converted, const char* newFileName, bool keepData) override;
    std::string fileName() const override;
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
    bool isInitialized() const override;
    bool isLoaded() const override;
    int32_t reload() override;
    int32_t unload() override;

private:
    enum class Kind { None, Channel, Patch };

    // The kind the current item says it is ("Info/ChType"); an item that cannot tell is dropped.
    Kind currentKind();
    int32_t chooseByFile(const char* fileName);
    int32_t chooseByType(const char* channelType);
    int32_t makeItem(Kind kind);

    FieldCollection* m_collection = nullptr;
    // A copy: callers may pass a folder text that goes before the item does.
    std::string m_folder;
    std::unique_ptr<ILibraryItemImpl> m_current;
};

// Binds createLibraryItemImpl to this implementation.
void bindLibraryItemImplementation(ProductBindings& bindings);

} // namespace MMSFUNC
