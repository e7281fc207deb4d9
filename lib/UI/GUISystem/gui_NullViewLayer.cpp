/*
 * Provides the one shared layer that stands for "none", recognised by isNull().
 */
#include "UI/GUISystem/gui_NullViewLayer.h"

#include "UI/GUISystem/gui_Result.h"

namespace UIWidgets {

NullViewLayer& NullViewLayer::instance()
{
    static NullViewLayer layer;
    return layer;
}

int32_t NullViewLayer::initialise(const QString&, const QString&, int32_t, int32_t, int32_t, int32_t)
{
    return kResultOk;
}

bool NullViewLayer::isNull() const
{
    return true;
}

int32_t NullViewLayer::setCurrentView(const QString&)
{
    return kResultOk;
}

int32_t NullViewLayer::clearCurrentView()
{
    return kResultOk;
}

int32_t NullViewLayer::centeredRect(QRect&, const QSize&) const
{
    // `out` is not written despite the success, so the caller must give the rectangle a value
    // beforehand.
    return kResultOk;
}

} // namespace UIWidgets
