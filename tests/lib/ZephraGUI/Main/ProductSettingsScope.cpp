/*
 * Writes the given text as SystemSetting.ini in a temporary working folder and has the product
 * info singleton reload from it.
 */
#include "ProductSettingsScope.h"

#include "ZephraCore/ZephraProductInfo.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

ProductSettingsScope::ProductSettingsScope(const char* settings)
    : m_previous(QDir::currentPath())
{
    EXPECT_TRUE(m_folder.isValid());
    EXPECT_TRUE(QDir::setCurrent(m_folder.path()));
    load(settings);
}

ProductSettingsScope::~ProductSettingsScope()
{
    // The reload comes before the folder switch, because the settings file is named relative to
    // the working folder.
    load("");
    QDir::setCurrent(m_previous);
}

void ProductSettingsScope::load(const char* settings)
{
    QFile file(QStringLiteral("SystemSetting.ini"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(settings);
    file.close();
    EXPECT_EQ(ZEPHRA::ZephraProductInfo::getInstance().load(), 0);
}
