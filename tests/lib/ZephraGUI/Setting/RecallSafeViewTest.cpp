/*
 * Drives the recall safe screen through a GUI test harness and checks its pages, its rows of cells
 * and the values its buttons write. The fixture starts the GUI on page 0 with input channel 0
 * selected and builds the screen on the first open(). Helpers find a cell, a button in it or a
 * header arrow by position, and tests press these and read the model back. Page changes come from
 * open properties, tab presses or the selected channel, and the last two need settle() to reach
 * the screen. Rows are 49 pixels high, so scroll offsets are row numbers times 49.
 */
#include "ConsoleGUITestSupport.h"

#include "TMS/ThreadLogger.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraGUI/Setting/view_SettingRecallSafe.h"
#include "ZephraGUI/Setting/widget_ButtonForMultiBits.h"
#include "ZephraGUI/Setting/widget_RecallSafeCell.h"
#include "ZephraGUI/ZephraChInfoMetaType.h"

#include <QCoreApplication>
#include <QPointer>

#include <memory>
#include <string>

namespace ConsoleGUITest {
namespace {

    using ZEPHRA::View_SettingRecallSafe;
    using ZEPHRA::Widget_RecallSafeCell;
    using ZEPHRA::WidgetButtonForMultiBits;
    using ZEPHRA::ZephraChInfo;

    const char* const kSelected = "/ConsoleSetup/Common:0/SelectedCH:0";
    const char* const kPage = "/ConsoleStatus/GUI:0/View_SettingRecallSafe:0/Tab:0/Page:0";
    const QRect kServiceRect(0, 46, 800, 434);

    // Joins a channel and a leaf under the recall safe root: InputChannel:2 with Target:0 gives
    // /Setup/RecallSafe:0/PZ:0/InputChannel:2/Target:0.
    std::string safePath(const char* channel, const char* leaf)
    {
        return std::string("/Setup/RecallSafe:0/PZ:0/") + channel + "/" + leaf;
    }

    class RecallSafeViewTest : public ConsoleGUIFixture {
    protected:
        void SetUp() override
        {
            ConsoleGUIFixture::SetUp();
            ASSERT_EQ(m_gui.attachSystemThread(&m_system, &m_logger), 0);
            ASSERT_EQ(m_gui.onChangeMMSState(1), 0);
            // Page and selection are both set because either can decide which page the screen
            // shows.
            write(kPage, KVariant(int32_t { 0 }));
            write(kSelected, KVariant(ZephraChInfo(ZephraChInfo::kInput, 0).toId()));
        }
        void TearDown() override { m_view.reset(); }
        void write(const std::string& path, const KVariant& value)
        {
            ASSERT_GE(m_gui.setParameterValue(QString::fromStdString(path), value), 0) << path;
        }
        // The values are bit masks, flags and channel ids that tests compare as unsigned, while
        // getInteger() is cast from whatever it returns.
        uint32_t read(const std::string& path) const
        {
            return static_cast<uint32_t>(m_gui.getParameterValue(QString::fromStdString(path)).getInteger());
        }
        // Later calls reopen the existing screen with new properties, which lets tests check what
        // a reopen keeps and what it changes.
        View_SettingRecallSafe& open(const QVariantMap& properties = QVariantMap())
        {
            if (m_view == nullptr) {
                m_info = std::make_unique<UIWidgets::ViewInfo>("LayerService", "View_SettingRecallSafe");
                m_view = std::make_unique<View_SettingRecallSafe>(m_info.get(), m_gui.course(1).window());
                m_view->setModelCollection(m_gui.modelCollection(), m_gui.expressionCollection());
            }
            EXPECT_EQ(m_view->open(kServiceRect, properties), 0);
            return *m_view;
        }
        bool settle(const std::function<bool()>& condition)
        {
            EXPECT_EQ(m_gui.onFacadeDataChanged(), 0);
            return TestConsoleGUI::spinUntil(condition, 3000);
        }
        static void release(UIWidgets::PAButton* button)
        {
            ASSERT_NE(button, nullptr);
            button->pressExternal();
            button->releaseExternal();
        }
        // Null when the table has no cell for the row or the cell is of another type, since
        // qobject_cast passes null through.
        Widget_RecallSafeCell* cell(int32_t row) const
        {
            return qobject_cast<Widget_RecallSafeCell*>(m_view->table()->cell(row));
        }
        // The cell's button of field `index` (0 SAFE, 1.. the columns); null where it has none.
        static WidgetButtonForMultiBits* cellButton(Widget_RecallSafeCell& row, int32_t index)
        {
            // Counts the bases tagged 2 or 3, in the order findChildren gives them. For index 1
            // the first match is passed over and the second one is searched for its button.
            int32_t field = 0;
            for (UIWidgets::PABase* base : row.findChildren<UIWidgets::PABase*>()) {
                if (base->tag() != 2 && base->tag() != 3)
                    continue;
                // A base without a button still uses up a number. Columns therefore keep their
                // index on rows that lack some buttons, and the result there is null rather than
                // the next column's button.
                if (field++ == index)
                    return base->findChild<WidgetButtonForMultiBits*>();
            }
            return nullptr;
        }
        // The header arrow over column `index` (0 SAFE).
        WidgetButtonForMultiBits* header(int32_t index) const
        {
            // The search stays with direct children of the contents, so labels nested deeper, such
            // as those inside cells, do not shift the column index.
            auto labels = m_view->contents()->findChildren<UIWidgets::PALabel*>(QString(), Qt::FindDirectChildrenOnly);
            return index < labels.size() ? labels.at(index)->findChild<WidgetButtonForMultiBits*>() : nullptr;
        }

