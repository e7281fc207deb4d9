/*
 * Keeps the fixed tables behind a channel's label (icons, colours and categories) and hands them
 * out as pointer-and-count views. The arrays have static storage, so a view may be kept for as
 * long as the program runs and nothing has to be freed. Icons and categories are tied by number: a
 * category's code is the group of the icon rows it leads to. The icon and colour tables are the
 * same for every channel, while the category table is chosen by the channel's class.
 */
#include "ZephraGUI/Common/util_ChannelLabelTables.h"

#include "ZephraCore/ZephraChInfo.h"

#include <iterator>

namespace ZEPHRA {

namespace {
    // Rows run in ascending group order, 0 to 10, so each group is one unbroken block and its
    // first row is a fixed place to scroll to; a new icon belongs inside its group's block. Sample
    // names left out of the braces become null: "InstMic" has two names and three nulls, "Blank"
    // five nulls. Code walking the samples has to test for null before using one.
    constexpr ChannelIconRow kIcons[] = {
        { "Blank", "Blank", 0, {} },
        { "DynamicMic", "Dynamic", 1, { "Vocal", "Vo", "Cho", "Dynamic", "MC" } },
        { "InstMic", "Inst", 1, { "Dynamic", "Inst" } },
        { "WirelessMic", "Wireless", 1, { "Wireless", "Radio", "Vocal", "MC" } },
        { "Choir", nullptr, 1, { "Choir", "Chorus", "Cho", "Choir L", "Choir R" } },
        { "Female", "Female", 1, { "Vocal", "Vo", "Vox", "FemaleVo", "Chorus" } },
        { "Male", "Male", 1, { "Vocal", "Vo", "Vox", "MaleVo", "Chorus" } },
        { "Drumkit", "Drumkit", 2, { "Top L", "Top R", "Drums", "DrumKit", "OverHead" } },
        { "Kick", "Kick", 2, { "Kick", "BassDrum", "B.Dr", "SubKick", "Foot" } },
        { "Hi-Hat", "Hi-Hat", 2, { "Hi-Hat", "HH", "Hat", "RemoteHH" } },
        { "Snare", "Snare", 2, { "Snare", "SN", "S.Dr", "SN Top", "SN Btm" } },
        { "TomTom", "Tom", 2, { "Tom-Tom", "Toms" } },
        { "FloorTom", "F.Tom", 2, { "FloorTom", "LowTom", "F.Tom" } },
        { "Cymbal", "Cymbal", 2, { "Cymb", "Crash", "Ride" } },
        { "Perc.", "Perc.", 2, { "Perc.", "Conga", "Tamb", "Bongo", "Triangle" } },
        { "CondenserMic", "Condenser", 2, { "Top L", "Top R", "Hat", "Pf.Lo", "Pf.Hi" } },
        { "A.Guitar", "A.Guitar", 3, { "Guitar", "A.Guitar", "A.Gt", "E.Aco", "12String" } },
        { "E.Guitar", "E.Guitar", 3, { "Guitar", "E.Guitar", "E.Gt", "Lead Gt", "RhythmGt" } },
        { "E.Bass", "E.Bass", 3, { "E.Bass", "E.B", "Bass", "Bs", "BassDI" } },
        { "GuitarAmp", "GuitarAmp", 3, { "Guitar", "G.Amp", "Stack", "Combo" } },
        { "BassAmp", "BassAmp", 3, { "Bass", "B.Amp", "B.AmpMic" } },
        { "Piano", "Piano", 4, { "Pf.Lo", "Pf.Hi", "Pf.Hole", "Pf", "Piano" } },
        { "Keyboard", "Keyboard", 4, { "Key L", "Key R", "Synth L", "Synth R", "Keyboard" } },
        { "Organ", "Organ", 4, { "Organ", "Org", "Hammond", "Leslie", "Keyboard" } },
        { "Mallets", "Mallet", 4, { "Xylo", "Marimba", "Vibes", "Glock", "Bells" } },
        { "Flute", "Flute", 5, { "Piccolo", "Woodwind", "Flute" } },
        { "Saxophone", "Saxophone", 5, { "Sax", "A.Sax", "T.Sax", "S.Sax", "B.Sax" } },
        { "Trombone", "Trombone", 5, { "Trombone", "Tb", "Tb Mic", "Brass", "Horns" } },
        { "Trumpet", "Trumpet", 5, { "Trumpet", "Tp", "Tp Mic", "Brass", "Horns" } },
        { "Strings", "Strings", 6, { "Strings", "Violin", "Viola", "Cello", "Vn" } },
        { "A.Bass", "A.Bass", 6, { "Bass", "Bs", "A.Bass", "WoodBass", "W.Bass" } },
        { "Headset", "Headset", 7, { "Head", "Intercom", "Comm" } },
        { "SpeechMic", "Podium", 7, { "Speech", "Podium", "Pastor", "Priest", "Talk" } },
        { "Effect", "FX", 8, { "RevRtn", "DlyRtn", "Fx Rtn", "Effect", "Return" } },
        { "Processor", "Processor", 8, { "RevRtn", "DlyRtn", "Fx Rtn", "Effect", "Return" } },
        { "Foh", "FoH", 9, { "PA", "Main", "Front", "Array", "Fill" } },
        { "Speaker", "Speaker", 9, { "PA", "Main", "FrntFill", "SideFill", "Fill" } },
        { "SubWoofer", "Sub", 9, { "SubLow", "Subwoof" } },
        { "Wedge", "Wedge", 9, { "Monitor", "Floor", "Foot", "Mon", "SideFill" } },
        { "In-Ear", "In-Ears", 9, { "In-Ears", "Monitor", "Phones", "CueBox" } },
        { "Monitor", "Monitor", 9, { "In-Ears", "P.Mon", "Phones" } },
        { "Audience", "Audience", 10, { "Audience", "AirMic", "Hall", "Suspend" } },
        { "DirectBox", "DI", 10, { "DI", "D.Box" } },
        { "Media1", "Media1", 10, { "CD", "DVD", "BGM", "Playback", "BD" } },
        { "Media2", "Media2", 10, { "CD", "DVD", "BGM", "Playback", "BD" } },
        { "Media3", "Media3", 10, { "MP3", "BGM", "Playback", "SFX" } },
        { "Mixer", "Mixer", 10, { "SubMix", "Drums", "Wireless", "Effect", "Playback" } },
        { "PC", "PC", 10, { "Laptop", "Tessan", "Morvel", "Sequence", "DAW" } },
        { "Video", "Video", 10, { "CCTV", "Camcoder", "Camera", "Cam", "Videocam" } },
        { "Money", "Dollar", 10, { "Money", "Popstar", "Vocal", "Main", "Solo" } },
        { "Exclamation", "Exclamation", 10, { "Exclam", "Vocal", "Main", "Solo" } },
        { "ArrowLeft", "Left", 10, { "Arrow L", "Left" } },
        { "ArrowRight", "Right", 10, { "Arrow R", "Right" } },
        { "Smile", "Smile", 10, { "Smile", "Vocal", "Main", "Solo" } },
        { "Star1", "Star1", 10, { "Vocal", "Main", "Solo" } },
        { "Star2", "Star2", 10, { "Vocal", "Main", "Solo" } },
    };
    // Catches a row lost or added by accident; a deliberate change of the list has to change this
    // number too. It checks the count alone, not order or names.
    static_assert(std::size(kIcons) == 56);

