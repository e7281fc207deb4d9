#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <cstdint>

class QColor;
class QFont;
class QPixmap;
class QRect;
class QWidget;
class KVariant;

namespace UIWidgets {
class PABase;
}

namespace WMSG {
struct WarningMessageRecord;
}
namespace Expression {
class EffectTypeExpression;
}

namespace ZEPHRA {

class PatchValue;
class ZephraChInfo;
class ZephraPortInfo;

// Helpers many console views share: help languages, bookmarks of views, channel colours and
// coloured channel icons, the modules of the selected-channel views, the warning table. GUI
// thread only; no state beyond fixed tables.
namespace ZephraGUIUtil {

    // No module (and the module of an unknown view).
    constexpr int32_t kNoModule = 2147483647;

    // Resource font keys 0..15 (keys 16..22 are the help fonts).
    constexpr uint32_t kResourceFontCount = 16;

    // Adds the console's font files from the product's font folder to the application fonts
    // (Qt's fallback serves while they are missing) and registers the 16 resource fonts. 0.
    int32_t registerFonts();
    // Registers the help fonts 16..22 in the face of the help language's group (read from the
    // model; group 1 when it cannot be read). 0.
    int32_t applyHelpLanguageFonts();
    // The help language the model holds: its name, or the name at that place of the language
    // list for a number; empty when it cannot be read.
    QString helpLanguage();
    // The font group of a help language name (any case); 1 for an unknown name.
    int32_t helpLanguageGroup(const QString& language);
    // One shared font of the medium face, set to the point size asked for last.
    QFont& applicationFont(int pointSize);

    // The UTF-8 text of a text value; empty for any other value.
    QString textOfValue(const KVariant& value);

    // Replaces the list with the 30 help languages. 0.
    int32_t languageList(QStringList& list);

    // title + ":" + view, then "&key=value" per entry in key order. 0.
    int32_t makeBookmark(QString& text, const QString& title, const QString& viewName, const QVariantMap& properties);
    // The reverse of makeBookmark. A value is an integer only when the whole value is a decimal
    // integer within 32 bits, else text. 0; 0x80000000 (outputs untouched) when the text is not
    // "title:view[&key=value...]" with exactly one ":" and a view name.
    int32_t parseBookmark(QString& title, QString& viewName, QVariantMap& properties, const QString& text);

    // The shade (0 dark, 1 light) of a channel colour name (exact case); an unknown name gives
    // the default shades. 0; 0x80000000 (colour untouched) for a shade outside 0..1.
    int32_t channelColor(QColor& colour, const QString& name, int32_t shade);
    // The channel icon of `iconName` in size 0..2 (small, normal, large) with its colour
    // replaced, alpha kept. 0; 0x80000000 (pixmap untouched) for a size above 2, an unknown icon
    // or an unreadable image.
    int32_t colorizeImage(QPixmap& pixmap, const QString& iconName, int32_t size, const QColor& colour);
    // The image stem of a channel icon name (exact case), as "arrowL" for "ArrowLeft"; empty for
    // a name not in the icon table.
    QString channelIconStem(const QString& iconName);

    // The module a selected-channel view shows ("_FxKind" tells the four effect modules apart);
    // kNoModule for an unknown or empty view.
    int32_t moduleOfView(const QString& viewName, const QVariantMap& properties);
    // The view of a module (untouched when none); for an effect module "_FxKind" is set. 0.
    int32_t viewOfModule(QString& viewName, QVariantMap& properties, int32_t module);
    // The channel is valid and its module mask has the module's bit; never for modules 5, 13,
    // 14 and above 18.
    bool hasChannelFeature(const ZephraChInfo& channel, int32_t module);

    // The patch value of the channel's output: a MIX, STEREO or MATRIX bus numbered channel number
    // + offset (1 names the right side of a pair); kind 0 for any other channel. 0.
    int32_t channelOutputPatchValue(const ZephraChInfo& channel, int32_t offset, PatchValue& value);

    // One place whose patch sources are searched: the parameter of a model field, the path
    // element that takes the port or channel index, the index count and the kind a match reports.
    struct PatchRule {
        int32_t fieldIndex;
        const char* path;
        uint32_t indexElement;
        int32_t count;
        int32_t kind;
    };
    struct PatchQuery {
        const PatchRule* rules;
        uint32_t ruleCount;
        int32_t wanted;
        // 0: stop at the first match; 1: go on only to see whether there is a second one.
        int32_t mode;
    };
    struct PatchMatch {
        int32_t kind = 0;
        int32_t index = 0;
        bool found = false;
        bool several = false;
    };
    // Walks the rules in order, each from index 0 up: the first rule and the lowest index win.
    // 0 (also without a match); 0x80000000 without rules.
    int32_t findPatchSource(const PatchQuery& query, PatchMatch& match);
    // The output port the channel output feeds, among the current mixer type's OMNI, Dante, USB
    // and recorder ports; port kind 11 when none. `several` when more than one port takes it. 0.
    int32_t outputPortOfChannel(const ZephraChInfo& channel, int32_t offset, ZephraPortInfo& port, bool& several);
    int32_t firstOutputPortOfChannel(const ZephraChInfo& channel, int32_t offset, ZephraPortInfo& port);
    // The input channel, stereo input or FX return patched from the packed source; the channel
    // is left as passed in when none is. 0.
    int32_t channelOfSource(uint32_t source, ZephraChInfo& channel, bool& several);
    int32_t firstChannelOfSource(uint32_t source, ZephraChInfo& channel);

    // The opening images of the current mixer type, sorted by name. 0; 0x80000000 (list
    // untouched) when the opening folder cannot be read.
    int32_t openingSplashImages(QStringList& paths);
    // The user's lock-screen image, empty when there is none.
    QString lockScreenImage();
    // Every module thumbnail below the widget recomputes and repaints.
    void recomputeModuleThumbs(QWidget* widget);

    // Name, category and icon (which 0) or pressed icon (which 1) of an effect type 0..17; empty
    // for another type or another `which`.
    QString effectTypeName(int32_t type);
    QString effectTypeCategory(int32_t type);
    QString effectTypeIcon(int32_t type, int32_t which);
    // The same icon as a static path, for backgrounds that keep the pointer; null when none.
    const char* effectTypeIconPath(int32_t type, int32_t which);
    // The program's one effect-type expression (names of types 0..17).
    const Expression::EffectTypeExpression& effectTypeExpression();
    // The effect-type expression's item of the type ("RevHDHall" for 0); null outside 0..17.
    const char* effectTypeText(int32_t type);
    // The plug-in name parameter of an effect: kinds 0 and 1 name "FX:<kind>", kind 2
    // "InsFX:<index>", kind 3 "FX:<index>". 0; 0x80000000 (text untouched) for another kind.
    int32_t fxPluginNamePath(int32_t kind, int32_t index, QString& path);
    // The effect part of those paths ("FX:1", "InsFX:4"). 0; 0x80000000 (text untouched) for
    // another kind.
    int32_t fxAlias(int32_t kind, int32_t index, QString& alias);

    // A picture panel over a view: a child of `parent` drawing `image` (a static resource path)
    // at its top-left, which takes no input, paints only its picture and is no target of the
    // debug console. Null for a null parent.
    UIWidgets::PABase* createBackgroundPanel(QWidget* parent, const QRect& geometry, const char* image);

    // The console's warning records (no terminating record); `count` receives their number.
    const WMSG::WarningMessageRecord* warningMessageTable(uint32_t& count);

} // namespace ZephraGUIUtil

} // namespace ZEPHRA
