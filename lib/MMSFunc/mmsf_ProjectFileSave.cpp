// Writing a project file: a new save of the location folders beside the old file, the rewrite
// of the current file with a changed record, and the sweep of what unfinished saves left.
#include "MMSFunc/mmsf_ProjectFile.h"
#include "MMSFunc/mmsf_ProjectFile_p.h"

#include "FileCache/fcache_AccessorIo.h"
#include "FileCache/fcache_DeflateStream.h"
#include "FileCache/fcache_DirectoryListing.h"
#include "FileCache/fcache_DummyMBDFObserver.h"
#include "FileCache/fcache_FileAccessor.h"
#include "FileCache/fcache_MBDFEndBlock.h"
#include "FileCache/fcache_MBDFFileBlock.h"
#include "FileCache/fcache_PathText.h"
#include "FileCache/fcache_SafeSaveFile.h"
#include "MMSFunc/mmsf_InformationRecord.h"
#include "MMSFunc/mmsf_LockedFieldFactory.h"
#include "MMSFunc/mmsf_MBDFMMSFieldBlock.h"
#include "MMSFunc/mmsf_Result.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "fsw/fsw_api.h"
#include "klib/KVariant.h"
#include "klib/Report.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Writes projects so that the old file stays in place until the new one is complete. save() fills
// a fresh record, lets writeProjectFile() gather the location folders into m_archive and write
// them, and moves the result over an existing target; SaveReports keeps the observer's picture to
// one file and one outcome. flushToFile() leaves the folders alone: writeRewrite() copies the
// current file's blocks by the offsets in m_archive and replaces only the record. Both therefore
// end by loading the headers of the file just written, because the next rewrite relies on those
// offsets.
#define PROJECT_REPORT(...) reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__, __VA_ARGS__)

namespace MMSFUNC {

using namespace ProjectFileShared;

namespace {

    constexpr int32_t kWriting = 1;
    constexpr int kFileLevel = 6;
    // Any fixed byte: readers take the key from each block.
    constexpr uint8_t kScrambleKey = 0x5A;
    constexpr uint32_t kCopyChunk = 64 * 1024;

    // Copies length bytes from the source's offset to the target's current position.
    int32_t copyBytes(FileAccessor& source, uint64_t offset, uint64_t length, FileAccessor& target)
    {
        // Only the source is positioned. The target goes on from where it stands, so successive
        // calls append to it.
        if (FILECACHE::AccessorIo::seekTo(source, offset) < 0)
            return kResultFailed;
        // The nothrow form turns a lack of memory into a result instead of an exception.
        std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[kCopyChunk]);
        if (!buffer)
            return kResultExhausted;
        while (length > 0) {
            // With 150000 bytes to copy, the chunks are 65536, 65536 and 18928. A chunk is never
            // larger than what is left, so the unsigned length ends exactly at 0.
            const uint32_t chunk = length < kCopyChunk ? static_cast<uint32_t>(length) : kCopyChunk;
            uint32_t read = 0;
            // A short read is a failure: a source that ends early must not pass as a copied block.
            if (FILECACHE::AccessorIo::readFully(source, buffer.get(), chunk, &read) < 0 || read != chunk
                || FILECACHE::AccessorIo::writeFully(target, buffer.get(), chunk) < 0)
                return kResultFailed;
            length -= chunk;
        }
        return kResultOk;
    }

    std::string savingPrefixOf(const std::string& fileName)
    {
        // Shared by the code that makes such names and the code that recognises them, so both
        // change together. For "a.tz8f" it gives ".a.tz8f.saving".
        return "." + fileName + ".saving";
    }

