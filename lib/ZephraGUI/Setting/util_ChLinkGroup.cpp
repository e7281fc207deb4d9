/*
 * Maps link group ids, parameter indexes and send indexes to icons, colours, keys and labels kept
 * in fixed tables, and puts button picture names together from their parts. The look-ups check the
 * range first and fall back to a blank entry, the no-group icon, an empty string or an invalid
 * colour. addFaces composes the picture names, stores them for the life of the program and gives
 * the button pointers to the stored bytes.
 */
#include "ZephraGUI/Setting/util_ChLinkGroup.h"

#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUIWidget/gui_PAButton.h"

#include <QByteArray>

#include <deque>
#include <iterator>

namespace ZEPHRA {
namespace ChLinkGroup {

    namespace {
        struct GroupLook {
            const char* icon;
            const char* colour;
        };

        // The position is the group id, with entry 0 for no group. Raising kLastGroup needs an
        // entry added here, since the icon and colour look-ups index up to it.
        const GroupLook kLooks[] = {
            { ":/Setting/ChLink/fdr_icon_off", "#4d4d4d" },
            { ":/Setting/ChLink/fdr_icon_orange", "#ff9a00" },
            { ":/Setting/ChLink/fdr_icon_green", "#009a63" },
            { ":/Setting/ChLink/fdr_icon_sky", "#6bd3ff" },
            { ":/Setting/ChLink/fdr_icon_yellow", "#fffb00" },
            { ":/Setting/ChLink/fdr_icon_gray", "#bdebff" },
            { ":/Setting/ChLink/fdr_icon_red", "#ff4139" },
            { ":/Setting/ChLink/fdr_icon_blue", "#0069ff" },
            { ":/Setting/ChLink/fdr_icon_pink", "#ff9aa5" },
            { ":/Setting/ChLink/fdr_icon_orange2", "#ff6900" },
        };

        struct ParameterEntry {
            const char* key;
            const char* label;
        };

        // Rows are addressed by position, so reordering them changes what an index means, and the
        // blank row has to stay last, at kBlankParameter.
        const ParameterEntry kParameters[] = {
            { "HeadAmp/Gain", "HA" },
            { "Filters", "HPF" },
            { "EQ", "EQ" },
            { "Gate", "DYN 1" },
            { "Comp", "DYN 2" },
            { "FXSend", "FX\nSEND" },
            { "MixSend", "MIX\nSEND" },
            { "MatrixSend", "MTRX\nSEND" },
            { "Fader", "FADER" },
            { "ChannelOn", "CH ON" },
            { "PanRouting", "TO ST" },
            { "ChannelGain", "D.GAIN" },
            { "FXOn", "FX\nON" },
            { "MixOn", "MIX\nON" },
            { "MatrixOn", "MTRX\nON" },
            { "MuteAssignment", "MUTE\nGROUP" },
            { "Delay", "DELAY" },
            { "", "" },
        };
        static_assert(std::size(kParameters) == kBlankParameter + 1, "one entry per parameter index");

        const char* const kSends[] = { "ToMix/On", "ToMatrix/On", "ToFX/On", "" };
        static_assert(std::size(kSends) == kBlankSend + 1, "one entry per send key");

        const ParameterEntry& parameterEntry(int32_t index)
        {
            // Negative indexes and those from 17 up take the blank row: -1, 17 and 40 all give an
            // empty key and label.
            return kParameters[index >= 0 && index < kBlankParameter ? index : kBlankParameter];
        }

        // Button faces keep bare pointers to their picture names.
        const char* keptName(const QString& name)
        {
            // A deque keeps its elements in place when it grows at the end, and the stored arrays
            // are not changed, so pointers handed out earlier stay valid. The search keeps one
            // copy per distinct name, however many buttons use it. Nothing locks the list, so
            // calls must come from one thread.
            static std::deque<QByteArray> names;
            for (const QByteArray& kept : names) {
                if (kept == name.toLatin1())
                    return kept.constData();
            }
            names.push_back(name.toLatin1());
            return names.back().constData();
        }

        QString faceName(const QString& base, const char* position, const char* suffix)
        {
            // The artwork stores this one picture under a misspelt name.
            if (base.endsWith(QLatin1String("/bt_linkparam_")) && qstrcmp(position, "lt") == 0
                && qstrcmp(suffix, "_on_handled") == 0)
                return base + QStringLiteral("lt_on_hanlded");
            return base + QString::fromLatin1(position) + QString::fromLatin1(suffix);
        }
    } // namespace

    bool isGroup(int32_t group)
    {
        return group > kNoGroup && group <= kLastGroup;
    }

    QString letter(int32_t group)
    {
        // '@' is the character just before 'A', so group 1 gives 'A' and group 3 gives 64 + 3 =
        // 67, which is 'C'.
        return isGroup(group) ? QString(QChar('@' + group)) : QString();
    }

    QString parameterKey(int32_t index)
    {
        return QString::fromLatin1(parameterEntry(index).key);
    }

    QString parameterLabel(int32_t index)
    {
        return QString::fromLatin1(parameterEntry(index).label);
    }

    QString sendKey(int32_t index)
    {
        return QString::fromLatin1(kSends[index >= 0 && index < kBlankSend ? index : kBlankSend]);
    }

    void addFaces(UIWidgets::PAButton& button, const QString& base, const char* position, bool blank)
    {
        // Value 0 shows the off pictures and value 1 the on pictures. The composed names are
        // temporaries that end with the statement, which is why they pass through keptName.
        button.addState(KVariant(int32_t { 0 }), 0, nullptr, nullptr, nullptr, UIWidgets::BackgroundImage,
            keptName(faceName(base, position, "_off")), keptName(faceName(base, position, "_off_handled")));
        if (blank)
            return;
        button.addState(KVariant(int32_t { 1 }), 0, nullptr, nullptr, nullptr, UIWidgets::BackgroundImage,
            keptName(faceName(base, position, "_on")), keptName(faceName(base, position, "_on_handled")));
    }

} // namespace ChLinkGroup

QString chLinkGroupIcon(int32_t group)
{
    using namespace ChLinkGroup;
    return QString::fromLatin1(kLooks[group >= kNoGroup && group <= kLastGroup ? group : kNoGroup].icon);
}

QColor chLinkGroupColour(int32_t group)
{
    using namespace ChLinkGroup;
    // Group 0 passes this check and has a grey of its own; a caller can tell an id out of range by
    // QColor::isValid().
    if (group < kNoGroup || group > kLastGroup)
        return QColor();
    return QColor(QString::fromLatin1(kLooks[group].colour));
}

} // namespace ZEPHRA
