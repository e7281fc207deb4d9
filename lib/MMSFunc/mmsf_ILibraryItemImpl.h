#pragma once

#include <cstdint>
#include <string>

class KVariant;

namespace FILECACHE {
struct FileTimeStamp;
}

namespace MMSFUNC {

class FieldCollection;
class RecallSafe;

// One library preset of a product: its file in a library folder, its information root and,
// while loaded, the stored channel data. Results: 0; 0x80000001 not initialised, initialised
// twice or an argument missing; 0x80000007 protected; 0x80000008 no information root;
// 0x80000009 not a preset of an accepted kind or product; 0x80000005 damaged archive;
// 0x80000002 / 0x80000003 a wrapped implementation could not be initialised / made;
// 0x80000000 any other failure.
class ILibraryItemImpl {
public:
    virtual ~ILibraryItemImpl() = default;

    // Keeps the collection and the folder (borrowed; it must outlive the item).
    virtual int32_t initialize(FieldCollection* collection, const char* folder) = 0;
    // Captures the channel (with its link partner) and writes it as fileName; a null category
    // takes the channel's own. writeArg is the last write word of the information writes.
    virtual int32_t store(const char* channelType, int32_t channelIndex, const char* fileName, const char* title,
        const char* comment, const char* category, const char* ownerName, uint32_t writeArg, int32_t reserved)
        = 0;
    // Writes the stored contents onto the channel, whole ("ALL") or one module; the low byte of
    // origin is the change origin.
    virtual int32_t recall(
        const char* channelType, int32_t channelIndex, const char* module, RecallSafe* recallSafe, uint32_t origin)
        = 0;
    virtual int32_t load(const char* fileName, bool keepData) = 0;
    // Adopts a preset of this console; converts one of the other family and writes it under
    // newFileName (the old file deleted) or over fileName. *converted is cleared first.
    virtual int32_t loadOrImport(const char* fileName, uint8_t* converted, const char* newFileName, bool keepData) = 0;
    virtual std::string fileName() const = 0;
    virtual int32_t timeStamp(FILECACHE::FileTimeStamp& stamp, bool local) = 0;
    virtual int32_t getValue(
        const char* path, const int32_t* indexes, uint32_t depth, KVariant& value, uint32_t subscriber)
        = 0;
    // Sets the modified flag; a protected item accepts "Info/Protect" only.
    virtual int32_t setValue(
        const char* path, const int32_t* indexes, uint32_t depth, const KVariant& value, uint32_t writeArg)
        = 0;
    virtual int32_t setStringValue(
        const char* path, const int32_t* indexes, uint32_t depth, const char* text, uint32_t writeArg)
        = 0;
    virtual int32_t save(int32_t reserved) = 0;
    virtual int32_t remove() = 0;
    virtual bool isModified(int32_t reserved, bool clear) = 0;
    virtual bool isInitialized() const = 0;
    virtual bool isLoaded() const = 0;
    virtual int32_t reload() = 0;
    virtual int32_t unload() = 0;

    // "Info/Protect" reads as non-zero.
    bool isProtected();
};

} // namespace MMSFUNC