    // ".<fileName>.saving<n>": the hidden copy a save over fileName writes first.
    bool isSavingCopyOf(const std::string& name, const std::string& fileName)
    {
        const std::string prefix = savingPrefixOf(fileName);
        // The <= asks for at least one character after the prefix; without it the digit test below
        // would accept an empty rest. For "a.tz8f", ".a.tz8f.saving12" is a copy, while
        // ".a.tz8f.saving" and ".a.tz8f.saving1x" are not.
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
            return false;
        return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
            [](char c) { return c >= '0' && c <= '9'; });
    }

    bool isSaveLeftoverOf(const std::string& name, const std::string& fileName)
    {
        if (isSavingCopyOf(name, fileName))
            return true;
        // An empty answer means the name is no temporary. Otherwise its target decides: the file
        // itself, its name with a dot in front, or one of its saving copies. Temporaries of other
        // files in the folder do not match.
        const std::string target = FILECACHE::SafeSaveFile::targetOfTemporary(name);
        return !target.empty() && (target == fileName || target == "." + fileName || isSavingCopyOf(target, fileName));
    }

    // A name beside fileName in the folder that nothing uses yet.
    std::string unusedSiblingName(const std::string& folder, const std::string& fileName)
    {
        // Counts up from 1 to the first free number. If ".a.tz8f.saving1" could not be removed and
        // still exists, the result is ".a.tz8f.saving2".
        for (int attempt = 1;; ++attempt) {
            const std::string candidate = savingPrefixOf(fileName) + std::to_string(attempt);
            if (!FileAccessor::exists(FILECACHE::joinPath(folder, candidate).c_str()))
                return candidate;
        }
    }

    // Reports a save under the name it writes: the observer never learns a temporary's name,
    // hears of the end only once the file is in place, and of a failure once, with its cause.
    class SaveReports : public IMBDFObserver {
    public:
        SaveReports(IMBDFObserver& target, std::string path)
            : m_target(target)
            , m_path(std::move(path))
        {
        }

        void onMBDFProgressChanged(
            int32_t direction, uint32_t position, uint32_t total, const char*, const char* text, bool finished) override
        {
            // The archive reports its end before save() has moved the file to its final name. The
            // report is held here and sent by finish() once the move has succeeded.
            if (finished) {
                m_last = { true, direction, position, total, text ? text : "" };
                return;
            }
            m_target.onMBDFProgressChanged(direction, position, total, m_path.c_str(), text, false);
        }

        void onMBDFFailed(int32_t, const char*, int32_t result) override
        {
            // The first failure is kept, as later ones may only follow from it. Its path is
            // dropped, since the observer is to hear of the target alone.
            if (m_failure == kResultOk)
                m_failure = result;
        }

        // Stays kResultOk when a save failed without a report; saveFailureCause() turns that into
        // a plain failure.
        int32_t failure() const { return m_failure; }

        // An aborted save ends as aborted (its last position short of the total), not as failed.
        void finish(bool saved, bool aborted, int32_t cause)
        {
            if (!saved && aborted) {
                // Stopped at 3 of 8, the abort is reported as 3 of 8. If nothing was held, or the
                // held report stood at 8 of 8, it is sent as 0 of 1, so that an abort does not
                // look like a full bar.
                const bool shortOfTotal = m_last.held && m_last.position != m_last.total;
                m_target.onMBDFProgressChanged(kWriting, shortOfTotal ? m_last.position : 0,
                    shortOfTotal ? m_last.total : 1, m_path.c_str(), "Aborted.", true);
            } else if (!saved) {
                m_target.onMBDFFailed(kWriting, m_path.c_str(), cause);
            } else if (m_last.held) {
                m_target.onMBDFProgressChanged(
                    m_last.direction, m_last.position, m_last.total, m_path.c_str(), m_last.text.c_str(), true);
            }
        }

    private:
        struct LastReport {
            // Tells a held report from none at all; position and total of 0 would not be enough,
            // as they could also be reported values.
            bool held = false;
            int32_t direction = kWriting;
            uint32_t position = 0;
            uint32_t total = 0;
            std::string text;
        };
        IMBDFObserver& m_target;
        const std::string m_path;
        LastReport m_last;
        int32_t m_failure = kResultOk;
    };

    bool isReadOnlyFile(const std::string& path)
    {
        bool readOnly = false;
        bool directory = false;
        // A missing or unreadable path answers false, so a new project name passes this test.
        // Directories are left out too.
        return FileAccessor::getAttributes(path.c_str(), &readOnly, nullptr, nullptr, &directory) >= 0 && readOnly
            && !directory;
    }

    // What a failed save tells the user: a read-only target or a folder the system refuses to
    // write (FSW_E_ACCESS_DENIED) and a full disk (FSW_E_DISK_FULL) by name; a memory failure,
    // whose code the file layer uses for access, as a plain failure.
    int32_t saveFailureCause(const std::string& folder, const std::string& target, int32_t reported)
    {
        // The order ranks the causes. A read-only target explains the failure whatever was
        // reported, and a full disk is passed on before the folder is tested.
        if (isReadOnlyFile(target))
            return FSW_E_ACCESS_DENIED;
        if (reported == FSW_E_DISK_FULL)
            return reported;
        if (fsw_checkWritableFolder(folder.c_str()) == FSW_E_ACCESS_DENIED)
            return FSW_E_ACCESS_DENIED;
        // A value that is not negative means no cause was reported, for instance when the record
        // could not be filled. It becomes kResultFailed, so the observer is not handed a success
        // code as a failure.
        return reported == kResultExhausted || reported >= 0 ? kResultFailed : reported;
    }

} // namespace

