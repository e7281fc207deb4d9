#pragma once

#include "UI/GUISystem/gui_PAWidget.h"
#include "UI/GUIWidget/gui_ButtonFace.h"

#include <QPoint>
#include <QString>
#include <cstdint>
#include <vector>

namespace UIWidgets {

// Push, toggle and multi-state button. Its look is one face per state. Bound (slot 0) it keeps
// the state in the parameter: the state is the first face whose value equals the parameter's,
// and choosing a state writes that face's value. Unbound, or told not to use the model, it keeps
// a local state index. GUI thread only.
class PAButton : public PAWidget {
    Q_OBJECT
public:
    // Press sources.
    static constexpr uint32_t kSourceMouse = 0x1;
    static constexpr uint32_t kSourceExternal = 0x10000;

    // A mode outside 0..4 becomes 0.
    PAButton(QWidget* parent, int32_t mode, const QString& text, int32_t holdTime);

    // Appends a face. 0.
    int32_t addState(const KVariant& value, int32_t fontKey, const char* textColourName, const char* icon,
        const char* iconWhenHandled, int32_t backgroundType, const char* background, const char* backgroundWhenHandled);
    void clearStates();
    // `index` must lie inside the face list.
    void setStateValue(int32_t index, const KVariant& value);
    int32_t stateCount() const { return static_cast<int32_t>(m_states.size()); }
    // Null for an index outside the face list.
    const ButtonFace* stateFace(int32_t index) const
    {
        return index >= 0 && index < stateCount() ? &m_states[static_cast<size_t>(index)] : nullptr;
    }

    // 0x80000000 for a mode above 4, else 0.
    virtual int32_t setButtonMode(uint32_t mode);
    int32_t buttonMode() const { return m_mode; }
    int32_t setHoldTime(int32_t milliseconds);
    int32_t holdTime() const { return m_holdTime; }
    // -1 when the state lives in the model and slot 0 is unbound.
    virtual int32_t state() const;
    virtual void setUseModelState(bool useModelState);
    virtual bool isOn() const;
    bool isPressed() const { return m_pressSources != 0; }
    // 0, or 0x80000000 for an index out of range or a refused confirmation.
    virtual int32_t setState(int32_t index, bool confirm);
    // Add or remove press sources and run the mode logic. 0.
    virtual int32_t press(uint32_t sources);
    virtual int32_t release(uint32_t sources);
    int32_t pressExternal() { return press(kSourceExternal); }
    int32_t releaseExternal() { return release(kSourceExternal); }
    int32_t cancelPress();
    // Mode 2 only: drops a held press and makes the next release silent. 0.
    virtual int32_t cancelHold(int32_t unused);
    virtual int32_t clearChangedFlag();

    uint8_t writeFlag() const { return m_writeFlag; }
    void setWriteFlag(uint8_t flag) { m_writeFlag = flag; }
    const QString& text() const { return m_text; }
    void setText(const QString& text);
    int32_t alignment() const { return m_alignment; }
    void setAlignment(int32_t alignment);
    int32_t lineSpacing() const { return m_lineSpacing; }
    void setLineSpacing(int32_t spacing);

    bool panelButtonPressEvent(HUIButtonEvent* event) override;
    bool panelButtonReleaseEvent(HUIButtonEvent* event) override;

signals:
    void pressed(UIWidgets::PAButton* pButton);
    void released(UIWidgets::PAButton* pButton);
    void cancelled(UIWidgets::PAButton* pButton);
    void stateChanged(UIWidgets::PAButton* pButton);
    void confirmStateChange(UIWidgets::PAButton* pButton, bool& returnConsumed);

protected:
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    enum PressPhase : int32_t { PhaseIdle = 0, PhaseHoldPending = 1, PhaseAbandoned = 2, PhasePressed = 3 };

    // Drops every press source and tells `cancelled`.
    void dropPress();
    bool isBeyondDragDistance(const QPoint& point) const;
    void killHoldTimer();

    uint8_t m_writeFlag = 0;
    std::vector<ButtonFace> m_states;
    int32_t m_mode = 0;
    uint32_t m_pressSources = 0;
    QPoint m_pressPoint;
    bool m_moved = false;
    bool m_changedDuringPress = false;
    bool m_useModelState = true;
    int32_t m_localState = 0;
    bool m_releaseSuppressed = false;
    int32_t m_holdTime = 0;
    int m_holdTimer = 0;
    int32_t m_pressPhase = PhaseIdle;
    QString m_text;
    int32_t m_alignment = 0x84;
    int32_t m_lineSpacing = -1;
};

} // namespace UIWidgets
