#include "ListStandIns.h"

#include "FileCache/fcache_FileAccessor.h"
#include "FileCache/fcache_FileTimeStamp.h"
#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/config/mmsf_SceneListImplForPZ.h"
#include "MMSFunc/mmsf_DataHash.h"
#include "MMSFunc/mmsf_DataSnapshot.h"
#include "MMSFunc/mmsf_FieldInfo.h"
#include "MMSFunc/mmsf_ILibraryItemImpl.h"
#include "MMSFunc/mmsf_ISceneItemImpl.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "MMSFunc/mmsf_SceneItem.h"
#include "klib/KVariant.h"
#include "mms/Field.h"
#include "mms/MmsDefinitionReader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace ListTest {

namespace {

    // All five codes have the top bit set and are negative as int32_t, so a check for results
    // below zero catches them.
    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
    constexpr int32_t kNotInitialised = static_cast<int32_t>(0x80000001u);
    constexpr int32_t kOtherDocument = static_cast<int32_t>(0x80000009u);
    constexpr int32_t kMoveFailed = static_cast<int32_t>(0x8000000Bu);
    constexpr int32_t kDeleteFailed = static_cast<int32_t>(0x8000000Cu);

    const MMSFUNC::FieldInfo kBankRows[] = {
        { 0, "Mixing", "Mixing", 1, 1 },
        { 10, "SceneList", "SceneList", 0, 3 },
        { 11, "SceneStatus", "SceneStatus", 0, 0 },
    };

    // Searches by index because the row numbers have gaps: index 10 is the second element of the
    // table. Indexes without a row, such as 5, give null.
    const MMSFUNC::FieldInfo* rowOf(int32_t index)
    {
        for (const MMSFUNC::FieldInfo& row : kBankRows) {
            if (row.index == index)
                return &row;
        }
        return nullptr;
    }

    // The newline that ends the text adds no extra line, but an empty line in the middle counts.
    // An empty text gives no lines at all.
    std::vector<std::string> linesOf(const std::string& text)
    {
        std::vector<std::string> lines;
        std::istringstream stream(text);
        std::string line;
        while (std::getline(stream, line))
            lines.push_back(line);
        return lines;
    }

    std::string pathIn(const std::string& directory, const std::string& name)
    {
        return directory + "/" + name;
    }

    // Both names are relative to the same directory. Any negative result of the move becomes
    // kMoveFailed, and anything else becomes 0.
    int32_t moveBackup(const std::string& directory, const std::string& from, const std::string& to)
    {
        return FILECACHE::FileAccessor::moveFile(pathIn(directory, from).c_str(), pathIn(directory, to).c_str()) < 0
            ? kMoveFailed
            : 0;
    }

