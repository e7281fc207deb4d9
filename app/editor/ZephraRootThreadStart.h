#pragma once

namespace ZEPHRA {

class ZephraClientGUI;
class ZephraClientSystemThread;

// Initialises "System" and attaches the GUI controller to it; the attach starts "System" and
// waits, without a time-out, until it runs. A root that could not be initialised would never
// run: then nothing is attached, an "[E]" line goes to its log and to the standard error, and
// the main window is closed as soon as the event loop runs, without a prompt, so that the editor
// ends the way it does after any close. False in that case.
bool startRootThread(ZephraClientGUI& gui, ZephraClientSystemThread& root);

} // namespace ZEPHRA
