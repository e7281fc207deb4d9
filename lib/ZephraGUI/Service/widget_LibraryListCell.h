#pragma once

#include "UI/GUIWidget/gui_PABase.h"
#include "ZephraGUI/Service/widget_ServiceListCell.h"

#include <QPixmap>
#include <QPoint>
#include <QString>

#include <cstdint>

namespace UIWidgets {
class PAButton;
} // namespace UIWidgets

namespace ZEPHRA {

class LibraryItemCache;

// One row of the library list: the preset's channel icon in its colour over its category key,
// the title, lock mark, two-line time stamp and rating of a cached preset it does not own. A
// release on the lock or rating column also reports those. In the editor a pressed row held for
// the drag start time and then moved asks for a file drag. GUI thread only.
class Widget_LibraryListCell : public Widget_ServiceListCell {
    Q_OBJECT
public:
    // The channel tile: icon recoloured to the channel colour, drawn once into a cached pixmap,
    // and the category key below it.
    class WidgetChID : public UIWidgets::PABase {
    public:
        explicit WidgetChID(QWidget* parent);
        void setContents(const QString& categoryKey, const QString& icon, const QString& colour);
        void setSelected(bool selected);
        const QString& categoryKey() const { return m_categoryKey; }
        const QString& icon() const { return m_icon; }
        const QString& colour() const { return m_colour; }
        bool isSelected() const { return m_selected; }

    protected:
        void paintEvent(QPaintEvent* event) override;

    private:
        QString m_categoryKey;
        QString m_icon;
        QString m_colour;
        bool m_selected = false;
        bool m_dirty = true;
        QPixmap m_cache;
    };

    Widget_LibraryListCell(QWidget* parent, int32_t row, ItemCache* item);

    // Points the cell at a row: tile, title and selection look follow the row. 0.
    int32_t setRowItem(int32_t row, ItemCache* item);

    bool isDragArmed() const { return m_dragArmed; }
    // Kept for the view's rule; the cell shows nothing of it.
    bool hasConflict() const { return m_conflict; }
    void setConflict(bool conflict) { m_conflict = conflict; }
    UIWidgets::PAButton* lockButton() const { return m_lock; }
    UIWidgets::PAButton* ratingButton() const { return m_rating; }
    WidgetChID* channelTile() const { return m_tile; }
    // The item as a library row, null for anything else.
    LibraryItemCache* libraryItem() const;
    // The rating image a row shows.
    static QString ratingImage(int32_t rating);

signals:
    void toggledLock(UIWidgets::PAButton& button, int32_t index);
    void toggledRating(UIWidgets::PAButton& button, int32_t index);
    void startDrag(UIWidgets::PAWidget* cell, int32_t index);

public slots:
    void paintLock(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void paintTimestamp(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void paintRating(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);

protected:
    void rowPressed() override;
    void movedWhilePressed() override;
    void releasedAt(const QPoint& position) override;
    void selectionShown(bool selected) override;
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void stopDragTimer();
    static bool isEditor();

    int m_dragTimer = 0;
    bool m_dragArmed = false;
    bool m_conflict = false;
    UIWidgets::PAButton* m_lock = nullptr;
    UIWidgets::PAButton* m_rating = nullptr;
    WidgetChID* m_tile = nullptr;
};

} // namespace ZEPHRA
