/*
 * Builds context menus from record arrays and checks the resulting entries, their connections to a
 * receiver's slots and their lifetime. A menu reads records up to an end mark, creates an entry
 * object for each usable one and connects its invoke signal to the named slot. The receiver counts
 * calls, which shows whether a connection works. The ready-made copy and compare menu is checked
 * in both of its close modes.
 */
#include "CommonTestSupport.h"

#include "ZephraGUI/ZephraContextMenu.h"

#include <QPointer>

#include <vector>

using ZEPHRA::ZephraContextMenu;
using ZEPHRA::ZephraContextMenuItem;
using ZEPHRA::ZephraContextMenuRecord;

namespace {

const int32_t kFailed = static_cast<int32_t>(0x80000000);

// Stands in for a view's handlers.
class Receiver : public QObject {
    Q_OBJECT
public:
    int copies = 0;
    int pastes = 0;
    int compares = 0;
    int defaults = 0;
public slots:
    // The records name these slots as text through SLOT(), so a renamed slot still compiles and
    // fails only when the connection is made at run time.
    void menuCopy() { ++copies; }
    void menuPaste() { ++pastes; }
    void menuCompare() { ++compares; }
    void menuDefault() { ++defaults; }
};

// Ends a record array. The menu is given no length, so each array passed to it needs this mark.
const ZephraContextMenuRecord kEnd { ZephraContextMenuRecord::End, nullptr, 0, 0, nullptr, nullptr };

class ContextMenuTest : public CommonFixture {
protected:
    // The receiver is declared after the menu and would be destroyed first; clearing here removes
    // the entries while both still exist.
    ~ContextMenuTest() override { m_menu.clear(); }

    ZephraContextMenu m_menu;
    Receiver m_receiver;
};

TEST_F(ContextMenuTest, RecordsBecomeEntriesWithTheirFieldsAndSlots)
{
    // Seven records give four places. Type 1 makes a normal entry, 0 an empty place and 2 an entry
    // with small text. The record of type 7 is skipped without taking a place, so the one with
    // null text lands at index 3, and what follows the end mark is not read.
    const std::vector<ZephraContextMenuRecord> records { { 1, "Copy", 1, 0, ":/Common/ContextMenu/icon_copy",
                                                             SLOT(menuCopy()) },
        { 0, nullptr, 0, 0, nullptr, nullptr }, { 2, "Paste\nAll", 0, 1, ":/icon", nullptr }, { 7, "x", 1, 1, "", nullptr },
        { 1, nullptr, 1, 1, ":/icon", SLOT(menuDefault()) }, kEnd, { 1, "after end", 1, 1, "", nullptr } };
    ASSERT_EQ(m_menu.addItems(&m_receiver, records.data()), 0);
    ASSERT_EQ(m_menu.count(), 4);
    ZephraContextMenuItem* copy = m_menu.item(0);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->text, QStringLiteral("Copy"));
    EXPECT_EQ(copy->icon, QStringLiteral(":/Common/ContextMenu/icon_copy"));
    EXPECT_EQ(copy->enabled, 1);
    EXPECT_EQ(copy->closeOnPress, 0);
    EXPECT_EQ(copy->smallText, 0);
    EXPECT_EQ(m_menu.item(1), nullptr) << "an empty slot keeps its index";
    ZephraContextMenuItem* paste = m_menu.item(2);
    ASSERT_NE(paste, nullptr);
    EXPECT_EQ(paste->text, QStringLiteral("Paste\nAll"));
    EXPECT_EQ(paste->smallText, 1);
    EXPECT_EQ(paste->enabled, 0);
    ZephraContextMenuItem* fallback = m_menu.item(3);
    ASSERT_NE(fallback, nullptr);
    EXPECT_TRUE(fallback->text.isNull());

    emit copy->invoke();
    // This entry has no slot, so invoking it must simply do nothing.
    emit paste->invoke();
    emit fallback->invoke();
    EXPECT_EQ(m_receiver.copies, 1);
    EXPECT_EQ(m_receiver.defaults, 1);
    // An index outside the menu gives null, just like an empty place.
    EXPECT_EQ(m_menu.item(-1), nullptr);
    EXPECT_EQ(m_menu.item(4), nullptr);
}

