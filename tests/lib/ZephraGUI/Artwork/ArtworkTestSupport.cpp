/*
 * Holds what the artwork tests share: the parsed manifest, an application with the artwork
 * registered, and a pixel scan for the missing-picture colours.
 */
#include "ArtworkTestSupport.h"

#include "ZephraGUI/Artwork/ArtworkResource.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>

const QVector<ZephraArtwork::ArtEntry>& manifestEntries()
{
    static QVector<ZephraArtwork::ArtEntry> entries;
    static QString error;
    // Parsing happens on the first call alone, yet the result is checked on each call, so every
    // test that needs the manifest reports a failed parse.
    static const bool parsed = [] {
        QFile file(QStringLiteral(TZ8_ARTWORK_MANIFEST));
        return file.open(QIODevice::ReadOnly)
            && ZephraArtwork::parseArtManifest(QString::fromUtf8(file.readAll()), entries, error);
    }();
    EXPECT_TRUE(parsed) << error.toStdString();
    return entries;
}

void ensureArtworkApplication()
{
    // QApplication keeps references to argc and argv, so both must outlive this function.
    static int argc = 1;
    static char name[] = "test_Artwork";
    static char* argv[] = { name, nullptr };
    if (QCoreApplication::instance() == nullptr)
        new QApplication(argc, argv);
    ZephraArtwork::registerArtwork();
}

bool hasSentinelColour(const QImage& source, bool opaqueOnly)
{
    static const QRgb sentinels[] = { 0x808000, 0xc0c0c0, 0xb5e61d, 0xff00ff };
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            for (QRgb sentinel : sentinels) {
                // Alpha above 254 means exactly 255. The mask drops alpha, since the sentinels
                // carry none.
                if (qAlpha(line[x]) > (opaqueOnly ? 254 : 0) && (line[x] & 0xffffff) == sentinel)
                    return true;
            }
        }
    }
    return false;
}
