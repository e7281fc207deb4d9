/*
 * Holds the manifest, the compiled-in resource, the captions, the generator and the source code
 * against each other. Single lines are parsed first; then the whole manifest is compared with the
 * pictures Qt loads, in both directions, so neither side can gain or lose a name unnoticed.
 * Captions are checked by a table of examples and by rules over all entries. The last two tests
 * leave the resource: one reruns the generator and compares files, the other searches the sources
 * for picture paths. The tests share the parsed entries and do not depend on each other's order.
 */
#include "ArtworkTestSupport.h"

#include "Captions.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

using ZephraArtwork::ArtEntry;
using ZephraArtwork::ArtKind;

namespace {

// The fixture registers the artwork before each test body, since a ":/" path can only be opened
// once its resource is registered.
class ArtworkManifestTest : public testing::Test {
protected:
    void SetUp() override { ensureArtworkApplication(); }
};

// Turns a QString into something gtest can print readably and compare with plain literals.
std::string text(const QString& value)
{
    return value.toStdString();
}

TEST_F(ArtworkManifestTest, LinesParseToTheirDrawnSize)
{
    struct Row {
        const char* line;
        bool valid;
        QSize size;
    };
    // Stretched kinds grow to their margins plus one centre pixel where the listed size is
    // smaller. The pulldown row has margins 30, 30, 50, 50, so 40 x 40 becomes 30+30+1 = 61 by
    // 50+50+1 = 101. A three-patch grows along its own axis only: the groove goes from 10 to
    // 15+15+1 = 31 wide and keeps its height of 18.
    const Row rows[] = {
        { ":/A/plain 800 178 plain", true, { 800, 178 } },
        { ":/A/about ~58 ~62 plain", true, { 58, 62 } },
        { ":/A/face 95 10 plain+nine-patch", true, { 95, 10 } }, // kept: drawn unscaled at exactly this size
        { ":/A/cell ? 46 nine-patch", false, {} },                // free width: only in the real table below
        { ":/A/narrow 30 46 nine-patch", true, { 51, 51 } },      // 25-px margins plus a centre pixel
        { ":/A/pulldown 40 40 nine-patch:30,30,50,50", true, { 61, 101 } },
        { ":/A/groove 10 18 three-patch-h:15", true, { 31, 18 } },
        { ":/A/meter 3 1 three-patch-v:0,1", true, { 3, 2 } },
        { ":/A/tile ~800 ~40 tiled", true, { 800, 40 } },
        { ":/A/bad 10 10 hexagon", false, {} },
        { ":/A/bad 10 10 nine-patch:1,2,3", false, {} },
        { ":/A/bad 0 10 plain", false, {} },
        { ":/A/bad 10 99999 plain", false, {} },
        { "A/relative 10 10 plain", false, {} },
        { ":/A/../up 10 10 plain", false, {} },
        { ":/A/short 10 10", false, {} },
    };
    for (const Row& row : rows) {
        ArtEntry entry;
        QString error;
        const bool parsed = ZephraArtwork::parseArtEntry(QString::fromLatin1(row.line), entry, error);
        // The free-width row leaves the loop here, so its valid and size columns are not compared.
        // It must parse, and its height of 46 grows to 25+25+1 = 51.
        if (QString::fromLatin1(row.line).contains(QLatin1String("/cell"))) {
            ASSERT_TRUE(parsed);
            EXPECT_EQ(entry.size.height(), 51) << "a free side still grows to the margins";
            continue;
        }
        EXPECT_EQ(parsed, row.valid) << row.line << " " << text(error);
        if (parsed && row.valid) {
            EXPECT_EQ(entry.size, row.size) << row.line;
        }
        // A rejected line has to say why, as the message is what a maintainer sees when the
        // manifest does not parse.
        if (!row.valid) {
            EXPECT_FALSE(error.isEmpty()) << row.line;
        }
    }
    QVector<ArtEntry> entries;
    QString error;
    EXPECT_FALSE(ZephraArtwork::parseArtManifest(QStringLiteral("# header\n:/A/a 1 1 plain\n:/A/b 1 plain\n"), entries, error));
    EXPECT_EQ(text(error).rfind("line 3:", 0), 0u) << text(error);
}

// Every line of the manifest: loads, at its size, in its format, without a missing-image colour.
TEST_F(ArtworkManifestTest, EveryNameLoadsAtItsSize)
{
    const QVector<ArtEntry>& entries = manifestEntries();
    // The screens' 1633 names, the three that some states ask for and the input page's five pressed patch faces.
    EXPECT_EQ(entries.size(), 1642);
    QSet<QString> names;
    for (const ArtEntry& entry : entries) {
        SCOPED_TRACE(text(entry.path));
        EXPECT_FALSE(names.contains(entry.path)) << "listed twice";
        names.insert(entry.path);
        const QImage image(entry.path);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), entry.size);
        // A side is held to its listed value only if the manifest states one and the kind cannot
        // grow it. Nine-patches may grow both sides, a horizontal three-patch its width and a
        // vertical one its height, so the two checks leave out different kinds.
        if (entry.listed.width() > 0 && entry.kind != ArtKind::NinePatch && entry.kind != ArtKind::ThreePatchH) {
            EXPECT_EQ(image.width(), entry.listed.width()) << "a stated width is kept";
        }
        if (entry.listed.height() > 0 && entry.kind != ArtKind::NinePatch && entry.kind != ArtKind::ThreePatchV) {
            EXPECT_EQ(image.height(), entry.listed.height()) << "a stated height is kept";
        }
        EXPECT_FALSE(hasSentinelColour(image));
        // Channel icons must stay palette images, because they are recoloured by rewriting the
        // colour table. The table needs a fully clear and a fully opaque entry, for the ground and
        // the drawn shape.
        if (entry.kind == ArtKind::IconIndexed) {
            ASSERT_EQ(image.format(), QImage::Format_Indexed8);
            bool clear = false;
            bool opaque = false;
            for (QRgb colour : image.colorTable()) {
                clear = clear || qAlpha(colour) == 0;
                opaque = opaque || qAlpha(colour) == 255;
            }
            EXPECT_TRUE(clear && opaque) << "alpha lives in the colour table";
        } else {
            EXPECT_TRUE(image.hasAlphaChannel() || image.format() == QImage::Format_RGB32);
        }
    }

    // The resource holds exactly these names (Qt's own resources aside).
    QSet<QString> inResource;
    QDirIterator walk(QStringLiteral(":/"), QDir::Files, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        // Qt's own resources live in lower-case "q" folders.
        if (!path.startsWith(QLatin1String(":/q")))
            inResource.insert(path);
    }
    // The count gives a quick verdict; the two set differences below name each path that is on one
    // side only.
    EXPECT_EQ(inResource.size(), names.size());
    for (const QString& path : inResource - names)
        ADD_FAILURE() << "not in the manifest: " << text(path);
    for (const QString& path : names - inResource)
        ADD_FAILURE() << "not in the resource: " << text(path);
}

