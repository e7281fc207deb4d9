/*
 * Collects files and folders below a root into a list of relative paths, writes that list as an
 * archive, and reads or unpacks such an archive. For packing, setRootDirectory comes first because
 * it drops the list, then items are added, and save turns each entry into a block. For unpacking,
 * open loads the archive and extract walks its blocks, not the entry list. The bridge handed to
 * the constructor creates, finds and releases the blocks, so the steps here do not depend on how a
 * block is made.
 */
#include "FileCache/fcache_AbstractArchiveFile.h"

#include "FileCache/fcache_DeflateStream.h"
#include "FileCache/fcache_DirectoryListing.h"
#include "FileCache/fcache_DummyMBDFObserver.h"
#include "FileCache/fcache_DurablePoint.h"
#include "FileCache/fcache_ExtractionSession.h"
#include "FileCache/fcache_FileAccessor.h"
#include "FileCache/fcache_MBDFFileBlock.h"
#include "FileCache/fcache_PathText.h"
#include "FileCache/fcache_Report_p.h"
#include "FileCache/fcache_ResultCodes.h"

#include "fsw/fsw_api.h"

#include <utility>

namespace FILECACHE {

namespace {

    constexpr int32_t kExtracting = 1;
    constexpr const char* kDocumentType = "Archive";

    // Without a flag the operation cannot be aborted.
    bool isAborted(const std::atomic<uint8_t>* abortFlag)
    {
        return abortFlag && abortFlag->load() != 0;
    }

    // Read-only directories are made writable while their content is restored and
    // get their attributes back at the end (a read-only folder takes no new files here).
    class DeferredDirectoryAttributes {
    public:
        // Runs on every way out of extract, also after a failure or an abort. Folders are recorded
        // in archive order, parents first, so going backwards gives a nested folder its attributes
        // before the folder that holds it.
        ~DeferredDirectoryAttributes()
        {
            for (auto it = m_directories.rbegin(); it != m_directories.rend(); ++it)
                FileAccessor::setAttributes(it->path.c_str(), true, it->hidden, it->attribute40);
        }

        void holdWritable(const std::string& path)
        {
            bool readOnly = false;
            bool hidden = false;
            bool attribute40 = false;
            if (FileAccessor::getAttributes(path.c_str(), &readOnly, &hidden, &attribute40, nullptr) < 0 || !readOnly)
                return;
            // Recorded only when the folder was read-only and could be made writable, so the
            // destructor sets read-only just where it was set before.
            if (FileAccessor::setAttributes(path.c_str(), false, hidden, attribute40) >= 0)
                m_directories.push_back({ path, hidden, attribute40 });
        }

