#pragma once

#include "editor/EditorDialogs.h"

#include <QString>
#include <QStringList>

#include <deque>

// The editor's standard dialogs answered from a script: each question takes the next scripted
// answer (prompt: Cancel, file dialogs: cancelled when none is left) and is recorded.
namespace EditorTest {

struct DialogScript {
    // Installs the scripted dialogs and clears the script and the records.
    static void install();
    static void uninstall();

    static std::deque<ZEPHRA::EditorDialogs::SaveFirstAnswer> answers;
    static std::deque<QString> openPaths;
    static std::deque<QString> savePaths;
    static QStringList prompts;
    static QStringList criticals;
    // "<caption>|<start path>|<filter>" of each file dialog.
    static QStringList fileDialogs;
};

} // namespace EditorTest
