#pragma once

#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"

#include <QPainter>
#include <QPixmap>

#include <QPoint>
#include <QTouchDevice>
#include <QTouchEvent>
#include <QWidget>

#include <array>
#include <cstdint>
#include <limits>
#include <memory>

namespace ZEPHRA {

// How the EQ panel and the EQ page find the handle a press meant, count the fingers of a pinch
// and paint a handle. GUI thread only.
namespace SelChEQHandles {

    // The handle shown in `owner` whose rectangle holds the point and whose centre is nearest by
    // Manhattan distance; on a tie the later handle. Disabled handles count only when
    // `withDisabled`. -1 for none.
    template <size_t N>
    int32_t nearestHandle(const std::array<UIWidgets::PAButton*, N>& handles, const QWidget& owner,
        const QPoint& point, bool withDisabled)
    {
        int32_t found = -1;
        int nearest = std::numeric_limits<int>::max();
        for (size_t index = 0; index < N; ++index) {
            const UIWidgets::PAButton* candidate = handles[index];
            if (candidate == nullptr || !candidate->isVisibleTo(&owner)
                || (!withDisabled && !candidate->isEnabled()) || !candidate->geometry().contains(point))
                continue;
            const int distance = (candidate->geometry().center() - point).manhattanLength();
            if (distance <= nearest) {
                nearest = distance;
                found = int32_t(index);
            }
        }
        return found;
    }

    // Finds the owner's "Graph", connects its paint, mouse and touch delegates to the owner's
    // paintGraph, mouseGraph and touchGraph, gives it a transparent picture of its size and puts
    // the handles on it: 82 x 88, clickable, not opaque, named by the rows' names and tagged
    // from 3, their paint, panel, focus, mouse and touch delegates connected to the owner's slots
    // of those names. Null (nothing made) without a graph.
    template <class Owner, class Row, size_t N>
    UIWidgets::PABase* buildGraph(Owner& owner, std::array<UIWidgets::PAButton*, N>& handles, const Row (&rows)[N],
        std::unique_ptr<QPixmap>& picture)
    {
        auto* graph = owner.template findChild<UIWidgets::PABase*>(QStringLiteral("Graph"));
        if (graph == nullptr)
            return nullptr;
        QObject::connect(graph, &UIWidgets::PAWidget::delegatePaintEvent, &owner, &Owner::paintGraph);
        QObject::connect(graph, &UIWidgets::PAWidget::delegateMouseEvent, &owner, &Owner::mouseGraph);
        QObject::connect(graph, &UIWidgets::PAWidget::delegateTouchEvent, &owner, &Owner::touchGraph);
        // Without a touch device graph and handles work by mouse alone.
        const bool touch = !QTouchDevice::devices().isEmpty();
        if (touch)
            graph->setAttribute(Qt::WA_AcceptTouchEvents);
        picture = std::make_unique<QPixmap>(graph->size());
        picture->fill(Qt::transparent);
        constexpr int32_t kFirstTag = 3;
        for (size_t index = 0; index < N; ++index) {
            const QString name = QString::fromLatin1(rows[index].name);
            auto* handle = new UIWidgets::PAButton(graph, 0, name, 0);
            handle->setTag(kFirstTag + int32_t(index));
            handle->setObjectName(name);
            handle->resize(82, 88);
            handle->setClickable(true);
            handle->setOpaquePaintEvent(false);
            handle->setFocusPolicy(Qt::ClickFocus);
            if (touch)
                handle->setAttribute(Qt::WA_AcceptTouchEvents);
            QObject::connect(handle, &UIWidgets::PAWidget::delegatePaintEvent, &owner, &Owner::paintHandle);
            QObject::connect(handle, &UIWidgets::PAWidget::delegatePanelEncoderEvent, &owner, &Owner::encoderHandle);
            QObject::connect(handle, &UIWidgets::PAWidget::delegatePanelButtonEvent, &owner, &Owner::panelHandle);
            QObject::connect(handle, &UIWidgets::PAWidget::delegateTouchEvent, &owner, &Owner::touchGraph);
            QObject::connect(handle, &UIWidgets::PAWidget::delegateFocusEvent, &owner, &Owner::focusHandle);
            QObject::connect(handle, &UIWidgets::PAWidget::delegateMouseEvent, &owner, &Owner::mouseHandle);
            handles[index] = handle;
        }
        return graph;
    }

    // The fingers down: pressed, moved or stationary.
    inline int fingersDown(const QTouchEvent& event)
    {
        int down = 0;
        for (const QTouchEvent::TouchPoint& point : event.touchPoints()) {
            if (point.state() != Qt::TouchPointReleased)
                ++down;
        }
        return down;
    }

    // The pictures of a handle's faces.
    struct HandleFaces {
        const char* disabled;
        const char* plain;
        const char* focused;
        // The blinking ring under a focused face: while dragged, and by knob assign 1 to 3.
        const char* ring;
        const char* ringF;
        const char* ringG;
        const char* ringQ;
    };

    // Paints a handle: its disabled or plain face, or, focused, the ring at the blink's opacity
    // ((1 - v) x 0.7 + 0.3) under its focused face.
    inline void paintHandle(QPainter& painter, const UIWidgets::PAButton& handle, bool focused, int32_t knobAssign,
        qreal blink, const HandleFaces& faces)
    {
        const auto draw = [&painter](const char* path) {
            painter.drawPixmap(0, 0, UIWidgets::ResourceCache::instance().pixmap(QString::fromLatin1(path)));
        };
        if (!handle.isEnabled()) {
            draw(faces.disabled);
            return;
        }
        if (!focused) {
            draw(faces.plain);
            return;
        }
        const char* const rings[] = { faces.ring, faces.ringF, faces.ringG, faces.ringQ };
        const bool byAssign = !handle.isHandled() && knobAssign >= 1 && knobAssign <= 3;
        painter.setOpacity((1.0 - blink) * 0.7 + 0.3);
        draw(byAssign ? rings[knobAssign] : faces.ring);
        painter.setOpacity(1.0);
        draw(faces.focused);
    }

} // namespace SelChEQHandles
} // namespace ZEPHRA
