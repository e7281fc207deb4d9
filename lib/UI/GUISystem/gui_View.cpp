/*
 * Runs the opening, refreshing and closing of a view as fixed sequences around overridable hooks.
 * A negative answer from the open, refresh or close hook ends the sequence, and a deferred answer
 * leaves its last step to a later call of opened or closed. A direct and a deferred close both end
 * in closed.
 */
#include "UI/GUISystem/gui_View.h"

#include "UI/GUISystem/gui_NullGUISystem.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_Window.h"

#include "klib/Report.h"

#include <QRect>

namespace UIWidgets {

View::View(ViewInfo* viewInfo, QWidget* parent)
    : PAWidget(parent)
    , m_viewInfo(viewInfo)
{
}

View::~View() = default;

bool View::isView() const
{
    return true;
}

int32_t View::open(const QRect& rect, const QVariantMap& properties)
{
    if (!rect.isValid())
        return kResultHookFailed;
    const int32_t opening = eventOpen(rect, properties);
    if (opening < 0) {
        K_DBGBRK();
        return kResultHookFailed;
    }
    // A failure here returns before show, so the view is not put on screen, and no close hook runs
    // to undo eventOpen.
    if (refresh() < 0) {
        K_DBGBRK();
        return kResultHookFailed;
    }
    show();
    // A failing eventOpened is only flagged: the view has been shown by now, and open still
    // answers 0.
    if (opening != kResultDeferred && eventOpened() < 0)
        K_DBGBRK();
    return kResultOk;
}

int32_t View::refresh()
{
    // Slots are rebound first so that eventRefresh works with the bindings of the current names.
    rebindParameters(true);
    if (eventRefresh() < 0) {
        K_DBGBRK();
        return kResultHookFailed;
    }
    return kResultOk;
}

int32_t View::close()
{
    const int32_t closing = eventClose();
    if (closing < 0) {
        K_DBGBRK();
        return kResultHookFailed;
    }
    if (closing == kResultDeferred)
        return kResultOk;
    return closed();
}

int32_t View::notify(const QVariantMap& properties)
{
    eventNotify(properties);
    return kResultOk;
}

int32_t View::eventOpen(const QRect&, const QVariantMap&)
{
    return kResultOk;
}

int32_t View::eventRefresh()
{
    return kResultOk;
}

int32_t View::eventOpened()
{
    return kResultOk;
}

int32_t View::eventClose()
{
    return kResultOk;
}

int32_t View::eventClosed()
{
    return kResultOk;
}

int32_t View::eventNotify(const QVariantMap&)
{
    return kResultOk;
}

int32_t View::opened()
{
    const int32_t result = eventOpened();
    if (result < 0) {
        K_DBGBRK();
        return kResultOk;
    }
    return result;
}

// The qualified QWidget::close matters: a plain close would call View::close and run eventClose
// again. When the toolkit refuses, neither eventClosed nor the signal follows.
int32_t View::closed()
{
    // A view whose holder does not keep it is deleted by the toolkit after this.
    if (!QWidget::close())
        return kResultCloseRefused;
    const int32_t result = eventClosed();
    // Emitted even when eventClosed failed, so listeners learn of the closing either way; the
    // failure goes to the caller.
    emit closingEnded();
    return result;
}

IGUISystem& View::guiSystem() const
{
    const auto* guiWindow = qobject_cast<const Window*>(window());
    if (guiWindow == nullptr || guiWindow->guiSystem() == nullptr) {
        K_DBGBRK();
        return NullGUISystem::instance();
    }
    return *guiWindow->guiSystem();
}

} // namespace UIWidgets
