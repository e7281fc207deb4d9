/*
 * Copies the presets of one library bank into display rows and writes protection, rating, texts
 * and whole presets back to the bank. A refresh filters the list's slots by channel and category
 * and leaves the rows in slot order; sorting is a separate step that comes back through compare.
 * The category tables turn the text stored in a preset into the code that filters work with, and
 * which table applies depends on the channel type. The member functions turn a row position into a
 * handle, while the free functions serve callers that already hold a bank and a handle. Edits to a
 * single preset happen between openItem and closeItem.
 */
#include "ZephraGUI/Service/LibraryItemCacheList.h"

#include "MMSFunc/mmsf_ILibraryList.h"
#include "MMSFunc/mmsf_Result.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCoreServices/ZephraLibraryList.h"
#include "ZephraCoreServices/ZephraLibraryListFacade.h"
#include "ZephraGUI/Service/ListCacheSupport.h"

#include <cstring>
#include <string>
#include <unordered_set>

namespace ZEPHRA {

namespace {

constexpr int32_t kBadArgument = static_cast<int32_t>(0x80000001);
constexpr int32_t kUnsupported = static_cast<int32_t>(0x80000002);
constexpr int32_t kListMissing = static_cast<int32_t>(0x80000003);
// An answer of the list itself; writeResult turns it into kUnsupported for callers.
constexpr int32_t kWriteUnsupported = static_cast<int32_t>(0x80000007);
constexpr const char* kNoCategory = "----";
constexpr const char* kOthersKey = "Others";

struct Category {
    const char* name;
    const char* key;
    int32_t code;
};

// The rows valid for one group of channel types, with the code to answer when a stored text equals
// none of their keys.
struct CategoryTable {
    const Category* rows;
    size_t count;
    int32_t noRowCode;
};

// Codes are unique across all four tables, which lets findCategory search them without knowing the
// channel type. A new row must not reuse a code, nor one of the fallback codes below.
constexpr Category kInputCategories[] = { { "All", "All", 0 }, { "Vocal", "Vocal", 1 }, { "Drums", "Drums", 2 },
    { "Guitars", "Guitars", 3 }, { "Keys", "Keys", 4 }, { "Horns", "Horns", 5 }, { "Strings", "Strings", 6 },
    { "Spoken", "Spoken", 7 }, { "Others", "Others", 8 } };
constexpr Category kOutputCategories[] = { { "All", "All", 10 }, { "Output", "Output", 11 }, { "Others", "Others", 12 } };
constexpr Category kFxCategories[]
    = { { "All", "All", 14 }, { "FX", "FX", 15 }, { "Output", "Output", 16 }, { "Others", "Others", 17 } };
constexpr Category kFxReturnCategories[] = { { "All", "All", 19 }, { "FX RTN", "FXRTN", 20 } };

// The last number is the fallback code. It lies one past the table's own codes (8, then 9), except
// for FX returns, where it is the FXRTN row's own 20, so unknown text there counts as that
// category.
constexpr CategoryTable kInputTable = { kInputCategories, std::size(kInputCategories), 9 };
constexpr CategoryTable kOutputTable = { kOutputCategories, std::size(kOutputCategories), 13 };
constexpr CategoryTable kFxTable = { kFxCategories, std::size(kFxCategories), 18 };
constexpr CategoryTable kFxReturnTable = { kFxReturnCategories, std::size(kFxReturnCategories), 20 };
constexpr const CategoryTable* kCategoryTables[] = { &kInputTable, &kOutputTable, &kFxTable, &kFxReturnTable };

// Indexed by channel type code and searched in reverse by getLibraryChTypeCode, so the order must
// follow the kChType constants.
constexpr const char* kChTypeNames[LibraryItemCache::kChTypeCount]
    = { "CH", "STIN", "DCA", "GRP", "MX", "MXst", "ST", "MONO", "FXRN", "FX", "InFX", "MTX", "FXBS", "DNTP" };
// Runs parallel to kChTypeNames. The empty entries, at "FX", "InFX" and "DNTP", leave such a row
// without an icon.
constexpr const char* kDefaultIcons[LibraryItemCache::kChTypeCount] = { "DynamicMic", "Media1", "Blank", "Blank",
    "Monitor", "Monitor", "Foh", "Subwoofer", "Effector", "", "", "Speaker", "Effector", "" };
constexpr const char* kLibTypeNames[]
    = { "ALL", "EQ", "GATE", "COMP", "LEVELER", "DUCKER", "GEQ", "FX", "DELAY", "DANTEPATCH" };

// The fallback codes 9, 13 and 18 have no row, so they give null and the callers show "----".
const Category* findCategory(int32_t code)
{
    for (const CategoryTable* table : kCategoryTables) {
        for (size_t i = 0; i < table->count; ++i) {
            if (table->rows[i].code == code)
                return &table->rows[i];
        }
    }
    return nullptr;
}

// Null means the type has no categories; getLibraryCategoryCode then answers kCategoryNoTable.
const CategoryTable* categoryTableOf(int32_t chType)
{
    switch (chType) {
    case LibraryItemCache::kChTypeCh:
    case LibraryItemCache::kChTypeStIn:
    case LibraryItemCache::kChTypeDca:
    case LibraryItemCache::kChTypeGroup:
        return &kInputTable;
    case LibraryItemCache::kChTypeMix:
    case LibraryItemCache::kChTypeMixStereo:
    case LibraryItemCache::kChTypeStereo:
    case LibraryItemCache::kChTypeMono:
    case LibraryItemCache::kChTypeMatrix:
        return &kOutputTable;
    case LibraryItemCache::kChTypeFxReturn:
        return &kFxReturnTable;
    case LibraryItemCache::kChTypeFxBus:
        return &kFxTable;
    default:
        return nullptr;
    }
}

bool inRange(int32_t low, int32_t value, int32_t high)
{
    return value >= low && value <= high;
}

// The facade is a temporary, but the list pointer is used after it is gone. Callers here test it
// for null and do not delete it.
MMSFUNC::ILibraryList* libraryListOfBank(int32_t bank)
{
    return ZephraLibraryListFacade().getLibraryList(toLibraryListIndex(bank));
}

const char* textOf(const KVariant& value)
{
    const char* text = value.getString();
    return text != nullptr ? text : "";
}

// "CH" presets split into the input channels and those from the input-channel count on.
bool inInputRange(int32_t chType, uint32_t channel, bool secondRange)
{
    if (chType != LibraryItemCache::kChTypeCh)
        return true;
    // Channels count from 0: with 40 inputs, for example, channel 39 is in the first range and 40
    // in the second.
    const bool second = channel >= static_cast<uint32_t>(ZephraChInfo::getInputChCount());
    return second == secondRange;
}

// Folds the list's results into two errors; every failure but the unsupported write becomes
// kListMissing, even though the list was there.
int32_t writeResult(int32_t result)
{
    if (result == 0)
        return 0;
    return result == kWriteUnsupported ? kUnsupported : kListMissing;
}

// A new preset from the current settings of the channel, in place of replace when that is valid.
int32_t createLibraryItemReplacing(int32_t bank, const MMSFUNC::ListItemHandle* replace, int32_t chType,
    int32_t channel, const char* title, const char* comment, const char* categoryKey, MMSFUNC::ListItemHandle& stored)
{
    if (title == nullptr || comment == nullptr || categoryKey == nullptr)
        return kBadArgument;
    MMSFUNC::ILibraryList* list = libraryListOfBank(bank);
    if (list == nullptr)
        return kListMissing;
    const int32_t result = list->store(
        &stored, replace, getLibraryChTypeName(chType), channel, title, comment, categoryKey, "", 0, 0);
    // A full disk is passed on unchanged so that callers can tell it from the other failures,
    // which become kListMissing.
    if (result == MMSFUNC::kResultDiskFull)
        return result;
    return result == 0 ? 0 : kListMissing;
}

} // namespace

LibraryItemCache::LibraryItemCache()
    : title(textVariant(""))
    , comment(textVariant(""))
    , timeStampText(textVariant(""))
    , icon(textVariant(""))
    , colour(textVariant(""))
{
}

LibraryItemCacheList::LibraryItemCacheList(uint32_t count, int32_t dateFormat, int32_t twelveHour)
    : ItemCacheListT<LibraryItemCache>(count, dateFormat, twelveHour)
{
    registerMetaTypes();
}

int LibraryItemCacheList::registerMetaTypes()
{
    // The static initialiser runs on the first call only, so each further list just reads the id,
    // which is the one of Bank.
    static const int id = [] {
        qRegisterMetaType<LibraryItemCache::CategoryEnum>("ZEPHRA::LibraryItemCache::CategoryEnum");
        qRegisterMetaType<LibraryItemCache::ChTypeEnum>("ZEPHRA::LibraryItemCache::ChTypeEnum");
        qRegisterMetaType<LibraryItemCache::LibTypeEnum>("ZEPHRA::LibraryItemCache::LibTypeEnum");
        qRegisterMetaType<LibraryItemCache::RatingEnum>("ZEPHRA::LibraryItemCache::RatingEnum");
        return qRegisterMetaType<Bank>("ZEPHRA::LibraryItemCacheList::Bank");
    }();
    return id;
}

MMSFUNC::ILibraryList* LibraryItemCacheList::libraryList() const
{
    return libraryListOfBank(m_bank);
}

// Goes over the slots twice: first to find a preset that the present rows lack, then to rebuild
// the rows. The early error returns leave the old rows and counts as they were, but newItem is
// cleared in every case and stays invalid when nothing new is found.
int32_t LibraryItemCacheList::refresh(MMSFUNC::ListItemHandle& newItem, const uint8_t* chTypeFilter, bool secondRange)
{
    newItem.clear();
    if (chTypeFilter == nullptr)
        return kBadArgument;
    MMSFUNC::ILibraryList* list = libraryList();
    if (list == nullptr)
        return kListMissing;
    const uint32_t slotCount = list->getSlotCount();
    const std::string filterKey = getLibraryCategoryKey(m_categoryFilter);
    // The upper bound is tested before the filter is indexed, so the caller's array needs
    // kChTypeCount bytes and no more.
    const auto passesChannel = [chTypeFilter, secondRange](int32_t chType, uint32_t channel) {
        return chType < LibraryItemCache::kChTypeCount && chTypeFilter[chType] != 0
            && inInputRange(chType, channel, secondRange);
    };

    // Must be gathered before the table is cleared. Only names of rows now in the table are known,
    // so after a filter is widened an older preset can count as new too.
    std::unordered_set<std::string> known;
    for (const LibraryItemCache& row : rows())
        known.insert(row.handle.name());
    for (uint32_t slot = 0; slot < slotCount && !newItem.isValid(); ++slot) {
        const MMSFUNC::ListItemHandle handle = list->getHandle(static_cast<int32_t>(slot));
        if (!handle.isValid() || known.count(handle.name()) != 0)
            continue;
        KVariant chType;
        KVariant channel;
        KVariant category;
        if (list->getInfo(handle, "Info/ChType", nullptr, 0, chType, 0) != 0
            || list->getInfo(handle, "Info/Ch", nullptr, 0, channel, 0) != 0
            || list->getInfo(handle, "Info/Category", nullptr, 0, category, 0) != 0)
            continue;
        const int32_t code = getLibraryChTypeCode(textOf(chType));
        if (!passesChannel(code, static_cast<uint32_t>(channel.toInt())))
            continue;
        const char* categoryText = textOf(category);
        // "Others" stands in three tables with the codes 8, 12 and 17, so equal text would not
        // prove the same category and the code decides. Other filters accept their own key or any
        // code their group covers.
        if ((filterKey != kOthersKey && filterKey == categoryText)
            || libraryCategoryMatches(m_categoryFilter, getLibraryCategoryCode(category.getString(), code)))
            newItem = handle;
    }

    std::vector<LibraryItemCache>& table = mutableRows();
    table.clear();
    m_matchingCount = 0;
    m_totalCount = 0;
    for (uint32_t slot = 0; slot < slotCount; ++slot) {
        const MMSFUNC::ListItemHandle handle = list->getHandle(static_cast<int32_t>(slot));
        if (!handle.isValid())
            continue;
        LibraryItemCache row;
        // Sorting reaches compare through the owner; without one the row would be ordered last, as
        // a placeholder.
        row.setOwner(this);
        row.handle = handle;
        row.setKey(textVariant(handle.name().c_str()));
        KVariant rating;
        KVariant protect;
        // An entry that cannot be read in full, or whose type code is out of range, is missing
        // even from the total.
        if (!readLibraryItemRow(*list, handle, row, rating, protect)
            || row.channelType >= LibraryItemCache::kChTypeCount)
            continue;
        ++m_totalCount;
        if (!passesChannel(row.channelType, row.channel))
            continue;
        // Counted before the category filter, so it can exceed the row count: of 10 readable
        // presets, 6 may pass the channel test and 2 the category, giving 10, 6 and two rows.
        ++m_matchingCount;
        // textOf never gives null, so the first character can be read even when the preset has no
        // icon text.
        if (textOf(row.icon)[0] == '\0')
            row.icon = getLibraryDefaultIcon(row.channelType);
        if (!libraryCategoryMatches(m_categoryFilter, row.category))
            continue;
        const int32_t stars = rating.toInt();
        row.rating = inRange(0, stars, LibraryItemCache::kRatingMax) ? stars : LibraryItemCache::kRatingNone;
        row.protect = protect.toInt() != 0 ? 1 : 0;
        // Stored as finished text, so a changed date or time format shows only after another
        // refresh.
        row.timeStampText = formatTimeStamp(row.timeStamp());
        // The selection does not survive a refresh; a caller that wants it back must select again.
        row.setSelected(false);
        table.push_back(row);
    }
    return 0;
}

// Descending is done by swapping the rows, not the sign: for ratings 2 and 5 it compares 5 with 2
// and gets -1, so the 5 goes first. Rating and protection count only as the primary column; as
// tie-breakers they answer 0 and leave the decision to the next key.
int32_t LibraryItemCacheList::compare(
    int32_t column, bool descending, const LibraryItemCache& a, const LibraryItemCache& b, bool primary) const
{
    const LibraryItemCache& first = descending ? b : a;
    const LibraryItemCache& second = descending ? a : b;
    switch (column) {
    case kColumnTitle:
        return compareText(first.title, second.title);
    case kColumnComment:
        return compareText(first.comment, second.comment);
    case kColumnTimeStamp:
        return compareTimeStamp(first.timeStamp(), second.timeStamp());
    case kColumnRating:
        return primary ? compareNumber(first.rating, second.rating) : 0;
    case kColumnProtect:
        return primary ? compareNumber(first.protect, second.protect) : 0;
    default:
        return 0;
    }
}

// A remembered column outside the title to protect span is answered as title; the sort history
// itself is not changed.
int32_t LibraryItemCacheList::sortColumn() const
{
    const int32_t column = sortKey();
    return inRange(kColumnTitle, column, kColumnProtect) ? column : kColumnTitle;
}

int32_t LibraryItemCacheList::setProtect(int32_t position, int32_t protect)
{
    if (position < 0 || position >= rowCount() || !row(position).handle.isValid())
        return kBadArgument;
    MMSFUNC::ILibraryList* list = libraryList();
    if (list == nullptr || !list->isReady())
        return kListMissing;
    LibraryItemCache& item = row(position);
    // The row changes before the list does, so the old value is kept to restore it when opening,
    // writing or closing fails.
    const int32_t previous = item.protect;
    item.protect = protect != 0 ? 1 : 0;
    if (list->openItem(item.handle) != 0) {
        item.protect = previous;
        return kListMissing;
    }
    // The list gets the caller's number as given, while the row holds 0 or 1; refresh reads any
    // non-zero value back as 1.
    const int32_t written = list->setInfo(item.handle, "Info/Protect", nullptr, 0, KVariant(protect), 0);
    // Closed even after a failed write, so that an opened item is not left open; both results are
    // judged afterwards.
    const int32_t closed = list->closeItem(item.handle);
    if (written != 0 || closed != 0) {
        item.protect = previous;
        return kListMissing;
    }
    return 0;
}

// Writes to the list only. The row keeps its former rating until the next refresh reads it.
int32_t LibraryItemCacheList::setRating(int32_t position, int32_t rating)
{
    if (position < 0 || position >= rowCount())
        return kBadArgument;
    return setLibraryItemRating(m_bank, row(position).handle, rating);
}

int32_t LibraryItemCacheList::recallItem(
    int32_t position, int32_t chType, int32_t channel, int32_t libType, int32_t recallFilter)
{
    if (position < 0 || position >= rowCount())
        return kBadArgument;
    return recallLibraryItem(m_bank, row(position).handle, chType, channel, libType, recallFilter);
}

// The reads are chained, so the first failure skips the rest. Row, rating and protect may then be
// partly filled and must be dropped when the answer is false.
bool readLibraryItemRow(MMSFUNC::ILibraryList& list, const MMSFUNC::ListItemHandle& handle, LibraryItemCache& row,
    KVariant& rating, KVariant& protect)
{
    KVariant chType;
    KVariant channel;
    const auto read = [&list, &handle](const char* path, KVariant& value) {
        return list.getInfo(handle, path, nullptr, 0, value, 0) == 0;
    };
    bool ok = read("Info/ChType", chType) && read("Info/Ch", channel) && read("Info/Title", row.title)
        && read("Info/Comment", row.comment);
    KVariant category;
    ok = ok && read("Info/Category", category) && read("Info/Icon", row.icon) && read("Info/Color", row.colour)
        && read("Info/Rating", rating) && read("Info/Protect", protect);
    ItemTimeStamp stamp;
    ok = ok && list.getTimeStamp(handle, stamp, true) == 0;
    if (!ok)
        return false;
    row.setTimeStamp(stamp);
    row.channelType = getLibraryChTypeCode(textOf(chType));
    row.channel = static_cast<uint32_t>(channel.toInt());
    // Needs the channel type set above, since the same text has a different code per type:
    // "Others" is 8 for an input and 12 for an output.
    row.category = getLibraryCategoryCode(category.getString(), row.channelType);
    return true;
}

// Any other bank number leads to bank B instead of an error.
int32_t toLibraryListIndex(int32_t bank)
{
    return bank == LibraryItemCacheList::kBankA || bank == LibraryItemCacheList::kBankDante
        ? bank
        : LibraryItemCacheList::kBankB;
}

const char* getLibraryCategoryName(int32_t code)
{
    const Category* category = findCategory(code);
    return category != nullptr ? category->name : kNoCategory;
}

// The key is the text a preset stores. It differs from the name only for code 20, "FXRTN" against
// "FX RTN".
const char* getLibraryCategoryKey(int32_t code)
{
    const Category* category = findCategory(code);
    return category != nullptr ? category->key : kNoCategory;
}

// Null is treated like unknown text. "Vocal" gives 1 on an input type but 13 on an output type,
// whose table lacks it.
int32_t getLibraryCategoryCode(const char* category, int32_t chType)
{
    const CategoryTable* table = categoryTableOf(chType);
    if (table == nullptr)
        return LibraryItemCache::kCategoryNoTable;
    if (category != nullptr) {
        for (size_t i = 0; i < table->count; ++i) {
            if (std::strcmp(table->rows[i].key, category) == 0)
                return table->rows[i].code;
        }
    }
    return table->noRowCode;
}

bool libraryCategoryMatches(int32_t filter, int32_t code)
{
    if (filter == code)
        return true;
    // Only the group filters can still match here, as a single category matches nothing but its
    // own code. The upper ends 9, 13 and 18 are the fallback codes, so presets with unknown
    // category text stay visible under their group.
    switch (filter) {
    case LibraryItemCache::kCategoryInputAll:
        return inRange(1, code, 9) || code == LibraryItemCache::kCategoryFxReturn;
    case LibraryItemCache::kCategoryOutputAll:
        return inRange(11, code, 13) || code == LibraryItemCache::kCategoryFxReturn;
    case LibraryItemCache::kCategoryFxAll:
        return inRange(15, code, 18);
    case LibraryItemCache::kCategoryFxReturnAll:
        // Takes input and output categories as well but no FX bus ones: 8 and 12 match, 16 does
        // not.
        return inRange(1, code, 9) || inRange(11, code, 13) || code == LibraryItemCache::kCategoryFxReturn;
    default:
        return false;
    }
}

const char* getLibraryChTypeName(int32_t code)
{
    return inRange(0, code, LibraryItemCache::kChTypeCount - 1) ? kChTypeNames[code] : "";
}

// A null name skips the loop and is unknown, as is text that differs only in case.
int32_t getLibraryChTypeCode(const char* name)
{
    for (int32_t code = 0; name != nullptr && code < LibraryItemCache::kChTypeCount; ++code) {
        if (std::strcmp(kChTypeNames[code], name) == 0)
            return code;
    }
    return LibraryItemCache::kChTypeUnknown;
}

const char* getLibraryLibTypeName(int32_t code)
{
    // The bound is the last constant, not a count, so a type added after it needs a new name and a
    // new bound.
    return inRange(0, code, LibraryItemCache::kLibTypeDantePatch) ? kLibTypeNames[code] : "";
}

KVariant getLibraryDefaultIcon(int32_t chType)
{
    return textVariant(inRange(0, chType, LibraryItemCache::kChTypeCount - 1) ? kDefaultIcons[chType] : "");
}

// Kinds without a case, such as 7, 8 and 11, share the answer 6 with numbers outside the list.
int32_t getLibraryChannelClass(int32_t kind)
{
    switch (kind) {
    case 3:
    case 4:
    case 5:
        return 0;
    case 6:
        return 3;
    case 9:
    case 10:
    case 12:
    case 13:
    case 14:
        return 1;
    case 15:
        return 2;
    default:
        return 6;
    }
}

KVariant getLibraryItemName(const LibraryItemCache& row)
{
    return row.hasHandle() ? textVariant(row.handle.name().c_str()) : KVariant();
}

int32_t setLibraryItemInfo(int32_t bank, const MMSFUNC::ListItemHandle& handle, const char* title,
    const char* comment, const char* categoryKey)
{
    if (!handle.isValid() || title == nullptr || comment == nullptr || categoryKey == nullptr)
        return kBadArgument;
    MMSFUNC::ILibraryList* list = libraryListOfBank(bank);
    if (list == nullptr || list->openItem(handle) != 0)
        return kListMissing;
    // Each text is written only if the one before succeeded. Nothing is undone, so after a failed
    // comment the new title may already be stored.
    int32_t result = list->setInfoText(handle, "Info/Title", nullptr, 0, title, 0);
    if (result == 0)
        result = list->setInfoText(handle, "Info/Comment", nullptr, 0, comment, 0);
    if (result == 0)
        result = list->setInfoText(handle, "Info/Category", nullptr, 0, categoryKey, 0);
    const int32_t closed = list->closeItem(handle);
    // A write error outranks the result of closing, because it alone can tell callers that writing
    // is unsupported.
    if (result != 0)
        return writeResult(result);
    return closed == 0 ? 0 : kListMissing;
}

int32_t setLibraryItemRating(int32_t bank, const MMSFUNC::ListItemHandle& handle, int32_t rating)
{
    if (!handle.isValid())
        return kBadArgument;
    MMSFUNC::ILibraryList* list = libraryListOfBank(bank);
    if (list == nullptr || list->openItem(handle) != 0)
        return kListMissing;
    // The same rule as in refresh, so a rating reads back as it was written.
    const int32_t stars = inRange(0, rating, LibraryItemCache::kRatingMax) ? rating : LibraryItemCache::kRatingNone;
    const int32_t written = list->setInfo(handle, "Info/Rating", nullptr, 0, KVariant(stars), 0);
    const int32_t closed = list->closeItem(handle);
    return written == 0 && closed == 0 ? 0 : kListMissing;
}

int32_t recallLibraryItem(int32_t bank, const MMSFUNC::ListItemHandle& handle, int32_t chType, int32_t channel,
    int32_t libType, int32_t /*recallFilter: the list filters by itself*/)
{
    MMSFUNC::ILibraryList* list = libraryListOfBank(bank);
    if (list == nullptr)
        return kListMissing;
    // The list takes names, not codes; a code out of range reaches it as empty text.
    const int32_t result
        = list->recall(handle, getLibraryChTypeName(chType), channel, getLibraryLibTypeName(libType), 0);
    return result == 0 ? 0 : kListMissing;
}

// Stores first and rates second, since the rating needs the handle of the stored preset.
int32_t storeLibraryItemAs(int32_t bank, const MMSFUNC::ListItemHandle& replace, int32_t chType, int32_t channel,
    const char* title, const char* comment, const char* categoryKey, int32_t rating, MMSFUNC::ListItemHandle* newItem)
{
    MMSFUNC::ListItemHandle stored;
    const int32_t result = createLibraryItemReplacing(bank, &replace, chType, channel, title, comment, categoryKey, stored);
    if (result != 0)
        return result;
    // Handed out before the rating is written: when only the rating fails, the answer is
    // kListMissing but the preset exists and newItem refers to it.
    if (newItem != nullptr)
        *newItem = stored;
    return setLibraryItemRating(bank, stored, rating) == 0 ? 0 : kListMissing;
}

int32_t createLibraryItem(int32_t bank, int32_t chType, int32_t channel, const char* title, const char* comment,
    const char* categoryKey, MMSFUNC::ListItemHandle* newItem)
{
    MMSFUNC::ListItemHandle stored;
    const int32_t result = createLibraryItemReplacing(bank, nullptr, chType, channel, title, comment, categoryKey, stored);
    // On failure the caller's handle is left untouched.
    if (result == 0 && newItem != nullptr)
        *newItem = stored;
    return result;
}

int32_t removeLibraryItem(int32_t bank, const MMSFUNC::ListItemHandle& handle)
{
    MMSFUNC::ILibraryList* list = libraryListOfBank(bank);
    if (list == nullptr || !handle.isValid())
        return kListMissing;
    // The list's result is passed on unmapped, so callers may see codes other than those defined
    // here. Rows already read keep the removed preset until a refresh.
    return list->removeItem(handle);
}

} // namespace ZEPHRA
