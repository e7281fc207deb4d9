/*
 * Builds an on-screen keyboard and types into whichever widget the console's GUI system reports as
 * focused. A layout list becomes factory records, the records become buttons, and each button's
 * tag is the key code that leads back to its row in kKeys. A press sends a key-down and key-up
 * pair at once, then starts a timer that repeats it until release, cancel or hide. The Shift
 * button's state is shared by all of this: it chooses labels, codes, text and modifiers, and
 * changing it runs the validator again over the character keys.
 */
#include "ZephraGUI/Common/widget_SoftKeyboard.h"

#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraGUI/ZephraGUISystem.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "ZephraGUI/ZephraWidgetRecord.h"
#include "klib/Report.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QRegExpValidator>
#include <QTimerEvent>

#include <vector>

namespace ZEPHRA {

namespace {
    using UIWidgets::PAButtonProperty;

    // Closes kKeys and stops the search in findKey, so no real key may use this code.
    constexpr uint32_t kEndCode = 0x1FFFFFF;
    constexpr uint32_t kShift = Qt::Key_Shift;
    constexpr uint32_t kLeft = Qt::Key_Left;
    constexpr uint32_t kRight = Qt::Key_Right;
    constexpr uint32_t kTab = Qt::Key_Tab;
    constexpr uint32_t kBackspace = Qt::Key_Backspace;
    constexpr uint32_t kEnter = Qt::Key_Enter;
    constexpr uint32_t kSpace = Qt::Key_Space;
    constexpr int kKeyHeight = 61;
    constexpr int kKeyWidth = 49;
    constexpr int32_t kKeyFont = 13;
    const char* const kBackground = ":/Common/Keyboard/key_bg";

    // Each row holds the plain and shifted code, the plain and shifted label, and a flag that
    // exempts the key from the validator. Labels are UTF-8 and double as the typed text of
    // printable keys, so a changed label changes what is typed. Letters have one code for both
    // cases; only the label tells "a" from "A".
    const SoftKeyRecord kKeys[] = {
        { 'A', 'A', "a", "A", 0 },
        { 'B', 'B', "b", "B", 0 },
        { 'C', 'C', "c", "C", 0 },
        { 'D', 'D', "d", "D", 0 },
        { 'E', 'E', "e", "E", 0 },
        { 'F', 'F', "f", "F", 0 },
        { 'G', 'G', "g", "G", 0 },
        { 'H', 'H', "h", "H", 0 },
        { 'I', 'I', "i", "I", 0 },
        { 'J', 'J', "j", "J", 0 },
        { 'K', 'K', "k", "K", 0 },
        { 'L', 'L', "l", "L", 0 },
        { 'M', 'M', "m", "M", 0 },
        { 'N', 'N', "n", "N", 0 },
        { 'O', 'O', "o", "O", 0 },
        { 'P', 'P', "p", "P", 0 },
        { 'Q', 'Q', "q", "Q", 0 },
        { 'R', 'R', "r", "R", 0 },
        { 'S', 'S', "s", "S", 0 },
        { 'T', 'T', "t", "T", 0 },
        { 'U', 'U', "u", "U", 0 },
        { 'V', 'V', "v", "V", 0 },
        { 'W', 'W', "w", "W", 0 },
        { 'X', 'X', "x", "X", 0 },
        { 'Y', 'Y', "y", "Y", 0 },
        { 'Z', 'Z', "z", "Z", 0 },
        { '`', '~', "`", "~", 0 },
        { '1', '!', "1", "!", 0 },
        { '2', '@', "2", "@", 0 },
        { '3', '#', "3", "#", 0 },
        { '4', '$', "4", "$", 0 },
        { '5', '%', "5", "%", 0 },
        { '6', '^', "6", "^", 0 },
        { '7', '&', "7", "&", 0 },
        { '8', '*', "8", "*", 0 },
        { '9', '(', "9", "(", 0 },
        { '0', ')', "0", ")", 0 },
        { '-', '_', "-", "_", 0 },
        { '=', '+', "=", "+", 0 },
        { '[', '{', "[", "{", 0 },
        { ']', '}', "]", "}", 0 },
        { '\\', '|', "\\", "|", 0 },
        { ';', ':', ";", ":", 0 },
        { '\'', '"', "'", "\"", 0 },
        { ',', '<', ",", "<", 0 },
        { '.', '>', ".", ">", 0 },
        { '/', '?', "/", "?", 0 },
        { kSpace, kSpace, "Space", "Space", 0 },
        { kShift, kShift, "Shift", "Shift", 1 },
        { kLeft, kLeft, "\xE2\x86\x90", "\xE2\x86\x90", 1 },
        { kRight, kRight, "\xE2\x86\x92", "\xE2\x86\x92", 1 },
        { kTab, kTab, "Tab", "Tab", 1 },
        { kBackspace, kBackspace, "BS", "BS", 1 },
        { kEnter, kEnter, "Enter", "Enter", 1 },
        { kEndCode, kEndCode, nullptr, nullptr, 0 },
    };

