#pragma once

#include <QRect>
#include <QString>

#include <cstdint>

class QSize;

namespace UIWidgets {

// A named rectangle of a course window that shows at most one view at a time. A layer with a
// base layer belongs to it: closing the base layer's view first closes this layer's view.
class ViewLayer {
public:
    ViewLayer();
    virtual ~ViewLayer();
    ViewLayer(const ViewLayer&) = delete;
    ViewLayer& operator=(const ViewLayer&) = delete;

    virtual int32_t initialise(
        const QString& name, const QString& baseLayerName, int32_t x, int32_t y, int32_t width, int32_t height);
    virtual bool isNull() const;
    virtual int32_t setCurrentView(const QString& viewName);
    virtual int32_t clearCurrentView();
    // The rectangle of `size` centred in the layer (integer halves; a view larger than the
    // layer gets negative offsets).
    virtual int32_t centeredRect(QRect& out, const QSize& size) const;

    const QString& name() const { return m_name; }
    const QString& baseLayerName() const { return m_baseLayerName; }
    const QRect& rect() const { return m_rect; }
    // Empty when the layer shows no view.
    const QString& currentView() const { return m_currentView; }
    bool hasView() const { return !m_currentView.isEmpty(); }

private:
    QString m_name;
    QString m_baseLayerName;
    QRect m_rect;
    QString m_currentView;
};

} // namespace UIWidgets
