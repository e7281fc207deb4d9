/*
 * Sets up the offscreen Qt process the screen benchmarks share, and a console GUI that marks
 * itself as closing when destroyed. The runtime and product settings come up before the
 * QApplication, the artwork after it.
 */
#include "ScreenBenchSupport.h"

#include "ConsoleScreen.h"

#include "TMS/tms.h"
#include "ZephraCore/ZephraProductInfo.h"

#include <QApplication>

namespace SelChBench {

QApplication& application()
{
    static int argc = 1;
    static char name[] = "bench_SelCh";
    static char* argv[] = { name, nullptr };
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Each step runs only if the one before it returned 0.
    static const bool runtime = [] {
        return tmsInitialize() == 0 && ZEPHRA::ZephraProductInfo::getInstance().initialize() == 0
            && ZEPHRA::ZephraProductInfo::getInstance().setMixerType(6) == 0;
    }();
    (void)runtime;
    static QApplication* app = new QApplication(argc, argv);
    ensureArtwork();
    return *app;
}

QuietConsoleGUI::~QuietConsoleGUI()
{
    setClosing();
}

} // namespace SelChBench
