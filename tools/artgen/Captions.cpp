#include "ArtPainter.h"

#include <QRegularExpression>
#include <QStringList>

namespace ArtGen {

namespace {

// Words glued together in the names, as the screens spell them.
struct Caption {
    const char* word;
    const char* text;
};
constexpr Caption kWords[] = {
    { "bussetup", "BUS SETUP" }, { "chlink", "CH LINK" }, { "chlinkset", "CH LINK SET" },
    { "chname", "CH NAME" }, { "chview", "CH VIEW" }, { "consoleLock", "CONSOLE LOCK" },
    { "customfaderbank", "CUSTOM FADER BANK" }, { "inputchpatch", "INPUT CH PATCH" },
    { "omniout", "OMNI OUT" }, { "recallsafe", "RECALL SAFE" }, { "userdefinedkeys", "USER DEFINED KEYS" },
    { "wordclock", "WORD CLOCK" }, { "ud", "USER DEFINED" }, { "pfltrim", "PFL TRIM" }, { "dgain", "D.GAIN" },
    { "outgain", "OUT GAIN" }, { "fadeTime", "FADE TIME" }, { "fadetime", "FADE TIME" },
    { "rtaset", "RTA SETUP" }, { "mtrx1", "MTRX1" }, { "stin", "ST IN" }, { "rtn", "RTN" },
    { "bankA", "A" }, { "bankB", "B" }, { "TZ8S", "TZ8S" }, { "TZ8", "TZ8" }, { "moni", "MONITOR" },
    { "mon", "MONITOR" }, { "x1", "x1" }, { "x3", "x3" }, { "x1x3", "x1 x3" }, { "input1", "INPUT 1" },
    { "input9", "INPUT 9" }, { "matrix1", "MATRIX 1" }, { "st", "ST" }, { "fx", "FX" }, { "mix", "MIX" },
};

// Words that only say where or in which state a picture sits.
const QStringList kDropped = { "stt", "ttl", "title", "bt", "btn", "key", "inp", "opy", "scn", "lib", "sld",
    "off", "on", "handled", "hanlded", "focused", "selected", "disable", "dis", "Disabled", "keyboard", "select",
    "mixer", "picker", "keys", "EQ", "GEQ", "Delay", "FX", "comp", "gate", "faderbank", "ipt", "opt", "mbr",
    "selectpz", "meter", "preference", "automixer", "moni", "sendfrom", "sendto" };

bool carriesText(const QString& base)
{
    static const QRegularExpression withText(QStringLiteral(
        "^(EQ_bt_|Delay_bt_|FX_bt_FX|GEQ_bt_GEQ|comp_bt_|gate_bt_|lib_bt_bank|scn_bt_bank|faderbank_bt_|"
        "moni_ttl_|meter_title_|meter_x|select_mixer_TZ8|select_mixer_btn_start$|select_mixer_title|"
        "[A-Za-z]+_(key_)?ttl_|[a-z]+_title(_\\d+)?$|ud_keys_title_\\d|stt_ttl_)"));
    static const QRegularExpression withoutText(QStringLiteral("(_bg|_shade.*|_foot|_sort_up|_sort_down|_lock|_blank)$"));
    return withText.match(base).hasMatch() && !withoutText.match(base).hasMatch();
}

QString wordText(const QString& word)
{
    for (const Caption& caption : kWords) {
        if (word == QLatin1String(caption.word))
            return QString::fromLatin1(caption.text);
    }
    return word.toUpper();
}

} // namespace

QString captionOf(const QString& path)
{
    const QString base = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (!carriesText(base))
        return QString();
    if (base.startsWith(QLatin1String("faderbank_bt_")))
        return QStringLiteral("BANK");
    if (base.startsWith(QLatin1String("meter_title_")) || base.startsWith(QLatin1String("meter_x"))) {
        static const QRegularExpression range(QStringLiteral("(\\d+)_(\\d+)"));
        QString rest = base.mid(base.indexOf(QLatin1String("title_")) + 6);
        rest.replace(range, QStringLiteral("\\1-\\2"));
        const QStringList parts = rest.split(QLatin1Char('_'), Qt::SkipEmptyParts);
        QStringList words;
        for (const QString& part : parts)
            words << (part == QLatin1String("long") ? QString() : part.toUpper());
        words.removeAll(QString());
        return words.join(QLatin1Char(' '));
    }
    QStringList words;
    const QStringList parts = base.split(QLatin1Char('_'), Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts.at(i);
        const bool last = i + 1 == parts.size();
        // The module's own name is the caption of a lone module switch ("FX_bt_FX1" keeps "FX1").
        if (kDropped.contains(part) && !(last && words.isEmpty() && !part.startsWith(QLatin1String("o"))
                && part != QLatin1String("handled") && part != QLatin1String("focused")))
            continue;
        words << wordText(part);
    }
    if (words.isEmpty())
        words << wordText(parts.value(0));
    return words.join(QLatin1Char(' '));
}

} // namespace ArtGen
