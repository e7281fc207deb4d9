/*
 * Writes and replays a journal of zero-terminated text triples, so that a load that replaces files
 * can be undone. open() lists the bank folders, copies the images and closes the text with an end
 * record. recover() accepts only a journal with that ending, checks that the recorded folders are
 * still the same ones and hands the records to rollBackRecords(); rollBack() is recover() on the
 * object's own held folder. The object keeps only a path: the journal's presence on the disk
 * decides whether there is something to undo, so a roll-back removes it last.
 */
#include "MMSFunc/mmsf_LoadJournal.h"

#include "FileCache/fcache_DurablePoint.h"
#include "FileCache/fcache_FileAccessor.h"
#include "MMSFunc/mmsf_Result.h"
#include "klib/Report.h"

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <set>
#include <system_error>
#include <utility>

// A macro rather than a function, so that __FILE__ and __LINE__ name the place that reports.
#define JOURNAL_REPORT(...) reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__, __VA_ARGS__)

namespace MMSFUNC {

namespace {

    namespace fs = std::filesystem;
    using FILECACHE::FileAccessor;

    constexpr const char* kJournalName = "Journal";
    constexpr const char* kKeptAsideSuffix = ".keptAside";
    // No bank may use the prefix "Image": a roll-back would take the image copies for that bank's
    // held files and move them into its folder.
    constexpr const char* kImagePrefix = "Image-";
    constexpr uint32_t kCopyChunk = 64u * 1024u;
    // Bank listings of two scene banks and three library banks stay far below this.
    constexpr uint32_t kMaxJournalSize = 32u * 1024u * 1024u;

    // Records of three texts, each ended by a zero byte: a kind letter and two values.
    constexpr char kBankRecord = 'B'; // prefix, folder
    constexpr char kListedRecord = 'L'; // folder, entry name
    constexpr char kImageRecord = 'I'; // copy name (empty: there was no image), image path
    constexpr char kFolderRecord = 'F'; // folder, its identity on the disk when the journal was written
    constexpr char kEndRecord = 'E'; // the journal is whole: written before anything was held

    struct Record {
        char kind;
        std::string first;
        std::string second;
    };

    // Kind 'L' with "/a" and "b" becomes L, zero, "/a", zero, "b", zero. Paths cannot contain a
    // zero byte, so they need no escaping.
    void append(std::string& text, char kind, const std::string& first, const std::string& second)
    {
        text += kind;
        text += '\0';
        text += first;
        text += '\0';
        text += second;
        text += '\0';
    }

    bool parse(const std::string& text, std::vector<Record>& records)
    {
        std::vector<std::string> parts;
        size_t start = 0;
        for (size_t at = text.find('\0'); at != std::string::npos; at = text.find('\0', start)) {
            parts.push_back(text.substr(start, at - start));
            start = at + 1;
        }
        // Text after the last zero byte means a record was cut inside a field, and a count such as
        // 7 means one was cut between fields. A cut exactly between two records passes here, which
        // is why recover() also looks for the end record.
        if (start != text.size() || parts.size() % 3 != 0)
            return false;
        for (size_t index = 0; index < parts.size(); index += 3) {
            const std::string& kind = parts[index];
            if (kind.size() != 1
                || (kind[0] != kBankRecord && kind[0] != kListedRecord && kind[0] != kImageRecord
                    && kind[0] != kFolderRecord && kind[0] != kEndRecord))
                return false;
            records.push_back(Record { kind[0], parts[index + 1], parts[index + 2] });
        }
        return true;
    }

    int32_t readWhole(const std::string& path, std::string& text)
    {
        const uint32_t size = FileAccessor::fileSize(path.c_str());
        if (size > kMaxJournalSize)
            return kResultFormat;
        FileAccessor file;
        if (file.open(path.c_str(), FileAccessor::kReadOnly) < 0)
            return kResultNoAccess;
        text.assign(size, '\0');
        uint32_t read = 0;
        // An empty file reads as empty text with success, so recover() treats it as a journal that
        // was cut short, not as one it cannot read.
        const int32_t result = size == 0 ? 0 : file.read(text.data(), size, &read);
        file.close();
        return result < 0 || read != size ? kResultNoAccess : kResultOk;
    }