    private:
        struct Directory {
            std::string path;
            bool hidden;
            bool attribute40;
        };
        std::vector<Directory> m_directories;
    };

} // namespace

AbstractArchiveFile::AbstractArchiveFile(std::unique_ptr<IBlockBridge> bridge)
    : m_bridge(std::move(bridge))
{
}

AbstractArchiveFile::~AbstractArchiveFile()
{
    // The bridge is a member and still alive here, so it can take the blocks back.
    clearItems();
}

int32_t AbstractArchiveFile::setRootDirectory(const char* directory)
{
    m_root = directory ? directory : "";
    // Entry paths are relative to the root; under a new root the old ones would name other files.
    clearItems();
    m_archive.clear();
    return 0;
}

int32_t AbstractArchiveFile::addAllItems()
{
    return addItem(".");
}

int32_t AbstractArchiveFile::addItem(const char* relativePath, uintptr_t value)
{
    if (!hasText(relativePath))
        return kResultFailed;
    const std::string path(relativePath);
    // The parent folder lies outside the tree and is passed over without an error.
    if (path == "..")
        return 0;
    // Refused before anything is written: an archive must extract back what it holds.
    const char* fault = path == "." ? nullptr : entryNameFault(path);
    if (fault) {
        FCACHE_REPORT("[E] AbstractArchiveFile::addItem - the name cannot be stored: %s! [%s]\n", fault, relativePath);
        return kResultFailed;
    }
    bool directory = false;
    if (FileAccessor::getAttributes(joinPath(m_root, path).c_str(), nullptr, nullptr, nullptr, &directory) < 0) {
        FCACHE_REPORT("[E] AbstractArchiveFile::addItem - cannot read a file attribution! [%s]\n", relativePath);
        return kResultFailed;
    }
    if (!directory)
        return addEntry(false, relativePath, value);
    // A folder "a" with a file "b.txt" gives the entries "a" and then "a/b.txt". Extraction needs
    // this order to make a folder writable before its content arrives.
    if (path != ".")
        addEntry(true, relativePath, value);
    // A folder that cannot be listed would leave the archive silently incomplete.
    return addDirectoryItems(relativePath);
}

// Works in turn with addItem: each child goes to addItem, which comes back here for a subfolder,
// so the recursion is as deep as the tree.
int32_t AbstractArchiveFile::addDirectoryItems(const char* relativeDirectory)
{
    if (!hasText(relativeDirectory))
        return kResultFailed;
    const std::string directory(relativeDirectory);
    if (directory == "..")
        return 0;
    const std::string fullPath = joinPath(m_root, directory);
    DirectoryListing listing;
    if (listing.open(fullPath.c_str()) < 0) {
        FCACHE_REPORT("[E] AbstractArchiveFile::addItem - cannot open a directory! [%s]\n", fullPath.c_str());
        return kResultFailed;
    }
    int32_t result = 0;
    std::string name;
    for (;;) {
        const DirectoryListing::Step step = listing.next(name);
        if (step == DirectoryListing::Step::End)
            break;
        if (step == DirectoryListing::Step::SizeError) {
            FCACHE_REPORT("[E] AbstractArchiveFile::addItem - cannot get a directory entry size!\n");
            break;
        }
        if (step == DirectoryListing::Step::ReadError) {
            FCACHE_REPORT("[E] AbstractArchiveFile::addItem - cannot read a directory entry! [%s]\n", fullPath.c_str());
            break;
        }
        if (name == "." || name == "..")
            continue;
        // Children of the root are stored without a leading "./": "a" below ".", but "a/b" below
        // "a".
        const std::string childPath = directory == "." ? name : directory + "/" + name;
        // A child already listed is skipped together with what lies below it. A child that fails
        // marks the result, but its siblings are still added.
        if (!findEntry(childPath.c_str()) && addItem(childPath.c_str(), 0) < 0)
            result = kResultFailed;
    }
    if (listing.close() < 0) {
        FCACHE_REPORT("[E] AbstractArchiveFile::addItem - cannot close a directory! [%s]\n", fullPath.c_str());
        return kResultFailed;
    }
    return result;
}

int32_t AbstractArchiveFile::addEntry(bool isDirectory, const char* relativePath, uintptr_t value)
{
    if (!relativePath)
        return kResultFailed;
    // The first entry for a path wins: a second call succeeds, changes nothing and does not ask
    // the bridge for a block.
    if (findEntry(relativePath))
        return 0;
    Entry entry;
    entry.isDirectory = isDirectory;
    entry.path = relativePath;
    entry.block = value != 0 ? m_bridge->entryBlockFrom(value) : nullptr;
    m_entries.push_back(std::move(entry));
    return 0;
}

// Compares the exact text, so case and separators matter. The pointer leads into the entry vector
// and is valid only until an entry is added or the list is cleared.
const AbstractArchiveFile::Entry* AbstractArchiveFile::findEntry(const char* relativePath) const
{
    if (!relativePath)
        return nullptr;
    for (const Entry& entry : m_entries) {
        if (entry.path == relativePath)
            return &entry;
    }
    return nullptr;
}

int32_t AbstractArchiveFile::clearItems()
{
    for (Entry& entry : m_entries) {
        // Entries added with the value 0 have no block to give back.
        if (entry.block)
            m_bridge->releaseEntryBlock(entry.block);
    }
    m_entries.clear();
    return 0;
}

int32_t AbstractArchiveFile::open(
    const char* directory, const char* fileName, const char* product, uint32_t minimumVersion)
{
    if (!fileName)
        return kResultFailed;
    const std::string path = joinPath(directory, fileName);
    if (m_archive.load(path.c_str(), false, nullptr, nullptr) < 0)
        return kResultFailed;
    // The document type and validity are required in any case; the version counts only together
    // with a product. With minimumVersion 3, a matching product of version 2 is refused, but
    // passes when product is null.
    const bool accepted = m_archive.isDocumentType(kDocumentType)
        && (!product || (m_archive.isProduct(product) && m_archive.version() >= minimumVersion)) && m_archive.isValid();
    if (!accepted) {
        m_archive.clear();
        return kResultFailed;
    }
    clearItems();
    for (MBDF::Iterator it = m_archive.begin(); it != m_archive.end(); ++it) {
        // Blocks the bridge does not recognise as file blocks get no entry.
        MBDFFileBlock* block = m_bridge->findBlock(m_archive, it);
        if (!block)
            continue;
        Entry entry;
        entry.isDirectory = block->isDirectory();
        entry.path = block->path();
        entry.block = m_bridge->entryBlockFor(block);
        m_entries.push_back(std::move(entry));
    }
    return 0;
}

int32_t AbstractArchiveFile::save(const char* directory, const char* fileName, const char* product, uint32_t version,
    int level, uint8_t key, const std::atomic<uint8_t>* abortFlag, IMBDFObserver* observer)
{
    if (!fileName)
        return kResultFailed;
    uint8_t fileId[16] = {};
    createUuidBytes(fileId, sizeof(fileId));
    // Stays set once anything fails. The loop goes on, so every entry that cannot be added is
    // reported, and the result at the end is still a failure.
    bool failed = m_archive.create(kDocumentType, product, version, fileId, sizeof(fileId)) < 0;
    // One zlib state for the whole save, reset for every file.
    const auto deflater = std::make_shared<DeflateStream>();
    for (const Entry& entry : m_entries) {
        MBDFFileBlock* block = m_bridge->createBlock();
        if (!block) {
            failed = true;
            continue;
        }
        // Tells the block where its source is; the content is read later, while the archive is
        // written.
        if (block->setFile(nullptr, entry.isDirectory, m_root.c_str(), entry.path.c_str(), false, level, key) < 0) {
            if (entry.isDirectory)
                FCACHE_REPORT("[E] AbstractArchiveFile::save - cannot add [%s] directory!\n", entry.path.c_str());
            else
                FCACHE_REPORT("[E] AbstractArchiveFile::save - cannot add [%s] file!\n", entry.path.c_str());
            failed = true;
        } else {
            // Must come before addBlock, which appends a copy of the block; the original is
            // destroyed below whether or not it was added.
            block->shareDeflater(deflater);
            if (m_bridge->addBlock(m_archive, *block) < 0)
                failed = true;
        }
        m_bridge->destroyBlock(block);
    }
    const std::string path = joinPath(directory, fileName);
    if (m_archive.save(path.c_str(), abortFlag, observer) < 0 || failed) {
        FCACHE_REPORT("[E] AbstractArchiveFile::save - cannot write archive file [%s]!\n", fileName);
        K_DBGBRK();
        return kResultFailed;
    }
    return 0;
}

int32_t AbstractArchiveFile::extract(
    const char* targetDirectory, const std::atomic<uint8_t>* abortFlag, IMBDFObserver* observer)
{
    // Stands in when the caller passes no observer, so progress can be reported without null
    // checks.
    DummyMBDFObserver dummy;
    IMBDFObserver& progress = observer ? *observer : dummy;
    if (!m_archive.isValid())
        return kResultFailed;
    const uint32_t total = static_cast<uint32_t>(m_archive.blockCount());
    uint32_t done = 0;
    // Declared before the session and the durable point, so it is destroyed after them: the
    // attributes return once both are done.
    DeferredDirectoryAttributes directories;
    ExtractionSession session;
    for (MBDF::Iterator it = m_archive.begin(); it != m_archive.end(); ++it) {
        MBDFFileBlock* block = m_bridge->findExtractBlock(m_archive, it);
        if (!block)
            continue;
        const std::string entryPath = joinPath(m_root, block->path());
        // Checked between blocks, so a file already begun is finished first. An abort returns 0
        // and keeps what was extracted; the caller learns of it through the observer's "Aborted."
        // message.
        if (isAborted(abortFlag)) {
            progress.onMBDFProgressChanged(kExtracting, done, total, entryPath.c_str(), "Aborted.", true);
            return 0;
        }
        progress.onMBDFProgressChanged(kExtracting, done, total, entryPath.c_str(), "Extracting files...", false);
        FileAccessor accessor;
        if (m_archive.openBlockData(&accessor, it) < 0
            || block->extractFromFile(targetDirectory, accessor, session) < 0) {
            progress.onMBDFFailed(kExtracting, entryPath.c_str(), kResultFailed);
            return kResultFailed;
        }
        // Done right after the folder itself is restored, before the blocks of its content follow.
        if (block->isDirectory())
            directories.holdWritable(joinPath(targetDirectory, block->path().c_str()));
        ++done;
    }
    // The extracted files are made durable together, once.
    const char* folder = hasText(targetDirectory) ? targetDirectory : ".";
    // An empty target means the current directory.
    DurablePoint durable;
    durable.add(folder);
    if (durable.commit() < 0) {
        progress.onMBDFFailed(kExtracting, folder, kResultFailed);
        return kResultFailed;
    }
    progress.onMBDFProgressChanged(kExtracting, done, total, nullptr, "Finshed.", true);
    return 0;
}

} // namespace FILECACHE