int32_t addProjectItems(std::vector<std::pair<std::string, std::string>>& items, const char* path)
{
    if (!FILECACHE::hasText(path))
        return kResultFailed;
    const std::string text(path);
    if (text == "." || text == "..")
        return kResultOk;
    bool directory = false;
    if (FileAccessor::getAttributes(path, nullptr, nullptr, nullptr, &directory) < 0) {
        PROJECT_REPORT("[E] ProjectFile::addItem - cannot read a file attribution! [%s]\n", path);
        return kResultFailed;
    }
    if (!directory) {
        // A single file goes in with an empty folder and its whole path as the name: "/p/x.bin"
        // gives ("", "/p/x.bin"), while the directory "/p" holding it gives ("/p", "x.bin").
        items.emplace_back(std::string(), text);
        return kResultOk;
    }
    FILECACHE::DirectoryListing listing;
    if (listing.open(path) < 0) {
        PROJECT_REPORT("[E] ProjectFile::addItem - cannot open a directory! [%s]\n", path);
        return kResultFailed;
    }
    std::string name;
    // The flag is needed because a break inside the switch leaves only the switch, not the loop.
    for (bool more = true; more;) {
        switch (listing.next(name)) {
        case FILECACHE::DirectoryListing::Step::Name: {
            // A temporary a crash left of a save into the folder is no stored file.
            if (name == "." || name == ".." || !FILECACHE::SafeSaveFile::targetOfTemporary(name).empty())
                break;
            // Names are compared without their folders across the whole list. writeProjectFile()
            // starts a new list for each location, so the same name in two locations is stored for
            // both.
            bool listed = false;
            for (const auto& item : items)
                listed = listed || item.second == name;
            if (!listed)
                items.emplace_back(text, name);
            break;
        }
        case FILECACHE::DirectoryListing::Step::End:
            more = false;
            break;
        case FILECACHE::DirectoryListing::Step::SizeError:
            PROJECT_REPORT("[E] ProjectFile::addItem - cannot get a directory entry size!\n");
            more = false;
            break;
        case FILECACHE::DirectoryListing::Step::ReadError:
            PROJECT_REPORT("[E] ProjectFile::addItem - cannot read a directory entry! [%s/%s]\n", path, name.c_str());
            more = false;
            break;
        }
    }
    if (listing.close() < 0) {
        PROJECT_REPORT("[E] ProjectFile::addItem - cannot close a directory! [%s]\n", path);
        return kResultFailed;
    }
    return kResultOk;
}

int32_t ProjectFile::removeSaveTemporaries(const std::string& folder, const std::string& fileName)
{
    if (fileName.empty())
        return kResultFailed;
    FILECACHE::DirectoryListing listing;
    if (listing.open(folder.c_str()) < 0)
        return kResultFailed;
    // Names are collected first and deleted after the listing has ended, so the directory does not
    // change while it is being read.
    std::vector<std::string> leftovers;
    std::string name;
    FILECACHE::DirectoryListing::Step step;
    while ((step = listing.next(name)) == FILECACHE::DirectoryListing::Step::Name) {
        if (isSaveLeftoverOf(name, fileName))
            leftovers.push_back(name);
    }
    const bool listed = step == FILECACHE::DirectoryListing::Step::End && listing.close() >= 0;
    bool removedAll = listed;
    // A leftover that cannot be deleted does not keep the others from going. Three found and
    // removed answer 3; if one of them stays, the answer is kResultFailed.
    for (const std::string& leftover : leftovers) {
        const std::string path = FILECACHE::joinPath(folder, leftover);
        if (FileAccessor::remove(path.c_str(), false) < 0) {
            PROJECT_REPORT("[E] ProjectFile::removeSaveTemporaries - cannot remove [%s]!\n", path.c_str());
            removedAll = false;
        }
    }
    return removedAll ? static_cast<int32_t>(leftovers.size()) : kResultFailed;
}