    int32_t writeWhole(const std::string& path, const std::string& text)
    {
        FileAccessor file;
        if (file.open(path.c_str(), FileAccessor::kCreateOrTruncate) < 0)
            return kResultNoAccess;
        uint32_t written = 0;
        const int32_t result = file.write(text.data(), static_cast<uint32_t>(text.size()), &written);
        // Closing can bring up a delayed write error, so its result counts as much as the write's.
        const int32_t closed = file.close();
        return result < 0 || closed < 0 || written != text.size() ? kResultNoAccess : kResultOk;
    }

    // A copy that is made durable with the journal, not on its own.
    int32_t copyWithoutSync(const std::string& source, const std::string& target)
    {
        FileAccessor in;
        FileAccessor out;
        if (in.open(source.c_str(), FileAccessor::kReadOnly) < 0
            || out.open(target.c_str(), FileAccessor::kCreateOrTruncate) < 0)
            return kResultNoAccess;
        std::vector<char> buffer(kCopyChunk);
        for (;;) {
            uint32_t read = 0;
            const int32_t result = in.read(buffer.data(), kCopyChunk, &read);
            if (result < 0)
                return kResultNoAccess;
            uint32_t written = 0;
            if (read > 0 && (out.write(buffer.data(), read, &written) < 0 || written != read))
                return kResultNoAccess;
            // Tested after the write, so bytes that arrive together with a result of 1 are still
            // copied.
            if (result == 1 || read == 0)
                break;
        }
        return in.close() < 0 || out.close() < 0 ? kResultNoAccess : kResultOk;
    }

    // Judges the entry itself without following it: a symbolic link to a file is not a regular
    // file here, so a roll-back does not remove links.
    bool isRegularFile(const fs::path& path)
    {
        std::error_code error;
        return fs::is_regular_file(fs::symlink_status(path, error));
    }

    std::vector<std::string> entriesOf(const std::string& folder)
    {
        std::vector<std::string> names;
        std::error_code error;
        for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
            names.push_back(entry->path().filename().string());
        return names;
    }

    // What open() recorded, put back; the journal itself stays.
    int32_t rollBackRecords(const std::string& heldFolder, const std::vector<Record>& records)
    {
        // Banks stay in the order of the journal, because the first one whose prefix fits a held
        // file takes it.
        std::vector<std::pair<std::string, std::string>> banks;
        std::map<std::string, std::set<std::string>> listed;
        FILECACHE::DurablePoint durable;
        for (const Record& record : records) {
            if (record.kind == kBankRecord)
                banks.emplace_back(record.first, record.second);
            else if (record.kind == kListedRecord)
                listed[record.first].insert(record.second);
        }
        // A failed step is only noted and the others still run, so as much as possible goes back
        // in one pass while the result keeps the journal for another.
        bool failed = false;
        // What the load added goes first: a held file then takes its own name again.
        for (const auto& bank : banks) {
            // If "a" and "b" were listed and the folder now holds "a" and "c", only "c" goes. A
            // bank that was empty has no listed names and gets an empty set here, so each regular
            // file in it counts as added.
            const std::set<std::string>& before = listed[bank.second];
            for (const std::string& name : entriesOf(bank.second)) {
                const std::string path = bank.second + "/" + name;
                if (before.count(name) == 0 && isRegularFile(path) && FileAccessor::remove(path.c_str(), false) < 0)
                    failed = true;
            }
            durable.add(bank.second);
        }
        for (const std::string& name : entriesOf(heldFolder)) {
            for (const auto& bank : banks) {
                // With the prefix "S1", the held "S1-x.tz8p" goes back as "x.tz8p". The dash keeps
                // "S1" from matching "S10-x.tz8p", but a prefix "S1-A" listed after "S1" would
                // lose its files to it. The journal and the image copies match no bank and stay.
                const std::string prefix = bank.first + "-";
                if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
                    continue;
                const std::string held = heldFolder + "/" + name;
                const std::string original = bank.second + "/" + name.substr(prefix.size());
                if (FileAccessor::moveFile(held.c_str(), original.c_str()) < 0) {
                    JOURNAL_REPORT(
                        "[E] LoadJournal - cannot put [%s] back, it stays in [%s]!\n", original.c_str(), held.c_str());
                    failed = true;
                }
                break;
            }
        }
        for (const Record& record : records) {
            if (record.kind != kImageRecord)
                continue;
            const std::string copy = record.first.empty() ? std::string() : heldFolder + "/" + record.first;
            // An empty copy name means there was no image before the load, so one found now is
            // removed. If a copy was recorded but is no longer there, an earlier try already moved
            // it back, and that is no failure.
            if (copy.empty()) {
                if (FileAccessor::exists(record.second.c_str())
                    && FileAccessor::remove(record.second.c_str(), false) < 0)
                    failed = true;
            } else if (FileAccessor::exists(copy.c_str())
                && FileAccessor::moveFile(copy.c_str(), record.second.c_str()) < 0) {
                JOURNAL_REPORT(
                    "[E] LoadJournal - cannot put [%s] back, it stays in [%s]!\n", record.second.c_str(), copy.c_str());
                failed = true;
            }
            durable.add(fs::path(record.second).parent_path().string());
        }
        // Every step can be made again: a journal kept by a failure here is simply run again.
        if (durable.commit() < 0)
            JOURNAL_REPORT("[W] LoadJournal - the files put back could not be synced.\n");
        return failed ? kResultNoAccess : kResultOk;
    }