    // One key of a layout: its unshifted code, position and width.
    struct KeyPlace {
        uint32_t code;
        int x;
        int y;
        int width;
    };

    // Rows are 62 apart and keys 61 high, which leaves one pixel between them.
    constexpr int kRow0 = 1;
    constexpr int kRow1 = 63;
    constexpr int kRow2 = 125;
    constexpr int kRow3 = 187;

    std::vector<KeyPlace> fullLayout()
    {
        // Keys stand 50 apart and are 49 wide. Each row is sized to end at x 780: the twelve
        // digit-row keys run from 68 to 667, then Backspace takes 668 to 780. Adding a character
        // to a row string would push its last key under the wide key that follows.
        std::vector<KeyPlace> places { { '`', 20, kRow0, 47 } };
        const char digits[] = "1234567890-=";
        for (int i = 0; digits[i] != '\0'; ++i)
            places.push_back({ static_cast<uint32_t>(digits[i]), 68 + 50 * i, kRow0, kKeyWidth });
        places.push_back({ kBackspace, 668, kRow0, 112 });
        places.push_back({ kTab, 20, kRow1, 69 });
        const char top[] = "QWERTYUIOP[]";
        for (int i = 0; top[i] != '\0'; ++i)
            places.push_back({ static_cast<uint32_t>(top[i]), 90 + 50 * i, kRow1, kKeyWidth });
        places.push_back({ '\\', 690, kRow1, 90 });
        places.push_back({ kShift, 20, kRow2, 87 });
        const char home[] = "ASDFGHJKL;'";
        for (int i = 0; home[i] != '\0'; ++i)
            places.push_back({ static_cast<uint32_t>(home[i]), 108 + 50 * i, kRow2, kKeyWidth });
        places.push_back({ kEnter, 658, kRow2, 122 });
        places.push_back({ kSpace, 20, kRow3, 110 });
        const char bottom[] = "ZXCVBNM,./";
        for (int i = 0; bottom[i] != '\0'; ++i)
            places.push_back({ static_cast<uint32_t>(bottom[i]), 131 + 50 * i, kRow3, kKeyWidth });
        places.push_back({ kLeft, 631, kRow3, 74 });
        places.push_back({ kRight, 706, kRow3, 74 });
        return places;
    }

    std::vector<KeyPlace> numericPad()
    {
        // Backspace, Enter and the arrows sit exactly where the full layout has them. There is no
        // Shift key, so on this pad m_shiftKey is not set by the constructor and setShift fails.
        return { { '7', 368, kRow0, kKeyWidth }, { '8', 418, kRow0, kKeyWidth }, { '9', 468, kRow0, kKeyWidth },
            { kBackspace, 668, kRow0, 112 }, { '4', 390, kRow1, kKeyWidth }, { '5', 440, kRow1, kKeyWidth },
            { '6', 490, kRow1, kKeyWidth }, { '1', 408, kRow2, kKeyWidth }, { '2', 458, kRow2, kKeyWidth },
            { '3', 508, kRow2, kKeyWidth }, { '-', 558, kRow2, kKeyWidth }, { kEnter, 658, kRow2, 122 },
            { '0', 431, kRow3, kKeyWidth }, { '.', 531, kRow3, kKeyWidth }, { kLeft, 631, kRow3, 74 },
            { kRight, 706, kRow3, 74 } };
    }

