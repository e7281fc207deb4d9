/*
 * Drives the on-screen keyboard by clicking its keys and reads the result from a text box on the
 * same page. A click becomes a key event for the widget with focus, so the fixture waits until the
 * box has focus before a test types. Shift is a latch that changes labels, characters and which
 * keys a validator permits. The last tests add the page wiring, which turns Enter into one OK and
 * passes the latch on to the text boxes.
 */
#include "CountingView.h"
#include "TextEntryFixture.h"

#include "UI/GUISystem/gui_HUIEncoderEvent.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraGUI/Common/util_KeyboardPageWiring.h"
#include "ZephraGUI/Common/view_AbstractIncoming.h"
#include "ZephraGUI/Common/widget_LineEdit.h"
#include "ZephraGUI/Common/widget_SoftKeyboard.h"
#include "ZephraGUI/Common/widget_ZephraLineEdit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QSignalSpy>

#include <memory>
#include <set>

using ZEPHRA::KeyboardPageWiring;
using ZEPHRA::View_AbstractIncoming;
using ZEPHRA::Widget_LineEdit;
using ZEPHRA::Widget_SoftKeyboard;

namespace {

// The sign bit alone, -2147483648, so a failure is negative while success is 0.
constexpr int32_t kFailed = static_cast<int32_t>(0x80000000);

// A keyboard page: a title box above the keyboard, OK counted.
class SoftKeyboardTest : public TextEntryTest::TextEntryFixture {
protected:
    void SetUp() override
    {
        TextEntryFixture::SetUp();
        m_page.setGeometry(0, 46, 800, 434);
        m_page.show();
        m_box.show();
        m_keyboard.move(0, 434 - Widget_SoftKeyboard::kHeight);
        m_keyboard.show();
        m_box.lineEdit()->setEditFocus();
        // Focus arrives through the event loop; keys clicked before that would miss the box.
        ASSERT_TRUE(spinUntil([this] { return m_box.lineEdit()->edit().hasFocus(); }));
    }
    void type(uint32_t code)
    {
        // Keys are looked up by their unshifted code, so 'H' types "h" until the latch is on. A
        // failed ASSERT leaves this helper but not the test that called it.
        UIWidgets::PAButton* key = m_keyboard.key(code);
        ASSERT_NE(key, nullptr) << code;
        click(key);
    }

    // The page takes the address of m_info, and the box and keyboard take the page as parent, so
    // the declarations have to stay in this order.
    UIWidgets::ViewInfo m_info { "LayerIncoming", "View_Test" };
    CountingView<View_AbstractIncoming> m_page { &m_info, &m_screen.screen() };
    Widget_LineEdit m_box { &m_page, QRect(120, 70, 350, 48), 13, true };
    Widget_SoftKeyboard m_keyboard { &m_page, Widget_SoftKeyboard::kFullLayout };
};

TEST_F(SoftKeyboardTest, BothLayoutsHoldTheirKeysWhereTheTableSays)
{
    // Rows start every 62 pixels (1, 63, 125, 187) with keys 61 high, leaving a gap of 1. In the
    // full layout the rows begin at x = 20 and end at 780, for example 668 + 112 for Backspace and
    // 706 + 74 for Right, so both margins are 20.
    const struct {
        int32_t layout;
        size_t keys;
        uint32_t code;
        QRect geometry;
    } cases[] = {
        { 0, 54, '`', QRect(20, 1, 47, 61) },
        { 0, 54, Qt::Key_Backspace, QRect(668, 1, 112, 61) },
        { 0, 54, 'P', QRect(540, 63, 49, 61) },
        { 0, 54, '\\', QRect(690, 63, 90, 61) },
        { 0, 54, Qt::Key_Shift, QRect(20, 125, 87, 61) },
        { 0, 54, Qt::Key_Enter, QRect(658, 125, 122, 61) },
        { 0, 54, 'M', QRect(431, 187, 49, 61) },
        { 0, 54, Qt::Key_Right, QRect(706, 187, 74, 61) },
        { 1, 16, '5', QRect(440, 63, 49, 61) },
        { 1, 16, '.', QRect(531, 187, 49, 61) },
        { 2, 54, Qt::Key_Space, QRect(20, 187, 110, 61) },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::to_string(row.layout) + " " + std::to_string(row.code));
        Widget_SoftKeyboard keyboard(&m_page, row.layout);
        EXPECT_EQ(keyboard.size(), QSize(800, 256));
        const auto keys = keyboard.findChildren<UIWidgets::PAButton*>();
        EXPECT_EQ(static_cast<size_t>(keys.size()), row.keys);
        // A set drops duplicates, so its size equals the number of keys just when no two keys
        // share a tag.
        std::set<int32_t> tags;
        for (const UIWidgets::PAButton* key : keys) {
            EXPECT_NE(Widget_SoftKeyboard::findKey(static_cast<uint32_t>(key->tag())), nullptr);
            // A key that took focus when clicked would draw the typing away from the text box.
            EXPECT_EQ(key->focusPolicy(), Qt::NoFocus);
            tags.insert(key->tag());
        }
        EXPECT_EQ(tags.size(), row.keys);
        ASSERT_NE(keyboard.key(row.code), nullptr);
        EXPECT_EQ(keyboard.key(row.code)->geometry(), row.geometry);
    }
    EXPECT_NE(m_keyboard.findChild<UIWidgets::PAButton*>(QStringLiteral("Shift")), nullptr);
    EXPECT_NE(m_keyboard.findChild<UIWidgets::PAButton*>(QStringLiteral("Left")), nullptr);
    EXPECT_NE(m_keyboard.findChild<UIWidgets::PAButton*>(QStringLiteral("Right")), nullptr);
}