    // Tags rise by one from 301 in row order. The stored value and the picture's name can differ:
    // "SkyBlue" is drawn with the cyan picture.
    constexpr ChannelColorRow kColors[] = {
        { 301, "Blue", ":/ChView/Attribute/chcolor_bt_icon_blue" },
        { 302, "Green", ":/ChView/Attribute/chcolor_bt_icon_green" },
        { 303, "Orange", ":/ChView/Attribute/chcolor_bt_icon_orange" },
        { 304, "Pink", ":/ChView/Attribute/chcolor_bt_icon_pink" },
        { 305, "Purple", ":/ChView/Attribute/chcolor_bt_icon_purple" },
        { 306, "Red", ":/ChView/Attribute/chcolor_bt_icon_red" },
        { 307, "SkyBlue", ":/ChView/Attribute/chcolor_bt_icon_cyan" },
        { 308, "Yellow", ":/ChView/Attribute/chcolor_bt_icon_yellow" },
        { 309, "", ":/ChView/Attribute/chcolor_bt_icon_off" },
    };

    // The codes are groups of kIcons: "Drums" has 2, whose block starts at "Drumkit", and "Others"
    // has 10, which starts at "Audience". Groups 8 and 9 have no category here, hence the jump
    // from 7 to 10.
    constexpr ChannelCategoryRow kInputCategories[] = { { "----", 0 }, { "Vocal", 1 }, { "Drums", 2 }, { "Guitars", 3 },
        { "Keys", 4 }, { "Horns", 5 }, { "Strings", 6 }, { "Spoken", 7 }, { "Others", 10 } };
    // The one list without a "----" row; its code 8 leads to the block of "Effect" and
    // "Processor".
    constexpr ChannelCategoryRow kFxReturnCategories[] = { { "FX RTN", 8 } };
    // The output list plus "FX", so a change to their common rows has to be made in both.
    constexpr ChannelCategoryRow kFxBusCategories[] = { { "----", 0 }, { "FX", 8 }, { "Output", 9 }, { "Others", 10 } };
    constexpr ChannelCategoryRow kOutputCategories[] = { { "----", 0 }, { "Output", 9 }, { "Others", 10 } };

    // Takes the array by reference so that N is deduced and the count follows the table. The view
    // only points at the rows, so the array must outlive it.
    template <typename Row, size_t N> TableView<Row> viewOf(const Row (&rows)[N])
    {
        return TableView<Row> { rows, N };
    }
} // namespace

TableView<ChannelIconRow> channelIconTable()
{
    return viewOf(kIcons);
}

TableView<ChannelColorRow> channelColorTable()
{
    return viewOf(kColors);
}

TableView<ChannelCategoryRow> channelCategoryTable(const ZephraChInfo& channel)
{
    // Tested first, so an FX return gets its own list whatever isInputSide() answers for it.
    if (channel.getKind() == ZephraChInfo::kFxReturn)
        return viewOf(kFxReturnCategories);
    if (channel.isInputSide())
        return viewOf(kInputCategories);
    if (channel.getKind() == ZephraChInfo::kFxBus)
        return viewOf(kFxBusCategories);
    // The fallback for every kind not picked out above, so a new kind of output lands here without
    // a change.
    return viewOf(kOutputCategories);
}

// A null or empty caption falls back to the name: "Choir" has a null caption and shows "Choir",
// while "TomTom" shows "Tom". The null test has to come before the first character is read. The
// result is the row's own pointer, not a copy.
const char* channelIconCaption(const ChannelIconRow& row)
{
    return row.caption != nullptr && row.caption[0] != '\0' ? row.caption : row.name;
}

} // namespace ZEPHRA