    const PAButtonProperty* keyFace(uint32_t code)
    {
        // Both faces are static because the records keep only a pointer to them.
        static const PAButtonProperty plain { 2, false, nullptr, 0x84, 1,
            { { KVariant(static_cast<int32_t>(0)), kKeyFont, "#dadada", nullptr, nullptr, UIWidgets::BackgroundColour,
                  "#0e0e0e", "#1e1e1e" },
                {} },
            0 };
        // Shift has a face for each of the values 0 and 1, with the two background colours
        // swapped, so a latched Shift looks different from a released one.
        static const PAButtonProperty shift { 1, false, nullptr, 0x84, 2,
            { { KVariant(static_cast<int32_t>(0)), kKeyFont, "#dadada", nullptr, nullptr, UIWidgets::BackgroundColour,
                  "#0e0e0e", "#1e1e1e" },
                { KVariant(static_cast<int32_t>(1)), kKeyFont, "#dadada", nullptr, nullptr, UIWidgets::BackgroundColour,
                    "#1e1e1e", "#0e0e0e" } },
            0 };
        return code == kShift ? &shift : &plain;
    }

    const char* keyName(uint32_t code)
    {
        switch (code) {
        case kShift:
            return "Shift";
        case kLeft:
            return "Left";
        case kRight:
            return "Right";
        default:
            return nullptr;
        }
    }

    std::vector<ZephraWidgetRecord> records(const std::vector<KeyPlace>& places)
    {
        std::vector<ZephraWidgetRecord> table;
        for (const KeyPlace& place : places) {
            // The key code goes into the record and comes back as the button's tag(), which the
            // rest of the class uses to find the key.
            table.push_back({ ZephraWidgetFactory::TypeButton, keyName(place.code), static_cast<int32_t>(place.code),
                place.x, place.y, place.width, kKeyHeight, nullptr, nullptr, nullptr, 1, 0, 1, nullptr, nullptr,
                keyFace(place.code), nullptr });
        }
        // An empty record ends the table, because layoutTable hands out a bare pointer without a
        // length.
        table.push_back(ZephraWidgetRecord {});
        return table;
    }

    const ZephraWidgetRecord* layoutTable(int32_t layout)
    {
        // Both tables are built on the first call and live until the program ends, so the pointers
        // returned from them stay valid as long as the vectors are not changed.
        static const std::vector<ZephraWidgetRecord> full = records(fullLayout());
        static const std::vector<ZephraWidgetRecord> pad = records(numericPad());
        // Any layout value other than kNumericPad gets the full keyboard.
        return layout == Widget_SoftKeyboard::kNumericPad ? pad.data() : full.data();
    }

