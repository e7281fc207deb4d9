// Loading every compiled-in picture once, as start-up registration does, beside the floor:
// zlib inflating the image data of the same PNG files.
#include "ZephraGUI/Artwork/ArtworkManifest.h"
#include "ZephraGUI/Artwork/ArtworkResource.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <QFile>
#include <QGuiApplication>
#include <QPixmap>

#include <cstdlib>
#include <vector>

namespace {

// The argument variables are static because QGuiApplication keeps references to them for its whole
// life. The platform is set before the application is constructed, since that is when Qt reads it.
QGuiApplication& application()
{
    static int argc = 1;
    static char name[] = "bench_Artwork";
    static char* argv[] = { name, nullptr };
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    ZephraArtwork::registerArtwork();
    return app;
}

// Parsed on the first call and then shared by both benchmarks. An unreadable or malformed manifest
// aborts the run, as there would be no list to measure.
const QVector<ZephraArtwork::ArtEntry>& entries()
{
    static QVector<ZephraArtwork::ArtEntry> parsed;
    if (parsed.isEmpty()) {
        QFile file(QStringLiteral(TZ8_ARTWORK_MANIFEST));
        QString error;
        if (!file.open(QIODevice::ReadOnly)
            || !ZephraArtwork::parseArtManifest(QString::fromUtf8(file.readAll()), parsed, error))
            std::abort();
    }
    return parsed;
}

// The IDAT data of one PNG and the size it inflates to (rows with their filter byte).
struct PngData {
    QByteArray compressed;
    size_t inflatedSize = 0;
};

// Reading through unsigned char keeps bytes of 0x80 and above from being sign-extended. The bytes
// 00 00 01 00 give 256.
uint32_t bigEndian(const char* bytes)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
}

// Walks the chunks after the 8-byte signature: length, type, data, checksum. The IDAT pieces are
// joined because together they form one zlib stream.
PngData pngData(const QByteArray& png)
{
    PngData data;
    // An empty chunk takes 12 bytes, so the test guarantees that length and type can be read.
    for (int at = 8; at + 12 <= png.size();) {
        const uint32_t length = bigEndian(png.constData() + at);
        const QByteArray type = png.mid(at + 4, 4);
        if (type == "IHDR") {
            // Chunk data starts 8 bytes in, which puts the width at 8, the height at 12 and the
            // colour type at 17.
            const uint32_t width = bigEndian(png.constData() + at + 8);
            const uint32_t height = bigEndian(png.constData() + at + 12);
            const int colourType = png.at(at + 17);
            const int channels = colourType == 3 ? 1 : colourType == 6 ? 4 : colourType == 2 ? 3 : 1;
            // Counts one byte per channel. An RGBA picture of 50 by 45 gives 45 * (50 * 4 + 1) =
            // 9045.
            data.inflatedSize = size_t(height) * (size_t(width) * channels + 1);
        } else if (type == "IDAT") {
            data.compressed += png.mid(at + 8, int(length));
        }
        at += 12 + int(length);
    }
    return data;
}

void BM_LoadEveryPicture(benchmark::State& state)
{
    application();
    for (auto _ : state) {
        for (const ZephraArtwork::ArtEntry& entry : entries()) {
            QPixmap pixmap;
            if (!pixmap.load(entry.path))
                state.SkipWithError("a picture does not load");
            benchmark::DoNotOptimize(pixmap);
        }
    }
    state.SetItemsProcessed(state.iterations() * entries().size());
}
BENCHMARK(BM_LoadEveryPicture)->Unit(benchmark::kMillisecond);

// Files are read and split before the timed loop, so only the inflating is measured.
void BM_InflateEveryPictureFloor(benchmark::State& state)
{
    application();
    std::vector<PngData> pngs;
    for (const ZephraArtwork::ArtEntry& entry : entries()) {
        QFile file(entry.path);
        if (!file.open(QIODevice::ReadOnly))
            std::abort();
        pngs.push_back(pngData(file.readAll()));
    }
    std::vector<unsigned char> output;
    for (auto _ : state) {
        for (const PngData& png : pngs) {
            output.resize(png.inflatedSize);
            // Set again for each picture because uncompress overwrites it with the number of bytes
            // produced.
            uLongf size = uLongf(output.size());
            if (uncompress(output.data(), &size, reinterpret_cast<const Bytef*>(png.compressed.constData()),
                    uLong(png.compressed.size())) != Z_OK)
                state.SkipWithError("inflate failed");
            benchmark::DoNotOptimize(output.data());
        }
    }
    // Items are pictures here as well, which makes the two rates directly comparable.
    state.SetItemsProcessed(state.iterations() * pngs.size());
}
BENCHMARK(BM_InflateEveryPictureFloor)->Unit(benchmark::kMillisecond);

} // namespace