// Recolours each icon through its palette: the table's colours are replaced while their alpha
// stays, and the pixels, being indexes into the table, follow without being touched.
TEST_F(ArtworkManifestTest, ChannelIconsRecolourAndKeepTheirAlpha)
{
    int icons = 0;
    for (const ArtEntry& entry : manifestEntries()) {
        if (entry.kind != ArtKind::IconIndexed)
            continue;
        ++icons;
        SCOPED_TRACE(text(entry.path));
        QImage image(entry.path);
        // Taken before the table changes, as the reference for the alpha of every pixel.
        const QImage before = image.convertToFormat(QImage::Format_ARGB32);
        QVector<QRgb> table = image.colorTable();
        for (QRgb& colour : table)
            colour = qRgba(0xe7, 0x00, 0x00, qAlpha(colour));
        image.setColorTable(table);
        const QImage after = image.convertToFormat(QImage::Format_ARGB32);
        int drawn = 0;
        for (int y = 0; y < before.height(); ++y) {
            for (int x = 0; x < before.width(); ++x) {
                ASSERT_EQ(qAlpha(after.pixel(x, y)), qAlpha(before.pixel(x, y)));
                // Only fully opaque pixels are held to the exact new colour; for the others the
                // alpha check above is enough.
                if (qAlpha(after.pixel(x, y)) == 255) {
                    ++drawn;
                    ASSERT_EQ(after.pixel(x, y), qRgb(0xe7, 0x00, 0x00));
                }
            }
        }
        // The blank icon stands for no picture, so it may have no opaque pixel. Any other icon
        // without one would pass the pixel checks and still show nothing.
        if (!entry.path.endsWith(QLatin1String("_blank"))) {
            EXPECT_GT(drawn, 0) << "a pictogram is drawn";
        }
    }
    // A fixed count, to be changed together with the manifest when icons are added or removed; it
    // also keeps the loop from passing without having seen an icon.
    EXPECT_EQ(icons, 168);
}

