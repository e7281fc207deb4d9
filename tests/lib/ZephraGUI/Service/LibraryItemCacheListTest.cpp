/*
 * Checks the library preset list, and the free functions it leans on, against presets stored in
 * bank 0. The lookup tables for categories, channel types, icons and banks come first and need no
 * bank. The fixture tests then write presets through the service functions or straight into the
 * bank, let refresh() read them into rows, and compare the row titles with what filter and sort
 * key should leave. Ratings and protection set through the list are read back from the bank, so a
 * change held in the row alone would not pass. Rows reflect the last refresh, so a refresh has to
 * follow a change made behind the list's back.
 */
#include "ZephraGUI/Service/LibraryItemCacheList.h"

#include "FileCache/fcache_MBDFBlockHeader.h"
#include "MMSFunc/mmsf_ILibraryList.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCoreServices/ZephraLibraryList.h"
#include "ZephraCoreServices/ZephraLibraryListFacade.h"
#include "ZephraGUI/Service/ListCacheSupport.h"
#include "lib/ZephraGUI/Service/ScratchBanks.h"

#include "klib/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <QVariant>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using MMSFUNC::ListItemHandle;
using ZEPHRA::LibraryItemCache;
using ZEPHRA::LibraryItemCacheList;

namespace {

// The literal does not fit a signed 32-bit integer, so the cast yields the negative code the
// service returns, here -2147483647. Success is 0 throughout.
constexpr int32_t kBadArgument = static_cast<int32_t>(0x80000001);
constexpr int32_t kListMissing = static_cast<int32_t>(0x80000003);

TEST(LibraryVocabularyTest, CategoriesFollowTheChannelTypesTable)
{
    // Name and key differ in one row: code 20 is shown as "FX RTN" but keyed "FXRTN", so the two
    // must not be swapped. Codes 9, 13, 18, 22 and -1 have no category of their own and give
    // "----" for both.
    const struct {
        int32_t code;
        const char* name;
        const char* key;
    } names[] = { { 0, "All", "All" }, { 8, "Others", "Others" }, { 12, "Others", "Others" }, { 15, "FX", "FX" },
        { 20, "FX RTN", "FXRTN" }, { 9, "----", "----" }, { 13, "----", "----" }, { 18, "----", "----" },
        { 22, "----", "----" }, { -1, "----", "----" } };
    for (const auto& c : names) {
        EXPECT_STREQ(ZEPHRA::getLibraryCategoryName(c.code), c.name) << c.code;
        EXPECT_STREQ(ZEPHRA::getLibraryCategoryKey(c.code), c.key) << c.code;
    }

    // A category that the channel type does not know falls to the closing code of that type's
    // group: 9 for CH and GRP, 13 for MTX, 18 for FXBS. These are the codes shown as "----" above.
    // FXRN gives 20 whatever the category, and a null category counts as unknown.
    const struct {
        const char* category;
        const char* chType;
        int32_t code;
    } codes[] = { { "Vocal", "CH", 1 }, { "Nonsense", "CH", 9 }, { nullptr, "GRP", 9 }, { "Output", "MX", 11 },
        { "Vocal", "MTX", 13 }, { "Output", "FXBS", 16 }, { "Nonsense", "FXBS", 18 }, { "FXRTN", "FXRN", 20 },
        { "Nonsense", "FXRN", 20 }, { "Vocal", "DNTP", 22 }, { "Vocal", "InFX", 22 } };
    for (const auto& c : codes) {
        // The type name is turned into its code first, so a wrong type code fails here too. The
        // null check is for the message, since a null char pointer must not be streamed.
        EXPECT_EQ(ZEPHRA::getLibraryCategoryCode(c.category, ZEPHRA::getLibraryChTypeCode(c.chType)), c.code)
            << c.chType << " " << (c.category ? c.category : "null");
    }

    // Filters 0, 10, 14 and 19 stand for groups and accept codes other than their own, while 3
    // does not accept 4. The groups overlap: code 20 passes both 0 and 10, but not 14.
    const struct {
        int32_t filter;
        int32_t code;
        bool matches;
    } filters[] = { { 0, 20, true }, { 0, 9, true }, { 0, 10, false }, { 14, 20, false }, { 14, 18, true },
        { 10, 20, true }, { 10, 13, true }, { 19, 5, true }, { 19, 15, false }, { 22, 22, true }, { 3, 4, false } };
    for (const auto& c : filters)
        EXPECT_EQ(ZEPHRA::libraryCategoryMatches(c.filter, c.code), c.matches) << c.filter << " " << c.code;
}

TEST(LibraryVocabularyTest, ChannelTypesIconsBanksAndClasses)
{
    // The name lookup is case-sensitive: "ch" gives 15, the same code as an empty name, and that
    // code has an empty icon. InFX and DNTP are known types that have no icon either.
    const struct {
        const char* name;
        int32_t code;
        const char* icon;
    } types[] = { { "CH", 0, "DynamicMic" }, { "MX", 4, "Monitor" }, { "MXst", 5, "Monitor" }, { "ST", 6, "Foh" },
        { "InFX", 10, "" }, { "FXBS", 12, "Effector" }, { "DNTP", 13, "" }, { "ch", 15, "" }, { "", 15, "" } };
    for (const auto& c : types) {
        EXPECT_EQ(ZEPHRA::getLibraryChTypeCode(c.name), c.code) << c.name;
        EXPECT_STREQ(ZEPHRA::getLibraryDefaultIcon(c.code).getString(), c.icon) << c.name;
    }
    // Both tables are probed at their last named code and one past it: 13 and 14 for channel
    // types, 9 and 10 for library types. Past the end comes an empty string rather than null.
    EXPECT_STREQ(ZEPHRA::getLibraryChTypeName(13), "DNTP");
    EXPECT_STREQ(ZEPHRA::getLibraryChTypeName(14), "");
    EXPECT_STREQ(ZEPHRA::getLibraryLibTypeName(9), "DANTEPATCH");
    EXPECT_STREQ(ZEPHRA::getLibraryLibTypeName(10), "");

    // Indexes outside 0 to 2 fall back to 1, on both sides: 3 and -1 give 1.
    const int32_t banks[][2] = { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 1 }, { -1, 1 } };
    for (const auto& bank : banks)
        EXPECT_EQ(ZEPHRA::toLibraryListIndex(bank[0]), bank[1]) << bank[0];
    const int32_t classes[][2] = { { 3, 0 }, { 5, 0 }, { 6, 3 }, { 9, 1 }, { 14, 1 }, { 15, 2 }, { 7, 6 }, { 0, 6 } };
    for (const auto& kind : classes)
        EXPECT_EQ(ZEPHRA::getLibraryChannelClass(kind[0]), kind[1]) << kind[0];