    // A scene item kept in a text file of four lines: the word scene, the title, the comment and
    // the value. m_value is the item's own copy, while liveValue() plays the current state that
    // store captures and recall overwrites. m_loaded tells recall whether m_value may be used
    // without reading the file again.
    class StandInSceneItem : public MMSFUNC::ISceneItemImpl {
    public:
        int32_t initialize(MMSFUNC::FieldCollection* collection, const char* directory) override
        {
            // An item can be bound only once; a second call leaves the first collection and
            // directory in place.
            if (m_collection != nullptr)
                return kNotInitialised;
            m_collection = collection;
            m_directory = directory ? directory : "";
            return 0;
        }
        int32_t store(const char* fileName, const char* key, const char* title, const char* comment, const char*,
            uint32_t, int32_t, int32_t, int32_t) override
        {
            if (m_collection == nullptr || fileName == nullptr || key == nullptr || title == nullptr)
                return kNotInitialised;
            // Checked before any member or file changes, so a forced failure leaves the item as it
            // was.
            if (std::strcmp(title, kFailingTitle) == 0)
                return kFailed;
            // write() builds the file from the members, so title, comment and value must be set
            // first. File name, key and loaded flag follow only after the write succeeded.
            m_title = title;
            m_comment = comment ? comment : "";
            m_value = liveValue();
            if (!write(fileName))
                return kFailed;
            m_fileName = fileName;
            m_key = key;
            m_loaded = true;
            return 0;
        }
        int32_t recall(MMSFUNC::RecallSafe*, MMSFUNC::Isolate*, const MMSFUNC::DataHash* expectedHash, uint32_t,
            int32_t, int32_t) override
        {
            // A null hash skips the check. A mismatch answers 6, a positive code that a test for
            // negative results does not catch, and leaves the live value alone.
            if (expectedHash != nullptr && !m_hash.matches(expectedHash))
                return 6;
            // Reads the file again after unload, or after a load that did not keep its data.
            if (!m_loaded && reload() != 0)
                return kFailed;
            liveValue() = m_value;
            return 0;
        }
        int32_t load(const char* key, const char* fileName, bool keepData) override
        {
            if (fileName == nullptr)
                return kNotInitialised;
            // A failed read changes no member, so the item keeps its earlier key, name and
            // contents.
            const int32_t result = read(fileName);
            if (result != 0)
                return result;
            m_key = key ? key : "";
            m_fileName = fileName;
            // Title, comment and value are filled in either way; without keepData, the next recall
            // reads the file once more.
            m_loaded = keepData;
            return 0;
        }
        int32_t loadOrImport(
            const char* key, const char* fileName, uint8_t* converted, const char* newFileName, bool keepData) override
        {
            if (converted)
                *converted = 0;
            // The first line decides: "other" marks a document to convert. Everything else goes to
            // load, which answers kOtherDocument for a missing or empty file.
            const std::vector<std::string> lines = linesOf(readFile(pathIn(m_directory, fileName ? fileName : "")));
            if (lines.empty() || lines[0] != "other")
                return load(key, fileName, keepData);
            // Only the title comes from the old document. Lines "other" and "Intro" with the new
            // name "7" produce a scene file 7 titled Intro, with the comment and value the item
            // already holds, empty and 0 on a fresh item.
            m_title = lines.size() > 1 ? lines[1] : "";
            // Without a new name the document is converted in place, overwriting the old file.
            const std::string target = newFileName ? newFileName : fileName;
            if (!write(target))
                return kFailed;
            // Runs after the successful write, so a failed conversion does not cost the source
            // file.
            if (newFileName)
                FILECACHE::FileAccessor::remove(pathIn(m_directory, fileName).c_str(), false);
            m_key = key ? key : "";
            m_fileName = target;
            if (converted)
                *converted = 1;
            return 0;
        }
        int32_t captureCurrent(std::vector<MMSFUNC::DataSnapshot>& snapshots, int32_t) override
        {
            // One snapshot per field index, although only the first gets data. initialize must
            // have run, because the collection is used without a check.
            snapshots.assign(static_cast<size_t>(m_collection->fieldCount()), MMSFUNC::DataSnapshot());
            const int32_t value = liveValue();
            return snapshots[0].setData(
                m_collection->facade(kSceneListRow), nullptr, reinterpret_cast<const uint8_t*>(&value), sizeof(value));
        }
        int32_t restoreSnapshots(const std::vector<MMSFUNC::DataSnapshot>& snapshots, const MMSFUNC::Isolate*, uint32_t,
            int32_t, int32_t) override
        {
            // The size check ensures that exactly one int32_t is copied; an empty vector is
            // refused before its first element is touched.
            if (snapshots.empty() || snapshots[0].size() != sizeof(int32_t))
                return kFailed;
            std::memcpy(&liveValue(), snapshots[0].data(), sizeof(int32_t));
            return 0;
        }
        std::string key() const override { return m_key; }
        std::string fileName() const override { return m_fileName; }
        MMSFUNC::DataHash hash() const override { return m_hash; }
        int32_t setKey(const char* key) override
        {
            m_key = key ? key : "";
            return 0;
        }
        int32_t timeStamp(FILECACHE::FileTimeStamp& stamp, bool) override
        {
            // The time of the real file is not consulted; each item answers this constant.
            stamp.store(2026, 12, 14, 10, 20, 30);
            return 0;
        }
        // Serves a fixed set of paths. Fading/FadeTime exposes the stored value, so a test can
        // tell which scene it is looking at. An unknown path answers kFailed and leaves the output
        // untouched.
        int32_t getValue(const char* path, const int32_t*, uint32_t, KVariant& value, int32_t) override
        {
            const std::string name = path ? path : "";
            if (name == "Info/Title")
                value = KVariant(m_title.c_str(), static_cast<uint32_t>(m_title.size()));
            else if (name == "Info/Comment")
                value = KVariant(m_comment.c_str(), static_cast<uint32_t>(m_comment.size()));
            else if (name == "Info/Protect")
                value = KVariant(static_cast<uint32_t>(m_protected ? 1 : 0));
            else if (name == "Fading/FadeTime")
                value = KVariant(static_cast<uint32_t>(m_value));
            else if (name == "Fading/On")
                value = KVariant(static_cast<uint32_t>(1));
            else
                return kFailed;
            return 0;
        }
        int32_t setValue(const char* path, const int32_t*, uint32_t, const KVariant& value, uint32_t) override
        {
            const std::string name = path ? path : "";
            // Info/Protect stays writable on a protected item, since protection could not be
            // lifted otherwise. The check comes before the path lookup, so an unknown path also
            // gets this code while protected.
            if (m_protected && name != "Info/Protect")
                return static_cast<int32_t>(0x80000007u);
            if (name == "Info/Title")
                m_title = value.getString() ? value.getString() : "";
            else if (name == "Info/Protect")
                m_protected = value.getInteger() != 0;
            else
                return kFailed;
            // Only accepted changes get here. They live in memory until save() writes them.
            m_modified = true;
            return 0;
        }
        int32_t setStringValue(
            const char* path, const int32_t* indexes, uint32_t count, const char* text, uint32_t origin) override
        {
            // Goes through setValue so that text changes meet the same protection check. A null
            // text counts as empty.
            const char* value = text ? text : "";
            return setValue(path, indexes, count, KVariant(value, static_cast<uint32_t>(std::strlen(value))), origin);
        }
        int32_t getSnapshot(int32_t, MMSFUNC::DataSnapshot&) override { return kFailed; }
        int32_t getInfoSnapshot(MMSFUNC::DataSnapshot&) override { return kFailed; }
        int32_t setInfoSnapshot(const MMSFUNC::DataSnapshot&) override { return kFailed; }
        int32_t save() override
        {
            // After remove() the file name is empty, so save fails until the item gets a file
            // again. It writes the item's own value, not the live one.
            if (m_fileName.empty() || !write(m_fileName))
                return kFailed;
            m_modified = false;
            return 0;
        }
        int32_t remove() override
        {
            // The result is not looked at, so removing an item whose file is already gone still
            // succeeds.
            FILECACHE::FileAccessor::remove(pathIn(m_directory, m_fileName).c_str(), false);
            m_key.clear();
            m_fileName.clear();
            m_modified = false;
            return 0;
        }
        int32_t moveToBackup(int32_t number) override
        {
            // Backups lie in the same directory, named by their number: backup 2 of an item is the
            // file "2". Number 4 answers success without moving a file.
            return number == 4 ? 0 : moveBackup(m_directory, m_fileName, std::to_string(number));
        }
        int32_t removeBackup(int32_t number) override
        {
            FILECACHE::FileAccessor::remove(pathIn(m_directory, std::to_string(number)).c_str(), false);
            return 0;
        }
        int32_t restoreBackup(const char* newFileName, int32_t number) override
        {
            // A missing current file is fine, but one that cannot be deleted stops the restore
            // before the backup is touched.
            if (!m_fileName.empty() && fileExists(pathIn(m_directory, m_fileName))
                && FILECACHE::FileAccessor::remove(pathIn(m_directory, m_fileName).c_str(), false) < 0)
                return kDeleteFailed;
            const int32_t moved = moveBackup(m_directory, std::to_string(number), newFileName);
            if (moved != 0)
                return moved;
            // The name changes only after the move succeeded; reading the file then brings back
            // the title, comment and value of the backup.
            m_fileName = newFileName;
            return read(m_fileName.c_str());
        }
        int32_t onAdded() override { return 0; }
        // Answers the state from before the call, so a caller can query and reset in one step.
        bool isModified(int32_t, bool clear) override
        {
            const bool modified = m_modified;
            if (clear)
                m_modified = false;
            return modified;
        }
        bool hasKey() const override { return m_collection != nullptr && !m_key.empty(); }
        bool isProtected() override { return m_protected; }
        bool isLoaded() const override { return m_loaded; }
        int32_t reload() override
        {
            // A failed read keeps the old contents but marks the item as not loaded.
            const int32_t result = read(m_fileName.c_str());
            m_loaded = result == 0;
            return result;
        }
        int32_t unload() override
        {
            m_loaded = false;
            return 0;
        }

