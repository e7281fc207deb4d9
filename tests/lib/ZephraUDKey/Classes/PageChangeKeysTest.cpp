/*
 * Exercises the PAGE CHANGE keys: bookmarks, the context menu and closing popups. Cases show a
 * view, then press, hold or release a key and compare the view requests, the warnings and the
 * key's own fields. A hold stores the top page as "title:view" in Option, and a short press opens
 * what is stored there. Some keys are assigned through the model and driven by panel events,
 * others are built with makeKey and called directly. The show helper clears recorded requests and
 * newWarnings returns only fresh ones, so each check sees just the steps before it.
 */
#include "KeyClassesFixture.h"

#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraGUI/ZephraGUIUtil.h"

#include <gtest/gtest.h>

namespace KeyClassesTest {
namespace {

    using ZEPHRA::ZephraChInfo;
    using Warnings = std::vector<std::string>;

    const std::string kSelected = "/ConsoleSetup/Common:0/SelectedCH:0";
    const std::string kModule = "/ConsoleStatus/GUI:0/Module:0";
    const std::string kUser = "/StaticSetup/UserAccount:0/CurrentUserIndex:0";

    class PageChangeKeysTest : public KeyClassesFixture {
    protected:
        void SetUp() override
        {
            KeyClassesFixture::SetUp();
            // Has to follow the base SetUp, since the write needs the running model. The BOOKMARK
            // SEL case relies on this channel, (3, 1), being the one it stores.
            select(ZephraChInfo(3, 1));
        }
        void select(const ZephraChInfo& channel) { write(kSelected, KVariant(channel.toId())); }
        void show(const char* viewName)
        {
            ASSERT_EQ(m_gui.open(viewName), 0) << viewName;
            ConsoleGUITest::TestConsoleGUI::spin(10);
            // Drops the request made by this helper, so that opened() afterwards holds only what
            // keys asked for.
            m_gui.requests.clear();
        }
        // Warnings since the last call.
        Warnings newWarnings()
        {
            const Warnings all = warnings();
            const Warnings fresh(all.begin() + static_cast<std::ptrdiff_t>(m_seen), all.end());
            // Moves the mark to the end, so a warning is returned once. A caller that skips a
            // check finds the older warnings in its next result.
            m_seen = all.size();
            return fresh;
        }
        std::vector<ViewRequest> opened() const { return requests("open"); }

        size_t m_seen = 0;
    };

    TEST_F(PageChangeKeysTest, HoldingABookmarkKeyKeepsTheTopPageWithoutRebuildingTheKey)
    {
        show("View_SelChEQ");
        // "stale" is there to be removed: holding a plain bookmark key must set Parameter2 back to
        // its empty default.
        assign(1, "PAGE CHANGE", "BOOKMARK", "stale");
        // Kept to compare addresses later. The hold writes the key's own Option and Parameter2,
        // and the manager must still have the same object afterwards.
        ZEPHRA::ZephraUDKey* key = m_gui.keyManager()->userKey(1);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(led(1), 0);

        pressPanel(1);
        holdPanel(1);
        releasePanel(1);
        EXPECT_EQ(text(keyPath(1, "Option")), "View_SelChEQ:View_SelChEQ");
        EXPECT_EQ(text(keyPath(1, "Parameter2")), "") << "the default";
        EXPECT_EQ(newWarnings(), Warnings { "WMID_BOOKMARKED" });
        EXPECT_EQ(led(1), 1);
        EXPECT_EQ(m_gui.keyManager()->userKey(1), key) << "its own writes do not rebuild it";
        EXPECT_TRUE(opened().empty()) << "the release after a hold opens nothing";

        // Later, on another page with another channel: the page opens for the selected channel.
        show("View_Overview");
        select(ZephraChInfo(9, 4));
        // Set to 0 so that the module number read after the click has to come from opening the
        // page.
        write(kModule, KVariant(int32_t(0)));
        clickPanel(1);
        ASSERT_EQ(opened().size(), 1u);
        EXPECT_EQ(opened()[0].view, "View_SelChEQ");
        EXPECT_EQ(opened()[0].properties.value("_Reason"), "Bookmark");
        // A plain bookmark stores no channel, so the request names none and the page follows the
        // current selection, here (9, 4).
        EXPECT_FALSE(opened()[0].properties.contains("_SelectedChannel"));
        EXPECT_EQ(integer(kModule), ZEPHRA::ZephraGUIUtil::moduleOfView("View_SelChEQ", QVariantMap()));

        // A channel without the module refuses the page.
        m_gui.requests.clear();
        // Kind 15 is the effect bus kind, which has no EQ, so the stored EQ page cannot be shown
        // for it.
        select(ZephraChInfo(15, 0));
        clickPanel(1);
        EXPECT_TRUE(opened().empty());
        EXPECT_EQ(newWarnings(), Warnings { "WMID_CANNOT_OPEN_PAGE" });
    }

