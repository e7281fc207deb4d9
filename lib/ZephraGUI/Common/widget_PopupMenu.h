#pragma once

#include "ZephraGUI/Common/widget_HoldCell.h"

#include "UI/GUISystem/gui_LocalPopup.h"
#include "UI/GUIWidget/gui_PATable.h"

#include <QRect>
#include <QSize>
#include <QStringList>

#include <cstdint>

namespace ZEPHRA {

class Widget_ScrollBar;

// A pull-down row; its tag is its row. An image path as its text shows the "_selected" image
// while the row is selected.
class Widget_PopupMenuCell : public Widget_HoldCell {
    Q_OBJECT
public:
    Widget_PopupMenuCell(QWidget* parent, const QSize& size, int32_t fontKey);

    // Runs before the label paints: switches an image text to or from its "_selected" form.
    void paintTitle(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);

protected:
    uint32_t reportedIndex() const override;
    void paintEvent(QPaintEvent* event) override;
};

// The pull-down menu that views open next to a button: a framed list of 40-pixel rows over a
// dimmed screen, with an optional nozzle pointing at the button. A tap on a row reports the row
// and hides the menu 200 ms later; a press outside the list cancels it. GUI thread only.
class Widget_PopupMenu : public UIWidgets::LocalPopup, public UIWidgets::PATable::ICallBack {
    Q_OBJECT
public:
    enum Nozzle : int32_t { NoNozzle = 0, NozzleTop = 1, NozzleLeft = 2, NozzleBottom = 3, NozzleRight = 4 };
    static constexpr int32_t kRowHeight = 40;

    Widget_PopupMenu(
        QWidget* parent, const QRect& rect, const QStringList& items, int32_t selectedIndex, int32_t fontKey);
    Widget_PopupMenu(QWidget* parent, const QRect& rect, const char* const* items, int32_t count, int32_t selectedIndex,
        int32_t fontKey);
    ~Widget_PopupMenu() override;

    // The height views give a menu of `rows` rows.
    static int32_t popupHeight(int32_t rows);

    // 0x80000000 (nothing changed) for a nozzle above 4. An offset of -1 centres it.
    int32_t setNozzle(int32_t nozzle, int32_t offset);
    // Selects the row when the index is not negative. 0.
    int32_t setCurrentIndex(int32_t index);
    // Optionally centres the selected row, then shows the menu. 0x80000000 without table.
    int32_t popup(bool centre);

    UIWidgets::PATable* table() const { return m_table; }
    Widget_ScrollBar* scrollBar() const { return m_scrollBar; }
    int32_t nozzle() const { return m_nozzle; }

    UIWidgets::PATableCell* createCell(UIWidgets::PATable* table, int32_t index, QWidget* parent) override;
    void updateCell(UIWidgets::PATable* table, int32_t index, UIWidgets::PATableCell* cell) override;
    int32_t cellLength(UIWidgets::PATable* table, int32_t index) override;

signals:
    void selected(int row);

public slots:
    void cellPressed(uint32_t row);
    void cellReleased(uint32_t row);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setup(const QRect& rect, const QStringList& items, int32_t selectedIndex, int32_t fontKey);
    QRect menuRect() const;

    UIWidgets::PATable* m_table = nullptr;
    Widget_ScrollBar* m_scrollBar = nullptr;
    QStringList m_items;
    QSize m_rowSize;
    int32_t m_nozzle = NoNozzle;
    int32_t m_nozzleOffset = -1;
    int32_t m_fontKey = 0;
};

} // namespace ZEPHRA
