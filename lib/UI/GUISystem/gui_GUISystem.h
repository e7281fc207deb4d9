#pragma once

#include "UI/GUISystem/gui_IGUISystem.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QStringList>

#include <deque>
#include <memory>
#include <mutex>

class KVariant;

namespace UIWidgets {

class HUIButtonEvent;
class HUIEncoderEvent;
class HUIEvent;
class ViewCourse;
class ViewHolder;
class ViewLayer;

// The GUI system: the registry of view courses, layers and view holders, the executor of the
// open, refresh, close and notify requests, and the router of console panel events. Found by
// other code as the application's child object named "GUISystem". GUI thread only, except the
// posted requests, which any thread may make.
class GUISystem : public QObject, public IGUISystem {
    Q_OBJECT
public:
    // The collections are not owned.
    GUISystem(
        ModelFramework::IModelDataCollection* modelCollection, Expression::IExpressionCollection* expressionCollection);
    ~GUISystem() override;

    ModelFramework::IModelDataCollection* modelCollection() const override;
    Expression::IExpressionCollection* expressionCollection() const override;
    int32_t openView(const QString& viewName, const QVariantMap& properties, bool post) override;
    int32_t refreshView(const QString& viewName, bool post) override;
    int32_t closeView(const QString& layerName, const QString& viewName, bool post) override;
    int32_t notifyView(
        const QVariantMap& properties, const QString& layerName, const QString& viewName, bool post) override;
    int32_t lookupId(int32_t& out, const QString& name) const override;
    QVariant property(const QString& name) const override;
    ViewCourse& course(const QString& courseName) const override;
    ViewCourse& course(int courseNumber) const override;
    ViewLayer& layer(const QString& layerName) const override;
    ViewCourse& courseOfLayer(const QString& layerName) const override;
    ViewCourse& courseOfView(const QString& viewName) const override;
    ViewLayer& layerOfView(const QString& viewName) const override;
    ViewHolder* holder(const QString& viewName) const override;

    // Appends the course (its position is the course number of panel events); 0x80000000 for a
    // null course or one already registered.
    int32_t registerCourse(ViewCourse* course);
    // Stores the holder under its view name (replacing an earlier one) and gives it this GUI
    // system; 0x80000000 for a null holder.
    int32_t registerViewHolder(ViewHolder* holder);
    // From now on no request is executed and no panel event routed. 0.
    int32_t setClosing();
    bool isClosing() const { return m_closing; }

    // The value of the parameter at an absolute address, read through the model collection;
    // empty when there is no collection or no such parameter.
    KVariant getParameterValue(const QString& address) const;
    // Writes the parameter at an absolute address: the write's result, or 0x80000000 when there
    // is no collection or no such parameter.
    int32_t setParameterValue(const QString& address, const KVariant& value);

    // The executors of the four requests: 0 or 0x80000000, never reported to the requester.
    int32_t doOpenView(const QString& viewName, const QVariantMap& properties);
    int32_t doCloseLayer(const QString& layerName, const QString& viewName);
    int32_t doRefreshView(const QString& viewName);
    int32_t doNotifyView(const QVariantMap& properties, const QString& layerName, const QString& viewName);
    // Whether a posted request to open a view of that layer waits to run. GUI thread.
    bool isOpenPosted(const QString& layerName) const;

    bool event(QEvent* event) override;

    // Hooks after a view opened and after a layer's view closed; 0.
    virtual int32_t onViewOpened(const QString& layerName, const QString& viewName);
    virtual int32_t onViewClosed(const QString& layerName, const QString& viewName);
    // Handlers of panel events of kind 0; false (not handled).
    virtual bool panelEncoderEvent(HUIEncoderEvent* event);
    virtual bool panelPotentiometerEvent(HUIEvent* event);
    virtual bool panelTouchSensePressEvent(HUIEvent* event);
    virtual bool panelTouchSenseReleaseEvent(HUIEvent* event);
    virtual bool panelButtonPressEvent(HUIButtonEvent* event);
    virtual bool panelButtonEventA(HUIButtonEvent* event);
    virtual bool panelButtonEventB(HUIButtonEvent* event);
    virtual bool panelButtonReleaseEvent(HUIButtonEvent* event);
    // Restacks the views of the course in layer order; 0x80000000 (reported) for a null course or
    // one without window.
    virtual int32_t raiseCourse(ViewCourse& course);
    // Asked before the child layers of `layerName` are closed; a negative result keeps them open.
    virtual int32_t canCloseLayers(const QStringList& childLayerNames, const QString& layerName);

protected:
    // Fills the name-to-number map that lookupId reads.
    void setId(const QString& name, int32_t value);

private:
    void deliver(QEvent* request, bool post);
    // Runs the oldest posted request; one call is queued per request.
    Q_INVOKABLE void runPostedRequest();
    void executeRequest(QEvent* request);
    bool routePanelEvent(HUIEvent* event);
    bool handleOwnPanelEvent(HUIEvent* event);
    bool offerToViews(HUIEvent* event, const ViewCourse& course);
    // Calls `visit` with the holder of every open view: courses in order, layers bottom up.
    template <typename Visitor> int32_t forEachOpenView(Visitor visit);

    ModelFramework::IModelDataCollection* m_modelCollection;
    Expression::IExpressionCollection* m_expressionCollection;
    QList<ViewCourse*> m_courses;
    QMap<QString, ViewHolder*> m_holders;
    QMap<QString, int32_t> m_ids;
    bool m_closing = false;
    mutable std::mutex m_postedMutex;
    std::deque<std::unique_ptr<QEvent>> m_posted;
};

} // namespace UIWidgets
