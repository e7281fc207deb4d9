#pragma once

#include "UI/GUISystem/gui_ViewHolder.h"

#include <QString>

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

private:
    // The view made the size of its layer; null stays null.
    UIWidgets::View* sizedToLayer(UIWidgets::View* view);

    QString m_className;
};

} // namespace ZEPHRA
