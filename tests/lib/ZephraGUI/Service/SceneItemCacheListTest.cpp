/*
 * Checks the cached scene list and its helper functions against real scene banks that the base
 * fixture opens for each test. Most tests put scenes into bank A, call refresh() so the list picks
 * up the bank's state, and then read rows by position or key. Edits go the other way, from the
 * list or a helper into the bank, and are mostly confirmed by another refresh. One test adds the
 * console screen's fade settings as a second place that values are copied to and from.
 */
#include "ZephraGUI/Service/SceneItemCacheList.h"
#include "ZephraGUI/Service/ListCacheSupport.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_ISceneList.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "ZephraCoreServices/ZephraSceneList.h"
#include "ZephraCoreServices/ZephraSceneListFacade.h"
#include "lib/ZephraGUI/Service/ScratchBanks.h"

#include <gtest/gtest.h>

#include <QVariant>

using MMSFUNC::ListItemHandle;
using ZEPHRA::SceneItemCache;
using ZEPHRA::SceneItemCacheList;
using ZEPHRA::ZephraSceneListFacade;

namespace {

class SceneItemCacheListTest : public ListCachesTest::ScratchBanksTest {
protected:
    // Fetched from the facade on each call, since the base fixture initialises and finalises the
    // lists around every test.
    static MMSFUNC::ISceneList& bankA() { return *ZephraSceneListFacade().getSceneList(0); }

