/*
 * Checks the pages that assign a function and two parameters to a user-defined key, knob or foot
 * switch. Assignments are written as texts into the console parameters, a page is opened on them,
 * and the rows it selects are compared with those expected. Choices are then made by emitting the
 * pickers' signals, and pressing OK or Cancel shows what is written back. One page is open at a
 * time, because open() destroys the previous one, and references to it end there. The lists behind
 * the pickers exist only while a lease is held, which a page does for its lifetime.
 */
#include "ConsoleGUITestSupport.h"

#include "TMS/ThreadLogger.h"
#include "UI/GUISystem/gui_GUIEventTypes.h"
#include "UI/GUISystem/gui_HUIButtonEvent.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "ZephraGUI/Common/util_userDefinedKey.h"
#include "ZephraGUI/Common/util_userDefinedKnob.h"
#include "ZephraGUI/Common/widget_Picker.h"
#include "ZephraGUI/Setting/util_UserDefinedListsLease.h"
#include "ZephraGUI/Setting/view_SettingUserDefinedFootSwitch.h"
#include "ZephraGUI/Setting/view_SettingUserDefinedKey.h"
#include "ZephraGUI/Setting/view_SettingUserDefinedKnob.h"

#include <QCoreApplication>
#include <QTest>

#include <memory>

namespace ConsoleGUITest {
namespace {

    using ZEPHRA::View_SettingUserDefinedCore;
    using ZEPHRA::Widget_Picker;

    const QRect kIncomingRect(0, 46, 800, 434);

    // Key functions.
    constexpr int32_t kChOn = 2;
    // These numbers are rows of the function picker: the same value is sent to the picker and
    // expected from selectedFunction().
    constexpr int32_t kCue = 4;
    constexpr int32_t kPageChange = 11;
    // Knob function.
    constexpr int32_t kChLevel = 2;

