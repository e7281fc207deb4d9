// The whole editor in one process on the offscreen platform: the program's start with the real
// "System" and "DeviceControl" on the shipped definitions, run from a scratch copy of its folder,
// with the standard dialogs answered from a script.
#include "DialogScript.h"

#include "MMSFunc/config/mmsf_ConsoleStorageBinding.h"
#include "TMS/tms.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraCore/services/ZephraInitialValues.h"
#include "ZephraGUI/Artwork/ArtworkResource.h"
#include "ZephraMMS/ZephraMMSLinkControl.h"
#include "core/ZephraApplication.h"
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraClientSystemThread.h"
#include "editor/ZephraClientWindow.h"
#include "editor/ZephraRootThreadStart.h"
#include "klib/KVariant.h"
#include "vcom/vsock.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace ZEPHRA;
using EditorTest::DialogScript;
using ZEPHRA::EditorDialogs::SaveFirstAnswer;

namespace {

bool spinUntil(const std::function<bool()>& condition, int maxMs = 30000)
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

// The program's folder without the program: settings, definitions and storage scripts.
bool copyRunFolder(const QString& from, const QString& to)
{
    const QDir source(from);
    if (!QFile::copy(source.filePath("SystemSetting.ini"), QDir(to).filePath("SystemSetting.ini")))
        return false;
    for (const char* folder : { "Descriptor", "StorageScripts" }) {
        QDirIterator files(source.filePath(folder), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString file = files.next();
            const QString target = QDir(to).filePath(source.relativeFilePath(file));
            if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(file, target))
                return false;
        }
    }
    return true;
}

TEST(WholeProgramTest, SaveLoadAndTheClosePromptOnTheRealModel)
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
    MMSFUNC::bindConsoleStorage();
    installParameterLinks();
    installInitialValues();
    DialogScript::install();
    {
        ZephraClientGUI gui;
        ZephraClientSystemThread root;
        ASSERT_TRUE(startRootThread(gui, root));
        ZephraClientWindow& window = *gui.mainWindow();
        ASSERT_TRUE(spinUntil([&] { return gui.layer("LayerToolBar").currentView() == "View_ToolBar"; }));
        EXPECT_EQ(gui.layer("LayerMain").currentView(), "View_Overview");
        QStringList menus;
        for (QMenu* menu : { window.fileMenu(), window.setupMenu(), window.windowMenu(), window.helpMenu() })
            menus << QString::number(menu->actions().size());
        EXPECT_EQ(menus.join(','), "10,9,3,3");

        const QString show = QDir(run.path()).filePath("Show.tz8f");
        DialogScript::savePaths.push_back(show);
        window.onMenuFileSaveAs();
        ASSERT_TRUE(spinUntil([&] { return window.windowTitle() == "Show - TZ8 - TZ8 Editor"; }))
            << window.windowTitle().toStdString();
        EXPECT_TRUE(QFileInfo(show).isFile());

        const char* direction = "/StaticSetup/Editor:0/Synchronize:0/Direction:0";
        gui.setParameterValue(direction, KVariant(int32_t(0)));
        DialogScript::answers.push_back(SaveFirstAnswer::DontSave);
        DialogScript::openPaths.push_back(show);
        window.onMenuFileLoad();
        EXPECT_TRUE(spinUntil([&] { return gui.getParameterValue(direction).getInteger() == 1; }));

        DialogScript::answers.push_back(SaveFirstAnswer::Cancel);
        EXPECT_FALSE(window.close());
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(DialogScript::prompts.last(), "TZ8 Editor|Save to a File before Exiting TZ8 Editor ?");

        EXPECT_TRUE(window.closeWithoutPrompt());
        gui.onCloseLastWindow();
    }
    DialogScript::uninstall();
    product.finalize();
    EXPECT_EQ(vsockStop(), 0);
    EXPECT_EQ(tmsFinalize(), 0);
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ZephraApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Korvan"));
    QCoreApplication::setApplicationName(QStringLiteral("TZ8 Editor"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
