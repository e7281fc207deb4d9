/*
 * Holds the constant table that ties each console module's name to its handler function and its
 * Japanese label, and hands it out as a bare pointer, so a caller must use kConsoleModuleCount to
 * know where it ends.
 */
#include "dbgc/modules/dbgc_ModuleTable.h"

#include "dbgc/modules/dbgc_ModuleForward.h"
#include "dbgc/modules/dbgc_ModuleMMS.h"
#include "dbgc/modules/dbgc_ModuleMemories.h"
#include "dbgc/modules/dbgc_ModuleRecPlay.h"
#include "dbgc/modules/dbgc_ModuleSync.h"
#include "dbgc/modules/dbgc_ModuleThread.h"

namespace DBGC {

namespace {

    // The array size is fixed by the constant, so a row too many fails to compile but a missing
    // one does not; change both together.
    const ModuleEntry kModules[kConsoleModuleCount] = {
        { "Top", &topModule, "基本コマンド" },
        { "Thread", &threadModule, "Threadコマンド" },
        { "Dsp", &dspModule, "DSPコマンド" },
        { "Hui", &huiModule, "HUIコマンド" },
        { "Scene", &sceneModule, "Sceneコマンド" },
        { "Library", &libraryModule, "Libraryコマンド" },
        { "Initialize", &initializeModule, "Initializeコマンド" },
        { "RecPlay", &recPlayModule, "RecPlayコマンド" },
        { "Sync", &syncModule, "Syncコマンド" },
        { "SlotCtrl", &slotCtrlModule, "SlotControlコマンド" },
        { "Mms", &mmsModule, "MMSコマンド" },
    };

} // namespace

const ModuleEntry* consoleModules()
{
    return kModules;
}

} // namespace DBGC