    // Registration has to come first, because QMetaType::type() looks names up at run time and
    // answers UnknownType for one that was not registered.
    LibraryItemCacheList::registerMetaTypes();
    for (const char* name : { "ZEPHRA::LibraryItemCacheList::Bank", "ZEPHRA::LibraryItemCache::CategoryEnum",
             "ZEPHRA::LibraryItemCache::ChTypeEnum", "ZEPHRA::LibraryItemCache::LibTypeEnum",
             "ZEPHRA::LibraryItemCache::RatingEnum" })
        EXPECT_NE(QMetaType::type(name), QMetaType::UnknownType) << name;
    // The two arguments differ on purpose: getting kBankDante back proves that the value was read
    // from the variant and not taken from the second argument.
    EXPECT_EQ(ZEPHRA::readEnumParameter(QVariant::fromValue(LibraryItemCacheList::kBankDante), LibraryItemCacheList::kBankA),
        LibraryItemCacheList::kBankDante);
}

// Gives the tests bank 0 and ways to fill it that bypass the list under test, so that an error in
// the list cannot hide itself.
class LibraryItemCacheListTest : public ListCachesTest::ScratchBanksTest {
protected:
    static MMSFUNC::ILibraryList& bankA() { return *ZEPHRA::ZephraLibraryListFacade().getLibraryList(0); }