    class UserDefinedPagesTest : public ConsoleGUIFixture {
    protected:
        // All three bank selections are set to 0, so the pages work on the bank that the tests
        // write to and read from.
        void SetUp() override
        {
            ConsoleGUIFixture::SetUp();
            ASSERT_EQ(m_gui.attachSystemThread(&m_system, &m_logger), 0);
            ASSERT_EQ(m_gui.onChangeMMSState(1), 0);
            for (const char* bank : { "/ConsoleSetup/UserDefinedKeys:0/BankSelect:0",
                     "/ConsoleSetup/UserDefinedKnobs:0/BankSelect:0", "/ConsoleSetup/FootSwitch:0/BankSelect:0" })
                write(bank, KVariant(int32_t { 0 }));
        }
        // The page goes first, while the GUI, its window and the ViewInfo it points to still
        // exist.
        void TearDown() override { m_view.reset(); }
        void write(const QString& path, const KVariant& value)
        {
            ASSERT_GE(m_gui.setParameterValue(path, value), 0) << path.toStdString();
        }
        void write(const char* path, const KVariant& value) { write(QString::fromLatin1(path), value); }
        void writeText(const QString& path, const QString& text)
        {
            const QByteArray latin1 = text.toLatin1();
            write(path, KVariant(latin1.constData(), static_cast<uint32_t>(latin1.size())));
        }
        // A value that is not a string reads as a null QString, which compares equal to an empty
        // one. Comparing with QString() therefore means "no text stored", whichever of the two it
        // is.
        QString readText(const QString& path) const
        {
            const KVariant value = m_gui.getParameterValue(path);
            return value.getType() == KVariant::TypeString ? QString::fromLatin1(value.getString()) : QString();
        }
        // Each arg() fills the lowest placeholder left, so the order of the calls is the order in
        // the path: key(0, 2, "Option") gives
        // /ConsoleSetup/UserDefinedKeys:0/Bank:0/Key:2/Option:0.
        static QString key(int32_t bank, int32_t index, const char* item)
        {
            return QStringLiteral("/ConsoleSetup/UserDefinedKeys:0/Bank:%1/Key:%2/%3:0")
                .arg(bank)
                .arg(index)
                .arg(QLatin1String(item));
        }
        static QString knob(int32_t bank, int32_t index, const char* item)
        {
            return QStringLiteral("/ConsoleSetup/UserDefinedKnobs:0/Bank:%1/Knob:%2/%3:0")
                .arg(bank)
                .arg(index)
                .arg(QLatin1String(item));
        }
        // Stores an assignment of key `index` in bank 0 (Option too).
        void assignKey(int32_t index, const QString& function, const QString& parameter1, const QString& parameter2,
            const QString& option = QString())
        {
            writeText(key(0, index, "Function"), function);
            writeText(key(0, index, "Parameter1"), parameter1);
            writeText(key(0, index, "Parameter2"), parameter2);
            writeText(key(0, index, "Option"), option);
        }
        // Creates a page of the requested type and returns it under that type, while m_view owns
        // it through the common base class. The page reads its assignment as it opens, so a test
        // stores the texts beforehand or calls refresh() afterwards.
        template <class Page> Page& open(const char* name, const QVariantMap& properties = QVariantMap())
        {
            // The old page must go before m_info is replaced, since it was built with a pointer to
            // that ViewInfo.
            m_view.reset();
            m_info = std::make_unique<UIWidgets::ViewInfo>("LayerIncoming", name);
            auto page = std::make_unique<Page>(m_info.get(), m_gui.course(1).window());
            page->setModelCollection(m_gui.modelCollection(), m_gui.expressionCollection());
            EXPECT_EQ(page->open(kIncomingRect, properties), 0);
            // Taken before the move empties the local pointer; the page itself stays at the same
            // address.
            Page& opened = *page;
            m_view = std::move(page);
            return opened;
        }
        View_SettingUserDefinedCore& openKey(int32_t index)
        {
            return open<ZEPHRA::View_SettingUserDefinedKey>(
                "View_SettingUserDefinedKey", { { QStringLiteral("_Index"), index } });
        }
        // Looks in the page now open, so a picker fetched earlier must not be used after another
        // open(). The result is null when no picker has that name.
        Widget_Picker* picker(const char* name) const
        {
            return m_view->findChild<Widget_Picker*>(QString::fromLatin1(name));
        }
        // Emits the picker's signal directly instead of imitating a touch. That also lets a test
        // send a row the picker does not hold, such as 99.
        static void choose(Widget_Picker* picker, int row)
        {
            ASSERT_NE(picker, nullptr);
            emit picker->selected(row);
        }
        void press(const char* button)
        {
            auto* found = m_view->findChild<UIWidgets::PAButton*>(QString::fromLatin1(button));
            ASSERT_NE(found, nullptr);
            found->pressExternal();
            found->releaseExternal();
        }
        static void expectChoice(
            const View_SettingUserDefinedCore& page, int32_t function, int32_t parameter1, int32_t parameter2)
        {
            EXPECT_EQ(page.selectedFunction(), function);
            EXPECT_EQ(page.selectedParameter1(), parameter1);
            EXPECT_EQ(page.selectedParameter2(), parameter2);
        }

        RecordingThread m_system;
        TMS::ThreadLogger m_logger;
        TestConsoleGUI m_gui;
        std::unique_ptr<UIWidgets::ViewInfo> m_info;
        std::unique_ptr<View_SettingUserDefinedCore> m_view;
    };

    // An index beyond the last control is held to it: 9 becomes 3 on the knob page, whose title is
    // then that of knob d. Without an index the foot switch page takes control 0.
    TEST_F(UserDefinedPagesTest, TheControlIndexIsHeldToTheControls)
    {
        auto& knobPage = open<ZEPHRA::View_SettingUserDefinedKnob>(
            "View_SettingUserDefinedKnob", { { QStringLiteral("_Index"), 9 } });
        EXPECT_EQ(knobPage.controlIndex(), 3);
        // The name carries a symbol for the selected bank instead of a bank number.
        EXPECT_EQ(knobPage.parameterName(View_SettingUserDefinedCore::FunctionSlot),
            QStringLiteral("#SEL_USERDEFINED_BANK_KNOB/Function:0"));
        auto* title = knobPage.findChild<UIWidgets::PALabel*>(QStringLiteral("ControlTitle"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), QStringLiteral(":/Setting/UserDefined/ud_picker_title_knob_d"));
        EXPECT_EQ(title->geometry(), QRect(364, 12, 72, 67));

        // This destroys the knob page, so knobPage and title are no longer valid from here on.
        auto& footPage = open<ZEPHRA::View_SettingUserDefinedFootSwitch>("View_SettingUserDefinedFootSwitch");
        EXPECT_EQ(footPage.controlIndex(), 0);
        EXPECT_EQ(footPage.objectName(), QStringLiteral("View_SettingUserDefinedFootSwitch"));
        EXPECT_FALSE(footPage.isBookmarkable());
        EXPECT_EQ(picker("PickerFunc")->items().size(), 18);
        // The three lists are 200 wide and start 257 apart (46, 303, 560), which leaves 57 between
        // neighbours.
        const struct {
            const char* name;
            QRect geometry;
        } pickers[] = { { "PickerFunc", QRect(46, 130, 200, 280) }, { "PickerParam1", QRect(303, 130, 200, 280) },
            { "PickerParam2", QRect(560, 130, 200, 280) } };
        for (const auto& row : pickers)
            EXPECT_EQ(picker(row.name)->geometry(), row.geometry) << row.name;
    }

