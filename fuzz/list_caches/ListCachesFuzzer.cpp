// Rows of every cache built from the input (texts, numbers, stamps, owners), sorted by every
// column both ways, selected and printed; log rows come through the log store, recorder rows
// through a recorder whose entries, notifications and answers the input sets. Nothing may
// crash or read outside a table.
#include "RecPlay/Core/RecPlayData.h"
#include "RecPlay/Core/RecPlayHost.h"
#include "ZephraGUI/Service/LibraryItemCacheList.h"
#include "ZephraGUI/Service/ListCacheSupport.h"
#include "ZephraGUI/Service/LogItemCacheList.h"
#include "ZephraGUI/Service/RecorderItemCacheList.h"
#include "ZephraGUI/Service/SceneItemCacheList.h"
#include "klib/DataLogger.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Used as a modulus, so a fuzzed count is at most 63.
constexpr size_t kMaxRows = 64;
constexpr size_t kMaxText = 24;
constexpr int32_t kColumns = 8; // beyond every list's columns, and one below 0

// A cursor over the input that never fails: once the bytes run out, each read gives zero. Loops
// therefore test empty() themselves, or they would go on making rows of zeros.
class Input {
public:
    Input(const uint8_t* data, size_t size)
        : m_data(data)
        , m_size(size)
    {
    }
    bool empty() const { return m_at >= m_size; }
    uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    // The first byte read is the highest, so 01 02 03 04 gives 0x01020304.
    uint32_t word()
    {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = (value << 8) | byte();
        return value;
    }
    std::string text()
    {
        // A length byte of 30 gives 30 % 24 = 6 characters; the longest text has 23, and the end
        // of the input can cut it shorter.
        const size_t length = byte() % kMaxText;
        std::string result;
        // Setting the lowest bit turns 0x00 into 0x01, so c_str() shows the callers the whole
        // text. It also turns 'B' into 'C', so only odd character codes occur.
        for (size_t i = 0; i < length && !empty(); ++i)
            result.push_back(static_cast<char>(byte() | 1)); // no terminator inside
        return result;
    }
    ZEPHRA::ItemTimeStamp stamp()
    {
        ZEPHRA::ItemTimeStamp result;
        // Four bytes are read and the low 16 bits kept. No field is brought into calendar range,
        // so a month of 200 reaches the formatting code.
        result.year = static_cast<uint16_t>(word());
        result.month = byte();
        result.day = byte();
        result.hour = byte();
        result.minute = byte();
        result.second = byte();
        return result;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

// Makes the list's mutableRows callable from here, so rows can be put in directly instead of being
// loaded by the list.
template <typename List>
class Fillable : public List {
public:
    Fillable()
        : List(0, 0, 0)
    {
    }
    using List::mutableRows;
};

// Sorts by every column both ways, selects and prints, as a view does.
template <typename List>
void exercise(List& list, Input& input)
{
    // Runs from -1 to 7 in both directions, which makes 18 sorts, each starting from the order the
    // last one left.
    for (int32_t column = -1; column < kColumns; ++column) {
        for (bool descending : { false, true }) {
            list.setSortKey(column, descending);
            list.sort();
        }
    }
    // Any 32-bit value goes in as the date format, negative ones too, while the time format is
    // held to 0 or 1.
    list.setDateFormat(static_cast<int32_t>(input.word()));
    list.setTimeFormat(input.byte() % 2);
    // The signed byte covers -128 to 127, so negative positions and ones past the last row are
    // selected too.
    list.select(static_cast<int8_t>(input.byte()));
    int32_t position = 0;
    // The row is read without a check, so selectedItem has to return a usable one even for an
    // empty list.
    const auto& selected = list.selectedItem(position);
    list.formatTimeStamp(selected.timeStamp());
    list.formatTimeStamp(input.stamp());
}

void fuzzScenes(Input& input)
{
    Fillable<ZEPHRA::SceneItemCacheList> list;
    const size_t count = input.byte() % kMaxRows;
    // Ends with the input, so a large count on a short input gives few rows.
    for (size_t i = 0; i < count && !input.empty(); ++i) {
        ZEPHRA::SceneItemCache row;
        // A byte divisible by 4 leaves the row without an owner, so sorting and printing also meet
        // rows that have no list to ask.
        if (input.byte() % 4 != 0)
            row.setOwner(&list);
        row.sceneKey = ZEPHRA::textVariant(input.text().c_str());
        row.title = ZEPHRA::textVariant(input.text().c_str());
        row.comment = ZEPHRA::textVariant(input.text().c_str());
        row.fadeTime = input.word();
        row.fadingOn = input.byte() % 2 != 0;
        row.protectState = static_cast<int8_t>(input.byte());
        row.setTimeStamp(input.stamp());
        list.mutableRows().push_back(row);
    }
    exercise(list, input);
    // The key is fresh text from the input, so it usually matches no row and takes the path for a
    // missing item.
    list.findItem(ZEPHRA::textVariant(input.text().c_str()));
    ZEPHRA::getSceneListOf(ZEPHRA::textVariant(input.text().c_str()));
}

void fuzzLibrary(Input& input)
{
    Fillable<ZEPHRA::LibraryItemCacheList> list;
    const size_t count = input.byte() % kMaxRows;
    for (size_t i = 0; i < count && !input.empty(); ++i) {
        ZEPHRA::LibraryItemCache row;
        if (input.byte() % 4 != 0)
            row.setOwner(&list);
        row.title = ZEPHRA::textVariant(input.text().c_str());
        row.comment = ZEPHRA::textVariant(input.text().c_str());
        row.rating = static_cast<int32_t>(input.word());
        row.protect = input.byte() % 2;
        row.setTimeStamp(input.stamp());
        // The vocabularies with any code and text.
        const std::string category = input.text();
        const auto code = static_cast<int32_t>(input.word());
        // Set before the category, because the category lookup takes the channel type as its
        // second argument.
        row.channelType = ZEPHRA::getLibraryChTypeCode(input.text().c_str());
        row.category = ZEPHRA::getLibraryCategoryCode(category.c_str(), row.channelType);
        // The same text is looked up again with an arbitrary code, which the channel type lookup
        // might never return. The results of these calls are dropped; they run to reach the tables
        // with codes outside their range.
        ZEPHRA::getLibraryCategoryCode(category.c_str(), code);
        ZEPHRA::getLibraryCategoryName(code);
        ZEPHRA::getLibraryCategoryKey(code);
        ZEPHRA::getLibraryChTypeName(code);
        ZEPHRA::getLibraryLibTypeName(code);
        ZEPHRA::getLibraryDefaultIcon(code);
        ZEPHRA::getLibraryChannelClass(code);
        ZEPHRA::libraryCategoryMatches(code, row.category);
        list.mutableRows().push_back(row);
    }
    exercise(list, input);
}

// A ring of records taken from the input.
class FuzzLogStore : public DBGC::ILogStore {
public:
    // Drops what is logged, so the records stay as the input set them while the list reads.
    int32_t append(uint32_t, uint32_t, const char*, int32_t, const char*) override { return 0; }
    uint32_t getCount(uint32_t buffer) override { return buffer == 0 ? static_cast<uint32_t>(records.size()) : 0; }
    int32_t getRecord(uint32_t buffer, uint32_t index, DBGC::LogRecord& record) override
    {
        // Only buffer 0 has records. Any other buffer or an index past the end gives a negative
        // result and leaves record untouched.
        if (buffer != 0 || index >= records.size())
            return static_cast<int32_t>(0x80000000);
        record = records[index];
        return 0;
    }
    std::vector<DBGC::LogRecord> records;
};

void fuzzLog(Input& input)
{
    FuzzLogStore store;
    const size_t count = input.byte() % kMaxRows;
    for (size_t i = 0; i < count && !input.empty(); ++i) {
        DBGC::LogRecord record;
        record.kind = input.byte();
        record.level = static_cast<int32_t>(input.word());
        record.year = static_cast<int32_t>(input.word());
        record.month = input.byte();
        record.day = input.byte();
        record.hour = input.byte();
        record.minute = input.byte();
        record.second = input.byte();
        record.message = input.text();
        record.sourceFile = input.text();
        store.records.push_back(record);
    }
    // The logger is shared by the whole process while the store lives on this stack frame, so it
    // must be detached before the function returns. Refreshing has to happen between the two
    // calls.
    DBGC::DataLogger::getInstance().attachStore(&store);
    ZEPHRA::LogItemCacheList list(static_cast<uint32_t>(input.byte() % 4), 0, 0);
    list.refresh(0);
    DBGC::DataLogger::getInstance().detachStore();
    // Runs after the store is detached, so sorting and printing must work from what refresh
    // gathered.
    exercise(list, input);
}

// Another device ready, so the list shows the folder without the console model.
class FuzzRecorderData : public RecPlay::RecPlayData {
public:
    FuzzRecorderData()
        : RecPlay::RecPlayData(nullptr, RecPlay::RecPlayData::kNoLimit)
    {
        clearDirectoryCache();
        setMode(3);
        setiOSConnectStatus(2);
    }
    int32_t getDeviceKind() override { return 2; }
    // Follows a member that the event loop flips, so the directory can vanish and come back
    // between two events.
    int32_t getDirectoryFlag(const char*) override { return listed ? 1 : 0; }
    bool listed = true;
};

// Answers every request as the input says, without a recorder behind it.
class FuzzRecorderHost : public RecPlay::RecPlayHost {
public:
    // Every request returns the one shared answer, which the event loop sets anew before each
    // event.
    int32_t requestChangeCurrentDirectory(const char*) override { return answer; }
    int32_t requestPlay(const char*, uint8_t) override { return answer; }
    int32_t requestPause() override { return answer; }
    int32_t requestStop(uint8_t) override { return answer; }
    int32_t requestRecPcm() override { return answer; }
    int32_t requestRecPcm(const char*, const RecPlay::RecordFormatBlock*, const RecPlay::RecordTags*,
        const RecPlay::DateTimeBlock*) override
    {
        return answer;
    }
    int32_t requestRecMp3() override { return answer; }
    int32_t requestRecMp3(const char*, const RecPlay::RecordFormatBlock*, const RecPlay::RecordTags*,
        const RecPlay::DateTimeBlock*) override
    {
        return answer;
    }
    int32_t answer = 0;
};

void fuzzRecorder(Input& input)
{
    FuzzRecorderData data;
    const size_t count = input.byte() % kMaxRows;
    for (size_t i = 0; i < count && !input.empty(); ++i) {
        RecPlay::FileEntry entry;
        entry.kind = input.byte() % 8;
        entry.longName = input.text();
        entry.artist = input.text();
        entry.playTime = input.word();
        entry.userFlag = input.word();
        data.addEntry(entry, nullptr, nullptr);
    }
    FuzzRecorderHost host;
    // The host and the link keep pointing at locals of this function. Declared in the order data,
    // host, link, list, they are destroyed in reverse, so the list goes while all it refers to is
    // still alive.
    host.attachData(&data, false);
    ZEPHRA::RecorderLink link;
    link.host = &host;
    link.data = [&data] { return &data; };
    // A fixed clock, so that the same input gives the same run each time.
    link.now = [] { return QDateTime(QDate(2024, 3, 7), QTime(0, 5, 9)); };
    ZEPHRA::RecorderItemCacheList list(link);
    const size_t events = input.byte() % kMaxRows;
    for (size_t i = 0; i < events && !input.empty(); ++i) {
        // An even byte makes requests succeed; an odd one makes them fail with a negative value,
        // as the sign bit is set.
        host.answer = input.byte() % 2 == 0 ? 0 : static_cast<int32_t>(0x80000000);
        data.listed = input.byte() % 8 != 0;
        const QString name = QString::fromStdString(input.text());
        // Drawn apart from the name, so the two can disagree about the entry meant, and the index
        // can be negative or past the end.
        const auto index = static_cast<int8_t>(input.byte());
        switch (input.byte() % 4) {
        case 0:
            // The transport state changes before the event is sent, so the list handles the
            // notification against the new state. State and event are drawn separately and need
            // not fit each other.
            data.setTransport(input.byte() % 6, input.byte() % 2 != 0);
            list.notifyRecPlayEvent(input.byte() % 14);
            break;
        case 1:
            list.execTransportCommandWithIndex(input.byte() % 13, name, index);
            break;
        case 2:
            list.setPlayListMark(input.byte() % 2 != 0, name, index);
            break;
        default:
            list.execChangeDirectory(name, index);
            break;
        }
    }
    exercise(list, input);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // One cursor serves all four parts, so their order decides which bytes each gets, and changing
    // it gives saved inputs a new meaning. When the bytes run out early, the later parts still
    // run, with empty lists.
    Input input(data, size);
    fuzzScenes(input);
    fuzzLibrary(input);
    fuzzLog(input);
    fuzzRecorder(input);
    return 0;
}
