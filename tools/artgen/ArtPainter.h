#pragma once

#include <QImage>
#include <QString>

namespace ZephraArtwork {
struct ArtEntry;
}

namespace ArtGen {

// The families the generator draws captions in (registered by the caller; empty draws none).
struct CaptionFonts {
    QString medium;
    QString bold;
};

// Draws the picture of one manifest entry at its resolved size: the look follows the words of
// its name (state suffixes, meter layers, frames, icons ...). Icon-indexed entries come back as
// 8-bit indexed images with alpha in the colour table, all others as ARGB32.
QImage paintArt(const ZephraArtwork::ArtEntry& entry, const CaptionFonts& fonts);

} // namespace ArtGen