    TEST_F(UserDefinedPagesTest, StoredAssignmentsLoadOrShowNoAssign)
    {
        // The test asks the key lists for a channel before any page is open, so it holds a lease
        // of its own. The variable has to live to the end of the test although nothing reads it.
        ZEPHRA::UserDefinedListsLease lists;
        const ZEPHRA::Util_userDefinedKey& keys = ZEPHRA::Util_userDefinedKey::instance();
        // The stored text of the channel is taken from row 1 of the list, so the first case must
        // load as row 1 again.
        const QString secondChannel = keys.parameter2Value(kChOn, 0, 1);
        ASSERT_FALSE(secondChannel.isEmpty());
        const struct {
            const char* name;
            QString function;
            QString parameter1;
            QString parameter2;
            // The rows for function, parameter 1 and parameter 2. One unknown part sends all three
            // to 0, as "CUE" with "ALL" shows, rather than keeping the known function. The
            // bookmark case is the exception: "garbage" as its channel still loads as 11, 1, 0.
            int32_t expected[3];
        } rows[] = {
            { "known channel", "CH ON", "SPECIFIC CH", secondChannel, { kChOn, 0, 1 } },
            { "unknown function", "LAUNCH", "", "", { 0, 0, 0 } },
            { "unknown parameter 1", "CUE", "ALL", "", { 0, 0, 0 } },
            { "channel the type lacks", "CUE", "SPECIFIC CH", "4294967295", { 0, 0, 0 } },
            { "bookmark with any channel", "PAGE CHANGE", "BOOKMARK SEL", "garbage", { kPageChange, 1, 0 } },
            { "listed parameter 2", "EQ", "BAND SELECT", "Low-Mid", { 6, 0, 2 } },
        };
        for (const auto& row : rows) {
            SCOPED_TRACE(row.name);
            assignKey(2, row.function, row.parameter1, row.parameter2);
            View_SettingUserDefinedCore& page = openKey(2);
            expectChoice(page, row.expected[0], row.expected[1], row.expected[2]);
            // The picker itself must stand on the row too, not just the page's own record of the
            // choice.
            EXPECT_EQ(picker("PickerFunc")->currentIndex(), row.expected[0]);
        }
        // OK on an unknown assignment stores "No Assign".
        assignKey(2, QStringLiteral("LAUNCH"), QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("mark"));
        openKey(2);
        press("OKButton");
        // The option "mark" has to go with the rest, so that nothing of the unknown assignment
        // stays behind.
        for (const char* item : { "Function", "Parameter1", "Parameter2", "Option" })
            EXPECT_EQ(readText(key(0, 2, item)), QString()) << item;
    }

