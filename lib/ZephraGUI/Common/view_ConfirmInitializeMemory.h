#pragma once

#include "ZephraGUI/Common/view_AbstractConfirmation.h"

#include <QTimer>

namespace ZEPHRA {

// "View_ConfirmInitializeMemory": asks before all memories, the current memory or the Dante
// module are initialised, sends the request and waits for the reply the GUI system passes on as
// a notification, counting dots every 500 ms; after 240 ticks without a reply it reports the
// failure. Lives in "LayerDiagUpper".
class View_ConfirmInitializeMemory : public View_AbstractConfirmation {
    Q_OBJECT
public:
    static constexpr int32_t kNone = 0;
    static constexpr int32_t kAllMemories = 1;
    static constexpr int32_t kCurrentMemory = 2;
    static constexpr int32_t kDante = 3;

    View_ConfirmInitializeMemory(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventNotify(const QVariantMap& properties) override;
    int32_t executeCancel() override;
    int32_t executeOk() override;
    // Without the base's re-enabling a second later: the buttons stay as set.
    void setButtonsEnabled(bool enable) override;

    int32_t target() const { return m_target; }
    bool isDone() const { return m_done; }
    const QTimer& waitTimer() const { return m_waitTimer; }

public Q_SLOTS:
    // One tick of the wait.
    void waitingInitialize();

private:
    // Stops waiting and leaves only Close.
    void finishWaiting();

    int32_t m_target = kNone;
    bool m_done = false;
    uint32_t m_ticks = 0;
    QTimer m_waitTimer;
};

} // namespace ZEPHRA
