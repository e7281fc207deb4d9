#pragma once

#include "UI/GUIWidget/gui_PATable.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Setting/view_AbstractSetting.h"
#include "ZephraGUI/Setting/widget_RecallSafeCell.h"

#include <QPointer>
#include <QString>

#include <cstdint>

class QPaintEvent;

namespace UIWidgets {
class PABase;
class PAWidget;
} // namespace UIWidgets

namespace ZEPHRA {

class Widget_ScrollBar;

// One tab of the RECALL SAFE screen: its rows, the caption images of its columns after SAFE and
// whether it scrolls. The OTHER tab has no rows.
struct RecallSafePageInfo {
    const RecallSafeRowInfo* rows;
    int32_t rowCount;
    const char* const* captions;
    int32_t columnCount;
    bool scrollBar;
};

// "View_SettingRecallSafe", the RECALL SAFE screen: per channel the safe switch and the
// protected parameter groups, one tab per channel family, and on the OTHER tab the safety of the
// patches, the channel link and the bus setup. The page parameter remembers the tab; a page
// change builds the page afresh. Header arrows act on every row of the page. GUI thread only.
class View_SettingRecallSafe : public View_AbstractSetting, public UIWidgets::PATable::ICallBack {
    Q_OBJECT
public:
    class RecallSafeTable : public UIWidgets::PATable {
    public:
        using UIWidgets::PATable::PATable;
    };

    static constexpr int32_t kPageCount = 6;
    static constexpr int32_t kOtherPage = 5;
    static constexpr int32_t kNoPage = 6;
    static constexpr int32_t kRowHeight = 49;
    static constexpr uint32_t kSelectedChannelSlot = 0;
    static constexpr uint32_t kPageSlot = 1;

    struct Place {
        int32_t page;
        // Pixels from the table's top; -1 for none.
        int32_t offset;
    };

    View_SettingRecallSafe(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventRefresh() override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    int32_t title(QString& text) const override;
    int32_t bookmarkProperties(QVariantMap& properties) const override;
    int32_t setDefaultFocus() override;

    UIWidgets::PATableCell* createCell(UIWidgets::PATable* table, int32_t index, QWidget* parent) override;
    void updateCell(UIWidgets::PATable* table, int32_t index, UIWidgets::PATableCell* cell) override;
    int32_t cellLength(UIWidgets::PATable* table, int32_t index) override;

    // The page and row offset that show a channel.
    static Place pageOfChannel(const ZephraChInfo& channel);
    static const RecallSafePageInfo& pageInfo(int32_t page);
    // The paths of the images the screen preloads.
    static QStringList preloadedImages();

    // Writes the page, shows it and scrolls the offset into view. 0, or 0x80000006 when the page
    // could not be shown.
    int32_t selectPage(int32_t page, int32_t offset);
    // Builds the page unless it is the one shown. 0, or 0x80000000 without a page container.
    int32_t showPage(int32_t page);
    int32_t currentPage() const { return m_currentPage; }
    RecallSafeTable* table() const { return m_table; }
    UIWidgets::PABase* contents() const { return m_contents; }

public slots:
    void paintContentsArea(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void paintBaseContents(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTabs();
    int32_t buildPage(UIWidgets::PABase& container);
    void buildHeaderButtons(UIWidgets::PABase& container);
    void buildOtherPage(UIWidgets::PABase& container);
    void buildTable(UIWidgets::PABase& area);
    void retireContents();
    // The page parameter when it names a page, else 0.
    int32_t storedPage() const;

    int32_t m_currentPage = kNoPage;
    const RecallSafeRowInfo* m_rows = nullptr;
    int32_t m_rowCount = 0;
    UIWidgets::PABase* m_textBase = nullptr;
    UIWidgets::PABase* m_topShade = nullptr;
    QPointer<UIWidgets::PABase> m_contents;
    QPointer<RecallSafeTable> m_table;
    QPointer<Widget_ScrollBar> m_scrollBar;
};

} // namespace ZEPHRA
