#include "editor/EditorInputGate.h"

#include "editor/ZephraClientWindow.h"
#include "editor/ZephraEditorWindow.h"
#include "editor/ZephraGraphicsView.h"

#include <QApplication>
#include <QWidget>

namespace ZEPHRA {

namespace {

    // The editor window, its hosting view or the view's viewport; the main window itself counts
    // as well (a key with no focus widget goes there).
    bool isInEditor(const ZephraClientWindow& window, const QObject* target)
    {
        const auto* widget = qobject_cast<const QWidget*>(target);
        if (widget == nullptr)
            return false;
        const QWidget* editor = window.editorWindow();
        if (editor != nullptr && (widget == editor || editor->isAncestorOf(widget)))
            return true;
        const ZephraGraphicsView* view = window.graphicsView();
        if (view != nullptr && (widget == view || widget == view->viewport()))
            return true;
        return widget == &window;
    }

} // namespace

namespace EditorInputGate {

    bool reachesConsole(const ZephraClientWindow* window, const QObject* target)
    {
        if (window == nullptr || QApplication::activePopupWidget() != nullptr
            || QApplication::activeModalWidget() != nullptr || QApplication::activeWindow() != window)
            return false;
        return isInEditor(*window, target);
    }

    bool heldByBox(const ZephraClientWindow* window, const QWidget* box, const QObject* target)
    {
        if (window == nullptr || !isInEditor(*window, target))
            return false;
        const auto* widget = static_cast<const QWidget*>(target);
        // The hosting view passes the event on to the widget under the pointer, judged there.
        const ZephraGraphicsView* view = window->graphicsView();
        if (view != nullptr && (widget == view || widget == view->viewport()))
            return false;
        return box == nullptr || !(widget == box || box->isAncestorOf(widget));
    }

} // namespace EditorInputGate

} // namespace ZEPHRA
