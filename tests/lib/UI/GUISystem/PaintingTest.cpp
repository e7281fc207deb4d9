/*
 * Checks the painting helpers and the resource cache by drawing into small in-memory images and
 * reading single pixels back. Nine-patch results are compared with an independent calculation, fed
 * by a pixmap whose colours encode their own coordinates; the other tests count pixels of a known
 * colour or probe the corners of the painted area. Each painter lives in an inner block, so that
 * it is finished before the image is read. The resource cache is one instance shared by all the
 * tests, so fonts registered here use ids of their own and the list of missing paths is cleared
 * before it is checked.
 */
#include "GuiTestSupport.h"

#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_NinePatch.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_TextPainting.h"

#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>

using namespace UIWidgets;

namespace {

const QRgb kCanvas = qRgb(0, 0, 255);
// The tests count on this resource being a 4 by 4 image of pure red: 16 pixels of qRgb(255, 0, 0)
// wherever it is drawn whole.
const char* const kAboutImage = ":/Editor/About/about";

// RGB32 has no transparency, so pixel() gives back opaque values that compare equal to qRgb()
// results. The canvas blue cannot be mistaken for a pixel of coordinatePixmap(), whose blue part
// is 0.
QImage canvas(int width, int height, QRgb fill = kCanvas)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

// Every pixel tells where it came from: red = source column, green = source row.
QPixmap coordinatePixmap(int width, int height)
{
    // Each coordinate must fit in one 8-bit colour channel, so sources may be at most 256 pixels
    // wide or high.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x, y, 0));
    }
    return QPixmap::fromImage(image);
}

// The source coordinate a nine-patch shows at offset `at` of one axis; -1 where nothing is drawn.
int expectedSource(int at, int extent, int sourceExtent, int lead, int trail)
{
    // Margins that do not fit are replaced by two halves of the extent, whatever their proportion
    // was. With an odd extent the trailing half gets the extra pixel: 15 becomes 7 and 8.
    if (extent < lead + trail) {
        lead = extent / 2;
        trail = extent - lead;
    }
    // This uses the margins after shrinking. It can be zero or negative when the source is no
    // larger than its two margins.
    const int tile = sourceExtent - lead - trail;
    if (at < lead)
        return at;
    // The trailing margin is aligned to the far end of the source. With extent 65, source 30 and
    // margins of 10, offset 55 shows source 20 and offset 64 shows source 29.
    if (at >= extent - trail)
        return at - (extent - trail) + sourceExtent - trail;
    // The centre repeats from the leading margin on and is cut where the trailing margin starts.
    // In the same example offset 54 is the last centre pixel and shows 10 + 44 % 10 = 14.
    return tile > 0 ? lead + (at - lead) % tile : -1;
}

int countPixels(const QImage& image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == colour ? 1 : 0;
    }
    return count;
}

} // namespace

class PaintingTest : public GuiFixture { };

// The rows are filled by position, and the margins go left, right, top, bottom, the same order in
// which paintNinePatch() takes them. The name becomes part of the test name, so it must be unique
// and hold only letters, digits and underscores.
struct NinePatchRow {
    const char* name;
    int sourceWidth, sourceHeight;
    int width, height;
    int left, right, top, bottom;
};

// GoogleTest finds this overload through the argument's namespace and prints the row's name in
// place of its raw bytes.
void PrintTo(const NinePatchRow& row, std::ostream* out)
{
    *out << row.name;
}

class NinePatchTest : public PaintingTest, public testing::WithParamInterface<NinePatchRow> { };

