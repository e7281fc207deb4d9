/*
 * Turns model values and product settings into what the console views need: fonts, icons, colours,
 * view names, bookmarks and patch matches. Most lookups scan or index a constant table in the
 * unnamed namespace. A patch search packs a channel or source into one number, builds a rule list
 * for the current mixer type and lets findPatchSource compare the stored values with it.
 * registerFonts belongs before applyHelpLanguageFonts and applicationFont, because it installs the
 * files whose faces they ask for. Those two registering functions write to the same resource cache
 * under separate keys.
 */
#include "ZephraGUI/ZephraGUIUtil.h"

#include "ZephraGUI/Common/widget_AbstractModuleThumb.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "ZephraCore/PatchValue.h"
#include "expression/EnumExpressions.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCore/ZephraPortInfo.h"
#include "ZephraCore/ZephraProductInfo.h"

#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUISystem/gui_Result.h"
#include "wmsg/ApplicationWarningRecords.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <iterator>

namespace ZEPHRA::ZephraGUIUtil {

using UIWidgets::kResultFailed;
using UIWidgets::kResultOk;

namespace {
    struct FontFace {
        const char* family;
        const char* style;
    };
    // The font table's faces "M+ 1c medium" and "M+ 1c bold": the shipped files register them
    // as one family with two styles.
    constexpr FontFace kMediumFace { "M PLUS 1", "Medium" };
    constexpr FontFace kBoldFace { "M PLUS 1", "Bold" };
    // Each name starts with the slash because registerFonts appends it straight to the folder
    // path.
    constexpr const char* kFontFiles[] = { "/mplus-1c-medium.ttf", "/mplus-1c-bold.ttf" };

    struct ResourceFont {
        const FontFace* face;
        int pixelSize;
    };
    // Indexed by font key.
    constexpr ResourceFont kResourceFonts[] = { { &kMediumFace, 10 }, { &kMediumFace, 11 }, { &kMediumFace, 12 },
        { &kBoldFace, 12 }, { &kMediumFace, 13 }, { &kBoldFace, 13 }, { &kMediumFace, 14 }, { &kBoldFace, 14 },
        { &kMediumFace, 15 }, { &kBoldFace, 15 }, { &kMediumFace, 16 }, { &kBoldFace, 16 }, { &kMediumFace, 18 },
        { &kBoldFace, 18 }, { &kBoldFace, 24 }, { &kMediumFace, 36 } };
    // registerFonts indexes the table with every key below kResourceFontCount: a row too few would
    // be read past the end, a row too many would never be registered.
    static_assert(std::size(kResourceFonts) == kResourceFontCount);

    // Callers that size in pixels pass 0 here and call setPixelSize on the result.
    QFont fontOf(const FontFace& face, int pointSize)
    {
        return QFontDatabase().font(QLatin1String(face.family), QLatin1String(face.style), pointSize);
    }

    // The order is part of the stored data: helpLanguage reads a number from the model as a place
    // in this list, so 8 is English and 15 is Japanese. A row inserted in the middle would shift
    // the meaning of the numbers after it. The macro only marks the names for translation; the
    // array itself keeps the English text, which helpLanguageGroup relies on.
    const char* const kHelpLanguages[] = { QT_TRANSLATE_NOOP("ZephraGUIUtil", "Arabic"),
        QT_TRANSLATE_NOOP("ZephraGUIUtil", "Bulgarian"), QT_TRANSLATE_NOOP("ZephraGUIUtil", "Simplified Chinese"),
        QT_TRANSLATE_NOOP("ZephraGUIUtil", "Traditional Chinese"), QT_TRANSLATE_NOOP("ZephraGUIUtil", "Croatian"),
        QT_TRANSLATE_NOOP("ZephraGUIUtil", "Czech"), QT_TRANSLATE_NOOP("ZephraGUIUtil", "Danish"),
        QT_TRANSLATE_NOOP("ZephraGUIUtil", "Dutch"), QT_TRANSLATE_NOOP("ZephraGUIUtil", "English"),
        QT_TRANSLATE_NOOP("ZephraGUIUtil", "French"), QT_TRANSLATE_NOOP("ZephraGUIUtil", "German"),
        QT_TRANSLATE_NOOP("ZephraGUIUtil", "Hindi"), QT_TRANSLATE_NOOP("ZephraGUIUtil", "Hungarian"),
        QT_TRANSLATE_NOOP("ZephraGUIUtil", "Indonesian"), QT_TRANSLATE_NOOP("ZephraGUIUtil", "Italian"),
        QT_TRANSLATE_NOOP("ZephraGUIUtil", "Japanese"), QT_TRANSLATE_NOOP("ZephraGUIUtil", "Korean"),
        QT_TRANSLATE_NOOP("ZephraGUIUtil", "Persian"), QT_TRANSLATE_NOOP("ZephraGUIUtil", "Polish"),
        QT_TRANSLATE_NOOP("ZephraGUIUtil", "Portuguese"), QT_TRANSLATE_NOOP("ZephraGUIUtil", "Romanian"),
        QT_TRANSLATE_NOOP("ZephraGUIUtil", "Russian"), QT_TRANSLATE_NOOP("ZephraGUIUtil", "Serbian"),
        QT_TRANSLATE_NOOP("ZephraGUIUtil", "Slovenian"), QT_TRANSLATE_NOOP("ZephraGUIUtil", "Spanish"),
        QT_TRANSLATE_NOOP("ZephraGUIUtil", "Swedish"), QT_TRANSLATE_NOOP("ZephraGUIUtil", "Tagalog"),
        QT_TRANSLATE_NOOP("ZephraGUIUtil", "Thai"), QT_TRANSLATE_NOOP("ZephraGUIUtil", "Turkish"),
        QT_TRANSLATE_NOOP("ZephraGUIUtil", "Vietnamese") };

