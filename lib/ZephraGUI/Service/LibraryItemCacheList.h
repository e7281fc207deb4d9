#pragma once

#include "MMSFunc/mmsf_ListItemHandle.h"
#include "ZephraGUI/Service/ItemCacheList.h"

#include <QMetaType>

#include <cstdint>

namespace MMSFUNC {
class ILibraryList;
}

namespace ZEPHRA {

// One library preset: what its "Info" says, its channel and its handle in the shared list.
class LibraryItemCache : public ItemCache {
public:
    // Category codes; a code in no table names the category "----".
    enum CategoryEnum : int32_t {
        kCategoryInputAll = 0,
        kCategoryVocal = 1,
        kCategoryOthers = 8,
        kCategoryInputUnknown = 9,
        kCategoryOutputAll = 10,
        kCategoryOutputUnknown = 13,
        kCategoryFxAll = 14,
        kCategoryFxUnknown = 18,
        kCategoryFxReturnAll = 19,
        kCategoryFxReturn = 20,
        kCategoryNoTable = 22
    };
    // "Info/ChType" codes; a name in no row gives kChTypeUnknown.
    enum ChTypeEnum : int32_t {
        kChTypeCh = 0,
        kChTypeStIn = 1,
        kChTypeDca = 2,
        kChTypeGroup = 3,
        kChTypeMix = 4,
        kChTypeMixStereo = 5,
        kChTypeStereo = 6,
        kChTypeMono = 7,
        kChTypeFxReturn = 8,
        kChTypeFx = 9,
        kChTypeInsertFx = 10,
        kChTypeMatrix = 11,
        kChTypeFxBus = 12,
        kChTypeDantePatch = 13,
        kChTypeCount = 14,
        kChTypeUnknown = 15
    };
    // The module a preset belongs to.
    enum LibTypeEnum : int32_t { kLibTypeAll = 0, kLibTypeDantePatch = 9 };
    enum RatingEnum : int32_t { kRatingNone = 0, kRatingMax = 3 };

    LibraryItemCache();

    bool hasHandle() const override { return handle.isValid(); }

    KVariant title;
    KVariant comment;
    KVariant timeStampText;
    KVariant icon;
    KVariant colour;
    int32_t rating = kRatingNone;
    int32_t protect = 0;
    int32_t category = kCategoryVocal;
    int32_t channelType = kChTypeUnknown;
    uint32_t channel = 0;
    MMSFUNC::ListItemHandle handle;
};

// The presets of one library bank that pass the channel-type, input-range and category
// filters, in list order until sorted.
class LibraryItemCacheList : public ItemCacheListT<LibraryItemCache> {
public:
    // 0 bank A, 2 the Dante patch library, any other value bank B.
    enum Bank : int32_t { kBankA = 0, kBankB = 1, kBankDante = 2 };
    static constexpr int32_t kColumnTitle = 1;
    static constexpr int32_t kColumnComment = 2;
    static constexpr int32_t kColumnTimeStamp = 3;
    static constexpr int32_t kColumnRating = 4;
    static constexpr int32_t kColumnProtect = 5;

    LibraryItemCacheList(uint32_t count, int32_t dateFormat, int32_t twelveHour);

    int32_t bank() const { return m_bank; }
    void setBank(int32_t bank) { m_bank = bank; }
    int32_t channelClass() const { return m_channelClass; }
    void setChannelClass(int32_t channelClass) { m_channelClass = channelClass; }
    int32_t categoryFilter() const { return m_categoryFilter; }
    void setCategoryFilter(int32_t category) { m_categoryFilter = category; }
    // Of the last refresh: presets passing the channel-type filter and input range (before the
    // category filter), and presets of a known channel type.
    int32_t matchingCount() const { return m_matchingCount; }
    int32_t totalCount() const { return m_totalCount; }