TEST_F(SoftKeyboardTest, KeysTypeIntoTheFocusWidgetAndShiftSwitchesLabelsAndCharacters)
{
    type('H');
    type('1');
    type(Qt::Key_Space);
    type(Qt::Key_Shift);
    EXPECT_TRUE(m_keyboard.isShifted());
    EXPECT_EQ(m_keyboard.key('H')->text(), QStringLiteral("H"));
    EXPECT_EQ(m_keyboard.key('1')->text(), QStringLiteral("!"));
    type('H');
    type('1');
    type('/');
    // The latch stays on while typing.
    EXPECT_TRUE(m_keyboard.isShifted());
    type(Qt::Key_Shift);
    EXPECT_FALSE(m_keyboard.isShifted());
    EXPECT_EQ(m_keyboard.key('/')->text(), QStringLiteral("/"));
    type(Qt::Key_Backspace);
    type(Qt::Key_Left);
    type('X');
    // The first three keys give "h1 ", the shifted ones add "H!?", Backspace removes "?", Left
    // steps before "!" and the unshifted X goes in there as "x".
    EXPECT_EQ(m_box.text(), QStringLiteral("h1 Hx!"));
}

TEST_F(SoftKeyboardTest, TheNumericPadHasNoShiftAndTypesItsPointAndMinus)
{
    Widget_SoftKeyboard pad(&m_page, Widget_SoftKeyboard::kNumericPad);
    // The pad has no shifted state and no letter keys, so both requests are refused and the state
    // stays as it was.
    EXPECT_EQ(pad.setShift(true), kFailed);
    EXPECT_FALSE(pad.isShifted());
    EXPECT_EQ(pad.setKeyEnabled('A', false), kFailed);
    for (uint32_t code : { uint32_t('-'), uint32_t('2'), uint32_t('.'), uint32_t('5') })
        click(pad.key(code));
    EXPECT_EQ(m_box.text(), QStringLiteral("-2.5"));
}