int32_t ProjectFile::writeProjectFile(
    const char* fileName, const std::atomic<uint8_t>* abortFlag, IMBDFObserver* observer)
{
    if (!isInitialized() || !FILECACHE::hasText(fileName))
        return kResultBadArgument;
    if (!m_infoField)
        return kResultNotOwner;
    // m_archive is rebuilt from here on and no longer describes the current file. That is why
    // save() reads the current file again after a failure.
    bool failed = createItemArchive(m_archive, kDocumentType) < 0;
    if (failed || addInformationBlock(m_archive, kInfoBlockName, m_infoField, kInfoRoot) < 0) {
        PROJECT_REPORT("[E] ProjectFile::writeProjectFile - cannot add [%s] block!\n", kInfoBlockName);
        return kResultFailed;
    }
    // One zlib state for the whole save, reset for every file.
    const auto deflater = std::make_shared<FILECACHE::DeflateStream>();
    // Walks a copy of the table, which lives as long as the loop, so the table's lock is not held
    // while the files are gathered.
    for (const auto& location : locations()) {
        std::vector<std::pair<std::string, std::string>> entries;
        // A location that cannot be listed marks the result as failed, but the others are still
        // gathered. The file is then written and the answer is a failure, after which save()
        // removes that file.
        if (addProjectItems(entries, location.second.c_str()) < 0)
            failed = true;
        for (const auto& entry : entries) {
            FILECACHE::MBDFFileBlock block;
            // The block is named after its location, not its file; extractLocations() later looks
            // up the folder to restore into by this name.
            if (block.setFile(location.first.c_str(), false, entry.first.c_str(), entry.second.c_str(), false,
                    kFileLevel, kScrambleKey)
                < 0) {
                PROJECT_REPORT("[E] ProjectFile::writeProjectFile - cannot add [%s] block!\n", entry.second.c_str());
                const std::string entryPath = FILECACHE::joinPath(entry.first, entry.second);
                // Separates a file that can no longer be reached, which ends the write at once
                // with a report, from one that is still there but could not be added, which only
                // marks the result as failed.
                if (!isReadable(entryPath)) {
                    if (observer)
                        observer->onMBDFFailed(kReading, entryPath.c_str(), kResultNoAccess);
                    return kResultUnreadable;
                }
                failed = true;
                continue;
            }
            block.shareDeflater(deflater);
            if (m_archive.addBlock(block) < 0) {
                PROJECT_REPORT("[E] ProjectFile::writeProjectFile - cannot add [%s] block!\n", entry.second.c_str());
                failed = true;
            }
        }
    }
    const std::string path = pathOf(fileName);
    if (m_archive.save(path.c_str(), abortFlag, observer) < 0)
        return kResultFailed;
    // An aborted save writes nothing and still answers 0.
    if (isAborted(abortFlag))
        return kResultFailed;
    return failed ? kResultFailed : kResultOk;
}

int32_t ProjectFile::writeInformation(const char* comment, const char* ownerName, uint32_t writeOrigin)
{
    const ZEPHRA::ZephraProductInfo& product = ZEPHRA::ZephraProductInfo::getInstance();
    const struct {
        const char* path;
        const char* text;
    } texts[] = { { "Info/ProductName", ZEPHRA::ZephraProductInfo::getProductName() },
        { "Info/ProductSubName", product.getMixerTypeName(ZEPHRA::ZephraProductInfo::kCurrentType) },
        { "Info/Comment", comment ? comment : "" }, { "Info/OwnerName", ownerName ? ownerName : "" } };
    // Starting from the factory's image keeps values of a previously loaded project out of the new
    // record.
    int32_t result = projectInfoFactory().loadImage(m_infoField, kInfoRoot) < 0 ? kResultFailed : kResultOk;
    for (const auto& text : texts) {
        // One refused text does not stop the rest, but it makes the result a failure, and save()
        // then writes no file. Each successful setValue() also sets m_modified, which save()
        // clears at its end.
        if (setValue(text.path, nullptr, 0, KVariant(text.text, KVariant::kMaxStringSize), writeOrigin) < 0)
            result = kResultFailed;
    }
    if (writeCurrentTimeStamp(m_infoField, kInfoRoot, writeOrigin) < 0)
        result = kResultFailed;
    return result;
}