    // Uses EXPECT because gtest's ASSERT macros need a void function. After a failure the test
    // therefore goes on with whatever handle came back.
    static ListItemHandle create(int32_t chType, int32_t channel, const char* title, const char* category)
    {
        ListItemHandle handle;
        EXPECT_EQ(ZEPHRA::createLibraryItem(0, chType, channel, title, "Comment", category, &handle), 0) << title;
        EXPECT_TRUE(handle.isValid()) << title;
        return handle;
    }

    // The value is written between openItem and closeItem. setInfo is checked with EXPECT so that
    // the item is closed even when the write fails; a failed ASSERT leaves this helper but not the
    // calling test.
    static void writeInfo(const ListItemHandle& handle, const char* path, const KVariant& value)
    {
        ASSERT_EQ(bankA().openItem(handle), 0);
        EXPECT_EQ(bankA().setInfo(handle, path, nullptr, 0, value, 0), 0) << path;
        ASSERT_EQ(bankA().closeItem(handle), 0);
    }

    // Copies the titles in display order, so a result stays valid after the list is refreshed or
    // sorted again.
    static std::vector<std::string> titles(const LibraryItemCacheList& list)
    {
        std::vector<std::string> result;
        for (const LibraryItemCache& row : list.rows())
            result.emplace_back(row.title.getString());
        return result;
    }

    // One flag per channel type, nonzero meaning that refresh() lets the type through. If
    // kChTypeCount grew, the added entries would be zero and their presets would be missing from
    // the lists.
    uint8_t m_all[LibraryItemCache::kChTypeCount] = { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 };
};

TEST_F(LibraryItemCacheListTest, RefreshFiltersByChannelTypeRangeAndCategory)
{
    // Channel numbers run from 0 to inputs - 1, so a stored number equal to inputs is the first
    // one of the second range.
    const int32_t inputs = ZEPHRA::ZephraChInfo::getInputChCount();
    create(LibraryItemCache::kChTypeCh, 0, "first", "Vocal");
    // Presets store only existing channels; the second range is the stored channel number.
    writeInfo(create(LibraryItemCache::kChTypeCh, 1, "second", "Drums"), "Info/Ch", KVariant(uint32_t(inputs)));
    create(LibraryItemCache::kChTypeMix, 0, "mix", "Output");

    LibraryItemCacheList list(0, 0, 0);
    list.setCategoryFilter(LibraryItemCache::kCategoryInputAll);
    ListItemHandle newItem;
    ASSERT_EQ(list.refresh(newItem, m_all, false), 0);
    EXPECT_EQ(titles(list), std::vector<std::string>({ "first" }));
    // This count is taken before the category filter: "mix" passes the type flags and the first
    // range but is no input, while "second" already fails the range. The total ignores all three
    // conditions.
    EXPECT_EQ(list.matchingCount(), 2); // "first" and "mix"
    EXPECT_EQ(list.totalCount(), 3);
    EXPECT_TRUE(newItem.isValid());

    // The last argument picks the range, so now "second" remains and "first" drops out.
    ASSERT_EQ(list.refresh(newItem, m_all, true), 0);
    EXPECT_EQ(titles(list), std::vector<std::string>({ "second" }));

    list.setCategoryFilter(LibraryItemCache::kCategoryOutputAll);
    ASSERT_EQ(list.refresh(newItem, m_all, false), 0);
    ASSERT_EQ(titles(list), std::vector<std::string>({ "mix" }));
    // No icon was given when the preset was created; the row shows the one the icon table above
    // has for MX.
    EXPECT_STREQ(list.row(0).icon.getString(), "Monitor");
    EXPECT_EQ(list.row(0).owner(), &list);
    EXPECT_TRUE(list.row(0).hasHandle());
    EXPECT_STREQ(ZEPHRA::getLibraryItemName(list.row(0)).getString(), list.row(0).handle.name().c_str());

    // With no type allowed the rows vanish, but the total still counts the 3 stored presets. A
    // null flag array is refused instead of being read as "no types".
    uint8_t none[LibraryItemCache::kChTypeCount] = {};
    ASSERT_EQ(list.refresh(newItem, none, false), 0);
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_EQ(list.totalCount(), 3);
    EXPECT_EQ(list.refresh(newItem, nullptr, false), kBadArgument);
}

