#include "ZephraGUI/ZephraSceneFacade.h"

#include "MMSFunc/config/mmsf_ConsoleStorageBinding.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraCore/services/ZephraSceneList.h"
#include "ZephraCore/services/ZephraSceneListFacade.h"
#include "lib/ZephraCore/services/support/ConsoleModel.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using ZEPHRA::ZephraProductInfo;
using ZEPHRA::ZephraSceneFacade;
using ZEPHRA::ZephraSceneListFacade;

namespace {

// The product settings of an application type, read from a settings file of their own; scene
// items find the definitions below the system data path.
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
    EXPECT_EQ(ZephraProductInfo::getInstance().load(), 0);
    QDir::setCurrent(previous);
    EXPECT_EQ(ZephraProductInfo::getInstance().setMixerType(6), 0);
}

// Both scene banks in a scratch folder, the editor storing at once, with a "Sync" thread that
// reports no console link.
class SceneBanksTest : public ConsoleThreadsTest::ConsoleModelTest {
protected:
    static void SetUpTestSuite()
    {
        ConsoleModelTest::SetUpTestSuite();
        MMSFUNC::bindConsoleStorage();
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        ASSERT_EQ(m_sync.start("Sync"), 0);
        m_sync.setEditorState(0);
        useApplicationType("editor");
        const QByteArray folder = m_root.filePath(QStringLiteral("SceneList")).toUtf8();
        ASSERT_EQ(ZephraSceneListFacade::initializeLists(folder.constData(), nullptr), 0);
    }
    void TearDown() override
    {
        ZephraSceneListFacade::finalizeLists();
        useApplicationType("none");
    }

    QTemporaryDir m_root;
    ConsoleThreadsTest::RecordingThread m_sync;
};

TEST_F(SceneBanksTest, TheFirstLetterPicksTheBankAndTheNameMustMatchExactly)
{
    const ZephraSceneListFacade banks;
    ASSERT_EQ(banks.getSceneList(0)->store("A05", "Title", "Comment", "Owner", 0, 0), 0);
    ASSERT_EQ(banks.getSceneList(1)->store("B07", "Title", "Comment", "Owner", 0, 0), 0);

    const ZephraSceneFacade& facade = ZephraSceneFacade::instance();
    const struct {
        const char* name;
        bool exists;
    } rows[] = { { "A05", true }, { "B07", true }, { "A07", false }, { "B05", false }, { "a05", false },
        { "b07", false }, { "A5", false }, { "C05", false }, { "", false } };
    for (const auto& row : rows)
        EXPECT_EQ(facade.sceneExists(QString::fromLatin1(row.name)), row.exists) << row.name;
}

} // namespace
