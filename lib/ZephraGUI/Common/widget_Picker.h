#pragma once

#include "ZephraGUI/Common/widget_HoldCell.h"

#include "UI/GUIWidget/gui_PATable.h"

#include <QRect>
#include <QSize>
#include <QStringList>

#include <cstdint>

namespace UIWidgets {
class PABase;
}

namespace ZEPHRA {

// A picker row; its tag is its row + 0x7F00.
class Widget_PickerCell : public Widget_HoldCell {
    Q_OBJECT
public:
    static constexpr int32_t kTagBase = 0x7F00;

    Widget_PickerCell(QWidget* parent, const QSize& size);

protected:
    uint32_t reportedIndex() const override;
};

// A wheel-like chooser: the rows scroll through a fixed window and the row in the centre band is
// the choice; it snaps to whole rows and reports the choice when a snap ends. Blank rows above
// and below let the first and last item reach the centre. GUI thread only.
class Widget_Picker : public UIWidgets::PAWidget, public UIWidgets::PATable::ICallBack {
    Q_OBJECT
public:
    explicit Widget_Picker(QWidget* parent = nullptr);
    ~Widget_Picker() override;

    // 0x80000000 for a negative index or a row height of 0 or less.
    int32_t setup(const QRect& rect, const QSize& rowSize, const QStringList& items, int32_t selectedIndex);
    // 0x80000000 for a null array.
    int32_t setupFromStrings(
        const QRect& rect, const QSize& rowSize, const char* const* items, int32_t count, int32_t selectedIndex);
    // 0x80000000 without table.
    int32_t setItems(const QStringList& items, int32_t index);
    void setCurrentIndex(int32_t index, bool animated);
    int32_t currentIndex() const;
    // 0x80000000 without table or filter.
    int32_t installTableEventFilter(QObject* filter);
    int32_t removeTableEventFilter(QObject* filter);

    UIWidgets::PATable* table() const { return m_table; }
    int32_t blankRows() const { return m_blankRows; }
    const QStringList& items() const { return m_items; }

    UIWidgets::PATableCell* createCell(UIWidgets::PATable* table, int32_t index, QWidget* parent) override;
    void updateCell(UIWidgets::PATable* table, int32_t index, UIWidgets::PATableCell* cell) override;
    int32_t cellLength(UIWidgets::PATable* table, int32_t index) override;

    bool panelEncoderEvent(UIWidgets::HUIEncoderEvent* event) override;

signals:
    void selected(int index);

private slots:
    void tablePressed();
    void tableReleased();
    void tableAnimationStarted();
    void tableAnimationFinished();
    void cellReleased(uint32_t row);

private:
    // Shows row `row` (held to the item rows) in the centre band. 0x80000000 without a cell there.
    int32_t scrollToRow(int32_t row, bool animated);
    // The row under the centre band at the current offset.
    int32_t centreRow() const;
    void highlight(int32_t row, bool chosen);
    void paintBackground(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void tableMouseEvent(UIWidgets::PAWidget& widget, QMouseEvent& event, bool& returnConsumed);

    UIWidgets::PATable* m_table = nullptr;
    UIWidgets::PABase* m_topShade = nullptr;
    UIWidgets::PABase* m_bottomShade = nullptr;
    QStringList m_items;
    QSize m_rowSize;
    int32_t m_blankRows = 0;
    bool m_animating = false;
    bool m_pendingRelease = false;
};

} // namespace ZEPHRA