TEST_F(LibraryItemCacheListTest, RatingsOrderAsPrimaryOnlyAndWriteOutsideTheScaleAsZero)
{
    const ListItemHandle high = create(LibraryItemCache::kChTypeCh, 1, "b", "Keys");
    const ListItemHandle low = create(LibraryItemCache::kChTypeCh, 2, "a", "Keys");
    EXPECT_EQ(ZEPHRA::setLibraryItemRating(0, high, 3), 0);
    // A rating above the scale is no error: the call succeeds and replaces the 3 with 0. That
    // leaves "b" at 0 and "a" at 2 for the sorting below.
    EXPECT_EQ(ZEPHRA::setLibraryItemRating(0, high, 5), 0); // written as 0
    EXPECT_EQ(ZEPHRA::setLibraryItemRating(0, low, 2), 0);
    EXPECT_EQ(ZEPHRA::setLibraryItemRating(0, ListItemHandle(), 2), kBadArgument);

    LibraryItemCacheList list(0, 0, 0);
    list.setCategoryFilter(LibraryItemCache::kCategoryInputAll);
    ListItemHandle newItem;
    ASSERT_EQ(list.refresh(newItem, m_all, false), 0);
    ASSERT_EQ(list.rowCount(), 2);

    // Rating as the primary column orders; behind title it changes nothing.
    list.setSortKey(LibraryItemCacheList::kColumnRating, true);
    list.sort();
    // Descending by rating puts "a" with 2 before "b" with 0.
    EXPECT_EQ(titles(list), std::vector<std::string>({ "a", "b" }));
    EXPECT_EQ(list.row(0).rating, 2);
    EXPECT_EQ(list.row(1).rating, 0);
    list.setSortKey(LibraryItemCacheList::kColumnTitle, true);
    list.sort();
    EXPECT_EQ(titles(list), std::vector<std::string>({ "b", "a" }));
    EXPECT_EQ(list.sortColumn(), LibraryItemCacheList::kColumnTitle);

    // Row numbers follow the current order. After the title sort row 0 is "b", the preset behind
    // `high`, which is why that handle is read back below. Row 2 is one past the end.
    EXPECT_EQ(list.setRating(0, 1), 0);
    EXPECT_EQ(list.setRating(2, 1), kBadArgument);
    KVariant stored;
    EXPECT_EQ(bankA().getInfo(high, "Info/Rating", nullptr, 0, stored, 0), 0);
    EXPECT_EQ(stored.toInt(), 1);
}

