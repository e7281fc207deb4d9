/*
 * Holds an archive as a top block, a list of data blocks and an end block, and moves it between
 * memory and a file. load and reload go through readFile, which may answer from the known
 * unreadable files, and then readArchive; save goes through writeFile. A block's place in the file
 * is not stored but summed from the sizes before it, so loadBlock and openBlockData need a list
 * that still matches the file at the stored path. Negative results are failures, and an abort
 * returns 0.
 */
#include "FileCache/fcache_MBDF.h"

#include "FileCache/fcache_AccessorIo.h"
#include "FileCache/fcache_DummyMBDFObserver.h"
#include "FileCache/fcache_FileAccessor.h"
#include "FileCache/fcache_MBDFBlockRegistry.h"
#include "FileCache/fcache_MBDFFileBlock.h"
#include "FileCache/fcache_MBDFNullBlock.h"
#include "FileCache/fcache_ResultCodes.h"
#include "FileCache/fcache_SafeSaveFile.h"
#include "FileCache/fcache_UnreadableFiles.h"

#include "fsw/fsw_api.h"
#include "klib/Report.h"

namespace FILECACHE {

namespace {

    constexpr int32_t kReading = 0;
    constexpr int32_t kWriting = 1;

    bool isAborted(const std::atomic<uint8_t>* abortFlag)
    {
        return abortFlag && abortFlag->load() != 0;
    }

} // namespace

MBDF::MBDF()
{
    registerTopBlockFactory();
    registerEndBlockFactory();
}

MBDF::~MBDF() = default;

bool MBDF::isValid() const
{
    if (!m_top.isValid() || !m_end.isValid())
        return false;
    for (const auto& block : m_blocks) {
        if (!block->isValid())
            return false;
    }
    return true;
}

int32_t MBDF::reload()
{
    // A copy, because the read assigns m_path from the pointer it gets, which should not lead into
    // that same string.
    const std::string path = m_path;
    return readFile(path.c_str(), false, nullptr, nullptr);
}

int32_t MBDF::load(const char* path, bool loadDataParts, const std::atomic<uint8_t>* abortFlag, IMBDFObserver* observer)
{
    const int32_t result = readFile(path, loadDataParts, abortFlag, observer);
    // An abort returns 0 and so is not reported here, only through the progress call.
    if (result < 0 && observer)
        observer->onMBDFFailed(kReading, path, result);
    return result;
}

int32_t MBDF::save(const char* path, const std::atomic<uint8_t>* abortFlag, IMBDFObserver* observer)
{
    const int32_t result = writeFile(path, abortFlag, observer);
    if (result < 0 && observer)
        observer->onMBDFFailed(kWriting, path, result);
    return result;
}

int32_t MBDF::create(
    const char* documentType, const char* product, uint32_t version, const uint8_t* id, uint32_t idLength)
{
    clear();
    // Both blocks are filled even if the first one fails; either failure fails the whole call.
    const int32_t topResult = m_top.set(documentType, product, version, id, idLength);
    const int32_t endResult = m_end.set();
    return topResult < 0 || endResult < 0 ? kResultFailed : 0;
}

void MBDF::clear()
{
    m_top.clear();
    m_end.clear();
    m_blocks.clear();
}

MBDFAbstractBlock& MBDF::blockAt(Iterator position)
{
    return position == m_blocks.end() ? MBDFNullBlock::instance() : **position;
}

const MBDFAbstractBlock& MBDF::blockAt(Iterator position) const
{
    return position == m_blocks.end() ? MBDFNullBlock::instance() : **position;
}

MBDFFileBlock* MBDF::fileBlockAt(Iterator position) const
{
    // The signature alone does not prove the class: a block of another class carrying it makes the
    // cast return null.
    if (position == m_blocks.end() || (*position)->signature() != MBDFFileBlock::kSignature)
        return nullptr;
    return dynamic_cast<MBDFFileBlock*>(position->get());
}

int32_t MBDF::adoptBlock(std::unique_ptr<MBDFAbstractBlock> block, size_t position)
{
    if (!block) {
        K_DBGBRK();
        return kResultFailed;
    }
    // With three blocks, position 1 inserts before the second one, while 9 or kAppend is cut to 3
    // and appends. Inserting can move the list, so iterators taken earlier must not be used
    // afterwards.
    const size_t index = position < m_blocks.size() ? position : m_blocks.size();
    m_blocks.insert(m_blocks.begin() + static_cast<std::ptrdiff_t>(index), std::move(block));
    return 0;
}

int32_t MBDF::loadBlock(Iterator position, FileAccessor* accessor)
{
    // At the end position the code tells whether a path is stored: kResultAccess without one,
    // kResultFormat with one.
    if (position == m_blocks.end())
        return m_path.empty() ? kResultAccess : kResultFormat;
    return loadBlockAt(position, blockOffset(position), accessor);
}

int32_t MBDF::loadBlockAt(Iterator position, uint64_t offset, FileAccessor* accessor)
{
    if (m_path.empty())
        return kResultAccess;
    if (position == m_blocks.end())
        return kResultFormat;
    MBDFAbstractBlock& block = **position;
    // The header announces no part B, so there is nothing to read and the file is not opened.
    if (block.sizeB() == 0)
        return block.releaseDataB();
    FileAccessor ownAccessor;
    // An accessor passed in must already be open on the stored file; its position is moved here.
    if (!accessor) {
        if (ownAccessor.open(m_path.c_str(), FileAccessor::kReadOnly) < 0)
            return kResultAccess;
        accessor = &ownAccessor;
    }
    if (AccessorIo::seekTo(*accessor, offset) < 0)
        return kResultAccess;
    // Read into a block of the same kind first, so that a failure leaves the listed block whole.
    std::unique_ptr<MBDFAbstractBlock> fresh = MBDFBlockRegistry::create(block.tagText());
    if (!fresh)
        return kResultMemory;
    const int32_t result = fresh->read(*accessor, true);
    if (result < 0)
        return result;
    if (!fresh->isValid())
        return kResultFormat;
    // A shallow assign moves the buffers out of the fresh block, so part B is not copied a second
    // time.
    return block.assign(*fresh, false);
}

int32_t MBDF::unloadBlock(Iterator position)
{
    if (position == m_blocks.end())
        return kResultFailed;
    // In the base block the header keeps the length of part B, so the offsets of later blocks stay
    // right and loadBlock can fetch the data again.
    return (*position)->releaseDataB();
}

int32_t MBDF::openBlockData(FileAccessor* accessor, Iterator position) const
{
    if (!accessor)
        return kResultBadArgument;
    if (position == m_blocks.end())
        return kResultFormat;
    if (m_path.empty())
        return kResultAccess;
    // The accessor may still be open on another file or position, so it is always opened anew.
    if (accessor->isOpen())
        accessor->close();
    if (accessor->open(m_path.c_str(), FileAccessor::kReadOnly) < 0)
        return kResultAccess;
    if (AccessorIo::seekTo(*accessor, blockOffset(position)) < 0)
        return kResultAccess;
    return 0;
}

uint64_t MBDF::blockOffset(Iterator position) const
{
    // With a top block of 100 bytes and data blocks of 40 and 60, the offsets are 100 and 140, and
    // end() gives 200, where the end block starts. Parts that are not in memory count too, since
    // the sizes come from the headers.
    uint64_t offset = m_top.totalSize();
    for (Iterator it = m_blocks.begin(); it != position && it != m_blocks.end(); ++it)
        offset += (*it)->totalSize();
    return offset;
}

std::vector<uint64_t> MBDF::blockOffsets() const
{
    std::vector<uint64_t> offsets;
    offsets.reserve(m_blocks.size());
    uint64_t offset = m_top.totalSize();
    for (const auto& block : m_blocks) {
        offsets.push_back(offset);
        offset += block->totalSize();
    }
    return offsets;
}

bool MBDF::isDocumentType(const char* documentType) const
{
    // A null type matches nothing; otherwise the whole text must be equal, case included.
    return documentType && m_top.name() == documentType;
}

bool MBDF::isProduct(const char* product) const
{
    return product && m_top.productName() == product;
}

std::string MBDF::productName() const
{
    return m_top.productName();
}

uint32_t MBDF::version() const
{
    return m_top.version();
}

const uint8_t* MBDF::fileId() const
{
    return m_top.fileId();
}

int32_t MBDF::registerBlockFactory(const char* signature, IMBDFBlockFactory* factory)
{
    return MBDFBlockRegistry::add(signature, factory);
}

int32_t MBDF::readFile(
    const char* path, bool loadDataParts, const std::atomic<uint8_t>* abortFlag, IMBDFObserver* observer)
{
    // Tested before the pointer is assigned to a string, which null does not allow.
    if (!path)
        return kResultFailed;
    // Outside that scope the file is read every time, and its result is not noted.
    if (!UnreadableFiles::isInScope())
        return readArchive(path, loadDataParts, abortFlag, observer);
    UnreadableFiles& unreadable = UnreadableFiles::instance();
    const int32_t known = unreadable.knownFailure(path);
    if (known < 0) {
        // Damaged and unchanged since: reported when it was read.
        m_path = path;
        // Empties the archive as a real read would, so that no block of the previous file remains
        // under the new path.
        clear();
        return known;
    }
    const int32_t result = readArchive(path, loadDataParts, abortFlag, observer);
    // An access failure may pass (a file still being written); a damaged file stays damaged.
    if (result != kResultAccess)
        unreadable.note(path, result);
    return result;
}

int32_t MBDF::readArchive(
    const char* path, bool loadDataParts, const std::atomic<uint8_t>* abortFlag, IMBDFObserver* observer)
{
    // Takes the progress calls when there is no observer, so the code below needs no null tests.
    DummyMBDFObserver dummy;
    IMBDFObserver& progress = observer ? *observer : dummy;
    if (!path)
        return kResultFailed;
    m_path = path;
    FileAccessor accessor;
    if (accessor.open(path, FileAccessor::kReadOnly) < 0)
        return kResultAccess;
    const uint32_t size = FileAccessor::fileSize(path);
    // Done only after the file has opened, so a file that cannot be opened leaves the blocks as
    // they were.
    clear();
    if (accessor.seek(0, 0) < 0)
        return kResultAccess;
    const auto report = [&](const char* text, bool finished) {
        progress.onMBDFProgressChanged(kReading, accessor.tell(), size, path, text, finished);
    };
    // An abort also returns 0, so the result alone does not tell a whole archive from one cut
    // short.
    if (isAborted(abortFlag)) {
        report("Aborted.", true);
        return 0;
    }
    report("Reading top block...", false);
    int32_t result = m_top.read(accessor, true);
    if (result < 0)
        return result;
    if (!m_top.isValid())
        return kResultFormat;
    // Normally left by the break at the end block. If the file stops without one, the loop ends by
    // size and reading the end block then fails for lack of bytes.
    while (accessor.tell() < size) {
        if (isAborted(abortFlag)) {
            report("Aborted.", true);
            return 0;
        }
        report("Reading data blocks...", false);
        const uint64_t start = accessor.tell();
        // A plain block reads the header and part A just to learn the tag and the size; part B is
        // skipped. The block is then read again by the class that the tag selects.
        MBDFAbstractBlock probe;
        result = probe.read(accessor, false);
        if (result < 0)
            return result;
        // A block that claims more bytes than the file holds is damaged.
        if (start + probe.totalSize() > size)
            return kResultFormat;
        // Back to the block's first byte, which the second read needs, and also m_end.read after
        // the break.
        if (AccessorIo::seekTo(accessor, start) < 0)
            return kResultAccess;
        const std::string tagText = probe.tagText();
        if (tagText == MBDFEndBlock::kSignature)
            break;
        std::unique_ptr<MBDFAbstractBlock> block = MBDFBlockRegistry::create(tagText);
        if (!block) {
            K_DBGBRK();
            return kResultMemory;
        }
        // Without data parts the length of part B still stands in the header, so the offsets stay
        // right and loadBlock can read it later.
        result = block->read(accessor, loadDataParts);
        if (result < 0)
            return result;
        if (!block->isValid())
            return kResultFormat;
        // Only a block that was read and found valid joins the list. When a later one fails, those
        // before it stay.
        m_blocks.push_back(std::move(block));
    }
    if (isAborted(abortFlag)) {
        report("Aborted.", true);
        return 0;
    }
    report("Reading end block...", false);
    result = m_end.read(accessor, true);
    if (result < 0)
        return result;
    if (!m_end.isValid())
        return kResultFormat;
    progress.onMBDFProgressChanged(kReading, size, size, path, "Finished.", true);
    return 0;
}

int32_t MBDF::writeFile(const char* path, const std::atomic<uint8_t>* abortFlag, IMBDFObserver* observer)
{
    DummyMBDFObserver dummy;
    IMBDFObserver& progress = observer ? *observer : dummy;
    // An invalid archive is refused before the path or the disk is touched.
    if (!path || !isValid())
        return kResultFailed;
    m_path = path;
    SafeSaveFile file(path);
    // A full disk is said as such: the user can make room, which no other failure tells. It may
    // refuse the new file itself.
    const int32_t opened = file.open();
    if (opened < 0 || file.accessor().seek(0, 0) < 0)
        return opened == FSW_E_DISK_FULL ? opened : kResultAccess;
    FileAccessor& accessor = file.accessor();
    // A block's write reports only a general failure, so the accessor is asked whether a full disk
    // was the cause.
    const auto failure = [&accessor](int32_t result) {
        return accessor.writeFailure() == FSW_E_DISK_FULL ? FSW_E_DISK_FULL : result;
    };
    // One step for each data block and one each for top and end. With three data blocks the total
    // is 5: top is step 0, data 1 to 3, end 4, and 5 means finished.
    const uint32_t total = static_cast<uint32_t>(m_blocks.size() + 2);
    const auto abortedAt = [&](uint32_t step) {
        if (!isAborted(abortFlag))
            return false;
        progress.onMBDFProgressChanged(kWriting, step, total, path, "Aborted.", true);
        return true;
    };
    // An aborted save returns 0 although commit is not reached and the previous file stays.
    if (abortedAt(0))
        return 0;
    progress.onMBDFProgressChanged(kWriting, 0, total, path, "Writing top block...", false);
    int32_t result = m_top.write(accessor);
    if (result < 0)
        return failure(result);
    uint32_t step = 1;
    for (const auto& block : m_blocks) {
        if (abortedAt(step))
            return 0;
        progress.onMBDFProgressChanged(kWriting, step, total, path, "Writing data blocks...", false);
        // The base block refuses to write when its header announces a part B that is not in
        // memory, so data parts skipped by load must be loaded before saving.
        result = block->write(accessor);
        if (result < 0)
            return failure(result);
        ++step;
    }
    if (abortedAt(total - 1))
        return 0;
    progress.onMBDFProgressChanged(kWriting, total - 1, total, path, "Writing end block...", false);
    result = m_end.write(accessor);
    if (result < 0)
        return failure(result);
    // The new file takes the place of the old one only here, so the returns above leave the old
    // one standing.
    const int32_t committed = file.commit();
    if (committed < 0)
        return committed == FSW_E_DISK_FULL ? committed : failure(kResultAccess);
    // The spelling is kept: files and peers compare this text.
    progress.onMBDFProgressChanged(kWriting, total, total, path, "Finshed.", true);
    return 0;
}

} // namespace FILECACHE
