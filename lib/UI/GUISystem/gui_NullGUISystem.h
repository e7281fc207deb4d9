/*
 * Declares an IGUISystem that holds no state of its own, so one shared instance can serve all
 * callers. It lets a view call its GUI system without first testing whether there is one.
 */
#pragma once

#include "UI/GUISystem/gui_IGUISystem.h"

namespace UIWidgets {

// The GUI system of views that are not inside a GUI window: no collections, requests do
// nothing, lookups find nothing.
class NullGUISystem : public IGUISystem {
public:
    static NullGUISystem& instance();

    // Both collections are nullptr, so callers must test them before use.
    ModelFramework::IModelDataCollection* modelCollection() const override;
    Expression::IExpressionCollection* expressionCollection() const override;
    // The requests answer success, so the result does not tell a caller that nothing was opened,
    // refreshed, closed or notified.
    int32_t openView(const QString& viewName, const QVariantMap& properties, bool post) override;
    int32_t refreshView(const QString& viewName, bool post) override;
    int32_t closeView(const QString& layerName, const QString& viewName, bool post) override;
    int32_t notifyView(
        const QVariantMap& properties, const QString& layerName, const QString& viewName, bool post) override;
    // 0 with 0 in `out`.
    int32_t lookupId(int32_t& out, const QString& name) const override;
    QVariant property(const QString& name) const override;
    ViewCourse& course(const QString& courseName) const override;
    ViewCourse& course(int courseNumber) const override;
    ViewLayer& layer(const QString& layerName) const override;
    ViewCourse& courseOfLayer(const QString& layerName) const override;
    ViewCourse& courseOfView(const QString& viewName) const override;
    ViewLayer& layerOfView(const QString& viewName) const override;
    ViewHolder* holder(const QString& viewName) const override;

private:
    // Private, so that instance() remains the way to get the object.
    NullGUISystem() = default;
};

} // namespace UIWidgets