        RecordingThread m_system;
        TMS::ThreadLogger m_logger;
        TestConsoleGUI m_gui;
        std::unique_ptr<UIWidgets::ViewInfo> m_info;
        std::unique_ptr<View_SettingRecallSafe> m_view;
    };

    TEST_F(RecallSafeViewTest, TheChannelPageHasARowPerInputAndTheColumnsOfItsTargets)
    {
        View_SettingRecallSafe& view = open();
        EXPECT_EQ(view.currentPage(), 0);
        ASSERT_NE(view.table(), nullptr);
        EXPECT_EQ(view.table()->cellCount(), 16);
        auto* first = view.findChild<UIWidgets::PAButton*>(QStringLiteral("ButtonCategoryCH"));
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->text(), QStringLiteral("CH1-16"));
        EXPECT_EQ(first->geometry(), QRect(88, 63, 104, 42));
        Widget_RecallSafeCell* third = cell(2);
        ASSERT_NE(third, nullptr);
        // The height of 49 is the row step that the scroll offsets in the tests below are built
        // on.
        EXPECT_EQ(third->size(), QSize(713, 49));
        EXPECT_EQ(third->objectName(), QStringLiteral("RecallSafeCell"));
        // Rows count from 0 and labels from 1, so row 2 reads CH3.
        EXPECT_EQ(third->plate()->labelText(), QStringLiteral("CH3"));
        EXPECT_EQ(cellButton(*third, 0)->geometry(), QRect(15, 0, 38, 49));
        EXPECT_EQ(cellButton(*third, 1)->geometry(), QRect(1, 3, 60, 42));
        EXPECT_EQ(View_SettingRecallSafe::preloadedImages().size(), 28);
    }

    TEST_F(RecallSafeViewTest, TheAllGroupsButtonWritesZeroEveryTime)
    {
        const std::string target = safePath("InputChannel:2", "Target:0");
        // 0x24 has bits 2 and 5 set, so the row has some groups chosen and the all-groups button
        // must start off. That button stands for a mask of zero.
        write(target, KVariant(0x24u));
        open();
        WidgetButtonForMultiBits* all = cellButton(*cell(2), 1);
        ASSERT_NE(all, nullptr);
        EXPECT_FALSE(all->isOn());
        release(all);
        EXPECT_EQ(read(target), 0u);
        EXPECT_TRUE(all->isOn());
        // Pressed while already on. A plain toggle would switch something back here, but the mask
        // has to stay zero.
        release(all);
        EXPECT_EQ(read(target), 0u);
        // Column 2 sets bit 2, so an empty mask becomes 0x4.
        release(cellButton(*cell(2), 2));
        EXPECT_EQ(read(target), 0x4u);
    }

    TEST_F(RecallSafeViewTest, AHeaderArrowOverMixedRowsIsPartialAndMakesEveryRowSafe)
    {
        // Even rows are written 0 and odd rows 1, which gives eight of each and makes the arrow
        // partial.
        for (int32_t row = 0; row < 16; ++row)
            write(safePath(("InputChannel:" + std::to_string(row)).c_str(), "SafeOn:0"), KVariant(int32_t { row % 2 }));
        open();
        WidgetButtonForMultiBits* safe = header(0);
        ASSERT_NE(safe, nullptr);
        EXPECT_EQ(safe->lookType(), 5);
        EXPECT_EQ(safe->state(), WidgetButtonForMultiBits::StatePartial);
        // From the partial state one press goes to safe for the whole column; the rows that were
        // already 1 must not flip to 0.
        release(safe);
        for (int32_t row = 0; row < 16; ++row)
            EXPECT_EQ(read(safePath(("InputChannel:" + std::to_string(row)).c_str(), "SafeOn:0")), 1u) << row;
        EXPECT_TRUE(safe->isOn());
        EXPECT_EQ(header(1)->lookType(), 3);
    }