TEST_P(NinePatchTest, TilesAtOneToOneAndCutsTheLastTile)
{
    const NinePatchRow& row = GetParam();
    // The offset leaves a border of 5 columns on the left and right and 7 rows above and below, so
    // painting outside the target shows up as a changed canvas pixel. Unequal offsets also expose
    // swapped axes.
    const QRect target(5, 7, row.width, row.height);
    QImage image = canvas(row.width + 10, row.height + 14);
    {
        QPainter painter(&image);
        ASSERT_EQ(paintNinePatch(painter, target, coordinatePixmap(row.sourceWidth, row.sourceHeight), row.left,
                      row.right, row.top, row.bottom),
            0);
    }
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            int sourceX = -1;
            int sourceY = -1;
            if (target.contains(x, y)) {
                sourceX = expectedSource(x - target.x(), row.width, row.sourceWidth, row.left, row.right);
                sourceY = expectedSource(y - target.y(), row.height, row.sourceHeight, row.top, row.bottom);
            }
            // A pixel is drawn only if both axes have a source. In the row with the empty centre
            // tile, columns 10 to 39 of the target therefore stay canvas over the full height.
            if (sourceX < 0 || sourceY < 0)
                ASSERT_EQ(pixel, kCanvas) << row.name << " at " << x << "," << y;
            else
                ASSERT_EQ(pixel, qRgb(sourceX, sourceY, 0)) << row.name << " at " << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, NinePatchTest,
    testing::Values(
        // A 10-pixel centre tile over a 45-pixel centre area: four whole tiles and a 5-pixel part.
        NinePatchRow { "fourTilesAndAPart", 30, 30, 65, 43, 10, 10, 10, 10 },
        // Margins of 25 in a 40-pixel rectangle shrink to 20 each; no centre column.
        NinePatchRow { "marginsHalved", 60, 60, 40, 70, 25, 25, 25, 25 },
        NinePatchRow { "uneven", 17, 13, 50, 31, 3, 6, 2, 5 }, NinePatchRow { "noMargins", 7, 5, 23, 11, 0, 0, 0, 0 },
        NinePatchRow { "smallerThanThePixmap", 40, 40, 9, 12, 4, 4, 4, 4 },
        // A centre tile of 0 (or less) is not tiled: corners and the other axis's edges only.
        NinePatchRow { "emptyCentreTile", 20, 30, 50, 60, 10, 10, 10, 10 },
        NinePatchRow { "negativeCentreTile", 12, 30, 50, 60, 10, 10, 10, 10 }),
    [](const testing::TestParamInfo<NinePatchRow>& info) { return std::string(info.param.name); });

TEST_F(PaintingTest, NinePatchRefusesNegativeMarginsAndDrawsNothing)
{
    QImage image = canvas(30, 30);
    {
        QPainter painter(&image);
        // One negative margin is enough for the refusal. The cast gives the unsigned literal the
        // signed type it is compared with.
        EXPECT_EQ(paintNinePatch(painter, QRect(0, 0, 30, 30), coordinatePixmap(10, 10), 2, -1, 2, 2),
            static_cast<int32_t>(0x80000000));
    }
    EXPECT_EQ(countPixels(image, kCanvas), 900);
}

TEST_F(PaintingTest, ThreePatchesCutThePixmapInHalf)
{
    // Horizontal: top = 15 / 2 = 7, bottom = 8; in a 15-pixel-high rectangle nothing is tiled down.
    QImage horizontal = canvas(40, 15);
    QImage nine = canvas(40, 15);
    const QPixmap source = coordinatePixmap(12, 15);
    {
        QPainter painter(&horizontal);
        // Only the margins along the long axis are passed; the other pair comes from halving the
        // pixmap. The reference image is drawn with that pair written out, so the two images must
        // match pixel for pixel.
        ASSERT_EQ(paintHorizontalThreePatch(painter, QRect(0, 0, 40, 15), source, 3, 4), 0);
        QPainter reference(&nine);
        ASSERT_EQ(paintNinePatch(reference, QRect(0, 0, 40, 15), source, 3, 4, 7, 8), 0);
    }
    EXPECT_EQ(horizontal, nine);

    QImage vertical = canvas(12, 40);
    QImage nineVertical = canvas(12, 40);
    {
        QPainter painter(&vertical);
        ASSERT_EQ(paintVerticalThreePatch(painter, QRect(0, 0, 12, 40), source, 2, 3), 0);
        QPainter reference(&nineVertical);
        // Here the width of 12 is halved into 6 and 6, which leaves no centre column, while the
        // rows between the margins 2 and 3 are tiled down.
        ASSERT_EQ(paintNinePatch(reference, QRect(0, 0, 12, 40), source, 6, 6, 2, 3), 0);
    }
    EXPECT_EQ(vertical, nineVertical);
}