    QWidget* consoleFocusWidget()
    {
        // The GUI system is looked up by object name on every call. No application, no such child
        // or a child of another type all give null.
        QCoreApplication* application = QCoreApplication::instance();
        auto* guiSystem = application != nullptr
            ? qobject_cast<ZephraGUISystem*>(application->findChild<QObject*>(QStringLiteral("GUISystem")))
            : nullptr;
        return guiSystem != nullptr ? guiSystem->focusWidget() : nullptr;
    }
} // namespace

Widget_SoftKeyboard::Widget_SoftKeyboard(QWidget* parent, int32_t layout)
    : PAWidget(parent)
{
    setObjectName(QStringLiteral("Widget_SoftKeyboard"));
    setFixedSize(kWidth, kHeight);
    ZephraWidgetFactory factory;
    if (factory.build(this, layoutTable(layout)) != UIWidgets::kResultOk)
        K_DBGBRK();
    // Must follow the build: findChildren sees only the buttons that already exist.
    for (auto* button : findChildren<UIWidgets::PAButton*>()) {
        connect(button, &UIWidgets::PAButton::pressed, this, &Widget_SoftKeyboard::pressButton);
        connect(button, &UIWidgets::PAButton::released, this, &Widget_SoftKeyboard::releaseButton);
        // A cancelled press has to end the repeat just as a release does, or the key would go on
        // typing.
        connect(button, &UIWidgets::PAButton::cancelled, this, &Widget_SoftKeyboard::releaseButton);
        if (static_cast<uint32_t>(button->tag()) == kShift) {
            m_shiftKey = button;
            // The name is shared with the signal that carries a bool, so qOverload picks the slot
            // that takes a button.
            connect(button, &UIWidgets::PAButton::stateChanged, this,
                qOverload<UIWidgets::PAButton*>(&Widget_SoftKeyboard::shiftStateChanged));
        }
    }
    // Puts the first labels on the keys, according to the Shift state.
    updateKeys();
}

const SoftKeyRecord* Widget_SoftKeyboard::keyTable()
{
    return kKeys;
}

const SoftKeyRecord* Widget_SoftKeyboard::findKey(uint32_t code)
{
    // Matches the unshifted code only: '1' finds its row, '!' finds none and gives null.
    for (const SoftKeyRecord* record = kKeys; record->code != kEndCode; ++record) {
        if (record->code == code)
            return record;
    }
    return nullptr;
}

UIWidgets::PAButton* Widget_SoftKeyboard::key(uint32_t code) const
{
    for (auto* button : findChildren<UIWidgets::PAButton*>()) {
        if (static_cast<uint32_t>(button->tag()) == code)
            return button;
    }
    return nullptr;
}

int32_t Widget_SoftKeyboard::setValidator(const QRegExp& expression)
{
    // The old validator is freed here, not left to pile up as a child of the keyboard. updateKeys
    // then applies the new one at once.
    delete m_validator;
    m_validator = new QRegExpValidator(expression, this);
    return updateKeys();
}

int32_t Widget_SoftKeyboard::setKeyEnabled(uint32_t code, bool enabled)
{
    UIWidgets::PAButton* button = key(code);
    // The key must be both on this layout and in kKeys; 'A' on the numeric pad fails.
    if (button == nullptr || findKey(code) == nullptr)
        return UIWidgets::kResultFailed;
    // Lasts only until the next updateKeys if a validator is set, since that decides afresh for
    // each key not marked special.
    button->setEnabled(enabled);
    return UIWidgets::kResultOk;
}

int32_t Widget_SoftKeyboard::setShift(bool on)
{
    if (m_shiftKey == nullptr)
        return UIWidgets::kResultFailed;
    m_shiftKey->setState(on ? 1 : 0, false);
    return UIWidgets::kResultOk;
}

bool Widget_SoftKeyboard::isShifted() const
{
    // Shift counts while it is held down as well as while it is latched.
    return m_shiftKey != nullptr && (m_shiftKey->isPressed() || m_shiftKey->state() != 0);
}

int32_t Widget_SoftKeyboard::updateKeys()
{
    const bool shifted = isShifted();
    for (auto* button : findChildren<UIWidgets::PAButton*>()) {
        const SoftKeyRecord* record = findKey(static_cast<uint32_t>(button->tag()));
        if (record == nullptr)
            continue;
        button->setText(QString::fromUtf8(shifted ? record->shiftedLabel : record->label));
        // Keys marked special, such as Backspace and Enter, stay out of the validator's reach, so
        // the user can still correct and finish an entry.
        if (record->special == 0 && m_validator != nullptr) {
            // Space is tested as the character it types, not as its label "Space".
            QString character = record->code == kSpace ? QStringLiteral(" ") : button->text();
            int position = 0;
            // Each character is tested alone and must be acceptable by itself. [0-9]+ leaves "5"
            // enabled, but [0-9]{2} finds one digit incomplete and disables it too.
            button->setEnabled(m_validator->validate(character, position) == QValidator::Acceptable);
        }
        button->update();
    }
    return UIWidgets::kResultOk;
}

int32_t Widget_SoftKeyboard::sendKey(const UIWidgets::PAButton& button)
{
    const SoftKeyRecord* record = findKey(static_cast<uint32_t>(button.tag()));
    if (record == nullptr)
        return UIWidgets::kResultFailed;
    const bool shifted = isShifted();
    // For the '1' key this gives '1', or '!' with the Shift modifier. For 'A' the code is the same
    // either way and the text carries the case.
    const int code = static_cast<int>(shifted ? record->shiftedCode : record->code);
    Qt::KeyboardModifiers modifiers = shifted ? Qt::ShiftModifier : Qt::NoModifier;
    QString text;
    if (record->code == kSpace) {
        text = QStringLiteral(" ");
    } else if (record->code == kTab) {
        // Tab goes out without the Shift modifier even when Shift is on.
        modifiers = Qt::NoModifier;
        // tab() and enter() are emitted before the focus widget is looked up. A directly connected
        // slot that moves the focus therefore also changes where the key event goes, and the
        // signals go out even if nothing has focus.
        emit tab();
    } else if (record->code == kEnter) {
        emit enter();
    } else if (record->code >= 0x21 && record->code <= 0x7E) {
        // Printable ASCII without the space. Qt's codes for Shift, the arrows and Backspace lie
        // far above this range, so those keys are sent with empty text.
        text = QString::fromUtf8(shifted ? record->shiftedLabel : record->label);
    }
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr || application->findChild<QObject*>(QStringLiteral("GUISystem")) == nullptr)
        return UIWidgets::kResultFailed;
    QWidget* target = consoleFocusWidget();
    // A missing focus widget is not a failure, so pressButton still starts the repeat and typing
    // begins once a widget gains focus.
    if (target == nullptr)
        return UIWidgets::kResultOk;
    // Auto-repeat is false and a release follows each press, so a held key looks to the target
    // like separate strokes.
    QKeyEvent press(QEvent::KeyPress, code, modifiers, text, false, 1);
    QKeyEvent release(QEvent::KeyRelease, code, modifiers, text, false, 1);
    // Points at an event on this stack frame. sendEvent returns only after delivery, so the
    // pointer is good during the call and must be cleared before the function ends.
    m_delivering = &press;
    QCoreApplication::sendEvent(target, &press);
    m_delivering = &release;
    QCoreApplication::sendEvent(target, &release);
    m_delivering = nullptr;
    return UIWidgets::kResultOk;
}