    TEST_F(RecallSafeViewTest, OutputRowsLackTheButtonsTheirChannelsDoNotHave)
    {
        open({ { QStringLiteral("_Category"), 4 } });
        ASSERT_EQ(m_view->currentPage(), 4);
        // Page 4 has nine rows: mixes in rows 0 to 5, stereo in row 6 and matrices in rows 7 and
        // 8.
        ASSERT_EQ(m_view->table()->cellCount(), 9);
        // Scrolls to 6 * 49 = 294, which puts the stereo row at the top. The wait is needed
        // because the cell of row 8 may not exist until the table has scrolled near it.
        m_view->table()->setOffsetValue(6 * 49);
        ASSERT_TRUE(TestConsoleGUI::spinUntil([&] { return cell(8) != nullptr; }));
        EXPECT_NE(cellButton(*cell(0), 1), nullptr);
        EXPECT_EQ(cellButton(*cell(6), 1), nullptr) << "Stereo: no with-send";
        EXPECT_NE(cellButton(*cell(6), 3), nullptr);
        EXPECT_EQ(cellButton(*cell(7), 3), nullptr) << "Matrix: no graphic EQ";
        EXPECT_NE(cellButton(*cell(7), 1), nullptr);
        EXPECT_EQ(cell(6)->plate()->labelText(), QString::fromLatin1(ZephraChInfo::getKindName(13, true)));
        // The with-send arrow covers the mixes and matrices only.
        release(header(1));
        // The first and last rows that have the button are checked, one a mix and one a matrix.
        // The stereo row between them has no with-send, and its target mask must stay untouched.
        EXPECT_EQ(read(safePath("Mix:0", "WithSend:0")), 1u);
        EXPECT_EQ(read(safePath("Matrix:1", "WithSend:0")), 1u);
        EXPECT_EQ(read(safePath("Stereo:0", "Target:0")), 0u);
    }

    TEST_F(RecallSafeViewTest, OpeningFollowsTheChannelItNames)
    {
        write(kSelected, KVariant(ZephraChInfo(ZephraChInfo::kInput, 0).toId()));
        const uint32_t mix3 = ZephraChInfo(ZephraChInfo::kMix, 3).toId();
        // Here the channel comes as its numeric id, further down as a ZephraChInfo value under
        // another property name. Opening this way also writes the selection and the page to the
        // model.
        View_SettingRecallSafe& view = open({ { QStringLiteral("_SelectedChannel"), mix3 } });
        EXPECT_EQ(view.currentPage(), 4);
        EXPECT_EQ(read(kSelected), mix3);
        EXPECT_EQ(read(kPage), 4u);
        // The top edge of row 3 lies at 147. Together the two checks say that this edge is within
        // the visible part, without fixing the exact offset.
        EXPECT_LE(view.table()->offsetValue(), 3 * 49);
        EXPECT_GT(view.table()->offsetValue() + view.table()->height(), 3 * 49);

        // A DCA has no row on the pages, so the screen falls back to page 0 and leaves the
        // selection at mix 3.
        open({ { QStringLiteral("_ChInfo"), QVariant::fromValue(ZephraChInfo(ZephraChInfo::kDCA, 1)) } });
        EXPECT_EQ(view.currentPage(), 0);
        EXPECT_EQ(read(kSelected), mix3);
        open({ { QStringLiteral("_Category"), 9 } });
        EXPECT_EQ(view.currentPage(), 0);
        // Page 5 is the highest page the tests open. Going there from page 0 shows that the
        // category given before, 9, did not block later changes.
        open({ { QStringLiteral("_Category"), 5 } });
        EXPECT_EQ(view.currentPage(), 5);
        QVariantMap bookmark;
        view.bookmarkProperties(bookmark);
        EXPECT_EQ(bookmark.value(QStringLiteral("_Category")).toInt(), 5);
        EXPECT_FALSE(view.findChild<UIWidgets::PABase*>(QStringLiteral("BaseBGText"))->isVisible());
    }