    TEST_F(PageChangeKeysTest, ABookmarkWithTheSelectedChannelReopensForThatChannel)
    {
        show("View_SelChEQ");
        const auto key = makeKey("PAGE CHANGE", "BOOKMARK SEL", "", 2);
        ASSERT_NE(key, nullptr);
        key->onPress();
        key->onHold();
        key->onRelease();
        EXPECT_EQ(text(keyPath(2, "Parameter2")), std::to_string(ZephraChInfo(3, 1).toId()));

        show("View_Overview");
        // Moves the selection away from the stored channel. The request must still carry (3, 1),
        // which shows that it comes from Parameter2 and not from the current selection.
        select(ZephraChInfo(3, 7));
        key->onPress();
        key->onRelease();
        ASSERT_EQ(opened().size(), 1u);
        EXPECT_EQ(opened()[0].view, "View_SelChEQ");
        EXPECT_EQ(opened()[0].properties.value("_SelectedChannel").toUInt(), ZephraChInfo(3, 1).toId());
    }

    TEST_F(PageChangeKeysTest, ShortPressesReportWhatCannotBeOpened)
    {
        const std::string option = keyPath(0, "Option");
        const auto key = makeKey("PAGE CHANGE", "BOOKMARK", "", 0);
        ASSERT_NE(key, nullptr);
        const auto click = [&] {
            // Cleared at the start and not at the end, so the requests of the last click can still
            // be read after it returns.
            m_gui.requests.clear();
            key->onPress();
            key->onRelease();
            return newWarnings();
        };
        // The same Dante bookmark appears with types 5 and 6, so the mixer type alone decides
        // whether it opens. The row with Tab=2 has to stay last, because the check after the loop
        // reads the request it leaves behind.
        const struct {
            const char* bookmark;
            int32_t mixerType;
            const char* warning; // null: opens
        } cases[] = {
            { "", 6, "WMID_NOT_BOOKMARKED" },
            { "no colon", 6, "WMID_CANNOT_OPEN_PAGE" },
            { "Title:View_NotRegistered", 6, "WMID_CANNOT_OPEN_PAGE" },
            { "Dante:View_SettingDanteSetup", 5, "WMID_CANNOT_OPEN_PAGE" },
            { "Dante:View_SettingDanteSetup", 6, nullptr },
            { "Scenes:View_ServiceScene&Tab=2", 6, nullptr },
        };
        for (const auto& c : cases) {
            // The key was built once before the loop, so every row also shows that a press reads
            // Option afresh.
            writeText(option, c.bookmark);
            ZEPHRA::ZephraProductInfo::getInstance().setMixerType(c.mixerType);
            const Warnings shown = click();
            // Put back right after the click and before the checks, so that an assertion that ends
            // the test cannot leave type 5 set in the shared product info.
            ZEPHRA::ZephraProductInfo::getInstance().setMixerType(6);
            if (c.warning != nullptr) {
                EXPECT_EQ(shown, Warnings { c.warning }) << c.bookmark;
                EXPECT_TRUE(opened().empty()) << c.bookmark;
            } else {
                EXPECT_EQ(shown, Warnings {}) << c.bookmark;
                ASSERT_EQ(opened().size(), 1u) << c.bookmark;
                EXPECT_EQ(opened()[0].properties.value("_Reason"), "Bookmark");
            }
        }
        EXPECT_EQ(opened()[0].properties.value("Tab").toInt(), 2);
    }

    TEST_F(PageChangeKeysTest, TheRestrictedUserHasNoShortPressesButStillBookmarks)
    {
        show("View_SelChEQ");
        // A bookmark that opens for other users, so the silence below is due to the user and not
        // to an empty Option.
        writeText(keyPath(0, "Option"), "Scenes:View_ServiceScene");
        // User index 1 is the restricted user of this case. It is set before the keys are built.
        write(kUser, KVariant(uint32_t(1)));
        const auto bookmark = makeKey("PAGE CHANGE", "BOOKMARK", "", 0);
        const auto menu = makeKey("PAGE CHANGE", "MENU", "", 1);
        const auto close = makeKey("PAGE CHANGE", "CLOSE POPUP", "", 2);
        for (ZEPHRA::ZephraUDKey* key : { bookmark.get(), menu.get(), close.get() }) {
            ASSERT_NE(key, nullptr);
            key->onPress();
            key->onRelease();
        }
        // Checks requests of every sort and not only opens, since CLOSE POPUP would show up as a
        // close.
        EXPECT_TRUE(m_gui.requests.empty());
        EXPECT_EQ(m_gui.shown("LayerMain"), "View_SelChEQ");
        bookmark->onPress();
        // The hold replaces the scene bookmark stored above, which shows that only short presses
        // are barred for this user.
        bookmark->onHold();
        EXPECT_EQ(text(keyPath(0, "Option")), "View_SelChEQ:View_SelChEQ");
    }

