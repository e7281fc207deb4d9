#pragma once

#include "ZephraGUI/ZephraGUISystem.h"

class QApplication;

namespace SelChBench {

// The offscreen application with the runtime, the product settings (mixer type 6: the channel
// counts follow it) and the artwork, made once.
QApplication& application();

// A console GUI system that opens, notifies and refreshes nothing.
class QuietConsoleGUI : public ZEPHRA::ZephraGUISystem {
public:
    ~QuietConsoleGUI() override;
    int32_t openView(const QString&, const QVariantMap&, bool) override { return 0; }
    int32_t notifyView(const QVariantMap&, const QString&, const QString&, bool) override { return 0; }
    int32_t refreshView(const QString&, bool) override { return 0; }
};

} // namespace SelChBench
