#pragma once

#include "ZephraGUI/ZephraView.h"

#include <QString>

#include <cstdint>

class QPaintEvent;
class QTimerEvent;

namespace UIWidgets {
class PAButton;
class PALabel;
class PAWidget;
}

namespace ZEPHRA {

// The editor's permanent connection panel: "OFFLINE"/"ONLINE", the linked console's name and,
// while the scene and library banks are brought into agreement, "Sync" with the number of files
// still to go. Its button offers the connect or the disconnect popup; a link that ends without
// the user asking reopens the connect popup.
class View_EditorConnect : public ZephraView {
    Q_OBJECT
public:
    static constexpr int kRepaintMs = 500;

    View_EditorConnect(UIWidgets::ViewInfo* viewInfo, QWidget* parent);
    ~View_EditorConnect() override;

    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventNotify(const QVariantMap& properties) override;

    uint32_t editorState() const { return m_state; }
    bool isRefreshing() const { return m_timerId != 0; }
    // The connected console's name once synchronised, else "----".
    QString deviceName() const;
    // Scene and library totals of the directory-synchronisation counters.
    void readSyncCounters(int64_t& sceneTotal, int64_t& libraryTotal) const;
    // The texts the two status labels show now ("Sync" + dots, the total); empty unless
    // synchronised with counters.
    QString statusText() const;
    QString counterText() const;

public slots:
    void releaseButtonConnect(UIWidgets::PAButton* pButton);
    void paintConnectButton(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void paintDeviceNameLabel(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void paintLabelStatusNameEvent(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void paintLabelSynchronizingEvent(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    // The sum of both totals; false unless synchronised with a counter not 0.
    bool readPendingTotal(int64_t& total) const;
    void stopTimer();

    uint32_t m_state = 0;
    bool m_disconnectNoted = false;
    UIWidgets::PAButton* m_buttonConnect = nullptr;
    UIWidgets::PALabel* m_labelDeviceName = nullptr;
    UIWidgets::PALabel* m_labelStatusName = nullptr;
    UIWidgets::PALabel* m_labelSynchronizing = nullptr;
    int m_timerId = 0;
    uint32_t m_dotsPhase = 0;
};

} // namespace ZEPHRA