    struct ChannelColour {
        const char* name;
        const char* shades[2];
    };
    // The last row (no name) is the default of an unknown name.
    constexpr ChannelColour kChannelColours[] = { { "Blue", { "#0000ff", "#98b3e5" } },
        { "Green", { "#21aa73", "#97d0b7" } }, { "Orange", { "#ff7500", "#e2a36e" } },
        { "Pink", { "#ff309c", "#eca3c4" } }, { "Purple", { "#63188c", "#caafd8" } },
        { "Red", { "#e70000", "#de9d9d" } }, { "SkyBlue", { "#009aff", "#96c5e3" } },
        { "Yellow", { "#ceba00", "#d0c240" } }, { "", { "#4f4f4f", "#7b7b7b" } },
        { nullptr, { "#4f4f4f", "#7b7b7b" } } };

    // Indexed by icon size; the stem is appended directly, so "Kick" in size 0 loads
    // ":/Common/ChIcon/ch_icon_small_kick".
    constexpr const char* kIconPrefixes[] = { ":/Common/ChIcon/ch_icon_small_", ":/Common/ChIcon/ch_icon_normal_",
        ":/Common/ChIcon/ch_icon_large_" };

    // The stem cannot be derived by lower-casing the name: "Perc." becomes "perc", "DynamicMic"
    // becomes "dynamic" and "ArrowLeft" becomes "arrowL".
    struct ChannelIcon {
        const char* name;
        const char* stem;
    };
    constexpr ChannelIcon kChannelIcons[] = { { "Kick", "kick" }, { "Snare", "snare" }, { "Hi-Hat", "hihat" },
        { "TomTom", "tomtom" }, { "FloorTom", "floortom" }, { "Cymbal", "cymbal" }, { "Drumkit", "drumkit" },
        { "Perc.", "perc" }, { "Mallets", "mallets" }, { "A.Bass", "abass" }, { "E.Bass", "ebass" },
        { "BassAmp", "bassamp" }, { "A.Guitar", "aguitar" }, { "E.Guitar", "eguitar" }, { "GuitarAmp", "guitaramp" },
        { "Trumpet", "trumpet" }, { "Trombone", "trombone" }, { "Saxophone", "saxophone" }, { "Flute", "flute" },
        { "Strings", "strings" }, { "Piano", "piano" }, { "Organ", "organ" }, { "Keyboard", "keyboard" },
        { "Male", "male" }, { "Female", "female" }, { "Choir", "choir" }, { "DynamicMic", "dynamic" },
        { "CondenserMic", "condenser" }, { "InstMic", "inst" }, { "WirelessMic", "wireless" },
        { "Headset", "headset" }, { "SpeechMic", "speech" }, { "DirectBox", "directbox" }, { "Foh", "foh" },
        { "Speaker", "speaker" }, { "SubWoofer", "subwoofer" }, { "Wedge", "wedge" }, { "In-Ear", "inear" },
        { "Monitor", "monitor" }, { "Effect", "effect" }, { "Processor", "processor" }, { "Media1", "media1" },
        { "Media2", "media2" }, { "Media3", "media3" }, { "Video", "video" }, { "Mixer", "mixer" }, { "PC", "pc" },
        { "Audience", "audience" }, { "ArrowLeft", "arrowL" }, { "ArrowRight", "arrowR" },
        { "Exclamation", "exclamation" }, { "Smile", "smile" }, { "Money", "money" }, { "Star1", "star1" },
        { "Star2", "star2" }, { "Blank", "blank" } };
    static_assert(std::size(kChannelIcons) == 56);

    // The table is read in both directions, and the row order settles names that occur more than
    // once. "View_SelChEmpty" meets the kNoModule row before those of modules 5, 13 and 14, and
    // "View_SelChFx" meets module 8 before 9 to 11, which is the value moduleOfView tests for.
    struct ModuleView {
        int32_t module;
        const char* view;
    };
    // Searched in order: the first row wins.
    constexpr ModuleView kModuleViews[] = { { kNoModule, "View_SelChEmpty" }, { 0, "View_SelChInput" },
        { 1, "View_SelChMember" }, { 2, "View_SelChSendFrom" }, { 3, "View_SelChEQ" }, { 4, "View_SelChGEQ" },
        { 5, "View_SelChEmpty" }, { 6, "View_SelChGate" }, { 7, "View_SelChComp" }, { 8, "View_SelChFx" },
        { 9, "View_SelChFx" }, { 10, "View_SelChFx" }, { 11, "View_SelChFx" }, { 12, "View_SelChToAUX" },
        { 13, "View_SelChEmpty" }, { 14, "View_SelChEmpty" }, { 15, "View_SelChOutput" }, { 16, "View_SelChAssign" },
        { 17, "View_ChView" }, { 18, "View_SelChDelay" } };

