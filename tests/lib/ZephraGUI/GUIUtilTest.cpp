/*
 * Checks the GUI's helper functions for bookmarks, colours, icons, module pages, fonts, tables and
 * file lookups. They are called directly, without a running console, and most tests run a table of
 * inputs against expected results. A recurring check is that a refused call returns the failure
 * code and leaves its outputs alone, so outputs are filled with a recognisable value beforehand.
 * Some expectations are worked out at run time from the fonts, folders or files present, so they
 * hold on different machines.
 */
#include "CommonTestSupport.h"

#include "ZephraGUI/ZephraGUIUtil.h"

#include "ZephraCore/ZephraChInfo.h"

#include "UI/GUISystem/gui_FittingFont.h"
#include "UI/GUISystem/gui_ResourceCache.h"

#include "wmsg/ApplicationWarningRecords.h"
#include "wmsg/WarningMessageRecord.h"

#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraGUI/Common/widget_AbstractModuleThumb.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QPixmap>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace ZEPHRA;

namespace {

// The value with just the top bit set, which is the smallest 32-bit integer and therefore
// negative.
const int32_t kFailed = static_cast<int32_t>(0x80000000);

class GUIUtilTest : public CommonFixture { };

// A bookmark reads title:view followed by &key=value pairs. Parsing and building are checked
// against each other, then the refusals.
TEST_F(GUIUtilTest, BookmarksParseAndRefuseAsWritten)
{
    QString title;
    QString view;
    QVariantMap map;
    ASSERT_EQ(ZephraGUIUtil::parseBookmark(title, view, map, QStringLiteral("Main:View_Overview&Page=2&Name=abc")), 0);
    EXPECT_EQ(title, QStringLiteral("Main"));
    EXPECT_EQ(view, QStringLiteral("View_Overview"));
    ASSERT_EQ(map.size(), 2);
    // Text that reads as a whole number is stored as an int and the rest as a string, so the type
    // is checked as well as the value.
    EXPECT_EQ(map.value(QStringLiteral("Page")).userType(), QMetaType::Int);
    EXPECT_EQ(map.value(QStringLiteral("Page")).toInt(), 2);
    EXPECT_EQ(map.value(QStringLiteral("Name")).userType(), QMetaType::QString);
    EXPECT_EQ(map.value(QStringLiteral("Name")).toString(), QStringLiteral("abc"));

    QString text;
    EXPECT_EQ(ZephraGUIUtil::makeBookmark(text, title, view, map), 0);
    // QVariantMap keeps its keys sorted, so Name comes before Page although the input had them the
    // other way round.
    EXPECT_EQ(text, QStringLiteral("Main:View_Overview&Name=abc&Page=2"));
    EXPECT_EQ(ZephraGUIUtil::makeBookmark(text, QStringLiteral("T"), QStringLiteral("View_X"), {}), 0);
    EXPECT_EQ(text, QStringLiteral("T:View_X"));

    // Pieces that are not key=value are dropped; values beyond 32 bits or with blanks stay text.
    ASSERT_EQ(ZephraGUIUtil::parseBookmark(title, view, map,
                  QStringLiteral("Main:View_X&flag&a=b=c&Big=4294967296&Gap= 2&Neg=-7")),
        0);
    EXPECT_EQ(view, QStringLiteral("View_X"));
    // 4294967296 is 2 to the power of 32, one more than 32 bits can hold.
    EXPECT_EQ(map.value(QStringLiteral("Big")).userType(), QMetaType::QString);
    EXPECT_EQ(map.value(QStringLiteral("Gap")).userType(), QMetaType::QString);
    EXPECT_EQ(map.value(QStringLiteral("Neg")).toInt(), -7);
    // Only Big, Gap and Neg remain: flag has no equals sign and a=b=c has two. Page and Name from
    // the first call are gone too, so parsing replaces the map.
    EXPECT_EQ(map.size(), 3);

    // A second colon, a missing colon and an empty view name are refused, the last one also when
    // parameters follow it.
    for (const char* refused : { "a:b:c", "Main:&Page=2", "no colon", "Main:", "Main:&&" }) {
        SCOPED_TRACE(refused);
        EXPECT_EQ(ZephraGUIUtil::parseBookmark(title, view, map, QString::fromLatin1(refused)), kFailed);
        EXPECT_EQ(view, QStringLiteral("View_X")) << "outputs untouched";
    }
}

TEST_F(GUIUtilTest, ChannelColoursByExactNameAndShade)
{
    struct Row {
        const char* name;
        int32_t shade;
        int32_t result;
        const char* colour;
    };
    // Names are case sensitive. An unknown or empty name still succeeds with a fallback colour for
    // the shade, whereas a shade other than 0 or 1 fails.
    for (const Row& row : std::vector<Row> { { "Red", 1, 0, "#de9d9d" }, { "Red", 0, 0, "#e70000" },
             { "red", 0, 0, "#4f4f4f" }, { "", 1, 0, "#7b7b7b" }, { "SkyBlue", 0, 0, "#009aff" },
             { "Red", 2, kFailed, "#123456" }, { "Red", -1, kFailed, "#123456" } }) {
        SCOPED_TRACE(row.name + std::to_string(row.shade));
        // Set anew for each row, so a failing call can be seen to leave the colour as it was.
        QColor colour(QStringLiteral("#123456"));
        EXPECT_EQ(ZephraGUIUtil::channelColor(colour, QString::fromLatin1(row.name), row.shade), row.result);
        EXPECT_EQ(colour.name(), QString::fromLatin1(row.colour));
    }
}

TEST_F(GUIUtilTest, ColorizeImageKeepsAlphaInBothFormats)
{
    const QColor blue(0, 0, 255);
    QPixmap pixmap;
    // Makes sure the first source image really is palette based, since the test has to cover both
    // image formats.
    ASSERT_EQ(QImage(QStringLiteral(":/Common/ChIcon/ch_icon_normal_kick")).format(), QImage::Format_Indexed8);
    ASSERT_EQ(ZephraGUIUtil::colorizeImage(pixmap, QStringLiteral("Kick"), 1, blue), 0);
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    // Opaque pixels take the new colour and transparent ones stay transparent.
    EXPECT_EQ(image.pixel(0, 0), qRgba(0, 0, 255, 255));
    EXPECT_EQ(qAlpha(image.pixel(3, 1)), 0);

    ASSERT_EQ(ZephraGUIUtil::colorizeImage(pixmap, QStringLiteral("Kick"), 2, blue), 0);
    // ARGB32 is not premultiplied, so the half-transparent pixel below reads as full blue 255 with
    // alpha 128. A premultiplied format would store the blue as 128.
    image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(image.pixel(0, 0), qRgba(0, 0, 255, 255));
    EXPECT_EQ(qAlpha(image.pixel(1, 0)), 128);
    EXPECT_EQ(qBlue(image.pixel(1, 0)), 255);
    EXPECT_EQ(qAlpha(image.pixel(2, 0)), 0);
    EXPECT_EQ(image.pixel(3, 0), qRgba(0, 0, 255, 255));

    // Size 3, an unknown icon, a missing image: the pixmap stays as it was.
    const qint64 before = pixmap.cacheKey();
    EXPECT_EQ(ZephraGUIUtil::colorizeImage(pixmap, QStringLiteral("Kick"), 3, blue), kFailed);
    EXPECT_EQ(ZephraGUIUtil::colorizeImage(pixmap, QStringLiteral("kick"), 1, blue), kFailed);
    EXPECT_EQ(ZephraGUIUtil::colorizeImage(pixmap, QStringLiteral("Snare"), 1, blue), kFailed);
    // A pixmap gets a new cache key when its content changes, so an equal key shows that none of
    // the three failures touched it.
    EXPECT_EQ(pixmap.cacheKey(), before);
}

// The effect page serves several modules, and only the _FxKind property tells them apart; without
// it, or with an unlisted kind, there is no module.
TEST_F(GUIUtilTest, ModulesAndViewsBothWays)
{
    struct Row {
        const char* view;
        QVariant fxKind;
        int32_t module;
    };
    for (const Row& row : std::vector<Row> { { "View_SelChInput", {}, 0 }, { "View_SelChDelay", {}, 18 },
             { "View_ChView", {}, 17 }, { "View_SelChEmpty", {}, ZephraGUIUtil::kNoModule },
             { "View_Unknown", {}, ZephraGUIUtil::kNoModule }, { "View_SelChFx", 0, 9 }, { "View_SelChFx", 3, 8 },
             { "View_SelChFx", 4, ZephraGUIUtil::kNoModule }, { "View_SelChFx", {}, ZephraGUIUtil::kNoModule } }) {
        SCOPED_TRACE(std::string(row.view) + " " + row.fxKind.toString().toStdString());
        QVariantMap map;
        // An invalid variant in the row stands for a missing key, which differs from kind 0.
        if (row.fxKind.isValid())
            map.insert(QStringLiteral("_FxKind"), row.fxKind);
        EXPECT_EQ(ZephraGUIUtil::moduleOfView(QString::fromLatin1(row.view), map), row.module);
    }
    // Goes from module to view and back. Modules without a page share the empty view, so their way
    // back ends in kNoModule.
    for (int32_t module = 0; module <= 18; ++module) {
        SCOPED_TRACE(module);
        QString view;
        // An entry that was there before has to survive, because the function adds to the caller's
        // map.
        QVariantMap map { { QStringLiteral("keep"), 1 } };
        ASSERT_EQ(ZephraGUIUtil::viewOfModule(view, map, module), 0);
        EXPECT_TRUE(map.contains(QStringLiteral("keep")));
        const bool shown = view != QStringLiteral("View_SelChEmpty");
        EXPECT_EQ(ZephraGUIUtil::moduleOfView(view, map), shown ? module : ZephraGUIUtil::kNoModule);
    }
    QString view = QStringLiteral("untouched");
    QVariantMap map;
    // An unknown module is no failure: the call returns 0 and leaves the view alone.
    EXPECT_EQ(ZephraGUIUtil::viewOfModule(view, map, 99), 0);
    EXPECT_EQ(view, QStringLiteral("untouched"));
    EXPECT_EQ(ZephraGUIUtil::viewOfModule(view, map, 8), 0);
    // Module 8 is the effect page with kind 3, the reverse of the table row above.
    EXPECT_EQ(map.value(QStringLiteral("_FxKind")).toInt(), 3);
}

TEST_F(GUIUtilTest, ChannelFeatureByModuleMaskBit)
{
    // Covers both ends of the module range, with -1 and 19 just outside it, and a
    // default-constructed channel that has no features.
    const struct {
        ZephraChInfo channel;
        int32_t module;
        bool has;
    } cases[] = {
        { { ZephraChInfo::kInput, 0 }, 0, true },
        { { ZephraChInfo::kInput, 0 }, 18, true }, // the delay page, absent from the attribute word
        { { ZephraChInfo::kInput, 0 }, 4, false },
        { { ZephraChInfo::kInput, 0 }, 5, false }, // never: FBS, leveler, ducker, beyond 18
        { { ZephraChInfo::kInput, 0 }, 19, false },
        { { ZephraChInfo::kInput, 0 }, -1, false },
        { { ZephraChInfo::kFxBus, 0 }, 8, true },
        { { ZephraChInfo::kFxBus, 0 }, 9, false },
        { { ZephraChInfo::kStereoInput, 0 }, 13, false },
        { { ZephraChInfo::kStereoMix, 0 }, 0, false }, // no module at all
        { {}, 0, false },
    };
    for (const auto& row : cases)
        EXPECT_EQ(ZephraGUIUtil::hasChannelFeature(row.channel, row.module), row.has)
            << row.channel.getKind() << " " << row.module;
}

TEST_F(GUIUtilTest, ResourceFontsAreRegisteredWithTheirPixelSizes)
{
    // Without the font files Qt's fallback face serves; the sizes are the table's.
    EXPECT_EQ(ZephraGUIUtil::registerFonts(), 0);
    // The position in the list is the font key, so key 7 is 14 pixels and key 5 is 13.
    const int sizes[] = { 10, 11, 12, 12, 13, 13, 14, 14, 15, 15, 16, 16, 18, 18, 24, 36 };
    for (uint32_t key = 0; key < ZephraGUIUtil::kResourceFontCount; ++key) {
        SCOPED_TRACE(key);
        EXPECT_EQ(UIWidgets::ResourceCache::instance().font(key).pixelSize(), sizes[key]);
    }
    // The function hands out one shared font. Asking for size 14 returns the same object, so the
    // reference taken at size 9 changes with it.
    QFont& font = ZephraGUIUtil::applicationFont(9);
    EXPECT_EQ(font.pointSize(), 9);
    EXPECT_EQ(&ZephraGUIUtil::applicationFont(14), &font);
    EXPECT_EQ(font.pointSize(), 14);
}

// A name a little too wide for its face takes the same face up to two pixels smaller; one that
// fits in none keeps the face (and is cut).
TEST_F(GUIUtilTest, ANameTooWideTakesTheFirstSmallerFaceItFits)
{
    ASSERT_EQ(ZephraGUIUtil::registerFonts(), 0);
    const QString name = QStringLiteral("Playback");
    // Measures the name in the registered face, so the cases adapt to whichever font the machine
    // provides.
    const auto width = [&name](uint32_t key) {
        return QFontMetrics(UIWidgets::ResourceCache::instance().font(key)).horizontalAdvance(name);
    };
    // Bold 14 (key 7), bold 13 (key 5), bold 12 (key 3).
    const struct {
        int32_t room;
        uint32_t font;
    } cases[] = {
        { width(7), 7 },
        { width(7) - 1, width(5) <= width(7) - 1 ? 5u : 3u },
        { width(5), 5 },
        { width(3), width(5) <= width(3) ? 5u : 3u },
        { width(3) - 1, 7 },
    };
    for (const auto& row : cases)
        EXPECT_EQ(UIWidgets::fittingFont(name, 7, row.room), row.font) << row.room;
}

TEST_F(GUIUtilTest, LanguagesAndTheWarningTable)
{
    // The old entry shows that the list is replaced and not extended: 30 entries remain, not 31.
    QStringList languages { QStringLiteral("old") };
    EXPECT_EQ(ZephraGUIUtil::languageList(languages), 0);
    ASSERT_EQ(languages.size(), 30);
    EXPECT_EQ(languages.first(), QStringLiteral("Arabic"));
    EXPECT_EQ(languages.at(15), QStringLiteral("Japanese"));
    EXPECT_EQ(languages.last(), QStringLiteral("Vietnamese"));

    uint32_t count = 0;
    const WMSG::WarningMessageRecord* records = ZephraGUIUtil::warningMessageTable(count);
    ASSERT_NE(records, nullptr);
    uint32_t landedCount = 0;
    EXPECT_EQ(records, WMSG::getApplicationWarningRecords(&landedCount)) << "the one table, not a copy";
    EXPECT_EQ(count, landedCount);
    ASSERT_GE(count, 177U);
    EXPECT_STREQ(records[0].name, "WMID_DEBUG");
    // Looks the record up by name, so the check does not depend on its place in the table.
    const auto* recalled = std::find_if(records, records + count,
        [](const WMSG::WarningMessageRecord& record) { return std::strcmp(record.name, "WMID_RECALLED_SCENE") == 0; });
    ASSERT_NE(recalled, records + count);
    EXPECT_STREQ(recalled->text, "SCENE #%1 Recalled");
}

} // namespace