TEST_F(PaintingTest, ColourBackgroundCoversExactlyTheRectangle)
{
    QImage image = canvas(20, 20, qRgb(255, 255, 255));
    {
        QPainter painter(&image);
        EXPECT_EQ(paintBackground(painter, QRect(5, 5, 10, 10), BackgroundColour, QStringLiteral("#000000")), 0);
    }
    EXPECT_EQ(countPixels(image, qRgb(0, 0, 0)), 100);
    EXPECT_EQ(image.pixel(5, 5), qRgb(0, 0, 0));
    // A QRect of 10 pixels starting at 5 ends at 14, so 14 must be painted and 15 must not.
    EXPECT_EQ(image.pixel(14, 14), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(15, 15), qRgb(255, 255, 255));
}

TEST_F(PaintingTest, MissingImageDrawsTheDarkYellowBox)
{
    // The value 7 is used as a type other than the named ones here, and it must end in the same
    // box as an image that cannot be loaded. The return value is still 0.
    for (int32_t type : { int32_t(BackgroundImage), int32_t(BackgroundNinePatch), int32_t(7) }) {
        QImage image = canvas(30, 30);
        {
            QPainter painter(&image);
            EXPECT_EQ(paintBackground(painter, QRect(5, 5, 20, 20), type, QStringLiteral("/no/such/image.png")), 0);
        }
        const QRgb outline = QColor(Qt::darkYellow).rgb();
        const QRgb fill = QColor(Qt::lightGray).rgb();
        EXPECT_EQ(image.pixel(5, 5), outline) << type;
        // The outline has to stay inside the rectangle, whose last pixel is 24.
        // QPainter::drawRect() with a one-pixel pen reaches one pixel further than the size it is
        // given, so a change there is caught by this check and the one at 25.
        EXPECT_EQ(image.pixel(24, 24), outline) << type;
        EXPECT_EQ(image.pixel(15, 15), fill) << type;
        EXPECT_EQ(image.pixel(4, 4), kCanvas) << type;
        EXPECT_EQ(image.pixel(25, 25), kCanvas) << type;
    }
}

TEST_F(PaintingTest, ImageBackgroundAndNoneBackground)
{
    QImage image = canvas(20, 20);
    {
        QPainter painter(&image);
        EXPECT_EQ(paintBackground(painter, QRect(3, 4, 10, 10), BackgroundImage, QString::fromLatin1(kAboutImage)), 0);
        // Drawn last and over the whole canvas, so if the colour string were used for this type,
        // it would wipe out the image counted below.
        EXPECT_EQ(paintBackground(painter, QRect(0, 0, 20, 20), BackgroundNone, QStringLiteral("#000000")), 0);
    }
    EXPECT_EQ(countPixels(image, qRgb(255, 0, 0)), 16);
    EXPECT_EQ(image.pixel(3, 4), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(6, 7), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(7, 8), kCanvas);
}

TEST_F(PaintingTest, FaceWithAResourceCaptionDrawsTheImageCentredAndNoText)
{
    const FaceStyle style { 0, Qt::white, nullptr, nullptr, BackgroundNone, nullptr, nullptr };
    QImage image = canvas(20, 30);
    {
        QPainter painter(&image);
        EXPECT_EQ(paintFace(painter, QRect(0, 0, 20, 30), Qt::AlignCenter, QString::fromLatin1(kAboutImage), style,
                      false, false, -1),
            0);
    }
    EXPECT_EQ(countPixels(image, qRgb(255, 0, 0)), 16);
    // Centring leaves (20 - 4) / 2 = 8 columns and (30 - 4) / 2 = 13 rows before the image, which
    // then ends at 11, 16.
    EXPECT_EQ(image.pixel(8, 13), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(11, 16), qRgb(255, 0, 0));
    EXPECT_EQ(countPixels(image, kCanvas), 600 - 16) << "no text was drawn";
}

TEST_F(PaintingTest, FaceUsesTheHandledBackground)
{
    const FaceStyle style { 0, Qt::white, nullptr, nullptr, BackgroundColour, "#00FF00", "#FF00FF" };
    QImage image = canvas(10, 10);
    {
        QPainter painter(&image);
        paintFace(painter, QRect(0, 0, 10, 10), Qt::AlignCenter, QString(), style, false, false, -1);
    }
    EXPECT_EQ(countPixels(image, qRgb(0, 255, 0)), 100);
    {
        QPainter painter(&image);
        // Only the first flag differs from the call above, and it selects the last colour of the
        // style. The image is not cleared in between, so the new background must cover all 100
        // pixels of the old one.
        paintFace(painter, QRect(0, 0, 10, 10), Qt::AlignCenter, QString(), style, true, false, -1);
    }
    EXPECT_EQ(countPixels(image, qRgb(255, 0, 255)), 100);
}

