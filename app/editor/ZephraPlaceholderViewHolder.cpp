/*
 * Builds placeholder views for one layer and view name, and gives each the size of that layer
 * before handing it over.
 */
#include "editor/ZephraPlaceholderViewHolder.h"

#include "UI/GUISystem/gui_GUISystem.h"
#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "editor/ZephraPlaceholderView.h"

#include <new>

namespace ZEPHRA {

// The class name is copied into a QString, so the caller's text need not outlive the call.
ZephraPlaceholderViewHolder::ZephraPlaceholderViewHolder(
    QObject* parent, const char* layerName, const char* viewName, bool keepInstance, const char* className)
    : UIWidgets::ViewHolder(parent, layerName, viewName, keepInstance)
    , m_className(QString::fromLatin1(className))
{
}

ZephraPlaceholderViewHolder::~ZephraPlaceholderViewHolder() = default;

UIWidgets::View* ZephraPlaceholderViewHolder::createView(QWidget* parent)
{
    // A failed allocation gives null, which sizedToLayer() passes on without asking for the layer.
    return sizedToLayer(new (std::nothrow) ZephraPlaceholderView(&viewInfo(), parent, m_className));
}

UIWidgets::View* ZephraPlaceholderViewHolder::sizedToLayer(UIWidgets::View* view)
{
    if (view != nullptr)
        view->resize(guiSystem().layer(viewInfo().layerName()).rect().size());
    return view;
}

} // namespace ZEPHRA
