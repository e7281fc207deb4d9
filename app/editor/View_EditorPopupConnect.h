#pragma once

#include "UI/GUIWidget/gui_PATable.h"
#include "ZephraCore/KSDPDeviceInfo.h"
#include "editor/EditorConnectionNotices.h"
#include "editor/View_EditorAbstractPopup.h"
#include "editor/ZephraConsoleEntry.h"

#include <QPointer>

#include <functional>
#include <vector>

class QResizeEvent;
class QTimerEvent;

namespace UIWidgets {
class PAButton;
class PAWidget;
}

namespace ZEPHRA {

class Widget_LineEdit;
class Widget_LineEditIPAddress;
class Widget_EditorProgressIndicator;

// Where the user picks a console (from those the discovery listener found, or by a typed
// address), the direction of the first synchronisation and the password, and connects.
class View_EditorPopupConnect : public View_EditorAbstractPopup, public UIWidgets::PATable::ICallBack {
    Q_OBJECT
public:
    static constexpr int kListRefreshMs = 500;
    static constexpr int kBusyDelayMs = 1000;
    static constexpr int32_t kCellWidth = 416;
    static constexpr int32_t kCellHeight = 39;

    // The consoles found; 0 or a failure. The default asks the discovery listener.
    using ConsoleListSource = std::function<int32_t(std::vector<KSDPDeviceInfo>& devices)>;
    // Answers the previous one; an empty one restores the default.
    static ConsoleListSource setConsoleListSource(ConsoleListSource source);

    View_EditorPopupConnect(UIWidgets::ViewInfo* viewInfo, QWidget* parent);
    ~View_EditorPopupConnect() override;

    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventOpened() override;
    int32_t eventRefresh() override;
    int32_t eventClose() override;
    int32_t eventNotify(const QVariantMap& properties) override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;

    // Table callbacks.
    UIWidgets::PATableCell* createCell(UIWidgets::PATable* table, int32_t index, QWidget* parent) override;
    void updateCell(UIWidgets::PATable* table, int32_t index, UIWidgets::PATableCell* cell) override;
    int32_t cellLength(UIWidgets::PATable* table, int32_t index) override;

    // Rebuilds the list from the discovery listener and keeps or restores the selection.
    // 0x80000000 when the listener fails or there is no table.
    int32_t refreshConsoleList();
    void setConnecting(bool on);
    void updateConnectButton();
    void updateNetworkInterfaceLabel();
    void updateInputMode();
    // 0 refused (full), 1 wrong password, 2 failed; any other code shows nothing. After a reason's
    // box, the "Connection Failed!" of the same attempt is not shown.
    void showConnectionError(int32_t code);

    const std::vector<ConsoleEntry>& consoles() const { return m_consoles; }
    UIWidgets::PATable* table() const { return m_table; }
    Widget_LineEdit* passwordBox() const { return m_password; }
    Widget_LineEditIPAddress* addressBox() const { return m_address; }
    Widget_EditorProgressIndicator* busyIndicator() const { return m_busy; }
    UIWidgets::PAWidget* panel() const { return m_popupBase; }
    bool isConnecting() const { return m_connecting; }
    bool isDirectIP() const { return m_directIP; }
    bool isListRefreshing() const { return m_listTimer != 0; }

public slots:
    void releaseButton(UIWidgets::PAButton* pButton);
    void cellPressed(uint32_t index);
    void changeSelectedEvent();
    void textIPAddressChanged(const QString& text);
    void releasedDirectIPButton(UIWidgets::PAButton* pButton);
    void paintBase(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void paintBaseList(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void paintMixerIcon(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void wireChildren();
    void placePanel();
    void connectToConsole();
    bool hasConsoleAddress() const;
    void cancel();
    // The MAC to keep selected: the selected row's, else the last connected console's.
    bool chosenMac(uint8_t (&mac)[6]) const;
    void stopTimer(int& timerId);

    UIWidgets::PAWidget* m_popupBase = nullptr;
    UIWidgets::PAButton* m_connect = nullptr;
    UIWidgets::PAButton* m_consoleToPC = nullptr;
    UIWidgets::PAButton* m_pcToConsole = nullptr;
    UIWidgets::PAWidget* m_listArea = nullptr;
    UIWidgets::PAWidget* m_scrollBar = nullptr;
    UIWidgets::PAWidget* m_interfaceLabel = nullptr;
    UIWidgets::PAButton* m_directIPButton = nullptr;
    UIWidgets::PATable* m_table = nullptr;
    Widget_LineEdit* m_password = nullptr;
    Widget_LineEditIPAddress* m_address = nullptr;
    Widget_EditorProgressIndicator* m_busy = nullptr;

    EditorConnectionNotices m_notices;
    std::vector<ConsoleEntry> m_consoles;
    int m_listTimer = 0;
    int m_busyTimer = 0;
    bool m_connecting = false;
    bool m_directIP = false;
    // The typed address of the attempt under way; kept as the last one once synchronised.
    QString m_directTarget;
    QPointer<QWidget> m_focusBeforeConnecting;
};

} // namespace ZEPHRA
