#pragma once

#include <QSize>
#include <QString>
#include <QVector>

namespace ZephraArtwork {

// How a picture is drawn by the widgets, which decides how large it must be.
enum class ArtKind { Plain, PlainNinePatch, NinePatch, ThreePatchH, ThreePatchV, Tiled, IconIndexed };

// One line of the artwork manifest: "<path> <width> <height> <kind>".
struct ArtEntry {
    QString path; // ":/Folder/name"
    QSize listed; // -1 for a free ("?") axis
    ArtKind kind = ArtKind::Plain;
    // Stretch margins in pixels (left, right, top, bottom); ends of three-patches sit on their axis.
    int left = 0, right = 0, top = 0, bottom = 0;
    // The size the picture is drawn at.
    QSize size;
};

// Parses one manifest line; false with `error` set for a malformed one. Comment lines ("#")
// and blank lines are not entries: the caller skips them.
bool parseArtEntry(const QString& line, ArtEntry& entry, QString& error);

// Parses a whole manifest text; false with the first error ("line N: ...").
bool parseArtManifest(const QString& text, QVector<ArtEntry>& entries, QString& error);

// The size a listed size stands for: free axes get a size fitting the widget that draws the
// picture, stretched axes at least their margins plus one centre pixel.
QSize resolvedArtSize(const ArtEntry& entry);

} // namespace ZephraArtwork