TEST_F(SoftKeyboardTest, AHeldKeyRepeatsAfter450MsThenEvery150UntilTheKeyboardHides)
{
    UIWidgets::PAButton* key = m_keyboard.key('A');
    QElapsedTimer clock;
    QTest::mousePress(key, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    clock.start();
    EXPECT_EQ(m_box.text(), QStringLiteral("a"));
    // Coarse timers may fire up to 5 % early.
    const int expected[] = { 450, 600, 750 };
    // The press has typed one character, so step 0 waits for length 2, step 1 for 3 and step 2 for
    // 4. Times are checked from below alone, at 427, 570 and 712 ms, since a busy machine may be
    // late. The exact length shows that no repeat came twice.
    for (int step = 0; step < 3; ++step) {
        const int length = step + 2;
        ASSERT_TRUE(spinUntil([&] { return m_box.text().size() >= length; }));
        EXPECT_EQ(m_box.text().size(), length);
        EXPECT_GE(clock.elapsed(), expected[step] * 95 / 100) << length;
    }
    m_keyboard.hide();
    const int held = m_box.text().size();
    // 400 ms would hold two more repeats of 150, so a timeout here means that hiding ended them
    // although the button is still down.
    EXPECT_FALSE(spinUntil([&] { return m_box.text().size() > held; }, 400));
    QTest::mouseRelease(key, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
}

TEST_F(SoftKeyboardTest, AValidatorDisablesTheCharacterKeysItRefuses)
{
    ASSERT_EQ(m_keyboard.setValidator(QRegExp(QStringLiteral("[a-zA-Z0-9]"))), 0);
    const struct {
        uint32_t code;
        bool enabled;
        bool enabledShifted;
    } cases[] = {
        { 'A', true, true },
        { 'Z', true, true },
        { '1', true, false },
        { '0', true, false },
        { Qt::Key_Space, false, false },
        { '-', false, false },
        { '`', false, false },
        { '/', false, false },
        { Qt::Key_Shift, true, true },
        { Qt::Key_Left, true, true },
        { Qt::Key_Right, true, true },
        { Qt::Key_Tab, true, true },
        { Qt::Key_Backspace, true, true },
        { Qt::Key_Enter, true, true },
    };
    // The validator is set once and must be applied again at each shift change: '1' matches the
    // pattern, but its shifted "!" does not. Keys without a character, such as Shift and Enter,
    // stay enabled in both states.
    for (bool shifted : { false, true }) {
        ASSERT_EQ(m_keyboard.setShift(shifted), 0);
        for (const auto& row : cases) {
            SCOPED_TRACE(std::to_string(row.code) + (shifted ? " shifted" : ""));
            EXPECT_EQ(m_keyboard.key(row.code)->isEnabled(), shifted ? row.enabledShifted : row.enabled);
        }
    }
    EXPECT_EQ(m_keyboard.setKeyEnabled(Qt::Key_Enter, false), 0);
    EXPECT_FALSE(m_keyboard.key(Qt::Key_Enter)->isEnabled());
    EXPECT_EQ(m_keyboard.setKeyEnabled(0x42424242, false), kFailed);
}

TEST_F(SoftKeyboardTest, EnterSignalsBeforeTheKeyArrivesAndTabAlwaysComesWithoutModifiers)
{
    QStringList order;
    QObject::connect(&m_keyboard, &Widget_SoftKeyboard::enter, [&] { order << QStringLiteral("enter()"); });
    QObject::connect(&m_keyboard, &Widget_SoftKeyboard::tab, [&] { order << QStringLiteral("tab()"); });
    // Starts as Shift, so the final check can pass only if the Tab event arrived and cleared it.
    Qt::KeyboardModifiers tabModifiers = Qt::ShiftModifier;
    QObject::connect(&m_box, &Widget_LineEdit::keyPress, [&](Widget_LineEdit*, QKeyEvent* key) {
        order << QString::number(key->key(), 16);
        if (key->key() == Qt::Key_Tab)
            tabModifiers = key->modifiers();
    });
    type(Qt::Key_Enter);
    ASSERT_EQ(m_keyboard.setShift(true), 0);
    type(Qt::Key_Tab);
    // The numbers are Qt's key codes in hex, 1000005 for Enter and 1000001 for Tab. Each signal
    // comes before its key event, even with the latch on for Tab.
    EXPECT_EQ(order, QStringList({ "enter()", "1000005", "tab()", "1000001" }));
    EXPECT_EQ(tabModifiers, Qt::NoModifier);
}

TEST_F(SoftKeyboardTest, OneEnterRunsOkOnceThroughThePageWiring)
{
    const struct {
        bool enterRunsOk;
    } cases[] = { { true }, { false } };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.enterRunsOk);
        m_page.oks = 0;
        // A click on Enter both raises the keyboard's signal and reaches the box as a key, and the
        // two must add up to one OK. Each round's wiring is destroyed at the end of the round;
        // connections left over from it would count twice in the next.
        auto wiring = std::make_unique<KeyboardPageWiring>(m_page);
        wiring->attachKeyboard(m_keyboard, row.enterRunsOk);
        wiring->attachLineEdit(m_box);
        type(Qt::Key_Enter);
        EXPECT_EQ(m_page.oks, 1);
        // A physical Return or Enter.
        QTest::keyClick(&m_box.lineEdit()->edit(), Qt::Key_Return);
        EXPECT_EQ(m_page.oks, 2);
        QTest::keyClick(&m_box.lineEdit()->edit(), Qt::Key_Enter);
        EXPECT_EQ(m_page.oks, 3);
        QTest::keyClick(&m_box.lineEdit()->edit(), Qt::Key_A);
        EXPECT_EQ(m_page.oks, 3);
    }
}

TEST_F(SoftKeyboardTest, TheShiftLatchReachesEveryTextBoxOfThePage)
{
    // Neither box is attached to the wiring by the test, so the wiring has to reach them through
    // the page.
    Widget_LineEdit second(&m_page, QRect(120, 120, 350, 48), 13, true);
    KeyboardPageWiring wiring(m_page);
    wiring.attachKeyboard(m_keyboard, false);
    QSignalSpy shifts(&m_keyboard, qOverload<bool>(&Widget_SoftKeyboard::shiftStateChanged));
    type(Qt::Key_Shift);
    ASSERT_EQ(shifts.count(), 1);
    EXPECT_TRUE(shifts.at(0).at(0).toBool());
    // An encoder turn made into an arrow key now extends the selection.
    for (Widget_LineEdit* box : { &m_box, &second }) {
        box->setText(QStringLiteral("abc"));
        box->lineEdit()->edit().setCursorPosition(0);
        UIWidgets::HUIEncoderEvent turn(UIWidgets::PanelId(), 1, 1, 0);
        QApplication::sendEvent(&box->lineEdit()->edit(), &turn);
        // One step right from position 0 with Shift selects "a"; without the latch the cursor
        // would move and select nothing.
        EXPECT_EQ(box->lineEdit()->edit().selectedText(), QStringLiteral("a"));
    }
    // Changing the latch by call raises the signal just as the key does.
    ASSERT_EQ(m_keyboard.setShift(false), 0);
    EXPECT_EQ(shifts.count(), 2);
    EXPECT_FALSE(shifts.at(1).at(0).toBool());
}

} // namespace
