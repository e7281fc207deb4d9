#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace ZEPHRA {
class ZephraClientGUI;
}

// The whole editor in one process on the offscreen platform, as the program starts it.
namespace EditorTest {

// Waits for the condition, processing events; false after maxMs.
bool spinUntil(const std::function<bool()>& condition, int maxMs = 30000);
// The program's folder without the program: settings, definitions and storage scripts.
bool copyRunFolder(const QString& from, const QString& to);
int filesIn(const QString& folder, const char* pattern);
// The file's bytes, "<missing>" when it cannot be read.
QByteArray fileBytes(const QString& path);
// Runs the body on the editor started as the program starts it, from a scratch copy of its
// folder, with the real "System" and "DeviceControl", the tool bar up, the main window shown and
// the standard dialogs answered from the dialog script. beforeStart runs once the product
// settings are there, before the GUI and the threads.
void withRunningEditor(
    const std::function<void(ZEPHRA::ZephraClientGUI&)>& body, const std::function<void()>& beforeStart = {});

} // namespace EditorTest