    private:
        // Title "A", an empty comment and value 5 give the lines scene, A, an empty one and 5. A
        // line break inside title or comment would shift the value away from the fourth line,
        // where read() expects it.
        bool write(const std::string& name) const
        {
            return writeFile(pathIn(m_directory, name),
                "scene\n" + m_title + "\n" + m_comment + "\n" + std::to_string(m_value) + "\n");
        }
        int32_t read(const char* name)
        {
            const std::vector<std::string> lines = linesOf(readFile(pathIn(m_directory, name)));
            // Checked before any assignment, so a foreign or shortened file leaves the item
            // unchanged.
            if (lines.size() < 4 || lines[0] != "scene")
                return kOtherDocument;
            m_title = lines[1];
            m_comment = lines[2];
            m_value = std::atoi(lines[3].c_str());
            return 0;
        }

        MMSFUNC::FieldCollection* m_collection = nullptr;
        std::string m_directory;
        std::string m_key;
        std::string m_fileName;
        std::string m_title;
        std::string m_comment;
        int32_t m_value = 0;
        bool m_loaded = false;
        bool m_modified = false;
        // Kept in memory only; the scene file has no line for it.
        bool m_protected = false;
        // None of the methods here assigns it, so recall compares against a default-constructed
        // hash.
        MMSFUNC::DataHash m_hash;
    };