TEST_F(ArtworkManifestTest, NamesAsTheScreensSpellThem)
{
    // Names are compared without their folder and with case respected. The odd spellings are
    // deliberate test data: tidying one in the manifest alone makes this test fail.
    QSet<QString> names;
    for (const ArtEntry& entry : manifestEntries())
        names.insert(entry.path.mid(entry.path.lastIndexOf(QLatin1Char('/')) + 1));
    const char* const spellings[] = { "FX_icon_franger", "bt_linkparam_lt_on_hanlded", "btn_pasete_disable",
        "btn_unzil_disable", "opy_key_ttl_outgain", "automixer_vordalogo", "Delay_On", "scn_title_fadeTime",
        "EQ_RTA_offset_focus", "stt_ttl_consoleLock", "cnp_normal_main_off", "cnp_normal_popup_off",
        "Pause_Disabled" };
    for (const char* spelling : spellings)
        EXPECT_TRUE(names.contains(QString::fromLatin1(spelling))) << spelling;
    // Beginnings of names rather than whole ones. Pairs such as "Fx_" and "FX_" differ in case
    // only, and both must be present because startsWith respects case here.
    const char* const prefixes[] = { "FX_acutual_sdlvl_", "btn_dataDefault_", "Fx_", "FX_", "toolBar_", "toolbar_",
        "EQ_rta_offset" };
    for (const char* prefix : prefixes) {
        const bool found = std::any_of(names.begin(), names.end(),
            [prefix](const QString& name) { return name.startsWith(QLatin1String(prefix)); });
        EXPECT_TRUE(found) << prefix;
    }
    EXPECT_EQ(QImage(QStringLiteral(":/Common/ChNamePlate/cnp_normal_popup_off")).size(), QSize(88, 76));
    EXPECT_EQ(QImage(QStringLiteral(":/TestRecPlay/Pause_Disabled")).size(), QSize(40, 40));

    // Two paths are written without "/" after ":"; Qt reads them from the root all the same.
    for (const char* path : { "Common/TextBox/textbox_bg_selected", "EQ/EQ_RTA_offset_focus" }) {
        const QImage slashless(QStringLiteral(":") + QLatin1String(path));
        ASSERT_FALSE(slashless.isNull()) << path;
        EXPECT_EQ(slashless, QImage(QStringLiteral(":/") + QLatin1String(path))) << path;
    }
}

