#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

class QWidget;

namespace UIWidgets {

class ViewLayer;

// A window with an ordered stack of named layers (bottom layer first). The window and the
// layers belong to the application.
class ViewCourse {
public:
    ViewCourse();
    virtual ~ViewCourse();
    ViewCourse(const ViewCourse&) = delete;
    ViewCourse& operator=(const ViewCourse&) = delete;

    // 0x80000000 for a null window; else stores both and empties the layer list.
    virtual int32_t initialise(const QString& name, QWidget* window);
    // Appends above the layers present. 0x80000000 (reported) without a window, 0x80000001 for a
    // null layer.
    virtual int32_t addLayer(ViewLayer* layer);
    virtual bool isNull() const;

    // The course's layer of that name, else the null layer (reported when there is no window).
    ViewLayer& layer(const QString& name) const;
    // Appends the names of the higher layers whose base layer is `layerName` (direct children
    // only). 0x80000000 when the layer is not in the course or there is no window (reported).
    int32_t childLayers(QStringList& out, const QString& layerName) const;

    const QString& name() const { return m_name; }
    QWidget* window() const { return m_window; }
    const QList<ViewLayer*>& layers() const { return m_layers; }

private:
    int32_t indexOfLayer(const QString& name) const;

    QString m_name;
    QWidget* m_window = nullptr;
    QList<ViewLayer*> m_layers;
};

} // namespace UIWidgets
