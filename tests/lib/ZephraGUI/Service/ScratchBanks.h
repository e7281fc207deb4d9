#pragma once

#include "lib/ZephraCoreServices/support/ConsoleModel.h"

#include <QTemporaryDir>

namespace ListCachesTest {

// Both scene banks and the three library banks in a scratch folder, the editor storing at once,
// with a "Sync" thread that reports no console link.
class ScratchBanksTest : public ConsoleThreadsTest::ConsoleModelTest {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    QTemporaryDir m_root;
    ConsoleThreadsTest::RecordingThread m_sync;
};

} // namespace ListCachesTest