TEST_F(LibraryItemCacheListTest, InfoProtectAndRemovalReachThePreset)
{
    const ListItemHandle handle = create(LibraryItemCache::kChTypeCh, 0, "old", "Vocal");
    EXPECT_EQ(ZEPHRA::setLibraryItemInfo(0, handle, "new", "note", "Horns"), 0);
    // A null comment is refused before anything is written: the list below still finds the title
    // "new" and not "x".
    EXPECT_EQ(ZEPHRA::setLibraryItemInfo(0, handle, "x", nullptr, "Horns"), kBadArgument);
    EXPECT_EQ(ZEPHRA::setLibraryItemInfo(0, ListItemHandle(), "x", "y", "Horns"), kBadArgument);

    LibraryItemCacheList list(0, 0, 0);
    // The preset was created as "Vocal", so finding it under this filter shows that the category
    // was rewritten along with title and comment.
    list.setCategoryFilter(5); // Horns only
    ListItemHandle newItem;
    ASSERT_EQ(list.refresh(newItem, m_all, false), 0);
    ASSERT_EQ(titles(list), std::vector<std::string>({ "new" }));
    EXPECT_STREQ(list.row(0).comment.getString(), "note");

    EXPECT_EQ(list.setProtect(0, 1), 0);
    // The row changes at once, without a refresh. The refresh that follows reads the preset anew
    // and so shows that the flag was stored as well.
    EXPECT_EQ(list.row(0).protect, 1);
    EXPECT_EQ(list.setProtect(1, 1), kBadArgument);
    ASSERT_EQ(list.refresh(newItem, m_all, false), 0);
    EXPECT_EQ(list.row(0).protect, 1);
    EXPECT_EQ(list.setProtect(0, 0), 0);

    EXPECT_EQ(ZEPHRA::removeLibraryItem(0, handle), 0);
    // An invalid handle gives a different code here than in setLibraryItemInfo, which answers
    // kBadArgument.
    EXPECT_EQ(ZEPHRA::removeLibraryItem(0, ListItemHandle()), kListMissing);
    ASSERT_EQ(list.refresh(newItem, m_all, false), 0);
    EXPECT_EQ(list.rowCount(), 0);
}

TEST_F(LibraryItemCacheListTest, AFileThatCannotBeReadIsReadOnceUntilItChanges)
{
    create(LibraryItemCache::kChTypeCh, 0, "good", "Vocal");
    const std::string folder = bankA().getFolder();
    // The file lies in the bank's own folder with a preset's extension, so the bank comes across
    // it on its next refresh.
    const std::string damaged = folder + "/damaged.tz8p";
    // A first block whose part claims more than any archive may hold; `padding` makes another file.
    const auto writeDamaged = [&damaged](size_t padding) {
        FILECACHE::MBDFBlockHeader header;
        header.setLengthA(0xFFFFFFF0u);
        std::ofstream out(damaged, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(header.bytes()), FILECACHE::MBDFBlockHeader::kSize);
        out << std::string(padding, '\0');
    };
    // The capture must start before the first damaged file is read, or the report would be missed
    // and the counts below would be one short.
    DBGC::ConsoleCapture console;
    ASSERT_TRUE(console.isActive());
    // Counts the marks in everything captured so far. The numbers expected below are therefore
    // running totals: 1, then 2, then still 2.
    const auto reports = [&console] {
        const std::string text = console.text();
        const std::string mark = "K_DBGBRK fcache_MBDFAbstractBlock";
        int count = 0;
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1))
            ++count;
        return count;
    };
    LibraryItemCacheList list(0, 0, 0);
    list.setCategoryFilter(LibraryItemCache::kCategoryInputAll);
    ListItemHandle newItem;
    // What the device control's list tick and an open list screen do, over and over.
    const auto ticks = [&] {
        for (int tick = 0; tick < 10; ++tick) {
            ASSERT_EQ(ZEPHRA::ZephraLibraryListFacade().refreshAll(), 0);
            ASSERT_EQ(list.refresh(newItem, m_all, false), 0);
        }
    };

    writeDamaged(0);
    ticks();
    EXPECT_EQ(reports(), 1);
    EXPECT_EQ(titles(list), std::vector<std::string>({ "good" }));

    // Another damaged file in its place is read, and reported, once again.
    writeDamaged(64);
    ticks();
    EXPECT_EQ(reports(), 2);

    // A readable preset in its place is listed.
    const std::string good = folder + "/" + bankA().getFileName(list.row(0).handle);
    // The damaged file is still there, and without overwrite_existing copy_file would fail on it.
    // The copy carries the same title, hence "good" twice.
    std::filesystem::copy_file(good, damaged, std::filesystem::copy_options::overwrite_existing);
    ticks();
    EXPECT_EQ(reports(), 2);
    EXPECT_EQ(titles(list), std::vector<std::string>({ "good", "good" }));
}

} // namespace