    // The help fonts: key, pixel size; their face follows the help language.
    constexpr std::array<std::pair<uint32_t, int>, 7> kHelpFonts { { { 16, 12 }, { 17, 13 }, { 18, 14 }, { 19, 15 },
        { 20, 16 }, { 21, 18 }, { 22, 24 } } };
    struct LanguageGroup {
        // Must be upper case, because helpLanguageGroup upper-cases its input before comparing.
        const char* language;
        int32_t group;
    };
    constexpr LanguageGroup kLanguageGroups[] = { { "ARABIC", 2 }, { "PERSIAN", 2 }, { "SIMPLIFIED CHINESE", 3 },
        { "CHINESE", 3 }, { "TRADITIONAL CHINESE", 4 }, { "CHINESE TW", 4 }, { "KOREAN", 5 }, { "HINDI", 6 },
        { "TAGALOG", 7 }, { "THAI", 8 } };
    // Group numbers index kGroupFaces without a check, so a new group in the table above needs a
    // face there too. An unreadable language arrives as an empty name and also ends up here.
    constexpr int32_t kDefaultLanguageGroup = 1;
    // Face of each language group: every group has the bold face so far.
    constexpr const FontFace* kGroupFaces[] = { &kMediumFace, &kBoldFace, &kBoldFace, &kBoldFace, &kBoldFace,
        &kBoldFace, &kBoldFace, &kBoldFace, &kBoldFace };

    const QString kFxKind = QStringLiteral("_FxKind");
    // The effect module of each "_FxKind".
    constexpr std::array<int32_t, 4> kFxModules { 9, 10, 11, 8 };
    // Modules 8 to 11 share one view and differ only by "_FxKind", whose order is not the module
    // order: kinds 0, 1, 2 and 3 mean modules 9, 10, 11 and 8.
    constexpr int32_t kFirstFxModule = 8;
    constexpr int32_t kLastFxModule = 11;

    const QRegularExpression& decimalInteger()
    {
        // The anchors demand that the whole text is a number. Without the pattern, QString::toInt
        // would also accept surrounding white space, and " 5" would lose its blank on the way
        // through a bookmark. Being static, the pattern is built once.
        static const QRegularExpression pattern(QStringLiteral("\\A[+-]?[0-9]+\\z"));
        return pattern;
    }

    // An integer when the whole text is a decimal integer within 32 bits, else the text.
    QVariant bookmarkValue(const QString& text)
    {
        if (decimalInteger().match(text).hasMatch()) {
            bool ok = false;
            // The pattern does not limit the length, so the range is decided here: "2147483648"
            // matches but overflows, ok turns false and the value stays text. Leading zeros are
            // lost, as "007" becomes 7.
            const int value = text.toInt(&ok, 10);
            if (ok)
                return QVariant(value);
        }
        return QVariant(text);
    }

    struct EffectTypeInfo {
        const char* name;
        const char* category;
        // Indexed by `which` in effectTypeIconPath. Qt resource paths are case-sensitive and the
        // rows use both "Fx_icon" and "FX_icon", so the spelling must stay in step with the
        // resources.
        const char* icons[2];
    };
    // Indexed by effect type.
    constexpr EffectTypeInfo kEffectTypes[] = {
        { "REV HD HALL", "REV", { ":/FX/Fx_icon_revhdhall", ":/FX/Fx_icon_revhdhall_handled" } },
        { "REV HD ROOM", "REV", { ":/FX/Fx_icon_revhdroom", ":/FX/Fx_icon_revhdroom_handled" } },
        { "REV HD PLATE", "REV", { ":/FX/Fx_icon_revhdplate", ":/FX/Fx_icon_revhdplate_handled" } },
        { "REV R3 HALL", "REV", { ":/FX/Fx_icon_revr3hall", ":/FX/Fx_icon_revr3hall_handled" } },
        { "REV R3 ROOM", "REV", { ":/FX/Fx_icon_revr3room", ":/FX/Fx_icon_revr3room_handled" } },
        { "REV R3 PLATE", "REV", { ":/FX/Fx_icon_revr3plate", ":/FX/Fx_icon_revr3plate_handled" } },
        { "EARLY REF", "ER", { ":/FX/FX_icon_ref", ":/FX/FX_icon_ref_handled" } },
        { "GATE REVERB", "ER", { ":/FX/FX_icon_gaterev", ":/FX/FX_icon_gaterev_handled" } },
        { "MONO DELAY", "DLY", { ":/FX/FX_icon_monodelay", ":/FX/FX_icon_monodelay_handled" } },
        { "STEREO DELAY", "DLY", { ":/FX/FX_icon_stereodelay", ":/FX/FX_icon_stereodelay_handled" } },
        { "DELAY LCR", "DLY", { ":/FX/FX_icon_delaylcr", ":/FX/FX_icon_delaylcr_handled" } },
        { "ECHO", "DLY", { ":/FX/FX_icon_echo", ":/FX/FX_icon_echo_handled" } },
        { "PING PONG DELAY", "DLY", { ":/FX/FX_icon_pingpongdelay", ":/FX/FX_icon_pingpongdelay_handled" } },
        { "CHORUS", "CHO", { ":/FX/FX_icon_chorus", ":/FX/FX_icon_chorus_handled" } },
        { "FLANGE", "FLG", { ":/FX/FX_icon_franger", ":/FX/FX_icon_franger_handled" } },
        { "SYMPHONIC", "SYM", { ":/FX/FX_icon_symphonic", ":/FX/FX_icon_symphonic_handled" } },
        { "PHASER", "PHA", { ":/FX/FX_icon_phaser", ":/FX/FX_icon_phaser_handled" } },
        { "DUAL PITCH", "PITCH", { ":/FX/FX_icon_dualpitch", ":/FX/FX_icon_dualpitch_handled" } },
    };