    // chTypeFilter: kChTypeCount flags by channel-type code; secondRange: "CH" presets of
    // channels from the input-channel count on instead of below it. newItem receives the first
    // preset no current row knew that would pass the filters. 0x80000001 for a null filter,
    // 0x80000003 without the bank's list.
    int32_t refresh(MMSFUNC::ListItemHandle& newItem, const uint8_t* chTypeFilter, bool secondRange);

    int32_t sortKeyCount() const override { return 5; }
    int32_t compare(int32_t column, bool descending, const LibraryItemCache& a, const LibraryItemCache& b,
        bool primary) const override;
    // The primary column when it is 1 to 5, else 1.
    int32_t sortColumn() const;

    // Shows the new flag at once and writes "Info/Protect"; a refused write or close puts the
    // previous flag back.
    int32_t setProtect(int32_t position, int32_t protect);
    // The row keeps its rating until the next refresh.
    int32_t setRating(int32_t position, int32_t rating);
    int32_t recallItem(int32_t position, int32_t chType, int32_t channel, int32_t libType, int32_t recallFilter);

    static int registerMetaTypes();

private:
    MMSFUNC::ILibraryList* libraryList() const;

    int32_t m_bank = kBankA;
    int32_t m_channelClass = -1;
    int32_t m_categoryFilter = LibraryItemCache::kCategoryNoTable;
    int32_t m_matchingCount = 0;
    int32_t m_totalCount = 0;
};

// The preset's "Info" into the row (title, comment, icon, colour, time stamp, channel type, channel,
// category code); rating and protect as stored. False when any read fails.
bool readLibraryItemRow(MMSFUNC::ILibraryList& list, const MMSFUNC::ListItemHandle& handle, LibraryItemCache& row,
    KVariant& rating, KVariant& protect);
int32_t toLibraryListIndex(int32_t bank);
const char* getLibraryCategoryName(int32_t code);
const char* getLibraryCategoryKey(int32_t code);
int32_t getLibraryCategoryCode(const char* category, int32_t chType);
bool libraryCategoryMatches(int32_t filter, int32_t code);
const char* getLibraryChTypeName(int32_t code);
int32_t getLibraryChTypeCode(const char* name);
const char* getLibraryLibTypeName(int32_t code);
KVariant getLibraryDefaultIcon(int32_t chType);
int32_t getLibraryChannelClass(int32_t kind);
KVariant getLibraryItemName(const LibraryItemCache& row);

int32_t setLibraryItemInfo(int32_t bank, const MMSFUNC::ListItemHandle& handle, const char* title,
    const char* comment, const char* categoryKey);
int32_t setLibraryItemRating(int32_t bank, const MMSFUNC::ListItemHandle& handle, int32_t rating);
int32_t recallLibraryItem(int32_t bank, const MMSFUNC::ListItemHandle& handle, int32_t chType, int32_t channel,
    int32_t libType, int32_t recallFilter);
// newItem (optional) receives the stored preset.
int32_t storeLibraryItemAs(int32_t bank, const MMSFUNC::ListItemHandle& replace, int32_t chType, int32_t channel,
    const char* title, const char* comment, const char* categoryKey, int32_t rating,
    MMSFUNC::ListItemHandle* newItem = nullptr);
int32_t createLibraryItem(int32_t bank, int32_t chType, int32_t channel, const char* title, const char* comment,
    const char* categoryKey, MMSFUNC::ListItemHandle* newItem = nullptr);
int32_t removeLibraryItem(int32_t bank, const MMSFUNC::ListItemHandle& handle);

} // namespace ZEPHRA

Q_DECLARE_METATYPE(ZEPHRA::LibraryItemCacheList::Bank)
Q_DECLARE_METATYPE(ZEPHRA::LibraryItemCache::CategoryEnum)
Q_DECLARE_METATYPE(ZEPHRA::LibraryItemCache::ChTypeEnum)
Q_DECLARE_METATYPE(ZEPHRA::LibraryItemCache::LibTypeEnum)
Q_DECLARE_METATYPE(ZEPHRA::LibraryItemCache::RatingEnum)