    // A library item kept in a text file holding the word preset, the channel type and the title.
    // A fourth line may mark it as protected. It follows the same rules as the scene item but has
    // neither key nor backups, and its recall touches no data.
    class StandInLibraryItem : public MMSFUNC::ILibraryItemImpl {
    public:
        int32_t initialize(MMSFUNC::FieldCollection* collection, const char* folder) override
        {
            if (m_initialized)
                return kNotInitialised;
            // A null collection still answers 0 but leaves the item uninitialised, so store and
            // recall refuse to work and a later call may bind it.
            m_initialized = collection != nullptr;
            m_folder = folder ? folder : "";
            return 0;
        }
        int32_t store(const char* channelType, int32_t, const char* fileName, const char* title, const char*,
            const char*, const char*, uint32_t, int32_t) override
        {
            if (!m_initialized || fileName == nullptr || title == nullptr)
                return kNotInitialised;
            if (std::strcmp(title, kFailingTitle) == 0)
                return kFailed;
            m_channelType = channelType ? channelType : "";
            m_title = title;
            if (!writeFile(pathIn(m_folder, fileName), "preset\n" + m_channelType + "\n" + m_title + "\n"))
                return kFailed;
            m_fileName = fileName;
            m_loaded = true;
            return 0;
        }
        int32_t recall(const char*, int32_t, const char*, MMSFUNC::RecallSafe*, uint32_t) override
        {
            // Only reports whether the item was initialised.
            return m_initialized ? 0 : kNotInitialised;
        }
        int32_t load(const char* fileName, bool keepData) override
        {
            const std::vector<std::string> lines = linesOf(readFile(pathIn(m_folder, fileName ? fileName : "")));
            if (lines.size() < 3 || lines[0] != "preset")
                return kOtherDocument;
            m_channelType = lines[1];
            m_title = lines[2];
            // store and save write three lines, so this mark comes only from a file that was
            // written some other way.
            m_protected = lines.size() > 3 && lines[3] == "protected";
            m_fileName = fileName;
            m_loaded = keepData;
            m_modified = false;
            return 0;
        }
        int32_t loadOrImport(const char* fileName, uint8_t* converted, const char* newFileName, bool keepData) override
        {
            if (converted)
                *converted = 0;
            const std::vector<std::string> lines = linesOf(readFile(pathIn(m_folder, fileName ? fileName : "")));
            if (lines.empty() || lines[0] != "other")
                return load(fileName, keepData);
            // A document without a title line is refused before anything is written or removed.
            if (lines.size() < 2)
                return kOtherDocument;
            const std::string target = newFileName ? newFileName : fileName;
            // Converted presets get the channel type CH: lines "other" and "Vocal" become preset,
            // CH and Vocal.
            if (!writeFile(pathIn(m_folder, target), "preset\nCH\n" + lines[1] + "\n"))
                return kFailed;
            if (newFileName)
                FILECACHE::FileAccessor::remove(pathIn(m_folder, fileName).c_str(), false);
            if (converted)
                *converted = 1;
            // Loading the converted file fills the members from what was really written. The
            // converted flag is already 1 at this point, whatever load answers.
            return load(target.c_str(), keepData);
        }
        std::string fileName() const override { return m_fileName; }
        int32_t timeStamp(FILECACHE::FileTimeStamp& stamp, bool) override
        {
            stamp.store(2026, 12, 14, 10, 20, 30);
            return 0;
        }
        int32_t getValue(const char* path, const int32_t*, uint32_t, KVariant& value, uint32_t) override
        {
            const std::string name = path ? path : "";
            if (name == "Info/Title")
                value = KVariant(m_title.c_str(), static_cast<uint32_t>(m_title.size()));
            else if (name == "Info/ChType")
                value = KVariant(m_channelType.c_str(), static_cast<uint32_t>(m_channelType.size()));
            else if (name == "Info/Protect")
                value = KVariant(static_cast<uint32_t>(m_protected ? 1 : 0));
            else
                return kFailed;
            return 0;
        }
        int32_t setValue(const char* path, const int32_t*, uint32_t, const KVariant& value, uint32_t) override
        {
            const std::string name = path ? path : "";
            // Tested ahead of the protection check, so a protected preset can be released again.
            if (name == "Info/Protect")
                m_protected = value.getInteger() != 0;
            else if (isProtected())
                return static_cast<int32_t>(0x80000007u);
            else if (name == "Info/Title")
                m_title = value.getString() ? value.getString() : "";
            else
                return kFailed;
            m_modified = true;
            return 0;
        }
        int32_t setStringValue(
            const char* path, const int32_t* indexes, uint32_t depth, const char* text, uint32_t writeArg) override
        {
            const char* value = text ? text : "";
            return setValue(path, indexes, depth, KVariant(value, static_cast<uint32_t>(std::strlen(value))), writeArg);
        }
        int32_t save(int32_t) override
        {
            if (m_fileName.empty()
                || !writeFile(pathIn(m_folder, m_fileName), "preset\n" + m_channelType + "\n" + m_title + "\n"))
                return kFailed;
            m_modified = false;
            return 0;
        }
        int32_t remove() override
        {
            // Unlike the scene item, a failed deletion is reported, and the file name is kept.
            if (FILECACHE::FileAccessor::remove(pathIn(m_folder, m_fileName).c_str(), false) < 0)
                return kFailed;
            m_fileName.clear();
            m_modified = false;
            return 0;
        }
        bool isModified(int32_t, bool clear) override
        {
            const bool modified = m_modified;
            if (clear)
                m_modified = false;
            return modified;
        }
        bool isInitialized() const override { return m_initialized; }
        bool isLoaded() const override { return m_loaded; }
        // Unsaved changes are lost: a successful load takes title and protection from the file and
        // clears the modified flag. On failure the item, including its loaded flag, stays as it
        // was.
        int32_t reload() override { return load(m_fileName.c_str(), true); }
        int32_t unload() override
        {
            m_loaded = false;
            return 0;
        }