namespace {

// Splash files of every model in an "Opening" folder below a scratch working folder.
TEST_F(GUIUtilTest, SplashImagesMatchTheMixerTypesNames)
{
    // The opening folder is relative to the working folder, so the test moves into an empty one of
    // its own.
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(scratch.path()));
    // Setting a mixer type sets the opening folder ("./Opening" without settings).
    const MixerTypeScope tz8(6);
    // The folder does not exist yet, so the call fails and has to leave this entry in place.
    QStringList paths { QStringLiteral("kept") };
    EXPECT_EQ(ZephraGUIUtil::openingSplashImages(paths), kFailed) << "no folder";
    EXPECT_EQ(paths, QStringList { QStringLiteral("kept") });

    ASSERT_TRUE(QDir(scratch.path()).mkdir(QStringLiteral("Opening")));
    // A splash name is two digits, an optional model name and .png. One digit, another extension
    // or a leading letter rules a file out.
    for (const char* file : { "03_TZ8S.png", "01.png", "02_TZ8.png", "1.png", "04_TZ8.txt", "x05.png" }) {
        QFile made(scratch.path() + QStringLiteral("/Opening/") + QLatin1String(file));
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    }
    // A folder with a fitting name must not be taken for an image.
    ASSERT_TRUE(QDir(scratch.path()).mkdir(QStringLiteral("Opening/06.png")));
    const QString folder = QString::fromStdString(ZephraProductInfo::getInstance().getOpeningPath());
    // The model name has to match as a whole: type 6 takes TZ8 but not TZ8S, and type 5 the
    // reverse. 01.png names no model and goes to all of them, so type 0 gets it alone.
    const struct {
        int32_t mixerType;
        QStringList files;
    } rows[] = { { 6, { "01.png", "02_TZ8.png" } }, { 5, { "01.png", "03_TZ8S.png" } },
        { 0, { "01.png" } } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mixerType);
        const MixerTypeScope type(row.mixerType);
        QStringList expected;
        for (const QString& file : row.files)
            expected.append(folder + QLatin1Char('/') + file);
        paths.clear();
        EXPECT_EQ(ZephraGUIUtil::openingSplashImages(paths), 0);
        EXPECT_EQ(paths, expected);
    }
    // The working folder belongs to the whole process, and the scratch folder is deleted at the
    // end of this test.
    QDir::setCurrent(previous);
}

