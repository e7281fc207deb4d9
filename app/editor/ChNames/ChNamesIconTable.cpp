/*
 * Holds the channel icons as one constant table and answers lookups by position or by stored
 * value. A position is the row number in the table and ties the functions together: find() turns a
 * stored value into one, which at() and imagePath() then take. Nothing here changes at run time.
 */
#include "editor/ChNames/ChNamesIconTable.h"

namespace ZEPHRA {
namespace ChNamesIconTable {

    namespace {
        // The row order is the list order, so inserting a row shifts the positions of those after
        // it. The three texts of a row may differ: row 32 shows "Podium", uses the image suffix
        // "speech" and stores "SpeechMic". Changing a stored value would keep find() from
        // recognizing parameters that already hold the old one.
        const Icon kIcons[] = {
            { "Blank", "blank", "Blank" },
            { "Dynamic", "dynamic", "DynamicMic" },
            { "Inst", "inst", "InstMic" },
            { "Wireless", "wireless", "WirelessMic" },
            { "Choir", "choir", "Choir" },
            { "Female", "female", "Female" },
            { "Male", "male", "Male" },
            { "Drumkit", "drumkit", "Drumkit" },
            { "Kick", "kick", "Kick" },
            { "Hi-Hat", "hihat", "Hi-Hat" },
            { "Snare", "snare", "Snare" },
            { "Tom", "tomtom", "TomTom" },
            { "F.Tom", "floortom", "FloorTom" },
            { "Cymbal", "cymbal", "Cymbal" },
            { "Perc.", "perc", "Perc." },
            { "Condenser", "condenser", "CondenserMic" },
            { "A.Guitar", "aguitar", "A.Guitar" },
            { "E.Guitar", "eguitar", "E.Guitar" },
            { "E.Bass", "ebass", "E.Bass" },
            { "GuitarAmp", "guitaramp", "GuitarAmp" },
            { "BassAmp", "bassamp", "BassAmp" },
            { "Piano", "piano", "Piano" },
            { "Keyboard", "keyboard", "Keyboard" },
            { "Organ", "organ", "Organ" },
            { "Mallet", "mallets", "Mallets" },
            { "Flute", "flute", "Flute" },
            { "Saxophone", "saxophone", "Saxophone" },
            { "Trombone", "trombone", "Trombone" },
            { "Trumpet", "trumpet", "Trumpet" },
            { "Strings", "strings", "Strings" },
            { "A.Bass", "abass", "A.Bass" },
            { "Headset", "headset", "Headset" },
            { "Podium", "speech", "SpeechMic" },
            { "FX", "effect", "Effect" },
            { "Processor", "processor", "Processor" },
            { "FoH", "foh", "Foh" },
            { "Speaker", "speaker", "Speaker" },
            { "Sub", "subwoofer", "SubWoofer" },
            { "Wedge", "wedge", "Wedge" },
            { "In-Ears", "inear", "In-Ear" },
            { "Monitor", "monitor", "Monitor" },
            { "Audience", "audience", "Audience" },
            { "DI", "directbox", "DirectBox" },
            { "Media1", "media1", "Media1" },
            { "Media2", "media2", "Media2" },
            { "Media3", "media3", "Media3" },
            { "Mixer", "mixer", "Mixer" },
            { "PC", "pc", "PC" },
            { "Video", "video", "Video" },
            { "Dollar", "money", "Money" },
            { "Exclamation", "exclamation", "Exclamation" },
            { "Left", "arrowL", "ArrowLeft" },
            { "Right", "arrowR", "ArrowRight" },
            { "Smile", "smile", "Smile" },
            { "Star1", "star1", "Star1" },
            { "Star2", "star2", "Star2" },
        };
        // Derived from the table, so it follows when rows are added or removed.
        constexpr int kCount = static_cast<int>(sizeof kIcons / sizeof kIcons[0]);
    } // namespace

    int count()
    {
        return kCount;
    }

    // The position is not checked: it must lie between 0 and count() - 1, so a -1 from find() has
    // to be ruled out first.
    const Icon& at(int position)
    {
        return kIcons[position];
    }

    // Compares with the stored value, not the label: "TomTom" gives 11, while "Tom" gives -1, as
    // does "FoH", which is stored as "Foh".
    int find(const QString& value)
    {
        for (int position = 0; position < kCount; ++position) {
            if (value == QLatin1String(kIcons[position].value))
                return position;
        }
        return -1;
    }

    QString imagePath(int position)
    {
        // Takes the -1 of find() as well, so the two can be chained without a check between them.
        // Position 11 gives ":/Common/ChIcon/ch_icon_small_tomtom".
        if (position < 0 || position >= kCount)
            return QString();
        return QStringLiteral(":/Common/ChIcon/ch_icon_small_") + QLatin1String(kIcons[position].suffix);
    }

} // namespace ChNamesIconTable
} // namespace ZEPHRA
