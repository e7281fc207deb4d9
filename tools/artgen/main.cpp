// artgen: draws one PNG per name of the artwork manifest and the .qrc that compiles them in.
//   artgen <manifest> <output folder> <font folder>
// The font folder holds the packaged "Mplus1-Medium.otf" and "Mplus1-Bold.otf" the captions
// are drawn in. Only files inside the output folder are written; the same inputs give the
// same bytes.

#include "ArtPainter.h"

#include "ZephraGUI/Artwork/ArtworkManifest.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>

namespace {

// Returns 1 so that main can report a problem and leave with a failing exit status in a single
// return statement.
int fail(const QString& message)
{
    std::fprintf(stderr, "artgen: %s\n", qPrintable(message));
    return 1;
}

// A font that cannot be loaded gives id -1 and so an empty list; value(0) then yields an empty
// string instead of reading out of range, and main tests for that.
QString registeredFamily(const QString& file)
{
    const int id = QFontDatabase::addApplicationFont(file);
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    return families.value(0);
}

// QSaveFile collects the bytes in a temporary file and puts it in place of `path` only at commit,
// so a failed open or a short write leaves an earlier file as it was.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

QByteArray qrcOf(const QVector<ZephraArtwork::ArtEntry>& entries)
{
    QByteArray qrc("<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/\">\n");
    for (const ZephraArtwork::ArtEntry& entry : entries) {
        // Drops the first two characters: ":/a/b" becomes alias "a/b" and source "png/a/b.png".
        // main cuts the path the same way when it names the PNG, so change both together.
        const QByteArray alias = entry.path.mid(2).toUtf8();
        qrc += "<file alias=\"" + alias + "\">png/" + alias + ".png</file>\n";
    }
    qrc += "</qresource>\n</RCC>\n";
    return qrc;
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before the application object, which picks its platform plugin while it is
    // constructed; "offscreen" lets the tool run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    // The program name counts as the first argument, so three operands make four.
    if (arguments.size() != 4)
        return fail(QStringLiteral("usage: artgen <manifest> <output folder> <font folder>"));

    QFile manifestFile(arguments.at(1));
    if (!manifestFile.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1").arg(arguments.at(1)));
    QVector<ZephraArtwork::ArtEntry> entries;
    QString error;
    if (!ZephraArtwork::parseArtManifest(QString::fromUtf8(manifestFile.readAll()), entries, error))
        return fail(QStringLiteral("%1: %2").arg(arguments.at(1), error));

    const QDir fontFolder(arguments.at(3));
    ArtGen::CaptionFonts fonts;
    fonts.medium = registeredFamily(fontFolder.filePath(QStringLiteral("Mplus1-Medium.otf")));
    fonts.bold = registeredFamily(fontFolder.filePath(QStringLiteral("Mplus1-Bold.otf")));
    if (fonts.medium.isEmpty() || fonts.bold.isEmpty())
        return fail(QStringLiteral("the M+ 1 fonts are not in %1 (package fonts-mplus)").arg(fontFolder.path()));

    const QDir output(arguments.at(2));
    for (const ZephraArtwork::ArtEntry& entry : entries) {
        const QString file = output.filePath(QStringLiteral("png/") + entry.path.mid(2) + QStringLiteral(".png"));
        if (!QDir().mkpath(QFileInfo(file).path()))
            return fail(QStringLiteral("cannot create the folder of %1").arg(file));
        QByteArray png;
        {
            // The buffer writes straight into `png`; the inner block ends its life before the
            // bytes are used.
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            if (!ArtGen::paintArt(entry, fonts).save(&buffer, "PNG"))
                return fail(QStringLiteral("cannot encode %1").arg(entry.path));
        }
        if (!writeFile(file, png))
            return fail(QStringLiteral("cannot write %1").arg(file));
    }
    // Written last, so a run that fails on a picture leaves the earlier artwork.qrc in place,
    // though PNGs already written stay.
    if (!writeFile(output.filePath(QStringLiteral("artwork.qrc")), qrcOf(entries)))
        return fail(QStringLiteral("cannot write %1").arg(output.filePath(QStringLiteral("artwork.qrc"))));
    return 0;
}
