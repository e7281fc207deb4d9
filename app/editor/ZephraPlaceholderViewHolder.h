#pragma once

#include "UI/GUISystem/gui_ViewHolder.h"

#include <QString>

namespace UIWidgets {
class GUISystem;
}

namespace ZEPHRA {

// The holder of a registered view whose class comes later: it builds a placeholder of the size
// of its layer that records the class it stands for.
class ZephraPlaceholderViewHolder : public UIWidgets::ViewHolder {
    Q_OBJECT
public:
    ZephraPlaceholderViewHolder(
        QObject* parent, const char* layerName, const char* viewName, bool keepInstance, const char* className);
    ~ZephraPlaceholderViewHolder() override;

    UIWidgets::View* createView(QWidget* parent) override;
    const QString& className() const { return m_className; }

protected:
    // The GUI system as the model reader; null when it is not one.
    UIWidgets::GUISystem* modelReader() const;
    // The view made the size of its layer; null stays null.
    UIWidgets::View* sizedToLayer(UIWidgets::View* view);

private:
    QString m_className;
};

// "View_SelChView": refused on the home key modes that show the channel strip only, unless the
// open comes from a bookmark.
class ViewHolder_SelChView : public ZephraPlaceholderViewHolder {
    Q_OBJECT
public:
    ViewHolder_SelChView(QObject* parent, const char* layerName, const char* viewName, bool keepInstance);
    bool canOpen(const QVariantMap& properties) override;
};

} // namespace ZEPHRA
