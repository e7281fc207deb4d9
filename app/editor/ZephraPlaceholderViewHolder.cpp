#include "editor/ZephraPlaceholderViewHolder.h"

#include "UI/GUISystem/gui_GUISystem.h"
#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "editor/ZephraPlaceholderView.h"
#include "klib/KVariant.h"

#include <new>

namespace ZEPHRA {

namespace {

    const QString kReasonKey = QStringLiteral("_Reason");
    const QString kBookmark = QStringLiteral("Bookmark");
    const QString kHomeKeyModePath = QStringLiteral("/StaticSetup/Preference:0/HomeKey:0/Mode:0");

    bool fromBookmark(const QVariantMap& properties)
    {
        return properties.value(kReasonKey).toString() == kBookmark;
    }

    // The home key mode; false when it cannot be read.
    bool readHomeKeyMode(const UIWidgets::GUISystem* reader, int32_t& mode)
    {
        if (reader == nullptr)
            return false;
        const KVariant value = reader->getParameterValue(kHomeKeyModePath);
        bool ok = false;
        mode = value.toInt(&ok);
        return value.isValid() && ok;
    }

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

ViewHolder_SelChView::ViewHolder_SelChView(
    QObject* parent, const char* layerName, const char* viewName, bool keepInstance)
    : ZephraPlaceholderViewHolder(parent, layerName, viewName, keepInstance, "View_SelChView")
{
}

bool ViewHolder_SelChView::canOpen(const QVariantMap& properties)
{
    if (fromBookmark(properties))
        return true;
    int32_t mode = 0;
    return !readHomeKeyMode(modelReader(), mode) || mode < 0 || mode > 2;
}

} // namespace ZEPHRA
