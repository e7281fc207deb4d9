#pragma once

#include "ZephraCoreServices/ZephraStorageMountChecker.h"
#include "ZephraGUI/Common/ZephraTable.h"
#include "ZephraGUI/Service/LogItemCacheList.h"
#include "ZephraGUI/Setting/view_AbstractSetting.h"

#include <QProcess>
#include <QString>

#include <cstdint>
#include <vector>

namespace UIWidgets {
class PAButton;
class PAWidget;
} // namespace UIWidgets

namespace ZEPHRA {

class Widget_ScrollBar;
class ZephraStorageOperator;

// The LOG screen: the event log (or, while the debug state is on, the debug log) as a sortable
// list, newest first, polled every 100 ms while open, and its export to a text file. GUI thread
// only.
class View_SettingLog : public View_AbstractSetting, public ZephraTable::ICallBack {
    Q_OBJECT
public:
    static constexpr int32_t kPollInterval = 100;
    static constexpr int32_t kRowHeight = 24;
    static constexpr int32_t kSaveTag = 103;
    static constexpr int32_t kTimeStampHeaderTag = 104;
    static constexpr int32_t kCommentHeaderTag = 105;

    View_SettingLog(UIWidgets::ViewInfo* viewInfo, QWidget* parent);
    ~View_SettingLog() override;

    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventRefresh() override;
    int32_t eventClose() override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    int32_t title(QString& text) const override;

    // 1 (the debug log) while "DebugState" of "GUIBridge" is not 0, else 0.
    static int32_t logBuffer();
    // Writes the log of the chosen buffer to a file, oldest first. 0 when the user cancelled,
    // 0x80000000 when the storage is not ready or its folder is unusable, negative when the file
    // could not be written.
    int32_t saveLog();
    int32_t updateStorageStatus();
    int32_t inquireStorage();
    int32_t selectStorage();

    const LogItemCacheList& list() const { return m_list; }
    ZephraTable* table() const { return m_table; }
    UIWidgets::PAButton* saveButton() const { return m_saveButton; }
    bool isPolling() const { return m_pollTimer != 0; }
    bool isStorageReady() const { return m_storageReady; }

    UIWidgets::PATableCell* createCell(UIWidgets::PATable* table, int32_t index, QWidget* parent) override;
    void updateCell(UIWidgets::PATable* table, int32_t index, UIWidgets::PATableCell* cell) override;
    int32_t cellLength(UIWidgets::PATable* table, int32_t index) override;
    int32_t setRowSelected(ZephraTable* table, int32_t row, bool selected) override;
    bool isRowSelected(ZephraTable* table, int32_t row) override;

public slots:
    void releasedButtonListHeader(UIWidgets::PAButton* pButton);
    void releasedButtonSave(UIWidgets::PAButton* pButton);
    void paintListHeaderButton(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void paintListBaseEvent(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void onStorageOperateFinished(int id, int exitCode, QProcess::ExitStatus exitStatus);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void buildChildren();
    void wireChildren();
    // Refreshes the list from the buffer, keeping the scroll offset.
    void reloadList(int32_t buffer);
    void rebindRows();
    void startPolling();
    void stopPolling();
    void updateSaveButton();
    // Writes every record of the buffer to the open path. 0 or the failed write's result.
    int32_t writeRecords(const QString& path, int32_t buffer);
    int32_t readFormat(const char* parameter);

    LogItemCacheList m_list;
    ZephraTable* m_table = nullptr;
    Widget_ScrollBar* m_scrollBar = nullptr;
    UIWidgets::PAButton* m_saveButton = nullptr;
    std::vector<UIWidgets::PAButton*> m_headerButtons;
    int32_t m_pollTimer = 0;
    uint32_t m_lastCounts[2] = { 0, 0 };
    ZephraStorageMountChecker::MountPoint m_storage;
    bool m_storageReady = false;
    bool m_labelRead = false;
    bool m_diskInfoRead = false;
    ZephraStorageOperator* m_storageOperator = nullptr;
};

} // namespace ZEPHRA
