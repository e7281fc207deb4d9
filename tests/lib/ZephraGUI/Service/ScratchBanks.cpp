/*
 * Gives each test its own scene and library lists in folders below m_root: the suite binds the
 * console storage once, SetUp() opens the lists after the sync and application type are ready, and
 * TearDown() undoes the lists in reverse order.
 */
#include "lib/ZephraGUI/Service/ScratchBanks.h"

#include "MMSFunc/config/mmsf_ConsoleStorageBinding.h"
#include "ZephraCoreServices/ZephraLibraryListFacade.h"
#include "ZephraCoreServices/ZephraSceneListFacade.h"

#include <gtest/gtest.h>

namespace ListCachesTest {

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
    ConsoleThreadsTest::loadApplicationType("editor");
    // Kept in a named variable so the bytes behind constData() stay valid during the call.
    const QByteArray scenes = m_root.filePath(QStringLiteral("SceneList")).toUtf8();
    ASSERT_EQ(ZEPHRA::ZephraSceneListFacade::initializeLists(scenes.constData(), nullptr), 0);
    const QByteArray libraries = m_root.filePath(QStringLiteral("Library")).toUtf8();
    ASSERT_EQ(ZEPHRA::ZephraLibraryListFacade::initializeLists(libraries.constData(), nullptr), 0);
}

void ScratchBanksTest::TearDown()
{
    ZEPHRA::ZephraLibraryListFacade::finalizeLists();
    ZEPHRA::ZephraSceneListFacade::finalizeLists();
    ConsoleThreadsTest::loadApplicationType("none");
}

} // namespace ListCachesTest