TEST_F(ContextMenuTest, TenEntriesAtMostAndClearCutsTheConnections)
{
    // Two records more than the menu takes; the surplus is dropped and the call still succeeds.
    std::vector<ZephraContextMenuRecord> records(12, { 1, "Item", 1, 1, "", SLOT(menuCopy()) });
    records.push_back(kEnd);
    ASSERT_EQ(m_menu.addItems(&m_receiver, records.data()), 0);
    EXPECT_EQ(m_menu.count(), 10);
    EXPECT_EQ(m_menu.item(10), nullptr);

    // A QPointer turns null when its object is deleted, so these show whether clear() really
    // destroyed the entries rather than just forgetting them.
    std::vector<QPointer<ZephraContextMenuItem>> old;
    for (int index = 0; index < m_menu.count(); ++index)
        old.emplace_back(m_menu.item(index));
    EXPECT_EQ(m_menu.clear(), 0);
    EXPECT_EQ(m_menu.count(), 0);
    // The entries and their connections to the receiver are gone.
    for (const auto& entry : old)
        EXPECT_TRUE(entry.isNull());

    // A list holding only the end mark is valid and adds nothing, while a null list is an error.
    EXPECT_EQ(m_menu.addItems(&m_receiver, &kEnd), 0);
    EXPECT_EQ(m_menu.count(), 0);
    EXPECT_EQ(m_menu.addItems(&m_receiver, nullptr), kFailed);
}

TEST_F(ContextMenuTest, AMenuGoingAwayTakesItsEntriesAlong)
{
    // Declared outside the block so that it can still be checked after the menu is destroyed.
    QPointer<ZephraContextMenuItem> entry;
    {
        ZephraContextMenu menu;
        const ZephraContextMenuRecord records[] { { 1, "Copy", 1, 1, "", SLOT(menuCopy()) }, kEnd };
        ASSERT_EQ(menu.addItems(&m_receiver, records), 0);
        entry = menu.item(0);
        ASSERT_FALSE(entry.isNull());
    }
    EXPECT_TRUE(entry.isNull());
}

TEST_F(ContextMenuTest, TheCopyCompareMenuInBothCloseModes)
{
    namespace Menu = ZEPHRA::CopyCompareMenu;
    // One row per entry with its place, its initial state and the receiver counter its slot
    // raises. copyEntry marks those whose closing depends on the mode.
    const struct {
        int place;
        const char* text;
        const char* icon;
        uint8_t enabled;
        bool copyEntry;
        int Receiver::*calls;
    } rows[] = {
        { Menu::Copy, "Copy", ":/Common/ContextMenu/icon_copy", 1, true, &Receiver::copies },
        { Menu::Paste, "Paste", ":/Common/ContextMenu/icon_paste", 0, true, &Receiver::pastes },
        { Menu::Compare, "Compare", ":/Common/ContextMenu/icon_compare", 0, true, &Receiver::compares },
        { Menu::Default, "Default", ":/Common/ContextMenu/icon_default", 1, false, &Receiver::defaults },
    };
    for (const auto mode : { Menu::CopyEntries::CloseMenu, Menu::CopyEntries::KeepMenuOpen }) {
        const bool keepOpen = mode == Menu::CopyEntries::KeepMenuOpen;
        SCOPED_TRACE(keepOpen ? "keep open" : "close");
        ZephraContextMenu menu;
        Receiver receiver;
        ASSERT_EQ(menu.addItems(&receiver, Menu::records(mode)), 0);
        ASSERT_EQ(menu.count(), 5);
        // Place 3 is an empty one, which is why four entries make a count of five.
        EXPECT_EQ(menu.item(3), nullptr);
        for (const auto& row : rows) {
            SCOPED_TRACE(row.text);
            ZephraContextMenuItem* entry = menu.item(row.place);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->text, QString::fromLatin1(row.text));
            EXPECT_EQ(entry->icon, QString::fromLatin1(row.icon));
            EXPECT_EQ(entry->enabled, row.enabled);
            // Keeping the menu open applies to Copy, Paste and Compare only; Default closes it in
            // both modes.
            EXPECT_EQ(entry->closeOnPress, row.copyEntry && keepOpen ? 0 : 1);
            emit entry->invoke();
            // The receiver is new for each mode, so exactly one call is expected, also from
            // entries that start out disabled, since the signal is emitted directly.
            EXPECT_EQ(receiver.*row.calls, 1);
        }

        // Reverses the initial states, so each entry has to change: 1, 0, 0, 1 becomes 0, 1, 1, 0.
        Menu::enable(menu, false, true, true, false);
        for (const auto& row : rows)
            EXPECT_EQ(menu.item(row.place)->enabled, row.place == Menu::Paste || row.place == Menu::Compare ? 1 : 0)
                << row.text;
    }
}

} // namespace

#include "ContextMenuTest.moc"