TEST_F(GUIUtilTest, LockScreenImageOnlyWhenTheFileIsThere)
{
    // The expected result depends on whether the image is present in the data folder, so the test
    // works with or without it.
    const QString path = QString::fromStdString(ZephraProductInfo::getInstance().getDataFolder(0, 0))
        + QStringLiteral("/LockScreen.png");
    EXPECT_EQ(ZephraGUIUtil::lockScreenImage(), QFile::exists(path) ? path : QString());
}

// Counts its recomputes.
class CountingThumb : public Widget_AbstractModuleThumb {
public:
    explicit CountingThumb(QWidget* parent)
        : Widget_AbstractModuleThumb(parent, 3)
    {
    }
    int32_t recompute() override
    {
        ++recomputes;
        // The base class still does its work, so counting does not change the behaviour.
        return Widget_AbstractModuleThumb::recompute();
    }
    int recomputes = 0;
};

TEST_F(GUIUtilTest, ModuleThumbsBelowTheWidgetRecompute)
{
    // Parents are declared before their children, so the children are destroyed first and detach
    // themselves; a parent destroyed first would try to delete objects on the stack.
    QWidget top;
    QWidget inner(&top);
    CountingThumb direct(&top);
    CountingThumb nested(&inner);
    QWidget elsewhere;
    CountingThumb outside(&elsewhere);
    ZephraGUIUtil::recomputeModuleThumbs(&top);
    // A null widget is accepted and does nothing, so the counts stay at 1.
    ZephraGUIUtil::recomputeModuleThumbs(nullptr);
    EXPECT_EQ(direct.recomputes, 1);
    EXPECT_EQ(nested.recomputes, 1);
    // Has a different top widget and is therefore not reached.
    EXPECT_EQ(outside.recomputes, 0);
}

} // namespace