    TEST_F(PageChangeKeysTest, ABookmarkTheOptionCannotHoldWholeIsRefused)
    {
        writeText(keyPath(3, "Option"), "Scenes:View_ServiceScene");
        const auto key = makeKey("PAGE CHANGE", "BOOKMARK SEL", "1234", 3);
        ASSERT_NE(key, nullptr);
        show(kLongViewName);
        key->onPress();
        key->onHold();
        EXPECT_EQ(newWarnings(), Warnings { "WMID_CANNOT_BOOKMARK" });
        // A refused bookmark must leave both fields alone: Option keeps the older page and
        // Parameter2 keeps "1234".
        EXPECT_EQ(text(keyPath(3, "Option")), "Scenes:View_ServiceScene");
        EXPECT_EQ(text(keyPath(3, "Parameter2")), "1234");

        // The title makes the length: 64 bytes are kept whole, 65 are not.
        m_gui.closeView("LayerService", QString(), false);
        show("View_ServiceScene");
        // "View_ServiceScene" has 17 characters, so a title of 46 gives 46 + 1 + 17 = 64 and one
        // of 47 gives 65. The fitting title goes first, because the second round checks that its
        // bookmark is still stored.
        for (const int titleLength : { 46, 47 }) {
            const QString title(titleLength, QLatin1Char('t'));
            // The view's object name is what a bookmark uses as its title.
            m_gui.holderOf("View_ServiceScene").view()->setObjectName(title);
            const std::string bookmark = title.toStdString() + ":View_ServiceScene";
            key->onPress();
            key->onHold();
            if (bookmark.size() <= 64) {
                EXPECT_EQ(newWarnings(), Warnings { "WMID_BOOKMARKED" });
                EXPECT_EQ(text(keyPath(3, "Option")), bookmark);
            } else {
                EXPECT_EQ(newWarnings(), Warnings { "WMID_CANNOT_BOOKMARK" });
                EXPECT_EQ(text(keyPath(3, "Option")), std::string(46, 't') + ":View_ServiceScene")
                    << "the previous one stays";
            }
        }
        m_gui.holderOf("View_ServiceScene").view()->setObjectName("View_ServiceScene");

        // No view that can be bookmarked at all.
        m_gui.closeView("LayerService", QString(), false);
        // The service layer was closed just before, so with the main layer closed too there is no
        // page left to take.
        m_gui.closeView("LayerMain", QString(), false);
        key->onPress();
        key->onHold();
        EXPECT_EQ(newWarnings(), Warnings { "WMID_CANNOT_BOOKMARK" });
    }

    TEST_F(PageChangeKeysTest, MenuTogglesTheContextMenuOverTheCurrentView)
    {
        show("View_SelChEQ");
        const auto key = makeKey("PAGE CHANGE", "MENU", "", 4);
        ASSERT_NE(key, nullptr);
        key->onPress();
        // The press alone opens the menu; no release is sent in this case.
        ASSERT_EQ(opened().size(), 1u);
        EXPECT_EQ(opened()[0].view, "View_ContextMenu");
        EXPECT_EQ(opened()[0].properties.value("_CurrentView"), "View_SelChEQ");
        // The LED follows the menu with a delay, so the test waits for the value instead of
        // reading it once.
        EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return led(4) == 1; }));
        EXPECT_EQ(m_gui.shown("LayerContextMenu"), "View_ContextMenu");

        // The same key now finds the menu open and closes it, so the LED goes dark and the layer
        // is empty again.
        key->onPress();
        EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return led(4) == 0; }));
        EXPECT_EQ(m_gui.shown("LayerContextMenu"), "");
    }

    TEST_F(PageChangeKeysTest, ClosePopupClosesTheConfirmationFirstAndReportsARefusal)
    {
        show("View_SelChEQ");
        show("View_ConfirmWarning");
        // Shown after the confirmation, so closing the confirmation first follows from its layer
        // and not from which view came last.
        show("View_ServiceScene");
        const auto key = makeKey("PAGE CHANGE", "CLOSE POPUP", "", 5);
        ASSERT_NE(key, nullptr);
        key->onPress();
        // The LED shows 9 while the key is down and returns to 0 with the release, whatever was
        // closed.
        EXPECT_EQ(led(5), 9);
        EXPECT_TRUE(
            ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return m_gui.shown("LayerConfirmation").isEmpty(); }));
        EXPECT_EQ(m_gui.shown("LayerService"), "View_ServiceScene");
        key->onRelease();
        EXPECT_EQ(led(5), 0);

        // With the confirmation gone the service view is next in line. Its holder now refuses to
        // close, and the key has to report that with a warning.
        m_gui.holderOf("View_ServiceScene").allowClose = false;
        key->onPress();
        key->onRelease();
        EXPECT_EQ(newWarnings(), Warnings { "WMID_CANNOT_CLOSE_POPUP" });
        m_gui.holderOf("View_ServiceScene").allowClose = true;
    }

} // namespace
} // namespace KeyClassesTest
