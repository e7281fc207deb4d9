/*
 * Holds a view's layer and view names, converted from UTF-8 once at construction, beside a
 * property map that callers fill and read by key.
 */
#include "UI/GUISystem/gui_ViewInfo.h"

#include "UI/GUISystem/gui_Result.h"

namespace UIWidgets {

ViewInfo::ViewInfo(const char* layerName, const char* viewName)
    : m_layerName(QString::fromUtf8(layerName))
    , m_viewName(QString::fromUtf8(viewName))
{
}

ViewInfo::~ViewInfo() = default;

QVariant& ViewInfo::property(const QString& key)
{
    return m_properties[key];
}

int32_t ViewInfo::setProperty(const QString& key, const QVariant& value)
{
    m_properties.insert(key, value);
    return kResultOk;
}

} // namespace UIWidgets
