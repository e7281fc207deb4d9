#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace FILECACHE {
class ExtractionSession;
class FileAccessor;
class MBDF;
}
namespace MMS {
class IField;
}

namespace MMSFUNC {

class FieldCollection;
class LoadItemSelector;

// The two steps of a project load with item choice that write the model: the import of the
// project's current-memory backup into the fields (whole, or the parts the selector names),
// and the rebuilding of the chosen scene slots of both scene banks. Every write goes through
// the console field table's facades with the load's write origin; a filter image keeps the
// values whose marks are set.
//
// Used on the loading thread only.
class SelectiveImportForPZ {
public:
    // Relative path of a scene file in the project -> index of its "#FILE" block.
    using SceneFiles = std::map<std::string, size_t>;

    struct SceneBankSources {
        std::string sceneListBackup; // the project's scene-list backup (extracted)
        std::string currentBackup; // the project's current-memory backup (extracted)
        std::string bankFolders[2]; // the real scene bank folders A and B
        // The project's scene files of banks A and B; a file the project's list names is taken out
        // (loaded or left for a protected slot): what stays is named by no slot.
        SceneFiles* files[2] = {};
        // Told of each chosen slot whose file could not be written, with the project's title of
        // it; without it such a slot makes the result 0x80000004.
        std::function<void(uint32_t bank, uint32_t number, const std::string& title)> notLoaded;
        // Asked of each scene file written into a bank: false when it does not read whole and was
        // taken out again (the slot then counts as not written), with the title its own record
        // gives when that much reads. Without it every file stays.
        std::function<bool(uint32_t bank, const std::string& fileName, std::string& title)> keepIfWhole;
        // A scene file the project cannot give whole is named by what of it still reads: that
        // goes into this scratch folder for titleOf, and away again. Without them such a slot has
        // no title.
        std::string scratchFolder;
        std::function<std::string(const std::string& folder, const std::string& fileName)> titleOf;
    };

    // The selector and the fields are borrowed for the importer's life.
    SelectiveImportForPZ(const FieldCollection& fields, const LoadItemSelector& selector, uint8_t writeOrigin);

    // 0x8000000B when the backup cannot be opened or read, 0x80000000 when an import failed
    // (the others still ran), else 0.
    int32_t importCurrentMemory(const std::string& backupPath);
    // Takes the selected slots of both banks from the project: their files into the real bank
    // folders and their list and status entries into the model; calls step once per slot.
    // 0x80000008 when a scene field is missing or no buffer can be had (nothing written),
    // 0x80000004 when a slot's file could not be written (the others still were).
    int32_t loadSceneBanks(FILECACHE::MBDF& project, FILECACHE::FileAccessor& openedProject,
        const SceneBankSources& sources, const std::function<void()>& step);

    // Imports a whole-root image into the field with the filter image (or none); a filter of
    // an older layout is first brought into the field's. 0x80000008 without the field.
    int32_t writeFieldImage(int32_t fieldIndex, const uint8_t* image, const uint8_t* filterImage, uint32_t length);

private:
    enum class Pass { Setup, Others };
    struct BlockImage;

    int32_t runPass(FILECACHE::MBDF& backup, FILECACHE::FileAccessor& file, Pass pass, bool otherFamily);
    int32_t importBlock(const std::string& name, BlockImage& block, bool otherFamily);
    int32_t importOwnBlock(const std::string& name, BlockImage& block);
    int32_t importOtherFamilyBlock(const std::string& name, BlockImage& block);
    int32_t convertOtherFamilyFields();
    bool all() const;
    bool isSelected(uint32_t position) const;

    const FieldCollection& m_fields;
    const LoadItemSelector& m_selector;
    uint8_t m_writeOrigin;
};

// Extracts the "#FILE" block at index of the project (offsets: its block offsets) into the
// folder; 0, 0x80000001 for no such block, 0x80000004 when it cannot be read or written.
int32_t extractSceneFile(FILECACHE::MBDF& project, FILECACHE::FileAccessor& openedProject,
    const std::vector<uint64_t>& offsets, size_t index, const std::string& folder,
    FILECACHE::ExtractionSession& session);
// The title the first blocks of a scene file of the project give when the file does not read
// whole (see SceneBankSources::titleOf); "" without them.
std::string titleOfReadablePart(FILECACHE::MBDF& project, FILECACHE::FileAccessor& openedProject,
    const std::vector<uint64_t>& offsets, size_t index, const SelectiveImportForPZ::SceneBankSources& sources);
// A field's whole image into the buffer of exactly that length (0x80000001 for a null buffer
// or length 0); with clearMarks every filter mark of the copy is cleared.
int32_t readFieldImage(uint8_t* buffer, uint32_t length, MMS::IField* field, bool clearMarks);
// Imports the first "#MMS FIELD" block of that name whose image the field takes, whole; the
// last import's result (0 when there is none; 0x80000001 for a null field or name).
int32_t loadFieldBlock(MMS::IField* field, const char* blockName, FILECACHE::FileAccessor& file,
    FILECACHE::MBDF& archive, uint8_t writeOrigin);

} // namespace MMSFUNC
