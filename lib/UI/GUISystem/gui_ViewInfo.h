#pragma once

#include <QSize>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <cstdint>

namespace UIWidgets {

// What a view holder knows of its view: the layer it opens into, its name (the key of the GUI
// system's holder registry), the size the view had when it was created (invalid before) and
// free per-view properties.
class ViewInfo {
public:
    ViewInfo(const char* layerName, const char* viewName);
    virtual ~ViewInfo();

    const QString& layerName() const { return m_layerName; }
    const QString& viewName() const { return m_viewName; }
    const QSize& size() const { return m_size; }
    void setSize(const QSize& size) { m_size = size; }

    // The entry of `key`, created empty when missing.
    QVariant& property(const QString& key);
    int32_t setProperty(const QString& key, const QVariant& value);
    const QVariantMap& properties() const { return m_properties; }

private:
    QString m_layerName;
    QString m_viewName;
    QSize m_size;
    QVariantMap m_properties;
};

} // namespace UIWidgets