TEST_F(ArtworkManifestTest, CaptionsOnlyOnSwitchesTabsAndTitles)
{
    // Each caption must match exactly, and an empty one means the picture carries no text. States
    // of one key share their words: select_mixer_TZ8S_on and select_mixer_TZ8S_off both read "TZ8
    // STANDARD".
    const struct {
        const char* path;
        const char* caption;
    } rows[] = {
        // What the model-choice dialog reads.
        { ":/Editor/SelectMixer/select_mixer_title", "SELECT CONSOLE MODEL" },
        { ":/Editor/SelectMixer/select_mixer_TZ8S_on", "TZ8 STANDARD" },
        { ":/Editor/SelectMixer/select_mixer_TZ8S_off", "TZ8 STANDARD" },
        { ":/Editor/SelectMixer/select_mixer_TZ8_off", "TZ8" },
        { ":/Editor/SelectMixer/select_mixer_btn_start_handled", "START" },
        { ":/Editor/SelectMixer/select_mixer_btn_start_bg", "" },
        // Listed texts of other screens.
        { ":/Member/mbr_title", "DCA ASSIGN" },
        { ":/Send/sendto_ttl", "SEND TO" },
        { ":/Service/Meter/meter_title_input1_8", "INPUT 1-8" },
        { ":/Common/Meter/meter_text_over", "OVER" },
        { ":/Service/Meter/meter_x3_icon_bt_on", "x3" },
        { ":/Service/Scene/scn_bt_bankA_on", "BANK A" },
        { ":/Setting/UserDefined/ud_keys_title_2", "2" },
        // Derived from the name.
        { ":/Setting/stt_ttl_bussetup", "BUS SETUP" },
        { ":/Setting/stt_ttl_consoleLock", "CONSOLE LOCK" },
        { ":/EQ/EQ_bt_HPF_on", "HPF" },
        { ":/FX/FX_bt_FX1_off_handled", "FX1" },
        // No text of its own: a plain face, a background, a meter layer, a pictogram, and a key whose
        // widget writes its label itself.
        { ":/Common/Button/bt_tab_c_on", "" },
        { ":/Service/Scene/scn_title_bg", "" },
        { ":/Service/Meter/meter_x1_lvlmtr_mono_base", "" },
        { ":/Common/ChIcon/ch_icon_small_kick", "" },
        { ":/Editor/Faderbank/faderbank_bt_on_green", "" },
    };
    for (const auto& row : rows)
        EXPECT_EQ(text(ArtGen::captionOf(QString::fromLatin1(row.path))), row.caption) << row.path;
}

// Over the whole manifest: a picture with text says it in words, a title is never left without
// one, and every listed text belongs to a picture that is drawn.
TEST_F(ArtworkManifestTest, EveryCaptionSaysWhatAUserReads)
{
    // Words that say where a picture sits: never a caption alone, and the name's abbreviations
    // never even within one.
    const QStringList layoutWords = { "TITLE", "KEY", "KEYBOARD", "ICON", "BASE", "TTL", "STT", "BG", "BT", "BTN" };
    // The stricter list: these words fail wherever they stand in a caption, while "KEY" or "ICON"
    // fails only if every other word is a layout word too.
    const QStringList abbreviations = { "TTL", "STT", "BG", "BT", "BTN" };
    static const QRegularExpression titleWord(QStringLiteral("(^|_)(ttl|title)(_|$)"));
    // Exempts names that look like titles but are grounds or marks. "scn_title_bg" matches the
    // title pattern, yet its "_bg" releases it from needing a caption.
    static const QRegularExpression noText(QStringLiteral("_(bg|shade|sort|lock|blank|area)(_|$)"));
    QSet<QString> stems;
    for (const ArtEntry& entry : manifestEntries()) {
        SCOPED_TRACE(text(entry.path));
        const QString base = entry.path.mid(entry.path.lastIndexOf(QLatin1Char('/')) + 1);
        stems.insert(base);
        const QString caption = ArtGen::captionOf(entry.path);
        if (titleWord.match(base).hasMatch() && !noText.match(base).hasMatch()) {
            EXPECT_TRUE(ArtGen::carriesText(entry.path)) << "a title without a caption";
        }
        // carriesText and captionOf have to agree: a picture said to have no text must also give
        // an empty caption, and the word rules below do not apply to it.
        if (!ArtGen::carriesText(entry.path)) {
            EXPECT_EQ(text(caption), "");
            continue;
        }
        const QStringList words = caption.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Stops captions made of nothing but spaces, which would leave the word checks nothing to
        // look at.
        ASSERT_FALSE(words.isEmpty());
        EXPECT_FALSE(std::all_of(words.begin(), words.end(), [&](const QString& word) {
            return layoutWords.contains(word);
        })) << text(caption);
        for (const QString& word : words)
            EXPECT_FALSE(abbreviations.contains(word)) << text(caption);
    }
    for (const QString& name : ArtGen::listedCaptionNames()) {
        // A listed name covers the picture of that name and those that add a part after "_", such
        // as "_on". Requiring the underscore keeps a name ending in "_1" from being satisfied by
        // one ending in "_10".
        const bool drawn = std::any_of(stems.begin(), stems.end(),
            [&name](const QString& stem) { return stem == name || stem.startsWith(name + QLatin1Char('_')); });
        EXPECT_TRUE(drawn) << "listed but not in the manifest: " << text(name);
    }
}