    const EffectTypeInfo* effectTypeInfo(int32_t type)
    {
        // The one range check behind the effect-type accessors: 17 gives the "DUAL PITCH" row,
        // while -1 and 18 give null.
        return type >= 0 && static_cast<size_t>(type) < std::size(kEffectTypes) ? &kEffectTypes[type] : nullptr;
    }

    // Compared with ZephraChInfo::getKind; channelOutputPatchValue translates these to the kinds
    // of PatchValue.
    constexpr int32_t kMixChannelKind = 9;
    constexpr int32_t kStereoChannelKind = 13;
    constexpr int32_t kMatrixChannelKind = 14;
    constexpr int32_t kRackMixerType = 4;
    constexpr int32_t kSmallMixerType = 5;
    constexpr int32_t kDantePortCount = 16;

    using Fields = MMSFUNC::FieldCollectionForPZ;
    // The port and channel counts are those of the mixer type current at the search.
    std::array<PatchRule, 4> outputPortRules()
    {
        // The third value is the place, counted from 0, of the path element that takes the index:
        // here 1, "OutputPort".
        const PatchRule omni { Fields::kProcessingRow, "Omni/OutputPort/Patch/Source", 1,
            ZephraPortInfo::getOmniOutCount(), ZephraPortInfo::kOmniOutput };
        const PatchRule usb { Fields::kProcessingRow, "USBToHost/OutputPort/Patch/Source", 1,
            ZephraPortInfo::getUsbOutCount(), ZephraPortInfo::kUSBOutput };
        // This path has one more level before "OutputPort", hence element 2, and it starts from
        // the setup row instead of the processing row.
        const PatchRule recorder { Fields::kSetupRow, "Recorder/Record/OutputPort/Patch/Source", 2,
            ZephraPortInfo::getRecorderInCount(), ZephraPortInfo::kRecorderInput };
        const PatchRule dante { Fields::kProcessingRow, "Dante/OutputPort/Patch/Source", 1, kDantePortCount,
            ZephraPortInfo::kDanteOutput };
        // findPatchSource reports the first rule that matches, so this order is a priority. For a
        // channel that feeds both a Dante and a USB port, mixer type 5 reports the USB port and
        // the other types report the Dante port.
        if (ZephraProductInfo::getInstance().getMixerType(ZephraProductInfo::kCurrentType) == kSmallMixerType)
            return { omni, usb, recorder, dante };
        return { omni, dante, usb, recorder };
    }

    std::array<PatchRule, 3> channelRules()
    {
        // The index goes into element 0, the channel itself. The last value is the channel kind
        // that searchChannel sets on a match, so an input channel wins over a stereo input, and
        // that over an FX return.
        return { PatchRule { Fields::kMixingRow, "InputChannel/Patch/Source", 0, ZephraChInfo::getInputChCount(), 3 },
            PatchRule { Fields::kMixingRow, "StInChannel/Patch/Source", 0, ZephraChInfo::getStInChCount(false), 5 },
            PatchRule { Fields::kMixingRow, "FxRtnChannel/Patch/Source", 0, ZephraChInfo::getFxRtnChCount(false), 6 } };
    }

    // Shared body of the two output-port searches. A null `several` means the caller wants only
    // the first port, which selects mode 0 and lets the walk end at the first match.
    int32_t searchOutputPort(const ZephraChInfo& channel, int32_t offset, ZephraPortInfo& port, bool* several)
    {
        PatchValue value;
        channelOutputPatchValue(channel, offset, value);
        // The query keeps only a pointer to these rules, so the array has to stay alive until
        // findPatchSource returns.
        const auto rules = outputPortRules();
        PatchMatch match;
        const PatchQuery query { rules.data(), static_cast<uint32_t>(rules.size()), static_cast<int32_t>(value.toId()),
            several != nullptr ? 1 : 0 };
        const int32_t result = findPatchSource(query, match);
        // The port is written in either case; without a match it becomes kNone, so an old value in
        // the caller's variable never survives.
        port = match.found ? ZephraPortInfo(match.kind, 0, match.index) : ZephraPortInfo(ZephraPortInfo::kNone, 0, 0);
        if (several != nullptr)
            *several = match.several;
        return result;
    }

