/*
 * Turns the text of an artwork manifest into picture entries and works out the size each picture
 * is drawn at. The text is cut into lines, each line into four fields, and the size and kind
 * fields go through small parsers that report failure by returning false, while the callers word
 * the error. The drawn size is resolved last, because it depends on the kind and the stretch
 * margins as well as on the listed size. Parsing stops at the first bad line, and no state is kept
 * between calls.
 */
#include "ZephraGUI/Artwork/ArtworkManifest.h"

#include <QStringList>

#include <algorithm>

namespace ZephraArtwork {

namespace {

// Larger than any screen the pictures are drawn for: a bigger number is a typo.
constexpr int kMaxSide = 4096;
constexpr int kDefaultNinePatchMargin = 25;

// A leading "~" is dropped before the number is read, so "~120" and "120" both give 120. Zero,
// negative and over-large sides fail, which keeps -1 free to mean a "?" axis.
bool parseSide(const QString& text, int& side)
{
    if (text == QLatin1String("?")) {
        side = -1;
        return true;
    }
    bool ok = false;
    side = (text.startsWith(QLatin1Char('~')) ? text.mid(1) : text).toInt(&ok);
    return ok && side > 0 && side <= kMaxSide;
}

// "a,b,..." into exactly `count` margins (a single number stands for all of them).
bool parseMargins(const QString& text, int count, int* margins)
{
    // Splitting an empty text gives one empty part, which fails as a number, so "nine-patch:" is
    // an error while "nine-patch" takes the default margins.
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 1 && parts.size() != count)
        return false;
    for (int i = 0; i < count; ++i) {
        bool ok = false;
        margins[i] = parts.at(parts.size() == 1 ? 0 : i).toInt(&ok);
        if (!ok || margins[i] < 0 || margins[i] > kMaxSide)
            return false;
    }
    return true;
}

bool parseKind(const QString& text, ArtEntry& entry)
{
    const int colon = text.indexOf(QLatin1Char(':'));
    const QString name = colon < 0 ? text : text.left(colon);
    const QString arguments = colon < 0 ? QString() : text.mid(colon + 1);
    if (name == QLatin1String("plain") || name == QLatin1String("plain+nine-patch") || name == QLatin1String("tiled")
        || name == QLatin1String("icon-indexed")) {
        // These kinds have no margins, so even a bare trailing colon as in "plain:" is refused.
        if (colon >= 0)
            return false;
        entry.kind = name == QLatin1String("plain") ? ArtKind::Plain
            : name == QLatin1String("tiled")        ? ArtKind::Tiled
            : name == QLatin1String("icon-indexed") ? ArtKind::IconIndexed
                                                    : ArtKind::PlainNinePatch;
        return true;
    }
    if (name == QLatin1String("nine-patch")) {
        entry.kind = ArtKind::NinePatch;
        int margins[4] = { kDefaultNinePatchMargin, kDefaultNinePatchMargin, kDefaultNinePatchMargin,
            kDefaultNinePatchMargin };
        // The order in the text is left, right, top, bottom: "nine-patch:10,12,4,6" gives left 10
        // and bottom 6, and "nine-patch:8" gives 8 on all four sides.
        if (colon >= 0 && !parseMargins(arguments, 4, margins))
            return false;
        entry.left = margins[0];
        entry.right = margins[1];
        entry.top = margins[2];
        entry.bottom = margins[3];
        return true;
    }
    int ends[2] = { 0, 0 };
    // Three-patches have no default ends, so the colon and its numbers are required. An unknown
    // name without a colon is turned away here too.
    if (colon < 0 || !parseMargins(arguments, 2, ends))
        return false;
    if (name == QLatin1String("three-patch-h")) {
        entry.kind = ArtKind::ThreePatchH;
        entry.left = ends[0];
        entry.right = ends[1];
        return true;
    }
    if (name == QLatin1String("three-patch-v")) {
        entry.kind = ArtKind::ThreePatchV;
        entry.top = ends[0];
        entry.bottom = ends[1];
        return true;
    }
    return false;
}

// Free sides of the pictures whose widget fixes them; other free sides take a default by kind.
struct FreeSize {
    // Starts with "/" so that it matches a whole picture name: "/lib_cell" fits neither
    // "/my_lib_cell" nor "/lib_cell_selected". This also means that one row at most fits a path.
    const char* nameSuffix;
    int width;
    int height;
};
constexpr FreeSize kFreeSizes[] = {
    { "/pulldown_bg", 220, 240 },
    { "/textbox_frame_focus", 200, 42 },
    { "/chstrip_meter_value_green", 3, 137 },
    { "/chstrip_meter_value_yellow", 3, 137 },
    { "/chstrip_meter_value_red", 3, 137 },
    { "/sld_knob_scrollbar_h", 60, 6 },
    { "/sld_knob_scrollbar_v", 8, 60 },
    { "/meter_scrollbar_h", 240, 8 },
    { "/lib_cell", 400, 46 },
    { "/lib_cell_selected", 400, 46 },
};
constexpr int kDefaultFreeWidth = 120;
constexpr int kDefaultFreeHeight = 42;

} // namespace