    TEST_F(RecallSafeViewTest, PagesOfChannels)
    {
        // The offset is the row times 49 where a page scrolls to the channel: matrix 1 is row 8,
        // so 392. Stereo 1 gives row 6 because both stereo sides share it. A DCA gets page 0 with
        // offset -1, meaning no row to scroll to.
        const struct {
            int32_t kind;
            int32_t number;
            int32_t page;
            int32_t offset;
        } cases[] = {
            { ZephraChInfo::kInput, 5, 0, 5 * 49 },
            { ZephraChInfo::kStereoInput, 1, 1, 0 },
            { ZephraChInfo::kFxReturn, 3, 2, 0 },
            { ZephraChInfo::kFxBus, 1, 3, 0 },
            { ZephraChInfo::kMix, 3, 4, 3 * 49 },
            { ZephraChInfo::kStereo, 1, 4, 6 * 49 },
            { ZephraChInfo::kMatrix, 1, 4, 8 * 49 },
            { ZephraChInfo::kDCA, 0, 0, -1 },
        };
        for (const auto& entry : cases) {
            SCOPED_TRACE(entry.kind);
            const View_SettingRecallSafe::Place place
                = View_SettingRecallSafe::pageOfChannel(ZephraChInfo(entry.kind, entry.number));
            EXPECT_EQ(place.page, entry.page);
            EXPECT_EQ(place.offset, entry.offset);
        }
    }

    TEST_F(RecallSafeViewTest, ReopeningOnTheShownPageRebuildsNothing)
    {
        View_SettingRecallSafe& view = open();
        // A QPointer turns null when its cell is deleted. The comparison below therefore fails
        // after a rebuild even if the new cell were created at the old address.
        QPointer<Widget_RecallSafeCell> first = cell(0);
        UIWidgets::PABase* contents = view.contents();
        open();
        EXPECT_EQ(view.contents(), contents);
        EXPECT_EQ(cell(0), first.data());
    }

    TEST_F(RecallSafeViewTest, ATabPressAndTheSelectedChannelMoveThePage)
    {
        View_SettingRecallSafe& view = open();
        // The selection written on set-up reaches the screen first.
        settle([] { return true; });
        // The set-up selection has to be delivered before this press. If it were still pending,
        // its arrival could move the page back to 0 afterwards.
        release(view.findChild<UIWidgets::PAButton*>(QStringLiteral("ButtonCategoryFxBUS")));
        EXPECT_TRUE(settle([&] { return view.currentPage() == 3; }));
        // FX return 0 belongs to page 2, so the selection now overrides the page chosen by the
        // tab.
        write(kSelected, KVariant(ZephraChInfo(ZephraChInfo::kFxReturn, 0).toId()));
        EXPECT_TRUE(settle([&] { return view.currentPage() == 2; }));
    }

    TEST_F(RecallSafeViewTest, APageChangeFromACellButtonsSignalLeavesTheButtonAlive)
    {
        write(safePath("InputChannel:0", "SafeOn:0"), KVariant(int32_t { 0 }));
        View_SettingRecallSafe& view = open();
        QPointer<WidgetButtonForMultiBits> safe = cellButton(*cell(0), 0);
        ASSERT_FALSE(safe.isNull());
        // Changes the page from inside the button's own signal. The cell that owns the button is
        // taken off the page while releaseExternal() is still running on it.
        QObject::connect(safe.data(), &UIWidgets::PAButton::stateChanged, &view, [&] { view.selectPage(3, -1); });
        release(safe.data());
        EXPECT_EQ(view.currentPage(), 3);
        // The button must outlive the call that emitted the signal, so its removal has to be
        // deferred rather than immediate.
        EXPECT_FALSE(safe.isNull());
        // Delivers the pending deferred deletes by hand, as no event loop has run since the press.
        // After this the button has to be gone, which shows that it was not leaked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(safe.isNull());
        // The press still reaches the model, although the page was changed midway.
        EXPECT_EQ(read(safePath("InputChannel:0", "SafeOn:0")), 1u);
    }

    TEST_F(RecallSafeViewTest, TheOtherPageSwitchesThePatchesLinkAndBusSetup)
    {
        View_SettingRecallSafe& view = open({ { QStringLiteral("_Category"), 5 } });
        // Page 5 is made of plain buttons instead of rows, so it has no table and cell() cannot be
        // used on it.
        EXPECT_EQ(view.table(), nullptr);
        auto* mix = view.findChild<UIWidgets::PAButton*>(QStringLiteral("Mix 3/4"));
        ASSERT_NE(mix, nullptr);
        EXPECT_EQ(mix->geometry(), QRect(426, 169, 117, 42));
        release(mix);
        // Mixes are set up in pairs counted from 0: Mix 1/2 is MixSetup:0 and Mix 3/4 is
        // MixSetup:1.
        EXPECT_EQ(read("/Setup/RecallSafe:0/PZ:0/MixSetup:1/SafeOn:0"), 1u);
    }

} // namespace
} // namespace ConsoleGUITest
