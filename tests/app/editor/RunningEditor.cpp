/*
 * Starts a whole editor inside the test process, on a temporary copy of a run folder, and works it
 * through real key and mouse events. The process runner sets the environment first, then builds
 * the application; within a test, the services come up, then the window and its root thread, then
 * the test body runs and all is taken down in reverse. Menu and key helpers act on that live
 * window, and the waiting helpers keep the event loop turning so that it can respond. The file
 * helpers let a test look at what ended up on disk.
 */
#include "RunningEditor.h"

#include "DialogScript.h"

#include "MMSFunc/config/mmsf_ConsoleStorageBinding.h"
#include "TMS/tms.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraCoreServices/ZephraInitialValues.h"
#include "ZephraGUI/Artwork/ArtworkResource.h"
#include "ZephraGUI/Common/widget_ChNamePlate.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "ZephraMMS/ZephraMMSLinkControl.h"
#include "core/ZephraApplication.h"
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraClientSystemThread.h"
#include "editor/ZephraClientWindow.h"
#include "editor/ZephraRootThreadStart.h"
#include "vcom/vsock.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace ZEPHRA;

namespace EditorTest {

// The condition is tested before the first wait, so one that already holds returns true without
// handling an event. The limit is looked at only after a failed test, between waits of 20 ms: the
// call can last somewhat longer than maxMs.
bool spinUntil(const std::function<bool()>& condition, int maxMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > maxMs)
            return false;
        QTest::qWait(20);
    }
    return true;
}

void settle(int ms)
{
    QTest::qWait(ms);
}

namespace {

    bool activateMainWindow(ZEPHRA::ZephraClientWindow& window)
    {
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        return spinUntil([&] { return window.isActiveWindow(); });
    }

    // Keys go to the widget that has the focus, as a user's would, so that widget may take them
    // before the window does. Without a focus widget the window itself gets them.
    void pressWhereDelivered(ZEPHRA::ZephraClientWindow& window, Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &window;
        QTest::keyClick(target, key, modifiers);
    }

    // The File menu's entry of that text (without its "&"), once the menu offers it; null when it
    // does not. The main window takes the menus back when it is active again after a box; a box
    // answered by DialogScript never took the activation: the give-back the window system makes
    // is played here.
    QAction* offeredFileEntry(ZEPHRA::ZephraClientWindow& window, const QString& text)
    {
        QAction* entry = nullptr;
        const QList<QAction*> actions = window.fileMenu()->actions();
        for (QAction* action : actions) {
            // text() gives a copy, so removing the mnemonic mark leaves the menu as it is: "&Save"
            // and "Sa&ve" both match "Save".
            if (action->text().remove(QLatin1Char('&')) == text)
                entry = action;
        }
        // Dropping the activation first makes the next one a real change; Qt reports nothing when
        // the active window is set again.
        QApplication::setActiveWindow(nullptr);
        if (entry == nullptr || !activateMainWindow(window) || !spinUntil([entry] { return entry->isEnabled(); }))
            return nullptr;
        return entry;
    }

} // namespace

// The menu entry serves only as the sign that saving is offered; the save is asked for by Ctrl+S.
// True means that the keys were sent, not that a file was written.
bool pressSave(ZEPHRA::ZephraClientWindow& window)
{
    if (offeredFileEntry(window, QStringLiteral("Save")) == nullptr)
        return false;
    pressWhereDelivered(window, Qt::Key_S, Qt::ControlModifier);
    return true;
}

// A "/" separates the levels: "Export/Text" opens the entry "Export" and clicks "Text" in its
// sub-menu. Only the first level is waited for until enabled. True means that the last click was
// sent.
bool chooseFromFileMenu(ZEPHRA::ZephraClientWindow& window, const QString& text)
{
    const QStringList steps = text.split(QLatin1Char('/'));
    QAction* entry = offeredFileEntry(window, steps.first());
    if (entry == nullptr)
        return false;
    QMenuBar* bar = window.menuBar();
    QMenu* menu = window.fileMenu();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(menu->menuAction()).center());
    if (!spinUntil([menu] { return QApplication::activePopupWidget() == menu; }))
        return false;
    // An entry of a sub-menu: the sub-menu's entry opens it, then its own entry is clicked.
    for (int step = 1; step < steps.size() && entry->menu() != nullptr; ++step) {
        QMenu* sub = entry->menu();
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(entry).center());
        if (!spinUntil([sub] { return QApplication::activePopupWidget() == sub; }))
            return false;
        entry = nullptr;
        for (QAction* action : sub->actions()) {
            if (action->text().remove(QLatin1Char('&')) == steps[step])
                entry = action;
        }
        if (entry == nullptr)
            return false;
        menu = sub;
    }
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(entry).center());
    return true;
}