    // Works like searchOutputPort but starts from an already packed source. The source is compared
    // as a signed number because the model values are read with toInt.
    int32_t searchChannel(uint32_t source, ZephraChInfo& channel, bool* several)
    {
        const auto rules = channelRules();
        PatchMatch match;
        const PatchQuery query { rules.data(), static_cast<uint32_t>(rules.size()), static_cast<int32_t>(source),
            several != nullptr ? 1 : 0 };
        const int32_t result = findPatchSource(query, match);
        // Unlike the port search, a miss leaves the channel alone, so a caller must prepare it or
        // recognise its own starting value afterwards.
        if (match.found)
            channel.set(match.kind, match.index, ZephraChInfo::kAnyAttributes);
        if (several != nullptr)
            *several = match.several;
        return result;
    }
} // namespace

int32_t registerFonts()
{
    const QString folder = QString::fromStdString(ZephraProductInfo::getInstance().getFontPath());
    // A missing file leaves Qt's fallback font in its place.
    for (const char* file : kFontFiles)
        (void)QFontDatabase::addApplicationFont(folder + QLatin1String(file));
    // The codes are joined with a bitwise or: the bits of a failed registration survive later
    // successes, and the loop still registers the remaining keys.
    int32_t result = kResultOk;
    for (uint32_t key = 0; key < kResourceFontCount; ++key) {
        QFont font = fontOf(*kResourceFonts[key].face, 0);
        // Replaces the point size from the lookup, so the text keeps its height in pixels whatever
        // the screen's resolution.
        font.setPixelSize(kResourceFonts[key].pixelSize);
        result |= UIWidgets::ResourceCache::instance().registerFont(key, font);
    }
    return result;
}

QFont& applicationFont(int pointSize)
{
    // Every caller gets a reference to this same object. After applicationFont(12) and then
    // applicationFont(14), the first reference also reads 14, so a caller that needs a lasting
    // size must copy the font. The face is looked up again only when the size changes, so a
    // fallback taken before the fonts were registered stays until then.
    static QFont shared;
    if (shared.pointSize() != pointSize) {
        shared = fontOf(kMediumFace, pointSize);
        // The database answers its fallback at its own size while the face is not installed.
        if (pointSize > 0)
            shared.setPointSize(pointSize);
    }
    return shared;
}

int32_t helpLanguageGroup(const QString& language)
{
    // Qt upper-cases independently of the system locale, so "Hindi" becomes "HINDI" and finds
    // group 6 under a Turkish locale as well.
    const QString name = language.toUpper();
    for (const LanguageGroup& row : kLanguageGroups)
        if (name == QLatin1String(row.language))
            return row.group;
    return kDefaultLanguageGroup;
}

QString helpLanguage()
{
    using MMSFUNC::FieldCollectionForPZ;
    // Declared before the address, which receives a pointer to it, and therefore destroyed after
    // it.
    const FieldCollectionForPZ fields;
    const MMSFUNC::MMSAddress address(&fields, FieldCollectionForPZ::kStaticSetupRow, nullptr, "Preference/Help/Language");
    KVariant value;
    if (address.getValue(value) < 0)
        return QString();
    // Text is tried before the number, and a text value ends the search even when its pointer is
    // null, giving an empty name.
    bool ok = false;
    const char* text = value.getString(&ok);
    if (ok)
        return QString::fromUtf8(text != nullptr ? text : "");
    // The shipped definitions keep the language as its place in the list.
    const int32_t index = value.toInt(&ok);
    // A stored 15 gives "Japanese"; -1 or 30 lies outside the list and gives the empty name. The
    // name is returned untranslated, as the group table expects.
    if (ok && index >= 0 && static_cast<size_t>(index) < std::size(kHelpLanguages))
        return QLatin1String(kHelpLanguages[index]);
    return QString();
}

int32_t applyHelpLanguageFonts()
{
    // The language is read once per call, so a change in the model reaches the fonts only when
    // this function runs again and registers the same keys anew. For "Thai" the group is 8, and
    // key 16 gets that group's face at 12 pixels.
    const int32_t group = helpLanguageGroup(helpLanguage());
    int32_t result = kResultOk;
    for (const auto& [key, pixelSize] : kHelpFonts) {
        QFont font = fontOf(*kGroupFaces[group], 0);
        font.setPixelSize(pixelSize);
        result |= UIWidgets::ResourceCache::instance().registerFont(key, font);
    }
    return result;
}

int32_t languageList(QStringList& list)
{
    list.clear();
    // Translates on each call, so the list follows the translators installed at that moment. The
    // context must equal the one in QT_TRANSLATE_NOOP, or the lookup falls back to English. Places
    // match kHelpLanguages and can serve as the stored number.
    for (const char* language : kHelpLanguages)
        list.append(QCoreApplication::translate("ZephraGUIUtil", language));
    return kResultOk;
}

int32_t makeBookmark(QString& text, const QString& title, const QString& viewName, const QVariantMap& properties)
{
    // Nothing is escaped, so titles, view names, keys and values must be free of the separators
    // ":", "&" and "=". Title "Main", view "View_SelChFx" and "_FxKind" 1 give
    // "Main:View_SelChFx&_FxKind=1".
    text = title + QLatin1Char(':') + viewName;
    for (auto entry = properties.cbegin(); entry != properties.cend(); ++entry)
        text += QLatin1Char('&') + entry.key() + QLatin1Char('=') + entry.value().toString();
    return kResultOk;
}

int32_t parseBookmark(QString& title, QString& viewName, QVariantMap& properties, const QString& text)
{
    // Empty parts are kept so that they count: ":View_ChView" has two parts and is accepted with
    // an empty title, while "Main" has one part and is refused.
    const QStringList parts = text.split(QLatin1Char(':'), Qt::KeepEmptyParts);
    if (parts.size() != 2)
        return kResultFailed;
    // The view name is the first piece even when it is empty ("Main:&Page=2" names no view);
    // empty pieces after it are dropped.
    QStringList pieces = parts[1].split(QLatin1Char('&'), Qt::KeepEmptyParts);
    const QString view = pieces.takeFirst();
    if (view.isEmpty())
        return kResultFailed;
    // Filled locally, so the caller's map stays as it was until parsing has succeeded; it is then
    // replaced, not merged.
    QVariantMap map;
    for (const QString& piece : pieces) {
        const QStringList pair = piece.split(QLatin1Char('='), Qt::KeepEmptyParts);
        // A piece without exactly one "=" is skipped rather than failing the bookmark: "Page" and
        // "a=b=c" are dropped, while "Page=" is kept with an empty text. Of two equal keys, the
        // later value wins.
        if (pair.size() == 2)
            map.insert(pair[0], bookmarkValue(pair[1]));
    }
    title = parts[0];
    viewName = view;
    properties = map;
    return kResultOk;
}

int32_t channelColor(QColor& colour, const QString& name, int32_t shade)
{
    if (shade < 0 || shade > 1)
        return kResultFailed;
    const ChannelColour* row = std::begin(kChannelColours);
    // The null name ends the table and must be tested before the comparison. The loop therefore
    // stops on a valid row for any name: "SkyBlue" with shade 1 gives #96c5e3, "skyblue" gives
    // #7b7b7b.
    while (row->name != nullptr && name != QLatin1String(row->name))
        ++row;
    colour = QColor(QLatin1String(row->shades[shade]));
    return kResultOk;
}

QString channelIconStem(const QString& iconName)
{
    const auto icon = std::find_if(std::begin(kChannelIcons), std::end(kChannelIcons),
        [&iconName](const ChannelIcon& row) { return iconName == QLatin1String(row.name); });
    // No stem in the table is empty, so an empty result can only mean an unknown name;
    // colorizeImage depends on this.
    return icon == std::end(kChannelIcons) ? QString() : QLatin1String(icon->stem);
}

int32_t colorizeImage(QPixmap& pixmap, const QString& iconName, int32_t size, const QColor& colour)
{
    if (size < 0 || size > 2)
        return kResultFailed;
    const QString stem = channelIconStem(iconName);
    if (stem.isEmpty())
        return kResultFailed;
    QImage image(QLatin1String(kIconPrefixes[size]) + stem);
    if (image.isNull())
        return kResultFailed;
    const QRgb rgb = colour.rgb();
    // Only the pixel's alpha survives, so the icon's shape must lie in its alpha channel. With
    // colour #e70000 a half-transparent white 0x80ffffff becomes 0x80e70000; the alpha of `colour`
    // itself is ignored.
    const auto recoloured = [rgb](QRgb pixel) { return qRgba(qRed(rgb), qGreen(rgb), qBlue(rgb), qAlpha(pixel)); };
    // In an indexed image the pixels are only places in the colour table, so recolouring the table
    // recolours the picture. colorTable returns a copy, which has to be set back.
    if (image.format() == QImage::Format_Indexed8) {
        QVector<QRgb> table = image.colorTable();
        for (QRgb& entry : table)
            entry = recoloured(entry);
        image.setColorTable(table);
    } else {
        // The loop treats each pixel as a QRgb, which needs 32 bits per pixel. This format also
        // keeps the colour unscaled by alpha; a premultiplied one would need red, green and blue
        // reduced to match.
        image = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = recoloured(line[x]);
        }
    }
    pixmap = QPixmap::fromImage(image);
    return kResultOk;
}