    TEST_F(UserDefinedPagesTest, AKnobPageOpenedFirstShowsAStoredChannel)
    {
        // The case only means something if no lease is left over; otherwise the lists would exist
        // before the knob page is made.
        ASSERT_EQ(ZEPHRA::UserDefinedListsLease::holders(), 0);
        // The lists exist from the page's making on, so its channel is known.
        auto& page = open<ZEPHRA::View_SettingUserDefinedKnob>("View_SettingUserDefinedKnob");
        EXPECT_EQ(ZEPHRA::UserDefinedListsLease::holders(), 1);
        const QString channel = ZEPHRA::Util_userDefinedKnob::instance().parameter2Value(kChLevel, 0, 3);
        ASSERT_FALSE(channel.isEmpty());
        writeText(knob(0, 0, "Function"), QStringLiteral("CH LEVEL"));
        writeText(knob(0, 0, "Parameter1"), QStringLiteral("SPECIFIC CH"));
        writeText(knob(0, 0, "Parameter2"), channel);
        // The texts were stored after the page opened, so it has to read them again before its
        // choice can be compared.
        ASSERT_EQ(page.refresh(), 0);
        expectChoice(page, kChLevel, 0, 3);
        // OK with nothing changed must write the same channel text back, which covers the way from
        // text to row and back to text.
        press("OKButton");
        EXPECT_EQ(readText(knob(0, 0, "Parameter2")), channel);
        // The page held the only lease, so destroying it brings the count back to 0.
        m_view.reset();
        EXPECT_EQ(ZEPHRA::UserDefinedListsLease::holders(), 0);
    }

    TEST_F(UserDefinedPagesTest, ChoosingResetsTheFollowingPickersAndOnlyOkWrites)
    {
        assignKey(0, QString(), QString(), QString());
        View_SettingUserDefinedCore& page = openKey(0);
        // Row 8 is MONITOR and its row 1 is SOURCE SELECT, as the texts written at the end of this
        // test show. In that list row 3 is MIX 1 and row 4 is MIX 2.
        choose(picker("PickerFunc"), 8);
        choose(picker("PickerParam1"), 1);
        choose(picker("PickerParam2"), 4);
        expectChoice(page, 8, 1, 4);
        EXPECT_EQ(picker("PickerParam2")->items().at(4), QStringLiteral("MIX 2"));
        // A new first parameter puts the second back to row 0, so 8, 1, 4 becomes 8, 0, 0. The old
        // row could mean something else in the new list.
        choose(picker("PickerParam1"), 0);
        expectChoice(page, 8, 0, 0);
        choose(picker("PickerParam1"), 1);
        choose(picker("PickerParam2"), 3);
        // A new function resets both parameters, and the picker has to follow the page back to row
        // 0.
        choose(picker("PickerFunc"), kCue);
        expectChoice(page, kCue, 0, 0);
        EXPECT_EQ(picker("PickerParam1")->currentIndex(), 0);
        choose(picker("PickerFunc"), 8);
        choose(picker("PickerParam1"), 1);
        choose(picker("PickerParam2"), 3);
        // Rows the picker does not show are refused.
        choose(picker("PickerParam2"), 99);
        expectChoice(page, 8, 1, 3);

        // Several choices have been made by now, yet the stored function is still empty: choosing
        // alone writes nothing.
        press("CancelButton");
        EXPECT_EQ(readText(key(0, 0, "Function")), QString());

        openKey(0);
        choose(picker("PickerFunc"), 8);
        choose(picker("PickerParam1"), 1);
        choose(picker("PickerParam2"), 3);
        // Written after the page has loaded and just before OK, so an empty option afterwards
        // proves that OK clears it for a function without a bookmark.
        writeText(key(0, 0, "Option"), QStringLiteral("stale"));
        press("OKButton");
        EXPECT_EQ(readText(key(0, 0, "Function")), QStringLiteral("MONITOR"));
        EXPECT_EQ(readText(key(0, 0, "Parameter1")), QStringLiteral("SOURCE SELECT"));
        EXPECT_EQ(readText(key(0, 0, "Parameter2")), QStringLiteral("MIX 1"));
        EXPECT_EQ(readText(key(0, 0, "Option")), QString());
    }