    std::string journalOf(const std::string& heldFolder)
    {
        return heldFolder + "/" + kJournalName;
    }

    // Which folder is at the path: another one moved or made there since has another identity.
    std::string identityOf(const std::string& folder)
    {
        // Device and inode number, as in "2049:131", stay the same when a folder is renamed, while
        // a new folder at the old path gets others. A path that is missing or no folder gives an
        // empty text.
        struct stat status { };
        if (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
            return std::string();
        return std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
    }

    void appendIdentity(std::string& text, const std::string& folder)
    {
        const std::string identity = identityOf(folder);
        // A folder that does not exist yet gets no record, so creating it during the load does not
        // count as a replacement later.
        if (!identity.empty())
            append(text, kFolderRecord, folder, identity);
    }

    // The first folder the journal listed that is no longer the one at its path, else empty.
    std::string folderReplacedSince(const std::vector<Record>& records)
    {
        // A recorded folder that has since vanished counts as replaced too, as its identity is now
        // empty.
        for (const Record& record : records)
            if (record.kind == kFolderRecord && identityOf(record.first) != record.second)
                return record.first;
        return std::string();
    }

} // namespace

LoadJournal::LoadJournal(std::string heldFolder)
    : m_heldFolder(std::move(heldFolder))
{
}

bool LoadJournal::isOpen(const std::string& heldFolder)
{
    return FileAccessor::exists(journalOf(heldFolder).c_str());
}

// Only builds the path; the caller moves the file. The form must stay the one rollBackRecords()
// takes apart, or held files would not find their way back.
std::string LoadJournal::heldPathOf(const std::string& prefix, const std::string& name) const
{
    return m_heldFolder + "/" + prefix + "-" + name;
}

int32_t LoadJournal::open(const std::vector<Bank>& banks, const std::vector<std::string>& images)
{
    const std::string journal = journalOf(m_heldFolder);
    // Writing over a waiting journal would lose the only record of how to undo the earlier load.
    if (FileAccessor::exists(journal.c_str()))
        return kResultFailed;
    std::string text;
    for (const Bank& bank : banks) {
        append(text, kBankRecord, bank.prefix, bank.folder);
        appendIdentity(text, bank.folder);
        for (const std::string& name : entriesOf(bank.folder))
            append(text, kListedRecord, bank.folder, name);
    }
    for (size_t index = 0; index < images.size(); ++index) {
        std::string copy;
        if (FileAccessor::exists(images[index].c_str())) {
            // Numbered by position in the list, so images of the same name from different folders
            // do not collide: the third image is kept as "Image-2".
            copy = kImagePrefix + std::to_string(index);
            if (copyWithoutSync(images[index], m_heldFolder + "/" + copy) < 0) {
                JOURNAL_REPORT("[E] LoadJournal - cannot keep a copy of [%s]!\n", images[index].c_str());
                return kResultNoAccess;
            }
        }
        append(text, kImageRecord, copy, images[index]);
        appendIdentity(text, fs::path(images[index]).parent_path().string());
    }
    // Must stay the last record, since recover() drops a journal that ends with any other.
    append(text, kEndRecord, std::string(), std::string());
    // The copies and the journal are on the disk before anything is held.
    FILECACHE::DurablePoint durable;
    durable.add(m_heldFolder);
    const int32_t written = writeWhole(journal, text);
    // A failed write skips the sync and passes its own code on to the check below.
    const int32_t synced = written < 0 ? written : durable.commit();
    if (synced < 0) {
        JOURNAL_REPORT("[E] LoadJournal - cannot write [%s]!\n", journal.c_str());
        // A journal left behind here would make the next open() refuse.
        FileAccessor::remove(journal.c_str(), false);
        return synced == kResultDiskFull ? synced : kResultNoAccess;
    }
    return kResultOk;
}

int32_t LoadJournal::commit()
{
    const std::string journal = journalOf(m_heldFolder);
    // The removal is flushed before success is answered; otherwise a crash could bring the journal
    // back and undo a finished load. Held files and image copies stay in the folder.
    if (FileAccessor::remove(journal.c_str(), false) < 0 || FileAccessor::flushFolder(m_heldFolder.c_str()) < 0)
        return kResultNoAccess;
    return kResultOk;
}

int32_t LoadJournal::rollBack()
{
    const int32_t recovered = recover(m_heldFolder);
    // Both 1 (put back) and 0 (no journal, one cut short, or one kept aside) become success.
    return recovered < 0 ? recovered : kResultOk;
}

int32_t LoadJournal::recover(const std::string& heldFolder)
{
    const std::string journal = journalOf(heldFolder);
    if (!FileAccessor::exists(journal.c_str()))
        return 0;
    std::string text;
    std::vector<Record> records;
    const int32_t read = readWhole(journal, text);
    // A journal that cannot be read stays for another try; only one that was read in full and
    // found incomplete is removed below.
    if (read < 0)
        return read;
    // Cut short while it was written: nothing was held yet.
    if (!parse(text, records) || records.empty() || records.back().kind != kEndRecord)
        return FileAccessor::remove(journal.c_str(), false) < 0 ? kResultNoAccess : 0;
    // Listed in folders that have been replaced since (a set moved aside or back): going back
    // there would remove and replace files of another show.
    const std::string replaced = folderReplacedSince(records);
    if (!replaced.empty()) {
        JOURNAL_REPORT("[E] LoadJournal - [%s] is no longer the folder it listed, it is not undone!\n", replaced.c_str());
        return keepAside(heldFolder) < 0 ? kResultNoAccess : 0;
    }
    const int32_t back = rollBackRecords(heldFolder, records);
    if (back < 0)
        return back;
    // Removed only after everything is back: a crash before this point leaves the journal, and the
    // next recover() repeats the steps.
    if (FileAccessor::remove(journal.c_str(), false) < 0)
        return kResultNoAccess;
    FileAccessor::flushFolder(heldFolder.c_str());
    return 1;
}

int32_t LoadJournal::keepAside(const std::string& heldFolder)
{
    // The suffix is added to the text of the path, so the held folder must come without a trailing
    // slash, or the target would lie inside the folder being moved.
    const std::string aside = heldFolder + kKeptAsideSuffix;
    const std::string parent = fs::path(heldFolder).parent_path().string();
    // One kept at a time: the one before is older than anything this one held.
    if (FileAccessor::exists(aside.c_str()) && FileAccessor::remove(aside.c_str(), true) < 0)
        return kResultNoAccess;
    // Flushing the parent covers both the rename and the new empty folder, as both are entries in
    // it.
    if (FileAccessor::moveFile(heldFolder.c_str(), aside.c_str()) < 0
        || FileAccessor::makeDirectory(heldFolder.c_str()) < 0 || FileAccessor::flushFolder(parent.c_str()) < 0) {
        JOURNAL_REPORT("[E] LoadJournal - cannot keep [%s] aside!\n", heldFolder.c_str());
        return kResultNoAccess;
    }
    JOURNAL_REPORT("[W] LoadJournal - what [%s] held is kept in [%s].\n", heldFolder.c_str(), aside.c_str());
    return kResultOk;
}

} // namespace MMSFUNC