int32_t moduleOfView(const QString& viewName, const QVariantMap& properties)
{
    const auto row = std::find_if(std::begin(kModuleViews), std::end(kModuleViews),
        [&viewName](const ModuleView& entry) { return viewName == QLatin1String(entry.view); });
    if (row == std::end(kModuleViews))
        return kNoModule;
    // The effect view is found at its first row, module 8, which here stands for any of the four.
    // Every other view is settled by its row alone.
    if (row->module != kFirstFxModule)
        return row->module;
    // A missing or non-numeric "_FxKind" leaves ok false, and a kind above 3 fails the size test;
    // both give kNoModule. Kind 0 gives module 9, kind 3 gives module 8.
    bool ok = false;
    const uint kind = properties.value(kFxKind).toUInt(&ok);
    return ok && kind < kFxModules.size() ? kFxModules[kind] : kNoModule;
}

int32_t viewOfModule(QString& viewName, QVariantMap& properties, int32_t module)
{
    const auto row = std::find_if(std::begin(kModuleViews), std::end(kModuleViews),
        [module](const ModuleView& entry) { return entry.module == module; });
    // An unknown module still reports success with both outputs unchanged, so the caller cannot
    // tell from the result and should set a starting view name.
    if (row == std::end(kModuleViews))
        return kResultOk;
    viewName = QLatin1String(row->view);
    if (module >= kFirstFxModule && module <= kLastFxModule) {
        const auto kind = std::find(kFxModules.begin(), kFxModules.end(), module);
        // The search cannot miss, since kFxModules holds exactly the modules 8 to 11. Module 10 is
        // found at place 1 and stores kind 1, which moduleOfView turns back into 10. For other
        // modules an existing "_FxKind" is left in the map.
        properties.insert(kFxKind, static_cast<int>(kind - kFxModules.begin()));
    }
    return kResultOk;
}

