#pragma once

#include "UI/GUISystem/gui_PAWidget.h"

#include <QColor>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QStringList>

namespace UIWidgets {

// A framed group: a background pixmap, a centred title at the top and an optional outline that
// leaves a gap around the title. Answers true to isView. GUI thread only.
class PAContainer : public PAWidget {
    Q_OBJECT
    Q_PROPERTY(QStringList Title READ title WRITE setTitle)
    Q_PROPERTY(QColor TitleColor READ titleColor WRITE setTitleColor)
    Q_PROPERTY(QPixmap Background READ backgroundPixmap WRITE setBackgroundPixmap)
    Q_PROPERTY(QSize BGSize READ backgroundSize WRITE setBackgroundSize)
    Q_PROPERTY(int BGType READ backgroundType WRITE setBackgroundType)
    Q_PROPERTY(bool OutLine READ outline WRITE setOutline)
    Q_PROPERTY(int LineWidth READ lineWidth WRITE setLineWidth)
public:
    // How the background pixmap is drawn.
    enum BackgroundMode : int32_t { BackgroundCentred = 0, BackgroundStretched = 1, BackgroundTiled = 2 };

    explicit PAContainer(QWidget* parent = nullptr);

    const QPixmap& backgroundPixmap() const { return m_background; }
    // Also takes the pixmap's size as BGSize.
    void setBackgroundPixmap(const QPixmap& pixmap);
    QSize backgroundSize() const { return m_backgroundSize; }
    void setBackgroundSize(const QSize& size) { m_backgroundSize = size; }
    int backgroundType() const { return m_backgroundType; }
    void setBackgroundType(int type);
    const QStringList& title() const { return m_title; }
    void setTitle(const QStringList& title);
    // Empty without a title; computed while painting.
    QRect titleRect() const { return m_titleRect; }
    bool outline() const { return m_outline; }
    void setOutline(bool outline);
    int lineWidth() const { return m_lineWidth; }
    void setLineWidth(int width);
    QColor titleColor() const { return m_titleColour; }
    void setTitleColor(const QColor& colour) { m_titleColour = colour; }

    bool isView() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintBackgroundPixmap(QPainter& painter) const;
    void paintTitle(QPainter& painter);
    void paintFrame(QPainter& painter) const;

    QPixmap m_background;
    QSize m_backgroundSize { 0, 0 };
    int32_t m_backgroundType = BackgroundCentred;
    QStringList m_title;
    QRect m_titleRect;
    bool m_outline = false;
    int32_t m_lineWidth = 3;
    QColor m_titleColour;
};

} // namespace UIWidgets