    private:
        bool m_initialized = false;
        std::string m_folder;
        std::string m_fileName;
        std::string m_channelType;
        std::string m_title;
        bool m_loaded = false;
        bool m_modified = false;
        bool m_protected = false;
    };

    // A plain function, so that its address can be stored in the product bindings.
    std::unique_ptr<MMSFUNC::ISceneItemImpl> makeSceneItem()
    {
        return std::make_unique<StandInSceneItem>();
    }

    std::unique_ptr<MMSFUNC::ILibraryItemImpl> makeLibraryItem()
    {
        return std::make_unique<StandInLibraryItem>();
    }

    // Addresses one file name by bank and number; the other three indices stay 0.
    MMSFUNC::MMSAddress fileNameAddress(const BankFields& fields, int32_t bank, int32_t number)
    {
        MMSFUNC::MMSAddress address(&fields, kSceneListRow, nullptr, "Bank/Info/FileName");
        address.setIndices(bank, number, 0, 0, 0);
        return address;
    }

} // namespace

// Builds a field from its definition file: the name SceneList leads to mms_SceneList.xml in the
// given directory. On failure the partly built field is destroyed and null is returned.
std::unique_ptr<MMS::Field> buildShippedField(const char* directory, const char* name)
{
    auto field = std::make_unique<MMS::Field>(nullptr, nullptr);
    const std::string file = std::string("mms_") + name + ".xml";
    // The lengths include the terminating zero, so "SceneList" counts as 10.
    const auto size = [](const char* text) { return static_cast<uint32_t>(std::strlen(text) + 1); };
    if (mmsBuildFieldFromXmlFile(field.get(), name, size(name), name, size(name), directory, size(directory),
            file.c_str(), size(file.c_str()), kMmsDefinitionModeActivate)
        != 0)
        return nullptr;
    return field;
}

