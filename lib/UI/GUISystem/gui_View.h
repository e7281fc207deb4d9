#pragma once

#include "UI/GUISystem/gui_PAWidget.h"

#include <QVariantMap>

class QRect;

namespace UIWidgets {

class IGUISystem;
class ViewInfo;

// A page of the console screen, created by its view holder and opened, refreshed, closed and
// notified through the GUI system. Each request runs a fixed sequence of hooks that concrete
// views override; an open or close hook answering 10 defers the end of the opening or closing
// (the view calls its opened or closed slot itself later).
class View : public PAWidget {
    Q_OBJECT
public:
    // The view info belongs to the holder.
    View(ViewInfo* viewInfo, QWidget* parent);
    ~View() override;

    bool isView() const override;

    // eventOpen, refresh, show, eventOpened (unless deferred). 0x80000002 for an invalid
    // rectangle or a failing hook.
    virtual int32_t open(const QRect& rect, const QVariantMap& properties);
    // Rebinds every slot below whose name now evaluates differently, then eventRefresh.
    virtual int32_t refresh();
    // eventClose, then closes the widget unless deferred, then eventClosed. 0x80000008 when the
    // toolkit refuses to close.
    virtual int32_t close();
    // eventNotify; 0 whatever it answers.
    virtual int32_t notify(const QVariantMap& properties);

    // Hooks; the base answers 0. eventOpen places the view (the rectangle is centred in its
    // layer) and reads the property map.
    virtual int32_t eventOpen(const QRect& rect, const QVariantMap& properties);
    virtual int32_t eventRefresh();
    virtual int32_t eventOpened();
    virtual int32_t eventClose();
    virtual int32_t eventClosed();
    virtual int32_t eventNotify(const QVariantMap& properties);

    // The GUI system of the view's window; the null one (reported) outside a GUI window.
    IGUISystem& guiSystem() const;
    ViewInfo* viewInfo() const { return m_viewInfo; }

public slots:
    // Ends a deferred opening.
    int32_t opened();
    // Ends a deferred closing.
    int32_t closed();

signals:
    // The view has closed: hidden, eventClosed run.
    void closingEnded();

private:
    ViewInfo* m_viewInfo;
};

} // namespace UIWidgets