TEST_F(PaintingTest, DisabledRectIsOutlinedBlackAndFilledDarkGrey)
{
    QImage image = canvas(12, 12);
    {
        QPainter painter(&image);
        EXPECT_EQ(fillDisabledRect(painter, QRect(1, 1, 10, 10)), 0);
    }
    EXPECT_EQ(image.pixel(1, 1), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(5, 5), QColor(Qt::darkGray).rgb());
    EXPECT_EQ(image.pixel(11, 11), kCanvas);
}

TEST_F(PaintingTest, PaintTextMovesEachLineDownByTheSpacing)
{
    constexpr uint32_t kFont = 0x7001;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    ResourceCache::instance().registerFont(kFont, font);
    const int lineHeight = QFontMetrics(font).height();
    // A line must be lower than the spacing of 20, or its ink could reach into the next band of
    // rows and spoil the checks below.
    ASSERT_LT(lineHeight, 20);

    QImage image = canvas(100, 100, qRgb(255, 255, 255));
    QRect bounds;
    {
        QPainter painter(&image);
        EXPECT_EQ(paintText(painter, QRect(0, 0, 100, 100), QStringLiteral("A\nB\n\nD"), kFont, Qt::black,
                      Qt::AlignLeft | Qt::AlignBottom, 20, &bounds, false),
            0);
    }
    EXPECT_EQ(bounds.top(), 0) << "bottom alignment is replaced by top alignment";
    // Four lines start at 0, 20, 40 and 60. The empty one takes its step too, and the bounds end
    // with the height of the last line, not with a full step.
    EXPECT_EQ(bounds.bottom(), 60 + lineHeight - 1);

    // Takes rows from `from` up to but not including `to`. Anything that is not pure white counts
    // as ink, because smoothed glyph edges are rarely pure black.
    auto inkInRows = [&image](int from, int to) {
        for (int y = from; y < to; ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(inkInRows(0, 20));
    EXPECT_TRUE(inkInRows(20, 40));
    EXPECT_FALSE(inkInRows(40, 60)) << "the empty third line";
    EXPECT_TRUE(inkInRows(60, 80));
    EXPECT_FALSE(inkInRows(80, 100));
}

TEST_F(PaintingTest, PaintTextWithoutSpacingDrawsOnce)
{
    QImage image = canvas(100, 40, qRgb(255, 255, 255));
    QRect bounds;
    {
        QPainter painter(&image);
        // A spacing of -1 leaves the alignment flags as they were passed, so the text ends on the
        // last row, 39. Only the bounds are checked, which keeps the test independent of the
        // glyphs.
        paintText(painter, QRect(0, 0, 100, 40), QStringLiteral("X"), 0x7002, Qt::black,
            Qt::AlignHCenter | Qt::AlignBottom, -1, &bounds, false);
    }
    EXPECT_EQ(bounds.bottom(), 39) << "bottom alignment is kept";
}

TEST_F(PaintingTest, ElideText)
{
    constexpr uint32_t kFont = 0x7003;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    ResourceCache::instance().registerFont(kFont, font);
    const QFontMetrics metrics(font);
    const QString suffix = QStringLiteral("...");
    const QString text = QStringLiteral("Channel name that is long");

    // A text exactly as wide as the limit is returned unchanged.
    EXPECT_EQ(elideText(text, kFont, metrics.horizontalAdvance(text), suffix), text);

    const int limit = metrics.horizontalAdvance(text) / 2;
    const QString elided = elideText(text, kFont, limit, suffix);
    ASSERT_TRUE(elided.endsWith(suffix));
    const QString prefix = elided.left(elided.length() - suffix.length());
    EXPECT_TRUE(text.startsWith(prefix));
    EXPECT_LE(metrics.horizontalAdvance(elided), limit);
    // One more character in front of the suffix would exceed the limit, so the result is not cut
    // shorter than needed.
    EXPECT_GT(metrics.horizontalAdvance(text.left(prefix.length() + 1) + suffix), limit) << "the longest prefix";

    EXPECT_EQ(elideText(text, kFont, 1, suffix), suffix) << "even the suffix alone is wider";
}

TEST_F(PaintingTest, ResourceCacheRegistration)
{
    // A file of its own, so that the process-wide cache has never seen the path.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("about.xpm"));
    ASSERT_TRUE(QFile::copy(QString::fromLatin1(kAboutImage), path));
    const QString unloaded = folder.filePath(QStringLiteral("unloaded.xpm"));
    ASSERT_TRUE(QFile::copy(QString::fromLatin1(kAboutImage), unloaded));

    ResourceCache& cache = ResourceCache::instance();
    EXPECT_EQ(cache.registerPixmap(path, true), 0);
    // A second registration of the same path is refused even though it asks for no loading, and
    // the pixmap from the first call is kept.
    EXPECT_EQ(cache.registerPixmap(path, false), static_cast<int32_t>(0x80000000));
    EXPECT_EQ(cache.pixmap(path).size(), QSize(4, 4)) << "the first pixmap stays";
    EXPECT_EQ(imageSize(path), QSize(4, 4));

    // Registered without loading: an empty pixmap that is never loaded later.
    EXPECT_EQ(cache.registerPixmap(unloaded, false), 0);
    // The file exists and could be loaded, so a null pixmap shows that the registration itself
    // stops a later load.
    EXPECT_TRUE(cache.pixmap(unloaded).isNull());
    EXPECT_TRUE(imageSize(QStringLiteral("/no/such/image.png")).isEmpty());
    EXPECT_EQ(imageSize(QString::fromLatin1(kAboutImage)), QSize(4, 4)) << "loaded on the spot when unregistered";

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(31);
    EXPECT_EQ(cache.registerFont(0x7100, font), 0);
    EXPECT_EQ(cache.font(0x7100).pixelSize(), 31);
    // An id that was never registered gives a default-constructed font.
    EXPECT_EQ(cache.font(0x7101), QFont());
}

TEST_F(PaintingTest, ResourceCacheListsEachFailedPathOnceWithOneWarning)
{
    ResourceCache& cache = ResourceCache::instance();
    // Other tests ask for images that do not exist, and those paths would otherwise stand in the
    // shared list and break the exact comparison below.
    cache.clearMissingPaths();
    const QString registered = QStringLiteral(":/Editor/About/no_such_registered");
    const QString onDemand = QStringLiteral(":/Editor/About/no_such_on_demand");
    // Registration reports 0 even when the load fails; the failure shows only in the list of
    // missing paths and the warning.
    EXPECT_EQ(cache.registerPixmap(registered, true), 0);
    EXPECT_TRUE(cache.pixmap(onDemand).isNull());
    // Second request for the same missing path, through another function. It must add neither a
    // list entry nor a warning.
    EXPECT_TRUE(imageSize(onDemand).isEmpty());
    EXPECT_TRUE(cache.pixmap(QString::fromLatin1(kAboutImage)).toImage().width() == 4) << "a good path is no miss";
    // The list keeps the order in which the paths failed.
    EXPECT_EQ(cache.missingPaths(), QStringList({ registered, onDemand }));

    const std::string text = m_console.text();
    const std::string warning = "[W] ResourceCache: cannot load \"" + onDemand.toStdString() + "\"";
    const size_t first = text.find(warning);
    ASSERT_NE(first, std::string::npos) << text;
    // The search restarts one character after the first hit, so any repeat of the warning would be
    // found.
    EXPECT_EQ(text.find(warning, first + 1), std::string::npos) << "reported once";
    EXPECT_NE(text.find("[W] ResourceCache: cannot load \"" + registered.toStdString() + "\""), std::string::npos);

    cache.clearMissingPaths();
    EXPECT_TRUE(cache.missingPaths().isEmpty());
}

TEST_F(PaintingTest, PaintImageIsUnscaled)
{
    QImage image = canvas(10, 10);
    {
        QPainter painter(&image);
        // The point is the top left corner of the image, which then covers 6 to 9 on both axes and
        // just fits into the canvas.
        EXPECT_EQ(paintImage(painter, QPoint(6, 6), QString::fromLatin1(kAboutImage)), 0);
    }
    EXPECT_EQ(countPixels(image, qRgb(255, 0, 0)), 16);
    EXPECT_EQ(image.pixel(9, 9), qRgb(255, 0, 0));
}