void Widget_SoftKeyboard::pressButton(UIWidgets::PAButton* pButton)
{
    // The first stroke is sent right here, before any timer runs. If it fails, no new repeat is
    // started.
    if (pButton == nullptr || sendKey(*pButton) < 0)
        return;
    // Only one key repeats at a time: a second key pressed while the first is down takes the
    // repeat over.
    stopRepeat();
    m_heldKey = pButton;
    m_ticks = 0;
    m_repeatTimer = startTimer(kRepeatTickMs, Qt::CoarseTimer);
}

void Widget_SoftKeyboard::releaseButton(UIWidgets::PAButton*)
{
    // Letting go of any key stops the repeat, whichever key is being held.
    stopRepeat();
}

void Widget_SoftKeyboard::shiftStateChanged(UIWidgets::PAButton* pButton)
{
    if (pButton == nullptr || pButton != m_shiftKey)
        return;
    // Keys are relabelled before the signal goes out, so listeners find the keyboard already in
    // its new state.
    updateKeys();
    emit shiftStateChanged(isShifted());
}

void Widget_SoftKeyboard::timerEvent(QTimerEvent* event)
{
    // Ticks from other timers, and a tick with no held key, are dropped.
    if (event == nullptr || event->timerId() != m_repeatTimer || m_heldKey == nullptr)
        return;
    // Early ticks are only counted. The first repeat comes after about kFirstRepeatTick times
    // kRepeatTickMs, then one follows per tick. sendKey reads Shift each time, so a change of
    // Shift shows in the next repeat.
    if (++m_ticks >= kFirstRepeatTick)
        (void)sendKey(*m_heldKey);
}

void Widget_SoftKeyboard::hideEvent(QHideEvent* event)
{
    // A keyboard hidden while a key is down might not see the release and would otherwise go on
    // typing.
    stopRepeat();
    PAWidget::hideEvent(event);
}

void Widget_SoftKeyboard::stopRepeat()
{
    // Id 0 stands for no running timer, which makes it harmless to call this twice, for example on
    // release and then on hide.
    if (m_repeatTimer != 0)
        killTimer(m_repeatTimer);
    m_repeatTimer = 0;
    m_heldKey = nullptr;
    m_ticks = 0;
}

void Widget_SoftKeyboard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    UIWidgets::paintImage(painter, QPoint(0, 0), QString::fromLatin1(kBackground));
}

} // namespace ZEPHRA
