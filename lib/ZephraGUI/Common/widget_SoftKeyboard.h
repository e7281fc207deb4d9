#pragma once

#include "UI/GUISystem/gui_PAWidget.h"

#include <QRegExp>

#include <cstdint>

class QKeyEvent;
class QRegExpValidator;

namespace UIWidgets {
class PAButton;
}

namespace ZEPHRA {

// One key of the on-screen keyboard: Qt key codes and labels without and with Shift; a special
// key is never disabled by a validator.
struct SoftKeyRecord {
    uint32_t code;
    uint32_t shiftedCode;
    const char* label;
    const char* shiftedLabel;
    uint8_t special;
};

// The on-screen keyboard at the bottom of the keyboard pages, 800 x 256: layout 0 the full
// keyboard, layout 1 the numeric pad. A key sends its press and release to the console screen's
// focus widget, repeats while held (450 ms, then every 150 ms), and Shift latches and relabels the
// keys. A validator disables the character keys it refuses. GUI thread only.
class Widget_SoftKeyboard : public UIWidgets::PAWidget {
    Q_OBJECT
public:
    static constexpr int32_t kFullLayout = 0;
    static constexpr int32_t kNumericPad = 1;
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 256;
    static constexpr int kRepeatTickMs = 150;
    static constexpr int32_t kFirstRepeatTick = 3;

    // A layout index of 2 or more builds the full keyboard.
    Widget_SoftKeyboard(QWidget* parent, int32_t layout);

    // The key table, ending with a record whose codes are 0x1FFFFFF; null for no such key.
    static const SoftKeyRecord* keyTable();
    static const SoftKeyRecord* findKey(uint32_t code);

    // Replaces the validator and refreshes the keys. 0.
    int32_t setValidator(const QRegExp& expression);
    // 0, or 0x80000000 when no key has that unshifted code.
    int32_t setKeyEnabled(uint32_t code, bool enabled);
    // 0, or 0x80000000 without a Shift key.
    int32_t setShift(bool on);
    bool isShifted() const;
    // Sends one press and release of the key to the focus widget. 0; 0x80000000 for a button
    // without a record or without the GUI system.
    int32_t sendKey(const UIWidgets::PAButton& key);
    // The key button of that unshifted code; null when the layout has none.
    UIWidgets::PAButton* key(uint32_t code) const;
    // Relabels the keys and applies the validator. 0.
    int32_t updateKeys();
    // The event is a key press or release this keyboard is delivering right now.
    bool isDelivering(const QKeyEvent* event) const { return event != nullptr && event == m_delivering; }

signals:
    void enter();
    void tab();
    void shiftStateChanged(bool shift);

public slots:
    void pressButton(UIWidgets::PAButton* pButton);
    void releaseButton(UIWidgets::PAButton* pButton);
    void shiftStateChanged(UIWidgets::PAButton* pButton);

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void stopRepeat();

    UIWidgets::PAButton* m_heldKey = nullptr;
    int m_repeatTimer = 0;
    int32_t m_ticks = 0;
    QRegExpValidator* m_validator = nullptr;
    UIWidgets::PAButton* m_shiftKey = nullptr;
    const QKeyEvent* m_delivering = nullptr;
};

} // namespace ZEPHRA