bool hasChannelFeature(const ZephraChInfo& channel, int32_t module)
{
    // Comes before the shift below, which is undefined for a negative count or one of 32 and more;
    // kNoModule is also turned away here.
    if (module < 0 || module > 18 || module == 5 || module == 13 || module == 14)
        return false;
    // A mask of -1 has every bit set but counts here as having no modules. A mask of 0x48 has bits
    // 3 and 6, so only modules 3 and 6 answer true.
    return channel.isValid() && channel.getModuleMask() != -1
        && (static_cast<uint32_t>(channel.getModuleMask()) & (1U << module)) != 0;
}

int32_t channelOutputPatchValue(const ZephraChInfo& channel, int32_t offset, PatchValue& value)
{
    int32_t kind = PatchValue::kNone;
    switch (channel.getKind()) {
    case kMixChannelKind:
        kind = PatchValue::kMix;
        break;
    case kStereoChannelKind:
        kind = PatchValue::kStereo;
        break;
    case kMatrixChannelKind:
        kind = PatchValue::kMatrix;
        break;
    default:
        break;
    }
    // The offset is simply added: channel number 4 with offset 1 addresses bus 5 of the chosen
    // kind.
    value = PatchValue(0, kind, 0, 0, channel.getNumber() + offset);
    return kResultOk;
}

// Reads every candidate from the model on each call and remembers nothing between calls. If the
// value stands at index 2 of the first rule and index 0 of the second, both modes report index 2
// of the first; only mode 1 also sets `several`.
int32_t findPatchSource(const PatchQuery& query, PatchMatch& match)
{
    if (query.rules == nullptr)
        return kResultFailed;
    const MMSFUNC::FieldCollectionForPZ fields;
    for (uint32_t r = 0; r < query.ruleCount; ++r) {
        const PatchRule& rule = query.rules[r];
        MMSFUNC::MMSAddress address(&fields, rule.fieldIndex, nullptr, rule.path);
        for (int32_t index = 0; index < rule.count; ++index) {
            // An index the address refuses ends this rule only; the walk goes on with the next
            // one.
            if (address.setIndex(rule.indexElement, index) < 0)
                break;
            KVariant value;
            bool ok = false;
            // The conversion runs before ok is tested, as the order of the conditions requires.
            // Without the ok test, a value that is no number could pass as a match when its
            // converted result happens to equal the wanted one.
            if (address.getValue(value) < 0 || value.toInt(&ok) != query.wanted || !ok)
                continue;
            // A match already recorded makes this the second one, so `match` must come in fresh:
            // with found already true, the first hit would be counted as a second. The kind and
            // index of the first match stay.
            if (match.found) {
                match.several = true;
                return kResultOk;
            }
            match.kind = rule.kind;
            match.index = index;
            match.found = true;
            if (query.mode == 0)
                return kResultOk;
        }
    }
    return kResultOk;
}

// Has to read on after the first match to learn whether there is a second, so a channel with a
// single port costs the full walk.
int32_t outputPortOfChannel(const ZephraChInfo& channel, int32_t offset, ZephraPortInfo& port, bool& several)
{
    return searchOutputPort(channel, offset, port, &several);
}

// Cheaper than outputPortOfChannel when the caller does not care about further ports, since it
// stops at the first match.
int32_t firstOutputPortOfChannel(const ZephraChInfo& channel, int32_t offset, ZephraPortInfo& port)
{
    return searchOutputPort(channel, offset, port, nullptr);
}

int32_t channelOfSource(uint32_t source, ZephraChInfo& channel, bool& several)
{
    return searchChannel(source, channel, &several);
}

// Reports the same channel as channelOfSource, but ends the walk there.
int32_t firstChannelOfSource(uint32_t source, ZephraChInfo& channel)
{
    return searchChannel(source, channel, nullptr);
}

QString textOfValue(const KVariant& value)
{
    bool isText = false;
    const char* text = value.getString(&isText);
    // A null text pointer and a value that is no text give the same empty result, so a caller
    // cannot tell them apart.
    return isText && text != nullptr ? QString::fromUtf8(text) : QString();
}