// Before success the current file and its name are left alone; m_archive and the record are not,
// so the failure path has to rebuild them. The old current file is deleted as the last change on
// disk, after the new one is in place.
int32_t ProjectFile::save(const char* fileName, const char* comment, const char* ownerName,
    const std::atomic<uint8_t>* abortFlag, IMBDFObserver* observer, uint32_t writeOrigin, int32_t option)
{
    if (!isInitialized() || !FILECACHE::hasText(fileName))
        return kResultBadArgument;
    if (!m_infoField)
        return kResultNotOwner;
    const std::string target = pathOf(fileName);
    FILECACHE::DummyMBDFObserver dummy;
    // Built with the final path, not with the name being written, so that reports show what the
    // user asked for.
    SaveReports reports(observer ? *observer : dummy, target);
    // A protected file is refused before anything is written.
    if (isReadOnlyFile(target)) {
        reports.finish(false, false, FSW_E_ACCESS_DENIED);
        return kResultFailed;
    }
    // What an earlier save of this file left when it never ended goes first.
    removeSaveTemporaries(m_folder, fileName);
    // A project saved over an existing name replaces it only once complete.
    const bool replacing = FileAccessor::exists(target.c_str());
    // Overwriting "a.tz8f" writes ".a.tz8f.saving1" first and moves it later; a name not yet in
    // use is written directly.
    const std::string writeName = replacing ? unusedSiblingName(m_folder, fileName) : std::string(fileName);
    const bool informed = writeInformation(comment, ownerName, writeOrigin) >= 0;
    if (!informed)
        PROJECT_REPORT("[E] ProjectFile::save - cannot fill the [%s] record!\n", kInfoBlockName);
    // Without a filled record nothing is written, and the cleanup below then finds no file to
    // remove.
    const bool written = informed && writeProjectFile(writeName.c_str(), abortFlag, &reports) >= 0;
    int32_t moved = kResultOk;
    if (written && replacing)
        moved = FileAccessor::moveFile(pathOf(writeName).c_str(), target.c_str());
    // Also true when no move was needed, because moved keeps its kResultOk.
    const bool replaced = moved >= 0;
    // An abort counts only if the write did not finish; a flag set after that does not undo a
    // completed save. The cause is worked out before the cleanup and comes from the write's own
    // report or, if the write succeeded, from the move.
    reports.finish(written && replaced, !written && isAborted(abortFlag),
        saveFailureCause(m_folder, target, !written ? reports.failure() : moved));
    const bool failed = !written || !replaced;
    if (failed) {
        // Only what this call created goes.
        if (FileAccessor::exists(pathOf(writeName).c_str()))
            removeFile(writeName.c_str());
        // Read back unobserved: the save has told its one failure, and this is no load.
        if (!m_fileName.empty())
            readProject(m_fileName.c_str(), false, nullptr, nullptr, nullptr, static_cast<uint8_t>(option));
        else
            m_archive.clear();
        return kResultFailed;
    }
    // Only now, with the new project in place, does the former file go. Saving under the same name
    // skips this, as it would delete the file just written.
    if (!m_fileName.empty() && m_fileName != fileName)
        removeFile(m_fileName.c_str());
    m_fileName = fileName;
    m_modified = false;
    // The headers as written, so that a later rewrite finds each block where it lies.
    m_archive.load(target.c_str(), false, nullptr, nullptr);
    return kResultOk;
}

