#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <cstdint>

class QColor;
class QFont;
class QPixmap;

namespace WMSG {
struct WarningMessageRecord;
}

namespace ZEPHRA {

class ZephraChInfo;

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
    // One shared font of the medium face, set to the point size asked for last.
    QFont& applicationFont(int pointSize);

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

    // The module a selected-channel view shows ("_FxKind" tells the four effect modules apart);
    // kNoModule for an unknown or empty view.
    int32_t moduleOfView(const QString& viewName, const QVariantMap& properties);
    // The view of a module (untouched when none); for an effect module "_FxKind" is set. 0.
    int32_t viewOfModule(QString& viewName, QVariantMap& properties, int32_t module);
    // The channel is valid and its attribute word has the module's bit; never for modules 5, 13,
    // 14 and above 18.
    bool hasChannelFeature(const ZephraChInfo& channel, int32_t module);

    // The console's warning records (no terminating record); `count` receives their number.
    const WMSG::WarningMessageRecord* warningMessageTable(uint32_t& count);

} // namespace ZephraGUIUtil

} // namespace ZEPHRA