int32_t openingSplashImages(QStringList& paths)
{
    const QString folder = QString::fromStdString(ZephraProductInfo::getInstance().getOpeningPath()) + QLatin1Char('/');
    const QDir dir(folder);
    if (!dir.exists() || !dir.isReadable())
        return kResultFailed;
    const ZephraProductInfo& product = ZephraProductInfo::getInstance();
    const int32_t mixerType = product.getMixerType(ZephraProductInfo::kCurrentType);
    // Mixer type 0 takes only plain names such as "01.png". The rack type requires its suffix, so
    // "01_PZRACK.png" matches and "01.png" does not. For the other types the suffix is optional
    // and both forms match.
    QString suffix;
    if (mixerType == kRackMixerType)
        suffix = QStringLiteral("_PZRACK");
    else if (mixerType != 0)
        suffix = QStringLiteral("(_%1)?").arg(QLatin1String(product.getMixerTypeName(ZephraProductInfo::kCurrentType)));
    // As the installation names them: the "." before "png" is not escaped.
    const QRegularExpression pattern(QStringLiteral("^\\d{2}%1.png").arg(suffix));
    // Sorting by name puts the images in the order of their two leading digits. The filter ignores
    // case but the pattern does not, so "01.PNG" is listed here and dropped below.
    const QStringList files
        = dir.entryList({ QStringLiteral("*.png") }, QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    // Matches are appended without clearing the list, so paths the caller already holds stay in
    // front.
    for (const QString& file : files)
        if (pattern.match(file).hasMatch())
            paths.append(dir.path() + QLatin1Char('/') + file);
    return kResultOk;
}

QString lockScreenImage()
{
    const QString path
        = QString::fromStdString(ZephraProductInfo::getInstance().getDataFolder(0, 0)) + QStringLiteral("/LockScreen.png");
    // Checked at each call, so an image added or removed later is noticed the next time.
    const QFileInfo file(path);
    return file.isFile() && file.isReadable() ? path : QString();
}

void recomputeModuleThumbs(QWidget* widget)
{
    if (widget == nullptr)
        return;
    // The search covers all levels below the widget but not the widget itself.
    const auto thumbs = widget->findChildren<Widget_AbstractModuleThumb*>();
    for (Widget_AbstractModuleThumb* thumb : thumbs) {
        // Must precede update, which only schedules a repaint: the later paint then uses the
        // recomputed state.
        thumb->recompute();
        thumb->update();
    }
}

QString effectTypeName(int32_t type)
{
    const EffectTypeInfo* info = effectTypeInfo(type);
    return info != nullptr ? QLatin1String(info->name) : QString();
}

QString effectTypeCategory(int32_t type)
{
    const EffectTypeInfo* info = effectTypeInfo(type);
    return info != nullptr ? QLatin1String(info->category) : QString();
}

QString effectTypeIcon(int32_t type, int32_t which)
{
    const char* path = effectTypeIconPath(type, which);
    return path != nullptr ? QLatin1String(path) : QString();
}

// The result points to a string literal, so it stays valid for the whole run and must not be
// freed.
const char* effectTypeIconPath(int32_t type, int32_t which)
{
    const EffectTypeInfo* info = effectTypeInfo(type);
    return info != nullptr && (which == 0 || which == 1) ? info->icons[which] : nullptr;
}

const Expression::EffectTypeExpression& effectTypeExpression()
{
    // Built on the first call and shared by all later ones.
    static const Expression::EffectTypeExpression expression;
    return expression;
}

const char* effectTypeText(int32_t type)
{
    constexpr uint32_t kNameForm = 1;
    const char* text = nullptr;
    // The table check comes first so that a negative type is never cast to a large unsigned number
    // and passed to the expression.
    if (effectTypeInfo(type) == nullptr
        || effectTypeExpression().textOf(static_cast<uint32_t>(type), kNameForm, text) < 0)
        return nullptr;
    return text;
}

int32_t fxAlias(int32_t kind, int32_t index, QString& alias)
{
    // The index is ignored for these kinds: kind 1 with index 7 gives "FX:1". Kind 3 with index 1
    // gives the same text, so an alias does not reveal its kind.
    if (kind == 0 || kind == 1)
        alias = QStringLiteral("FX:%1").arg(kind);
    else if (kind == 2)
        alias = QStringLiteral("InsFX:%1").arg(index);
    else if (kind == 3)
        alias = QStringLiteral("FX:%1").arg(index);
    else
        return kResultFailed;
    return kResultOk;
}

int32_t fxPluginNamePath(int32_t kind, int32_t index, QString& path)
{
    QString effect;
    if (fxAlias(kind, index, effect) != kResultOk)
        return kResultFailed;
    // The "#" keeps the leading "/FX/" out of the replacement: kind 2 with index 4 gives
    // "/FX/InsFX:4/Param:0/PluginName:0".
    path = QStringLiteral("/FX/#FX/Param:0/PluginName:0").replace(QStringLiteral("#FX"), effect);
    return kResultOk;
}

UIWidgets::PABase* createBackgroundPanel(QWidget* parent, const QRect& geometry, const char* image)
{
    if (parent == nullptr)
        return nullptr;
    // The parent owns the panel and deletes it with its other children, which is why a null parent
    // is refused above: the panel would have no owner.
    auto* panel = new UIWidgets::PABase(parent);
    panel->setGeometry(geometry);
    (void)panel->setBackground(KVariant(static_cast<int32_t>(0)), UIWidgets::BackgroundImage, image);
    panel->setClickable(false);
    panel->setDebuggable(false);
    panel->setOpaquePaintEvent(false);
    // The panel can cover other widgets of the view; with this attribute Qt delivers mouse events
    // as if the panel were not there.
    panel->setAttribute(Qt::WA_TransparentForMouseEvents);
    return panel;
}

const WMSG::WarningMessageRecord* warningMessageTable(uint32_t& count)
{
    // Callers must loop by the count written here, since no end record marks the last entry.
    return WMSG::getApplicationWarningRecords(&count);
}

} // namespace ZEPHRA::ZephraGUIUtil
