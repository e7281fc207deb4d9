#pragma once

#include "UI/GUIWidget/gui_PABase.h"

#include <cstdint>

namespace ZEPHRA {

// The spinning circle of the connect popup: twelve images, one every 125 ms, shown only while
// started. GUI thread only.
class Widget_EditorProgressIndicator : public UIWidgets::PABase {
    Q_OBJECT
public:
    static constexpr int kStepMs = 125;
    static constexpr uint32_t kSteps = 12;

    explicit Widget_EditorProgressIndicator(QWidget* parent);
    ~Widget_EditorProgressIndicator() override;

    // 0; 0x80000000 (nothing changed) while running.
    int32_t start();
    // 0.
    int32_t stop();
    bool isRunning() const { return m_timerId != 0; }
    uint32_t step() const { return m_step; }

    // The image of step `step` (0..11).
    static QString imageOf(uint32_t step);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    int32_t m_timerId = 0;
    uint32_t m_step = 0;
};

} // namespace ZEPHRA
