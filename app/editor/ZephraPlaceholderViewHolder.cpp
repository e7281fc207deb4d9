#include "editor/ZephraPlaceholderViewHolder.h"

#include "UI/GUISystem/gui_GUISystem.h"
#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "ZephraCore/ZephraChInfo.h"
#include "editor/ZephraPlaceholderView.h"
#include "klib/KVariant.h"

#include <new>

namespace ZEPHRA {

namespace {

    const QString kSelectedChannelPath = QStringLiteral("/ConsoleSetup/Common:0/SelectedCH:0");

} // namespace

ZephraPlaceholderViewHolder::ZephraPlaceholderViewHolder(
    QObject* parent, const char* layerName, const char* viewName, bool keepInstance, const char* className)
    : UIWidgets::ViewHolder(parent, layerName, viewName, keepInstance)
    , m_className(QString::fromLatin1(className))
{
}

ZephraPlaceholderViewHolder::~ZephraPlaceholderViewHolder() = default;

UIWidgets::View* ZephraPlaceholderViewHolder::createView(QWidget* parent)
{
    return sizedToLayer(new (std::nothrow) ZephraPlaceholderView(&viewInfo(), parent, m_className));
}

UIWidgets::View* ZephraPlaceholderViewHolder::sizedToLayer(UIWidgets::View* view)
{
    if (view != nullptr)
        view->resize(guiSystem().layer(viewInfo().layerName()).rect().size());
    return view;
}

UIWidgets::GUISystem* ZephraPlaceholderViewHolder::modelReader() const
{
    return dynamic_cast<UIWidgets::GUISystem*>(&guiSystem());
}

ViewHolder_ServiceLibrary::ViewHolder_ServiceLibrary(
    QObject* parent, const char* layerName, const char* viewName, bool keepInstance)
    : ZephraPlaceholderViewHolder(parent, layerName, viewName, keepInstance, "View_ServiceLibrary")
{
}

bool ViewHolder_ServiceLibrary::canOpen(const QVariantMap&)
{
    const UIWidgets::GUISystem* reader = modelReader();
    if (reader == nullptr)
        return false;
    const KVariant value = reader->getParameterValue(kSelectedChannelPath);
    if (!value.isValid())
        return false;
    const int32_t kind = ZephraChInfo(static_cast<uint32_t>(value.getInteger())).getKind();
    return kind >= 3 && kind <= 15 && kind != 7 && kind != 8 && kind != 11;
}

} // namespace ZEPHRA
