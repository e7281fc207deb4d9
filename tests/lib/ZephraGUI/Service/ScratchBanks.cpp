#include "lib/ZephraGUI/Service/ScratchBanks.h"

#include "MMSFunc/config/mmsf_ConsoleStorageBinding.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraCore/services/ZephraLibraryListFacade.h"
#include "ZephraCore/services/ZephraSceneListFacade.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace ListCachesTest {

void useApplicationType(const char* type)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile settings(folder.filePath(QStringLiteral("SystemSetting.ini")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(QByteArray("[ProductInfo]\nApplicationType = ") + type
        + "\n[Setting]\nSystemDataPath = " TZ8_DESCRIPTOR_DIR "/..\n");
    settings.close();
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    EXPECT_EQ(ZEPHRA::ZephraProductInfo::getInstance().load(), 0);
    QDir::setCurrent(previous);
    EXPECT_EQ(ZEPHRA::ZephraProductInfo::getInstance().setMixerType(6), 0);
}

void ScratchBanksTest::SetUpTestSuite()
{
    ConsoleModelTest::SetUpTestSuite();
    MMSFUNC::bindConsoleStorage();
}

void ScratchBanksTest::SetUp()
{
    ASSERT_TRUE(m_root.isValid());
    ASSERT_EQ(m_sync.start("Sync"), 0);
    m_sync.setEditorState(0);
    useApplicationType("editor");
    const QByteArray scenes = m_root.filePath(QStringLiteral("SceneList")).toUtf8();
    ASSERT_EQ(ZEPHRA::ZephraSceneListFacade::initializeLists(scenes.constData(), nullptr), 0);
    const QByteArray libraries = m_root.filePath(QStringLiteral("Library")).toUtf8();
    ASSERT_EQ(ZEPHRA::ZephraLibraryListFacade::initializeLists(libraries.constData(), nullptr), 0);
}

void ScratchBanksTest::TearDown()
{
    ZEPHRA::ZephraLibraryListFacade::finalizeLists();
    ZEPHRA::ZephraSceneListFacade::finalizeLists();
    useApplicationType("none");
}

} // namespace ListCachesTest
