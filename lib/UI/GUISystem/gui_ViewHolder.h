#pragma once

#include "UI/GUISystem/gui_ViewInfo.h"

#include <QObject>
#include <QVariantMap>

#include <cstdint>

class QRect;
class QWidget;

namespace UIWidgets {

class IGUISystem;
class PAWidget;
class View;
class ViewCourse;

// The per-view-name factory registered with the GUI system: creates the view the first time it
// is opened, keeps it after close or lets it be deleted (so every open creates a new one), and
// forwards the GUI system's requests to it.
class ViewHolder : public QObject {
    Q_OBJECT
public:
    ViewHolder(QObject* parent, const char* layerName, const char* viewName, bool keepInstance);
    ~ViewHolder() override;

    // May refuse an open.
    virtual bool canOpen(const QVariantMap& properties);
    virtual bool canClose();
    // Builds the view with the holder's view info and the given parent; the base builds none.
    virtual View* createView(QWidget* parent);

    // 0 when a kept instance exists or a new one was created; 0x80000000 without GUI system,
    // course or view. A kept instance that waits outside its window comes back under its course
    // window.
    int32_t createInstance();
    // The view's operation and its result; 0x80000000 without instance.
    int32_t openInstance(const QRect& rect, const QVariantMap& properties);
    int32_t refreshInstance();
    int32_t closeInstance();
    int32_t notifyInstance(const QVariantMap& properties);
    // An open instance hidden under the views of upper layers waits outside its window like a
    // closed one. showInstance brings it back and shows it: true when it was hidden.
    void hideInstance();
    bool showInstance();

    int32_t setGUISystem(IGUISystem* guiSystem);
    // The null GUI system while none is set.
    IGUISystem& guiSystem() const;

    ViewInfo& viewInfo() { return m_viewInfo; }
    const ViewInfo& viewInfo() const { return m_viewInfo; }
    bool keepInstance() const { return m_keepInstance; }
    // Where the holder's kept view waits outside its window, and the parts of it that the view
    // keeps out of the window's tree: the parking of the course window's window. Null outside a
    // GUI window.
    PAWidget* parking() const;
    // The live view, or null.
    View* instance() const { return m_instance; }

public slots:
    void instanceDestroyed(QObject* pDestroyedWidget);

private:
    // A kept instance that closed and is still closed once the close request is over leaves its
    // course window for the window's parking; one moved elsewhere by its owner stays there.
    void parkClosedInstance();
    // Between the course window and its window's parking, from where the holder put it only.
    void park();
    void unpark();
    // A move puts the widget on top: back under the lowest view of the layers above its own, where
    // the GUI system stacked it.
    void stackUnderUpperLayers(const ViewCourse& course);

    IGUISystem* m_guiSystem = nullptr;
    ViewInfo m_viewInfo;
    bool m_keepInstance;
    View* m_instance = nullptr;
};

} // namespace UIWidgets
