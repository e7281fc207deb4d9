#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <cstdint>

namespace ModelFramework {
class IModelDataCollection;
}
namespace Expression {
class IExpressionCollection;
}

namespace UIWidgets {

class ViewCourse;
class ViewHolder;
class ViewLayer;

// The one place through which views are opened, refreshed, closed and notified by name. The
// requests never report an outcome: they answer 0 after sending (post false: run at once) or
// posting (post true: run later by the GUI thread's event loop). Lookups never fail; they answer
// the null course or null layer.
class IGUISystem {
public:
    virtual ~IGUISystem() = default;

    virtual ModelFramework::IModelDataCollection* modelCollection() const = 0;
    virtual Expression::IExpressionCollection* expressionCollection() const = 0;

    virtual int32_t openView(const QString& viewName, const QVariantMap& properties, bool post) = 0;
    // A null name refreshes every open view; an empty one refreshes nothing.
    virtual int32_t refreshView(const QString& viewName, bool post) = 0;
    // An empty view name closes whatever the layer shows.
    virtual int32_t closeView(const QString& layerName, const QString& viewName, bool post) = 0;
    // A layer name that names no layer notifies every open view.
    virtual int32_t notifyView(
        const QVariantMap& properties, const QString& layerName, const QString& viewName, bool post)
        = 0;

    // 0 and the number stored under the name; 0x80000000 and 0 when absent.
    virtual int32_t lookupId(int32_t& out, const QString& name) const = 0;
    // An invalid QVariant.
    virtual QVariant property(const QString& name) const = 0;

    virtual ViewCourse& course(const QString& courseName) const = 0;
    // The course at that registration position.
    virtual ViewCourse& course(int courseNumber) const = 0;
    virtual ViewLayer& layer(const QString& layerName) const = 0;
    virtual ViewCourse& courseOfLayer(const QString& layerName) const = 0;
    virtual ViewCourse& courseOfView(const QString& viewName) const = 0;
    virtual ViewLayer& layerOfView(const QString& viewName) const = 0;
    // Null when no holder is registered for the view.
    virtual ViewHolder* holder(const QString& viewName) const = 0;
};

} // namespace UIWidgets