bool parseArtEntry(const QString& line, ArtEntry& entry, QString& error)
{
    const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (fields.size() != 4) {
        error = QStringLiteral("expected \"path width height kind\"");
        return false;
    }
    // Clears margins left from an earlier use of the entry. From here on a failing line leaves the
    // entry partly filled.
    entry = ArtEntry();
    entry.path = fields.at(0);
    if (!entry.path.startsWith(QLatin1String(":/")) || entry.path.size() < 3 || entry.path.contains(QLatin1String(".."))
        || entry.path.endsWith(QLatin1Char('/'))) {
        error = QStringLiteral("bad path \"%1\"").arg(entry.path);
        return false;
    }
    int width = 0;
    int height = 0;
    if (!parseSide(fields.at(1), width) || !parseSide(fields.at(2), height)) {
        error = QStringLiteral("bad size of %1").arg(entry.path);
        return false;
    }
    entry.listed = QSize(width, height);
    if (!parseKind(fields.at(3), entry)) {
        // Both texts go in with one arg() call, so a "%2" inside the bad kind is not taken for a
        // place marker.
        error = QStringLiteral("bad kind \"%1\" of %2").arg(fields.at(3), entry.path);
        return false;
    }
    // Must follow parseKind, since the result rests on the kind and margins it sets.
    entry.size = resolvedArtSize(entry);
    return true;
}

bool parseArtManifest(const QString& text, QVector<ArtEntry>& entries, QString& error)
{
    entries.clear();
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        // Trimming also removes the carriage return of a Windows line ending, which would
        // otherwise stick to the kind field.
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        ArtEntry entry;
        QString lineError;
        if (!parseArtEntry(line, entry, lineError)) {
            error = QStringLiteral("line %1: %2").arg(i + 1).arg(lineError);
            return false;
        }
        // On a later error the entries read so far stay in the list, so a caller has to look at
        // the result first.
        entries.append(entry);
    }
    return true;
}

QSize resolvedArtSize(const ArtEntry& entry)
{
    int width = entry.listed.width();
    int height = entry.listed.height();
    if (width < 0 || height < 0) {
        for (const FreeSize& free : kFreeSizes) {
            if (entry.path.endsWith(QLatin1String(free.nameSuffix))) {
                width = width < 0 ? free.width : width;
                height = height < 0 ? free.height : height;
            }
        }
        const bool wide = entry.kind == ArtKind::ThreePatchH || entry.kind == ArtKind::NinePatch;
        // With the default margins of 25 a free nine-patch becomes 4 * 50 = 200 wide; its height
        // of 42 is then raised to 51 below.
        width = width < 0 ? std::max(kDefaultFreeWidth, wide ? 4 * (entry.left + entry.right) : 0) : width;
        height = height < 0 ? kDefaultFreeHeight : height;
    }
    // Plain+nine-patch faces keep their listed size: the painter halves margins over small rectangles.
    const bool stretchesH = entry.kind == ArtKind::NinePatch || entry.kind == ArtKind::ThreePatchH;
    const bool stretchesV = entry.kind == ArtKind::NinePatch || entry.kind == ArtKind::ThreePatchV;
    // Applies to listed sizes as well as free ones: the ends need one pixel between them to
    // stretch.
    if (stretchesH)
        width = std::max(width, entry.left + entry.right + 1);
    if (stretchesV)
        height = std::max(height, entry.top + entry.bottom + 1);
    return QSize(width, height);
}

} // namespace ZephraArtwork