// The generator draws the same bytes on every run: the build's pictures are redrawn and compared.
TEST_F(ArtworkManifestTest, GeneratorRunsGiveIdenticalFiles)
{
    QTemporaryDir output;
    ASSERT_TRUE(output.isValid());
    QProcess generator;
    generator.start(QStringLiteral(TZ8_ARTGEN),
        { QStringLiteral(TZ8_ARTWORK_MANIFEST), output.path(), QStringLiteral(TZ8_MPLUS_FONT_DIR) });
    // False if the generator could not be started or is still running after two minutes.
    ASSERT_TRUE(generator.waitForFinished(120000));
    ASSERT_EQ(generator.exitCode(), 0) << generator.readAllStandardError().toStdString();

    const QString built = QStringLiteral(TZ8_ARTWORK_FOLDER);
    int compared = 0;
    QDirIterator walk(output.path(), QDir::Files, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        QFile fresh(path);
        // Swaps the temporary root for the build's folder: what follows output.path() is the
        // relative path with its leading slash, so it can be appended directly.
        QFile old(built + path.mid(output.path().size()));
        ASSERT_TRUE(fresh.open(QIODevice::ReadOnly) && old.open(QIODevice::ReadOnly)) << text(path);
        ASSERT_EQ(fresh.readAll(), old.readAll()) << text(path);
        ++compared;
    }
    // The walk visits only freshly drawn files, so a picture the generator skipped would go
    // unnoticed without this count.
    EXPECT_EQ(compared, manifestEntries().size() + 1) << "one PNG per name and the .qrc";
}

// Every resource path the code names is a picture of the artwork, or the start of the names it builds.
TEST_F(ArtworkManifestTest, EveryResourcePathInTheSourcesIsDrawn)
{
    QStringList names;
    for (const ArtEntry& entry : manifestEntries())
        names << entry.path;
    // Takes quoted literals in both spellings, ":/Common/..." and ":Common/...". The closing quote
    // must follow the allowed characters directly, so a literal holding a dot or a "%1" is not
    // matched at all.
    const QRegularExpression literal(QStringLiteral("\":(/[A-Za-z0-9_/-]*|[A-Z][A-Za-z0-9_-]*/[A-Za-z0-9_/-]*)\""));
    const QRegularExpression comment(QStringLiteral("//[^\\n]*"));
    int literals = 0;
    for (const char* folder : { "/lib", "/app" }) {
        QDirIterator walk(QStringLiteral(TZ8_SOURCE_DIR) + QLatin1String(folder),
            { QStringLiteral("*.cpp"), QStringLiteral("*.h") }, QDir::Files, QDirIterator::Subdirectories);
        while (walk.hasNext()) {
            QFile file(walk.next());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            // Comments name paths as examples; only code asks for pictures.
            const QString source = QString::fromUtf8(file.readAll()).remove(comment);
            auto match = literal.globalMatch(source);
            while (match.hasNext()) {
                QString path = match.next().captured(1);
                // Brings both spellings to the ":/" form of the manifest, so ":EQ/x" is looked up
                // as ":/EQ/x".
                path = QStringLiteral(":/") + (path.startsWith(QLatin1Char('/')) ? path.mid(1) : path);
                ++literals;
                // A prefix is enough because code may append a state or number to the literal. A
                // complete name passes too, being a prefix of itself.
                const bool drawn = std::any_of(
                    names.begin(), names.end(), [&path](const QString& name) { return name.startsWith(path); });
                EXPECT_TRUE(drawn) << text(path) << " in " << text(file.fileName());
            }
        }
    }
    // Guards against a search that found nothing, for example because the source folder is wrong,
    // and would otherwise pass.
    EXPECT_GT(literals, 0);
}

} // namespace