    // A page change left as it is keeps its option, with or without a stored channel. Choosing CH
    // ON replaces the assignment, so both the option and the old second parameter must go.
    TEST_F(UserDefinedPagesTest, OkKeepsTheBookmarkOfAnUnchangedKey)
    {
        const QString bookmark = QStringLiteral("View_ServiceMeter");
        const struct {
            const char* parameter1;
            const char* parameter2;
            int32_t chosenFunction;
            bool keepsOption;
            bool keepsParameter2;
        } rows[] = {
            { "BOOKMARK SEL", "12345", kPageChange, true, true },
            { "BOOKMARK", "", kPageChange, true, false },
            { "BOOKMARK SEL", "12345", kChOn, false, false },
        };
        for (const auto& row : rows) {
            SCOPED_TRACE(row.parameter1);
            assignKey(1, QStringLiteral("PAGE CHANGE"), QString::fromLatin1(row.parameter1),
                QString::fromLatin1(row.parameter2), bookmark);
            openKey(1);
            // For a page change the picker is left alone, because even choosing a function resets
            // the parameters after it.
            if (row.chosenFunction != kPageChange)
                choose(picker("PickerFunc"), row.chosenFunction);
            press("OKButton");
            EXPECT_EQ(readText(key(0, 1, "Option")), row.keepsOption ? bookmark : QString());
            // The second case stores no second parameter, so there is nothing to compare and its
            // keepsParameter2 value is not used.
            if (*row.parameter2 != '\0') {
                // The comparison itself is checked against the flag. In the last case this demands
                // only that "12345" is gone, whatever has taken its place.
                EXPECT_EQ(readText(key(0, 1, "Parameter2")) == QLatin1String(row.parameter2), row.keepsParameter2);
            }
        }
    }

    TEST_F(UserDefinedPagesTest, TheFocusKeyAndTheColumnTitlesMoveTheFocus)
    {
        View_SettingUserDefinedCore& page = openKey(0);
        QWidget* bar = page.findChild<QWidget*>(QStringLiteral("FocusBar"));
        ASSERT_NE(bar, nullptr);
        const auto title
            = [&page](const char* name) { return page.findChild<UIWidgets::PALabel*>(QString::fromLatin1(name)); };
        // The frame stands closely around the focused picker.
        const auto framed = [&bar](const QWidget* focused) {
            // The frame must enclose the whole list and exceed it by at most 16 in each direction:
            // for a list of 200 by 280, no more than 216 by 296.
            const QRect frame = bar->geometry();
            const QRect list = focused->geometry();
            return frame.contains(list) && frame.width() - list.width() <= 16 && frame.height() - list.height() <= 16;
        };
        QTest::mouseClick(title("TitleParam1"), Qt::LeftButton);
        EXPECT_EQ(page.focusedPicker(), picker("PickerParam1"));
        EXPECT_TRUE(framed(picker("PickerParam1")));
        const UIWidgets::GUIEventTypes& types = UIWidgets::GUIEventTypes::instance();
        // The button number goes into the upper 16 bits of the panel id, so button 8 is sent as 8
        // << 16, or 524288. The event goes to the picker that has the focus, and sendEvent()
        // returns only after it is handled, so the result can be checked at once.
        const auto key = [&](int32_t index, QEvent::Type type) {
            UIWidgets::HUIButtonEvent event(UIWidgets::PanelId(index << 16), type);
            QCoreApplication::sendEvent(page.focusedPicker(), &event);
        };
        // Neither the press of button 8 nor the release of button 7 may move the focus; only the
        // release of button 8 does.
        key(8, types.buttonPress);
        EXPECT_EQ(page.focusedPicker(), picker("PickerParam1"));
        key(7, types.buttonRelease);
        EXPECT_EQ(page.focusedPicker(), picker("PickerParam1"));
        key(8, types.buttonRelease);
        EXPECT_EQ(page.focusedPicker(), picker("PickerParam2"));
        EXPECT_TRUE(framed(picker("PickerParam2")));
        // From the last picker the focus goes round to the first.
        key(8, types.buttonRelease);
        EXPECT_EQ(page.focusedPicker(), picker("PickerFunc"));
        EXPECT_TRUE(framed(picker("PickerFunc")));
        // The pulse runs from the end of the slide-in.
        EXPECT_TRUE(
            TestConsoleGUI::spinUntil([&page] { return page.focusPulse().state() == QTimeLine::Running; }));
        // The qualified name calls View's own close() without virtual dispatch. The pulse must end
        // with it and not run on behind a closed page.
        EXPECT_EQ(page.UIWidgets::View::close(), 0);
        EXPECT_NE(page.focusPulse().state(), QTimeLine::Running);
    }

} // namespace
} // namespace ConsoleGUITest
