#pragma once

#include "ZephraGUI/Artwork/ArtworkManifest.h"

#include <QVector>

class QImage;

// The project's manifest, parsed once (a failed parse fails the calling test).
const QVector<ZephraArtwork::ArtEntry>& manifestEntries();

// One QGuiApplication for the test program (offscreen) with the artwork registered.
void ensureArtworkApplication();

// Whether the image holds one of the colours the widgets paint for a missing picture; with
// `opaqueOnly` only fully opaque pixels count (the widgets fill those colours opaque, while
// see-through pixels of a rendering are rounded and may land on one by chance).
bool hasSentinelColour(const QImage& image, bool opaqueOnly = false);
