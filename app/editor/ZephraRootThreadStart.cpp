/*
 * Brings up the root thread in a fixed order: leftovers of a save are removed, the root is
 * initialised, then the GUI is attached. A failed initialisation gives false; a failed attach is
 * logged and still gives true.
 */
#include "editor/ZephraRootThreadStart.h"

#include "editor/EditorSaveLeftovers.h"
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraClientSystemThread.h"
#include "editor/ZephraClientWindow.h"
#include "editor/ZephraEditorSetting.h"

#include <QTimer>

#include <cstdio>

namespace ZEPHRA {

bool startRootThread(ZephraClientGUI& gui, ZephraClientSystemThread& root)
{
    // Before "DeviceControl" runs: no save can be under way.
    removeLeftoversOfSave(ZephraEditorSetting::getInstance().lastSavedFile);
    // Any non-zero code counts as a failure, not just a negative one.
    const int32_t initialized = root.initializeRoot();
    if (initialized != 0) {
        // Unsigned because %X expects it: -1 prints as 0xFFFFFFFF.
        const unsigned code = static_cast<unsigned>(initialized);
        root.log("[E] ZephraClientSystemThread[System]::initialize - Cannot start (0x%08X)!\n", code);
        std::fprintf(stderr, "[E] tz8-editor: the root thread \"System\" cannot start (0x%08X); the editor ends\n", code);
        // The last window counts as closed only inside the event loop.
        if (ZephraClientWindow* window = gui.mainWindow())
            QTimer::singleShot(0, window, [window] { window->closeWithoutPrompt(); });
        return false;
    }
    const int32_t attached = gui.attachSystemThread(&root, &root.getLogger());
    if (attached != 0)
        root.log("[E] ZephraClientSystemThread[System] - the GUI did not attach (0x%08X)!\n",
            static_cast<unsigned>(attached));
    return true;
}

} // namespace ZEPHRA
