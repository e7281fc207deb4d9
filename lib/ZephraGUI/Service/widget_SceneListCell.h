#pragma once

#include "ZephraGUI/Service/widget_ServiceListCell.h"

#include <QPoint>

#include <cstdint>

namespace UIWidgets {
class PAButton;
class PALabel;
class PABase;
} // namespace UIWidgets

namespace ZEPHRA {

class SceneItemCache;

// One row of the scene memory list: last-scene mark, number, title (scrolling while selected),
// fade time and fading mark, protect lock and two-line time stamp of a cached scene item it does
// not own. A release on the lock area also reports toggledLock. GUI thread only.
class Widget_SceneListCell : public Widget_ServiceListCell {
    Q_OBJECT
public:
    Widget_SceneListCell(QWidget* parent, int32_t row, ItemCache* item);

    // Points the cell at a row; the title rewinds and takes the row's selection look. 0.
    int32_t setItem(int32_t row, ItemCache* item);
    UIWidgets::PAButton* lockButton() const { return m_lock; }
    // The item as a scene row, null for anything else.
    SceneItemCache* sceneItem() const;

signals:
    void toggledLock(UIWidgets::PAButton& button, int32_t index);

public slots:
    void paintLastScene(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void paintNo(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void paintFadeTime(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void paintFadeOn(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void paintLock(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void paintTimestamp(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);

protected:
    void releasedAt(const QPoint& position) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The child's rectangle for the texts: 8 pixels cut at the left and 3 at the top.
    static QRect textRect(const QWidget& widget);

    UIWidgets::PAButton* m_lock = nullptr;
};

} // namespace ZEPHRA
