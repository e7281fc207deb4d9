#pragma once

#include "editor/ZephraTerminationSignals.h"

#include <QObject>

namespace ZEPHRA {

// Ends the editor in order when the process is told to (SIGTERM, SIGINT, SIGHUP), from wherever
// it is: every open modal dialog or message box is rejected, the model-choice dialog among them,
// and the main window closes without asking to save first, as nobody may be there to answer.
// The start-up and teardown of the program entry then run as after any other end.
class ZephraOrderlyEnd : public QObject {
    Q_OBJECT
public:
    explicit ZephraOrderlyEnd(QObject* parent = nullptr);

    bool isWatching() const { return m_Signals.isWatching(); }

public slots:
    void endNow();

private:
    static void rejectModalWidgets();
    static void closeMainWindows();

    ZephraTerminationSignals m_Signals;
};

} // namespace ZEPHRA
