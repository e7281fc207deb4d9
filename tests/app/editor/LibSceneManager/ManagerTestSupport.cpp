/*
 * Prepares the process for the manager tests; the product's own start code is run against a
 * settings file written here, so the order of the steps matters.
 */
#include "ManagerTestSupport.h"

#include "MMSFunc/config/ConsoleTestSupport.h"
#include "UI/GUISystem/GuiTestSupport.h"

#include "MMSFunc/config/mmsf_ConsoleStorageBinding.h"
#include "ZephraCore/ZephraProductInfo.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace ManagerTest {

void startConsoleItems()
{
    ConsoleTest::linkDescriptorFolder();
    MMSFUNC::bindConsoleStorage();
    ensureApplication();
    QFile settings(QStringLiteral("SystemSetting.ini"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
    settings.write("[Setting]\nUserDataPath=" + QDir::current().absoluteFilePath("UserData").toUtf8() + "\n");
    settings.close();
    ZEPHRA::ZephraProductInfo& product = ZEPHRA::ZephraProductInfo::getInstance();
    // Taken before load() and set again afterwards, so whatever mixer type load() leaves behind,
    // the earlier one is in force.
    const int32_t mixerType = product.getMixerType(0);
    ASSERT_EQ(product.load(), 0);
    ASSERT_EQ(product.setMixerType(mixerType), 0);
}

} // namespace ManagerTest