namespace {

TEST_F(GUIUtilTest, EffectTypeTableAndPluginNamePaths)
{
    EXPECT_EQ(ZephraGUIUtil::effectTypeName(0), QStringLiteral("REV HD HALL"));
    EXPECT_EQ(ZephraGUIUtil::effectTypeName(11), QStringLiteral("ECHO"));
    EXPECT_EQ(ZephraGUIUtil::effectTypeCategory(17), QStringLiteral("PITCH"));
    EXPECT_EQ(ZephraGUIUtil::effectTypeIcon(14, 0), QStringLiteral(":/FX/FX_icon_franger"));
    EXPECT_EQ(ZephraGUIUtil::effectTypeIcon(14, 1), QStringLiteral(":/FX/FX_icon_franger_handled"));
    // The types run from 0 to 17, so these are the nearest values outside on both sides.
    for (int32_t type : { -1, 18 }) {
        EXPECT_TRUE(ZephraGUIUtil::effectTypeName(type).isEmpty()) << type;
        EXPECT_TRUE(ZephraGUIUtil::effectTypeCategory(type).isEmpty()) << type;
        EXPECT_TRUE(ZephraGUIUtil::effectTypeIcon(type, 0).isEmpty()) << type;
    }
    // Only the normal icon 0 and the handled icon 1 exist.
    EXPECT_TRUE(ZephraGUIUtil::effectTypeIcon(0, 2).isEmpty());
    EXPECT_STREQ(ZephraGUIUtil::effectTypeText(0), "RevHDHall");
    EXPECT_STREQ(ZephraGUIUtil::effectTypeText(17), "DualPitch");
    // The plain text lookup signals a bad type with a null pointer, unlike the QString functions,
    // which return an empty string.
    EXPECT_EQ(ZephraGUIUtil::effectTypeText(18), nullptr);
    EXPECT_EQ(ZephraGUIUtil::effectTypeText(-1), nullptr);

    // Kinds 0 and 1 have a fixed slot and ignore the index: 9 and 7 still give FX:0 and FX:1.
    // Kinds 2 and 3 use it, giving InsFX:5 and FX:2.
    const struct {
        int32_t kind;
        int32_t index;
        const char* path;
    } rows[] = { { 0, 9, "/FX/FX:0/Param:0/PluginName:0" }, { 1, 7, "/FX/FX:1/Param:0/PluginName:0" },
        { 2, 5, "/FX/InsFX:5/Param:0/PluginName:0" }, { 3, 2, "/FX/FX:2/Param:0/PluginName:0" } };
    for (const auto& row : rows) {
        QString path;
        EXPECT_EQ(ZephraGUIUtil::fxPluginNamePath(row.kind, row.index, path), 0);
        EXPECT_EQ(path, QLatin1String(row.path)) << row.kind;
    }
    // One value past either end of the kinds 0 to 3 fails and leaves the path unchanged.
    QString untouched = QStringLiteral("kept");
    EXPECT_EQ(ZephraGUIUtil::fxPluginNamePath(4, 0, untouched), kFailed);
    EXPECT_EQ(ZephraGUIUtil::fxPluginNamePath(-1, 0, untouched), kFailed);
    EXPECT_EQ(untouched, QStringLiteral("kept"));
}

} // namespace
