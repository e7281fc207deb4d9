/*
 * Keeps a window's layers in a list from bottom to top and finds them by name. A window has to be
 * set through initialise before layers can be added or looked up. The layers are held as plain
 * pointers and not deleted here, so they must outlive their use through the course.
 */
#include "UI/GUISystem/gui_ViewCourse.h"

#include "UI/GUISystem/gui_NullViewLayer.h"
#include "UI/GUISystem/gui_Result.h"

#include "klib/Report.h"

namespace UIWidgets {

ViewCourse::ViewCourse() = default;

ViewCourse::~ViewCourse() = default;

int32_t ViewCourse::initialise(const QString& name, QWidget* window)
{
    if (window == nullptr)
        return kResultFailed;
    m_name = name;
    m_window = window;
    // Only the pointers are dropped. A null window returns before this and leaves the earlier
    // name, window and layers in place.
    m_layers.clear();
    return kResultOk;
}

int32_t ViewCourse::addLayer(ViewLayer* layer)
{
    if (m_window == nullptr) {
        K_DBGBRK();
        return kResultFailed;
    }
    if (layer == nullptr)
        return kResultBadArgument;
    m_layers.append(layer);
    return kResultOk;
}

bool ViewCourse::isNull() const
{
    return false;
}

ViewLayer& ViewCourse::layer(const QString& name) const
{
    if (m_window == nullptr) {
        K_DBGBRK();
        return NullViewLayer::instance();
    }
    const int index = indexOfLayer(name);
    if (index < 0)
        return NullViewLayer::instance();
    return *m_layers.at(index);
}

int32_t ViewCourse::childLayers(QStringList& out, const QString& layerName) const
{
    if (m_window == nullptr) {
        K_DBGBRK();
        return kResultFailed;
    }
    const int index = indexOfLayer(layerName);
    if (index < 0)
        return kResultFailed;
    // The search starts above the base layer, and names are appended, so what the list already
    // holds stays.
    for (int i = index + 1; i < m_layers.size(); ++i) {
        if (m_layers.at(i)->baseLayerName() == layerName)
            out.append(m_layers.at(i)->name());
    }
    return kResultOk;
}

int32_t ViewCourse::indexOfLayer(const QString& name) const
{
    // addLayer does not refuse a duplicate name; the search runs from the bottom, so the lowest
    // layer of that name is found.
    for (int i = 0; i < m_layers.size(); ++i) {
        if (m_layers.at(i)->name() == name)
            return i;
    }
    return -1;
}

} // namespace UIWidgets
