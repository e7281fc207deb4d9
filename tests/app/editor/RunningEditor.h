#pragma once

#include <QByteArray>
#include <qnamespace.h>
#include <QString>
#include <QTemporaryDir>

#include <functional>

namespace ZEPHRA {
class ZephraClientGUI;
class ZephraClientWindow;
}

// The whole editor in one process on the offscreen platform, started as the program starts it,
// from a scratch copy of its folder, with the real "System" and "DeviceControl" on the shipped
// definitions and the standard dialogs answered from DialogScript.
namespace EditorTest {

// Waits (letting events and timers run) until the condition holds; false after maxMs. The default
// is a bound only a hang reaches: with every core busy a whole editor runs many times slower.
bool spinUntil(const std::function<bool()>& condition, int maxMs = 180000);
// Lets events and timers run for ms.
void settle(int ms);
// The program's folder without the program: settings, definitions, storage scripts and factory presets.
bool copyRunFolder(const QString& from, const QString& to);
// Files matching the pattern below the folder.
int filesIn(const QString& folder, const char* pattern);
// The file's bytes, "<missing>" when it cannot be read.
QByteArray fileBytes(const QString& path);
// Ctrl+S as the user presses it once the File menu offers Save again (a command under way holds
// the menus): the main window active, the key where the toolkit delivers it (its focus widget),
// so that the menu's shortcut takes it as it takes a real one.
bool pressSave(ZEPHRA::ZephraClientWindow& window);
// A click on File in the menu bar, then on the entry of that text ("Save As", "Load") once the
// menu offers it; "Initialize Memory/All Memory" goes through the sub-menu.
bool chooseFromFileMenu(ZEPHRA::ZephraClientWindow& window, const QString& text);
// Runs the body on the started editor, its tool bar up and its main window shown. beforeStart
// runs once the product settings are there, before the GUI and the threads.
void withRunningEditor(
    const std::function<void(ZEPHRA::ZephraClientGUI&)>& body, const std::function<void()>& beforeStart = {});
// A home of the process's own for as long as it lives: HOME and the XDG data and config folders in
// a temporary folder, and the offscreen platform. Made before the application object.
class FreshHome {
public:
    FreshHome();

private:
    QTemporaryDir m_home;
};
// The organisation and application names the editor's settings are found by.
void nameApplication();
// The program's main: a fresh home, the offscreen platform, the editor's application object.
int runEditorTests(int argc, char** argv);

} // namespace EditorTest