// QFile::copy refuses to overwrite, so the destination must not hold these files yet. The first
// failure ends the copying and leaves what was copied so far.
bool copyRunFolder(const QString& from, const QString& to)
{
    const QDir source(from);
    if (!QFile::copy(source.filePath("SystemSetting.ini"), QDir(to).filePath("SystemSetting.ini")))
        return false;
    // The factory presets' folders count even when empty: an initialisation copies each of them in.
    for (const char* folder : { "Descriptor", "StorageScripts", "FactoryPreset" }) {
        QDirIterator entries(
            source.filePath(folder), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            const QString entry = entries.next();
            const QString target = QDir(to).filePath(source.relativeFilePath(entry));
            // The path below the source is kept: "FactoryPreset/A/x" lands at the same place under
            // the destination. Creating the parent before each file makes the iterator's order
            // irrelevant, as mkpath also succeeds on an existing folder.
            const bool copied = entries.fileInfo().isDir()
                ? QDir().mkpath(target)
                : QDir().mkpath(QFileInfo(target).absolutePath()) && QFile::copy(entry, target);
            if (!copied)
                return false;
        }
    }
    return true;
}

int filesIn(const QString& folder, const char* pattern)
{
    int count = 0;
    QDirIterator found(folder, QStringList { QString::fromLatin1(pattern) }, QDir::Files, QDirIterator::Subdirectories);
    while (found.hasNext()) {
        found.next();
        ++count;
    }
    return count;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // The marker keeps a file that can't be opened apart from an empty one, which gives an empty
    // array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The ASSERT macros leave by a plain return, which needs a void function; the test's work
// therefore comes in as a callback.
void withRunningEditor(const std::function<void(ZephraClientGUI&)>& body, const std::function<void()>& beforeStart)
{
    QTemporaryDir run;
    ASSERT_TRUE(copyRunFolder(QString::fromUtf8(TZ8_EDITOR_RUN_FOLDER), run.path()));
    ASSERT_TRUE(QDir::setCurrent(run.path()));
    ASSERT_EQ(tmsInitialize(), 0);
    ASSERT_EQ(vsockStart(), 0);
    ZephraProductInfo& product = ZephraProductInfo::getInstance();
    ASSERT_EQ(product.initialize(), 0);
    ASSERT_EQ(product.setMixerType(6), 0);
    ZephraArtwork::registerArtwork();
    ZephraWidgetFactory::installChNamePlateCreator(&Widget_ChNamePlate::create);
    MMSFUNC::bindConsoleStorage();
    installParameterLinks();
    installInitialValues();
    DialogScript::install();
    // The hook runs with the services up and the dialog script installed, but before any editor
    // object exists, so what it prepares is there for the start.
    if (beforeStart)
        beforeStart();
    {
        // This scope destroys the root thread object, then the GUI, before the services below are
        // shut down.
        ZephraClientGUI gui;
        ZephraClientSystemThread root;
        ASSERT_TRUE(startRootThread(gui, root));
        // A whole start: on a busy machine it takes minutes, not the seconds it takes alone.
        constexpr int kWholeStartMs = 240000;
        // A successful startRootThread is not yet a finished start; the tool bar's view showing up
        // is taken as the sign that the body may run.
        ASSERT_TRUE(spinUntil([&] { return gui.layer("LayerToolBar").currentView() == "View_ToolBar"; }, kWholeStartMs));
        gui.mainWindow()->show();
        body(gui);
        EXPECT_TRUE(gui.mainWindow()->closeWithoutPrompt());
        gui.onCloseLastWindow();
    }
    DialogScript::uninstall();
    product.finalize();
    EXPECT_EQ(vsockStop(), 0);
    EXPECT_EQ(tmsFinalize(), 0);
}

// Must run before the application is built, since Qt picks its platform plugin then. The XDG
// variables are set as well because inherited values would win over HOME.
FreshHome::FreshHome()
{
    qputenv("HOME", m_home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (m_home.path() + "/.local/share").toUtf8());
    qputenv("XDG_CONFIG_HOME", (m_home.path() + "/.config").toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

void nameApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Korvan"));
    QCoreApplication::setApplicationName(QStringLiteral("TZ8 Editor"));
}

// The home is declared before the application and so outlives it: settings written during shutdown
// still find their folder.
int runEditorTests(int argc, char** argv)
{
    const FreshHome home;
    // The test's own flags are no project file for the editor to load.
    ::testing::InitGoogleTest(&argc, argv);
    ZephraApplication application(argc, argv);
    nameApplication();
    return RUN_ALL_TESTS();
}

} // namespace EditorTest
