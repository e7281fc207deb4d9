/*
 * Checks the fonts at two levels. The files in the run folder are first opened directly and
 * registered with Qt; then the product's own route is followed, from a settings file through
 * registerFonts() to the fonts the resource cache hands out. The product info is loaded before the
 * fonts are registered, because the settings name the system data folder. A last case asks for a
 * file that is absent.
 */
#include "ArtworkTestSupport.h"

#include <gtest/gtest.h>

#include "UI/GUISystem/gui_ResourceCache.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraGUI/ZephraGUIUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontDatabase>
#include <QRawFont>
#include <QTemporaryDir>

namespace {

class ArtworkFontsTest : public testing::Test {
protected:
    void SetUp() override { ensureArtworkApplication(); }
};

// The run folder's "Font" holds the two faces under the names the font table expects, and they
// register the M PLUS 1 families.
TEST_F(ArtworkFontsTest, RunFolderFontsRegisterMPlus1)
{
    const QString folder = QStringLiteral(TZ8_EDITOR_FONT_FOLDER);
    const struct {
        const char* file;
        const char* style;
        QFont::Weight weight;
    } rows[] = { { "mplus-1c-medium.ttf", "Medium", QFont::Medium }, { "mplus-1c-bold.ttf", "Bold", QFont::Bold } };
    for (const auto& row : rows) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(row.file);
        // QRawFont reads the file itself without the font database, so the names checked here
        // cannot come from an installed font.
        const QRawFont raw(path, 12);
        ASSERT_TRUE(raw.isValid()) << row.file;
        EXPECT_EQ(raw.familyName(), QStringLiteral("M PLUS 1")) << row.file;
        EXPECT_EQ(raw.styleName(), QLatin1String(row.style)) << row.file;
        const int id = QFontDatabase::addApplicationFont(path);
        ASSERT_GE(id, 0) << row.file;
        EXPECT_TRUE(QFontDatabase::applicationFontFamilies(id).contains(QStringLiteral("M PLUS 1"))) << row.file;
    }
    QFile licence(folder + QStringLiteral("/OFL.txt"));
    ASSERT_TRUE(licence.open(QIODevice::ReadOnly));
    EXPECT_TRUE(licence.readAll().contains("OFL-1.1"));
}

// With the run folder as system data folder, the resource fonts resolve to the shipped faces.
TEST_F(ArtworkFontsTest, ResourceFontsUseTheRunFolderFaces)
{
    QTemporaryDir settingsFolder;
    ASSERT_TRUE(settingsFolder.isValid());
    QFile settings(settingsFolder.filePath(QStringLiteral("SystemSetting.ini")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    // The parent of the font folder: /run/Font would give /run.
    const QString runFolder = QFileInfo(QStringLiteral(TZ8_EDITOR_FONT_FOLDER)).path();
    settings.write("[ProductInfo]\nApplicationType = EDITOR\n[Setting]\nSystemDataPath = ");
    settings.write(runFolder.toUtf8() + "\n");
    settings.close();
    // The current folder belongs to the whole process, so it changes only around load() and is put
    // back before the result is asserted; a failed load then cannot leave later tests in a deleted
    // folder.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(settingsFolder.path()));
    const int32_t loaded = ZEPHRA::ZephraProductInfo::getInstance().load();
    QDir::setCurrent(previous);
    ASSERT_EQ(loaded, 0);

    ASSERT_EQ(ZEPHRA::ZephraGUIUtil::registerFonts(), 0);
    const QFont medium = UIWidgets::ResourceCache::instance().font(0);
    const QFont bold = UIWidgets::ResourceCache::instance().font(3);
    // QFontInfo reports the font Qt really picked, while QFont would repeat the requested family
    // even when a substitute is used.
    EXPECT_EQ(QFontInfo(medium).family(), QStringLiteral("M PLUS 1"));
    EXPECT_EQ(QFontInfo(medium).weight(), QFont::Medium);
    EXPECT_EQ(QFontInfo(bold).family(), QStringLiteral("M PLUS 1"));
    EXPECT_EQ(QFontInfo(bold).weight(), QFont::Bold);
}

TEST_F(ArtworkFontsTest, MissingFontFileLeavesTheDefaultFont)
{
    EXPECT_EQ(QFontDatabase::addApplicationFont(QStringLiteral(TZ8_EDITOR_FONT_FOLDER) + QStringLiteral("/none.ttf")), -1);
    EXPECT_FALSE(QFont().family().isEmpty());
}

} // namespace