// Needs m_archive to hold the headers of the very file at currentPath: positions and sizes are
// taken from it without looking at the file again.
int32_t ProjectFile::writeRewrite(FileAccessor& target, const std::string& currentPath)
{
    FileAccessor current;
    if (current.open(currentPath.c_str(), FileAccessor::kReadOnly) < 0)
        return kResultFailed;
    MBDFMMSFieldBlock information;
    if (information.setFieldImage(kInfoBlockName, m_infoField, kInfoRoot) < 0)
        return kResultFormat;
    // The top block and every block but the record are copied as they lie in the file.
    if (copyBytes(current, 0, m_archive.blockOffset(m_archive.begin()), target) < 0)
        return kResultFailed;
    for (MBDF::Iterator position = m_archive.begin(); position != m_archive.end(); ++position) {
        const FILECACHE::MBDFAbstractBlock& block = m_archive.blockAt(position);
        const bool isRecord = block.signature() == MBDFMMSFieldBlock::kSignature && block.name() == kInfoBlockName;
        // Offsets refer to the source, so a record of another size only shifts what follows in the
        // target. If it lies at 100 and grows from 50 to 70 bytes, the next block is read at 150
        // and lands at 170.
        const int32_t result = isRecord
            ? information.write(target)
            : copyBytes(current, m_archive.blockOffset(position), block.totalSize(), target);
        if (result < 0)
            return kResultFailed;
    }
    // The end block is created anew and not copied, and it has to come last.
    FILECACHE::MBDFEndBlock end;
    if (end.set() < 0 || end.write(target) < 0)
        return kResultFailed;
    return kResultOk;
}

int32_t ProjectFile::flushToFile(const char* newFileName)
{
    if (!isInitialized())
        return kResultFailed;
    const std::string current = pathOf(m_fileName);
    // A null, empty or unchanged name means rewriting the current file in place.
    const bool renaming = FILECACHE::hasText(newFileName) && m_fileName != newFileName;
    const std::string targetPath = renaming ? pathOf(newFileName) : current;
    bool readOnly = false;
    bool hidden = false;
    bool attribute40 = false;
    // Shows that the current file can be reached and keeps its attributes, which are needed after
    // it has been deleted in a rename.
    if (m_fileName.empty()
        || FileAccessor::getAttributes(current.c_str(), &readOnly, &hidden, &attribute40, nullptr) < 0) {
        PROJECT_REPORT("[E] ProjectFile::flushToFile - cannot get attribute!\n");
        return kResultFailed;
    }
    // Without the record block in the headers, writeRewrite() would copy the blocks and the
    // changed record would go nowhere.
    if (findFieldBlock(m_archive, m_archive.begin(), kInfoBlockName) == m_archive.end())
        return kResultOtherDocument;
    // Renaming onto another file would destroy that project.
    if (renaming && FileAccessor::exists(targetPath.c_str()))
        return kResultFailed;
    FILECACHE::SafeSaveFile target(targetPath);
    if (target.open() < 0) {
        PROJECT_REPORT("[E] ProjectFile::flushToFile - cannot open new project file!\n");
        return kResultFailed;
    }
    // The accessor on the current file is local to writeRewrite() and gone when it returns, so
    // commit() does not replace a file this call still has open.
    const int32_t written = writeRewrite(target.accessor(), current);
    if (written == kResultFormat) {
        target.discard();
        PROJECT_REPORT("[E] ProjectFile::flushToFile - cannot initialize [%s] block!\n", kInfoBlockName);
        return kResultFailed;
    }
    // commit() is tried only after a complete write; until it succeeds the current file is
    // unchanged, and a failure just discards the new one.
    if (written < 0 || target.commit() < 0) {
        target.discard();
        PROJECT_REPORT("[E] ProjectFile::flushToFile - cannot write new project file!\n");
        return kResultFailed;
    }
    // Stays true for a rewrite in place, where no file is deleted and no attributes are set here.
    bool reverted = true;
    if (renaming) {
        // The new name decides whether the file is hidden; the rest goes with it.
        reverted = FileAccessor::remove(current.c_str(), false) >= 0
            && FileAccessor::setAttributes(
                   targetPath.c_str(), readOnly, FileAccessor::isHidden(targetPath.c_str()), attribute40)
                >= 0;
    }
    // Loaded even when the step above failed: the target has been committed by then, and the
    // offsets of the old layout no longer fit it.
    m_archive.load(targetPath.c_str(), false, nullptr, nullptr);
    if (!reverted) {
        PROJECT_REPORT("[E] ProjectFile::flushToFile - cannot revert attribute!\n");
        return kResultFailed;
    }
    m_modified = false;
    return kResultOk;
}

} // namespace MMSFUNC