ShippedRowFields::ShippedRowFields(const char* descriptorDirectory, const std::vector<int32_t>& rows)
{
    const MMSFUNC::FieldCollectionForPZ table;
    for (int32_t row : rows) {
        // A row outside the table marks the whole collection as not built, but the remaining rows
        // are still tried.
        if (row < 0 || row >= kTableRows) {
            m_built = false;
            continue;
        }
        m_fields[row] = buildShippedField(descriptorDirectory, table.fieldInfo(row)->fieldName);
        // Once false, the flag stays false, even if later rows succeed.
        m_built = m_built && m_fields[row] != nullptr;
    }
}

ShippedRowFields::~ShippedRowFields() = default;

// Gives null for an index outside the table and for rows that were not requested or failed to
// build.
MMS::IField* ShippedRowFields::facade(int32_t fieldIndex) const
{
    return fieldIndex >= 0 && fieldIndex < kTableRows ? m_fields[fieldIndex].get() : nullptr;
}

const MMSFUNC::FieldInfo* ShippedRowFields::fieldInfo(int32_t fieldIndex) const
{
    return MMSFUNC::FieldCollectionForPZ().fieldInfo(fieldIndex);
}

// One value for the whole process, shared by all scene items. It survives from one test to the
// next, so a test that depends on it must set it first.
int32_t& liveValue()
{
    static int32_t value = 0;
    return value;
}

BankFields::BankFields(const char* descriptorDirectory, bool withMixing)
{
    for (const MMSFUNC::FieldInfo& row : kBankRows) {
        // Leaving out row 0 on request does not count as a failure; its facade is then simply
        // null.
        if (row.index == 0 && !withMixing)
            continue;
        m_fields[row.index] = buildShippedField(descriptorDirectory, row.fieldName);
        m_built = m_built && m_fields[row.index] != nullptr;
    }
}

BankFields::~BankFields() = default;

bool BankFields::isBuilt() const
{
    return m_built;
}

MMS::IField* BankFields::facade(int32_t fieldIndex) const
{
    return fieldIndex >= 0 && fieldIndex < kRows ? m_fields[fieldIndex].get() : nullptr;
}

// Never returns null: an index without a row gets the shared empty info, so callers can
// dereference the result.
const MMSFUNC::FieldInfo* BankFields::fieldInfo(int32_t fieldIndex) const
{
    const MMSFUNC::FieldInfo* row = rowOf(fieldIndex);
    return row ? row : &MMSFUNC::kEmptyFieldInfo;
}

int32_t BankFields::fieldCount() const
{
    // The size of the index range with its gaps, not the number of rows built. Scene items size
    // their snapshot lists by it.
    return kRows;
}

std::string BankFields::fileNameEntry(int32_t bank, int32_t number) const
{
    KVariant value;
    // A failed read and a null string both come back as an empty name, because std::string must
    // not be built from null.
    if (fileNameAddress(*this, bank, number).getValue(value) < 0 || value.getString() == nullptr)
        return std::string();
    return value.getString();
}

void BankFields::setFileNameEntry(int32_t bank, int32_t number, const std::string& name)
{
    fileNameAddress(*this, bank, number).setValue(KVariant(name.c_str(), static_cast<uint32_t>(name.size())), 0);
}

ScopedListBindings::ScopedListBindings()
    : m_previous(MMSFUNC::productBindings())
{
    // The changes are gathered in a copy and take effect together in setProductBindings.
    MMSFUNC::ProductBindings bindings = m_previous;
    bindings.createSceneItemImpl = &makeSceneItem;
    MMSFUNC::bindSceneListImplementation(bindings);
    bindings.createLibraryItemImpl = &makeLibraryItem;
    MMSFUNC::setProductBindings(bindings);
}

// Puts back the bindings seen at construction, so nested scopes must end in reverse order.
ScopedListBindings::~ScopedListBindings()
{
    MMSFUNC::setProductBindings(m_previous);
}

// Does not create folders; in a missing directory the open fails and the answer is false.
bool writeFile(const std::string& path, const std::string& content)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << content;
    return static_cast<bool>(file);
}

// A missing file reads as empty text, which the items' load methods turn into kOtherDocument.
std::string readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

bool fileExists(const std::string& path)
{
    return FILECACHE::FileAccessor::exists(path.c_str());
}

} // namespace ListTest
