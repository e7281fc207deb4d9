#include "ArtworkTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFontDatabase>
#include <QRawFont>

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

TEST_F(ArtworkFontsTest, MissingFontFileLeavesTheDefaultFont)
{
    EXPECT_EQ(QFontDatabase::addApplicationFont(QStringLiteral(TZ8_EDITOR_FONT_FOLDER) + QStringLiteral("/none.ttf")), -1);
    EXPECT_FALSE(QFont().family().isEmpty());
}

} // namespace
