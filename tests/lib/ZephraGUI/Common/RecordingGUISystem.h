#pragma once

#include "UI/GUISystem/gui_GUISystem.h"

#include <QApplication>
#include <QString>
#include <QVariantMap>

#include <vector>

// The application's GUI system while it lives ("GUISystem" below the application); records what
// is opened instead of opening it.
class RecordingGUISystem : public UIWidgets::GUISystem {
public:
    RecordingGUISystem()
        : GUISystem(nullptr, nullptr)
    {
        setParent(QApplication::instance());
    }
    int32_t openView(const QString& viewName, const QVariantMap& properties, bool post) override
    {
        opened.push_back({ viewName, properties, post });
        return 0;
    }
    struct Request {
        QString viewName;
        QVariantMap properties;
        bool post;
    };
    std::vector<Request> opened;
};
