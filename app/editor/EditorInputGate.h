#pragma once

class QObject;
class QWidget;

namespace ZEPHRA {

class ZephraClientWindow;

// Where the editor's mouse, key and wheel input may reach the console's own handling. Keys and
// the wheel turn the console's encoder only when they are aimed at the editor window of the
// active main window and no menu, popup, dialog or other window has the input; what the
// toolkit would deliver elsewhere (an open menu's arrow keys, a dialog's Return) goes there.
// GUI thread.
namespace EditorInputGate {

    // The target is the main window's editor window or the view that hosts it, the main window
    // is the active window, and no popup (an open menu) or modal dialog is up.
    bool reachesConsole(const ZephraClientWindow* window, const QObject* target);

    // While a box of the editor is up, input aimed at the editor window anywhere outside the box
    // is held back (the box is modal for the whole window).
    bool heldByBox(const ZephraClientWindow* window, const QWidget* box, const QObject* target);

} // namespace EditorInputGate

} // namespace ZEPHRA