    // Stores a scene and sets its stored fade time (tenths of a second).
    static void storeScene(const char* name, const char* title, uint32_t fadeTenths, bool fadingOn)
    {
        // A fatal assertion in this helper returns from the helper only, so the calling test still
        // continues after the failure is recorded.
        ASSERT_EQ(bankA().store(name, title, "Comment", "Owner", 0, 0), 0);
        const ListItemHandle handle = bankA().getHandleByKey(name);
        ASSERT_TRUE(handle.isValid());
        ASSERT_EQ(bankA().openItem(handle), 0);
        // The item has to be open while its fields are set. These two checks are non-fatal, so
        // closeItem() is still reached when a field is refused.
        EXPECT_EQ(bankA().setInfo(handle, "Fading/FadeTime", nullptr, 0, KVariant(fadeTenths), 0), 0);
        EXPECT_EQ(bankA().setInfo(handle, "Fading/On", nullptr, 0, KVariant(uint8_t(fadingOn ? 1 : 0)), 0), 0);
        ASSERT_EQ(bankA().closeItem(handle), 0);
    }
};

TEST_F(SceneItemCacheListTest, AnEmptyBankGivesOneHundredEmptyRows)
{
    // Bank 5 stands for an out-of-range number: the list then shows the same B keys as for bank 1.
    const struct {
        int32_t bank;
        const char* first;
        const char* last;
    } cases[] = { { 0, "A00", "A99" }, { 1, "B00", "B99" }, { 5, "B00", "B99" } };
    for (const auto& c : cases) {
        SceneItemCacheList list(3, 0, 0);
        list.setBank(c.bank);
        ListItemHandle newItem;
        ASSERT_EQ(list.refresh(newItem, nullptr), 0);
        EXPECT_FALSE(newItem.isValid());
        ASSERT_EQ(list.rowCount(), 100);
        for (int32_t i = 0; i < list.rowCount(); ++i) {
            // An empty memory still has a row with its key and owner; only the protect state and
            // the invalid handle tell that nothing is stored there.
            EXPECT_EQ(list.row(i).protectState, SceneItemCache::kNotStored);
            EXPECT_FALSE(list.row(i).handle.isValid());
            EXPECT_EQ(list.row(i).owner(), &list);
        }
        EXPECT_STREQ(list.row(0).getKey().getString(), c.first);
        EXPECT_STREQ(list.row(99).getKey().getString(), c.last);
    }
}

TEST_F(SceneItemCacheListTest, AStoredSceneIsReportedNewAndFillsItsRow)
{
    SceneItemCacheList list(0, 1, 0);
    ListItemHandle newItem;
    // The first refresh records the empty bank, so that the scene stored next counts as new in the
    // second one.
    ASSERT_EQ(list.refresh(newItem, nullptr), 0);
    storeScene("A07", "Seven", 25, true);

    ASSERT_EQ(list.refresh(newItem, "A07"), 0);
    ASSERT_TRUE(newItem.isValid());
    EXPECT_EQ(newItem, bankA().getHandleByKey("A07"));
    // No sort has been applied, so the row position equals the memory number: A07 is row 7.
    const SceneItemCache& row = list.row(7);
    EXPECT_EQ(row.handle, newItem);
    EXPECT_TRUE(row.current);
    EXPECT_STREQ(row.title.getString(), "Seven");
    EXPECT_STREQ(row.comment.getString(), "Comment");
    // The stored 25 tenths of a second appear in two forms: as the text "2.5s" and as 25 * 100 =
    // 2500 milliseconds.
    EXPECT_STREQ(row.fadeText.getString(), "2.5s");
    EXPECT_EQ(row.fadeTime, 2500u);
    EXPECT_TRUE(row.fadingOn);
    EXPECT_EQ(row.protectState, SceneItemCache::kUnprotected);
    // Compared with the list's own formatting of the row's stamp, so the test does not depend on
    // when it runs.
    EXPECT_STREQ(row.timeStampText.getString(), list.formatTimeStamp(row.timeStamp()).getString());
    EXPECT_FALSE(list.row(6).current);

    // Known scenes are not new again.
    ASSERT_EQ(list.refresh(newItem, nullptr), 0);
    // The handle was valid after the previous refresh, so this also shows that refresh() resets it
    // when there is nothing new.
    EXPECT_FALSE(newItem.isValid());
    // Comparing addresses shows that findItem() returns the row itself and not a copy. For a key
    // without a row it returns an item whose isValid() is false.
    EXPECT_EQ(&list.findItem(ZEPHRA::makeSceneItemKey(0, 7)), &list.row(7));
    EXPECT_FALSE(list.findItem(KVariant("C07", 3)).isValid());
}

TEST_F(SceneItemCacheListTest, FadeOrderPutsEmptyMemoriesLastAscendingAndFirstDescending)
{
    // Titles and fade times are deliberately out of key order, and A09 has fading switched off, so
    // each sort column gives a recognisable sequence.
    storeScene("A03", "b", 0, true);
    storeScene("A05", "a", 30, true);
    storeScene("A09", "c", 10, false);
    SceneItemCacheList list(0, 0, 0);
    ListItemHandle newItem;
    ASSERT_EQ(list.refresh(newItem, nullptr), 0);
    EXPECT_STREQ(list.row(3).fadeText.getString(), "0.0s");

    list.setSortKey(SceneItemCacheList::kColumnFade, false);
    list.sort();
    // Scenes with fading on come first by time, A03 with 0 and A05 with 30. A09 follows although
    // its 10 is less than 30, because its fading is off. The empty memories fill the remaining 97
    // rows.
    EXPECT_STREQ(list.row(0).getKey().getString(), "A03");
    EXPECT_STREQ(list.row(1).getKey().getString(), "A05");
    EXPECT_STREQ(list.row(2).getKey().getString(), "A09");
    EXPECT_EQ(list.row(3).protectState, SceneItemCache::kNotStored);

    list.setSortKey(SceneItemCacheList::kColumnFade, true);
    list.sort();
    // Descending is the exact mirror for the stored scenes: 97 empty rows take positions 0 to 96,
    // then A09 is at 97 and A03 at 99.
    EXPECT_EQ(list.row(0).protectState, SceneItemCache::kNotStored);
    EXPECT_STREQ(list.row(97).getKey().getString(), "A09");
    EXPECT_STREQ(list.row(99).getKey().getString(), "A03");

    // Protect as a tie-breaker decides nothing; title as primary orders.
    list.setSortKey(SceneItemCacheList::kColumnProtect, true);
    // The key set last becomes the primary one, which sortColumn() confirms below; the protect
    // column set before it only ranks behind.
    list.setSortKey(SceneItemCacheList::kColumnName, false);
    list.sort();
    // Row i must hold memory i. A03 therefore stays ahead of A05 although their titles are "b" and
    // "a", so this column follows the memory key.
    for (int32_t i = 0; i < list.rowCount(); ++i)
        EXPECT_STREQ(list.row(i).getKey().getString(), ZEPHRA::makeSceneItemKey(0, i).getString());
    EXPECT_EQ(list.sortColumn(), SceneItemCacheList::kColumnName);
}

TEST_F(SceneItemCacheListTest, ProtectTitleAndRemovalReachTheStoredScene)
{
    storeScene("A01", "One", 0, false);
    SceneItemCacheList list(0, 0, 0);
    ListItemHandle newItem;
    ASSERT_EQ(list.refresh(newItem, nullptr), 0);

    EXPECT_EQ(list.setProtect(1, 1), 0);
    EXPECT_EQ(list.row(1).protectState, SceneItemCache::kProtected);
    // Position 2 is a row whose memory is empty, while -1 and 100 lie just outside the valid range
    // 0 to 99. All three give the same error value.
    const struct {
        int32_t position;
    } refused[] = { { -1 }, { 2 }, { 100 } };
    for (const auto& c : refused)
        EXPECT_EQ(list.setProtect(c.position, 1), static_cast<int32_t>(0x80000000)) << c.position;

    // The row already changed without a refresh; refreshing again shows that the protection
    // survives a new look at the bank.
    ASSERT_EQ(list.refresh(newItem, nullptr), 0);
    EXPECT_EQ(list.row(1).protectState, SceneItemCache::kProtected);
    EXPECT_EQ(list.setProtect(1, 0), 0);

    // Copied out of the row, because the text helpers address the scene by handle and not by list
    // position.
    const ListItemHandle handle = list.row(1).handle;
    EXPECT_EQ(ZEPHRA::setSceneItemText(0, handle, "New title", "New comment"), 0);
    // A null title refuses the whole call. The comment read back below is still "New comment", so
    // "x" was not written either.
    EXPECT_EQ(ZEPHRA::setSceneItemText(0, handle, nullptr, "x"), static_cast<int32_t>(0x80000000));
    KVariant title;
    KVariant comment;
    EXPECT_EQ(ZEPHRA::getSceneItemInfo(KVariant("A01", 3), title, comment), 0);
    EXPECT_STREQ(title.getString(), "New title");
    EXPECT_STREQ(comment.getString(), "New comment");

    EXPECT_EQ(list.removeItem(1), 0);
    EXPECT_EQ(list.removeItem(2), static_cast<int32_t>(0x80000000));
    // Removing a scene empties its memory but keeps the row, so the positions of the other rows do
    // not shift.
    ASSERT_EQ(list.refresh(newItem, nullptr), 0);
    EXPECT_EQ(list.row(1).protectState, SceneItemCache::kNotStored);
}

// The scene screen's fade setting at path below "GUI/View_ServiceScene/Fading", element n.
MMSFUNC::MMSAddress screenFading(const char* path, int32_t element)
{
    // The address is built with a pointer to this object and returned to the caller, so the object
    // is static in order to outlive the call.
    static const MMSFUNC::FieldCollectionForPZ fields;
    MMSFUNC::MMSAddress address(&fields, MMSFUNC::FieldCollectionForPZ::kConsoleStatusRow, "ConsoleStatus",
        (std::string("GUI/View_ServiceScene/Fading/") + path).c_str());
    EXPECT_NE(address.depth(), 0u) << path;
    EXPECT_EQ(address.setIndex(3, element), 0) << path;
    return address;
}

TEST_F(SceneItemCacheListTest, FadeSettingsTravelBetweenTheScreenAndTheScene)
{
    // The screen holds the fade time in milliseconds, the scene in tenths of a second: 2500 here
    // is read back from the scene as "2.5s".
    EXPECT_EQ(screenFading("FadeTime", 0).setValue(KVariant(uint32_t(2500)), 0), 0);
    EXPECT_EQ(screenFading("On", 0).setValue(KVariant(uint8_t(1)), 0), 0);
    EXPECT_EQ(screenFading("InputChannel/On", 15).setValue(KVariant(uint8_t(1)), 0), 0);
    // Storing takes the fade settings from the screen, so they must be set first. A null comment
    // is accepted, a null key is not.
    ASSERT_EQ(ZEPHRA::storeScene(0, "A02", "Faded", nullptr), 0);
    EXPECT_EQ(ZEPHRA::storeScene(0, nullptr, "Faded", "c"), static_cast<int32_t>(0x80000000));

    SceneItemCacheList list(0, 0, 0);
    ListItemHandle newItem;
    ASSERT_EQ(list.refresh(newItem, nullptr), 0);
    EXPECT_STREQ(list.row(2).fadeText.getString(), "2.5s");
    EXPECT_TRUE(list.row(2).fadingOn);
    // One index for each level of the path; the last one, 15, picks the input channel that was
    // switched on at the screen.
    const int32_t lastInput[] = { 0, 15 };
    KVariant on;
    EXPECT_EQ(bankA().getInfo(list.row(2).handle, "Fading/InputChannel/On", lastInput, 2, on, 0), 0);
    EXPECT_EQ(on.toInt(), 1);

    EXPECT_EQ(screenFading("FadeTime", 0).setValue(KVariant(uint32_t(1000)), 0), 0);
    EXPECT_EQ(screenFading("InputChannel/On", 15).setValue(KVariant(uint8_t(0)), 0), 0);
    // Updating an existing scene copies the screen's fade settings again along with the texts, so
    // the row moves from "2.5s" to "1.0s".
    EXPECT_EQ(ZEPHRA::storeSceneItemInfo(0, list.row(2).handle, "Refaded", ""), 0);
    ASSERT_EQ(list.refresh(newItem, nullptr), 0);
    EXPECT_STREQ(list.row(2).fadeText.getString(), "1.0s");
    EXPECT_STREQ(list.row(2).title.getString(), "Refaded");

    // Back from the scene: the screen shows what the scene holds.
    EXPECT_EQ(screenFading("FadeTime", 0).setValue(KVariant(uint32_t(0)), 0), 0);
    EXPECT_EQ(screenFading("On", 0).setValue(KVariant(uint8_t(0)), 0), 0);
    // Both screen values were just set to zero, so the 1000 and the 1 read below can only have
    // come from the scene.
    EXPECT_EQ(ZEPHRA::loadSceneFading(bankA(), list.row(2).handle), 0);
    EXPECT_EQ(screenFading("FadeTime", 0).value().toInt(), 1000);
    EXPECT_EQ(screenFading("On", 0).value().toInt(), 1);
}

TEST_F(SceneItemCacheListTest, TheKeysFirstLetterNamesTheBank)
{
    const struct {
        const char* key;
        int32_t bank; // -1: none
    } cases[] = { { "A01", 0 }, { "a01", 0 }, { "B01", 1 }, { "b55", 1 }, { "C01", -1 }, { "", -1 } };
    for (const auto& c : cases) {
        // Compared by pointer, so the helper has to return the very list the facade holds for that
        // bank. The letter's case does not matter.
        MMSFUNC::ISceneList* expected = c.bank < 0 ? nullptr : ZephraSceneListFacade().getSceneList(c.bank);
        EXPECT_EQ(ZEPHRA::getSceneListOf(KVariant(c.key, 8)), expected) << c.key;
    }
    EXPECT_EQ(ZEPHRA::getSceneListOf(KVariant()), nullptr);

    // Filled beforehand, so the test can see that a failed lookup empties both outputs and does
    // not leave old text in them.
    KVariant title("stale", 5);
    KVariant comment("stale", 5);
    EXPECT_EQ(ZEPHRA::getSceneItemInfo(KVariant("C01", 3), title, comment), static_cast<int32_t>(0x80000000));
    EXPECT_STREQ(title.getString(), "");
    EXPECT_STREQ(comment.getString(), "");
    // Unlike C01, this key names a real bank, but its memory is empty, which is reported with the
    // same error.
    EXPECT_EQ(ZEPHRA::getSceneItemInfo(KVariant("A42", 3), title, comment), static_cast<int32_t>(0x80000000));
    EXPECT_STREQ(ZEPHRA::makeSceneItemKey(1, 4).getString(), "B04");
    // An unknown bank number falls back to the letter A here, whereas setBank(5) on the list leads
    // to B keys.
    EXPECT_STREQ(ZEPHRA::makeSceneItemKey(7, 4).getString(), "A04");
}

TEST_F(SceneItemCacheListTest, BankParametersReadTheirTypeOrConvertOrFallBack)
{
    // The cases cover the enum type itself, an int and a numeric string that convert, and then
    // text that does not convert and an invalid variant, which both give the fallback kBankA.
    const struct {
        QVariant value;
        SceneItemCacheList::Bank expected;
    } cases[] = {
        { QVariant::fromValue(SceneItemCacheList::kBankB), SceneItemCacheList::kBankB },
        { QVariant(1), SceneItemCacheList::kBankB },
        { QVariant(QStringLiteral("0")), SceneItemCacheList::kBankA },
        { QVariant(QStringLiteral("bank")), SceneItemCacheList::kBankA },
        { QVariant(), SceneItemCacheList::kBankA },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZEPHRA::readEnumParameter(c.value, SceneItemCacheList::kBankA), c.expected) << c.value.typeName();
    // The lookup by name finds the type only under its fully qualified spelling, so registration
    // has to use exactly that name.
    EXPECT_EQ(QMetaType::type("ZEPHRA::SceneItemCacheList::Bank"), SceneItemCacheList::registerMetaType());
}

} // namespace
