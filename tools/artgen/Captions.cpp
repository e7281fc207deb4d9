#include "Captions.h"

#include <QRegularExpression>

namespace ArtGen {

namespace {

struct Caption {
    const char* name;
    const char* text;
};

// What a user reads on a picture whose screen names it, by the picture's name without its state
// words. Each screen adds its keys, tabs and titles here; other pictures derive a caption from the
// words of their name.
constexpr Caption kListed[] = {
    // Model-choice dialog and connect popup.
    { "select_mixer_title", "SELECT CONSOLE MODEL" },
    { "select_mixer_TZ8S", "TZ8 STANDARD" },
    { "select_mixer_TZ8", "TZ8" },
    { "select_mixer_btn_start", "START" },
    { "selectpz_title", "CONNECT TO CONSOLE" },
    // Selected-channel views.
    { "assign_title", "ASSIGN" },
    { "mbr_title", "DCA ASSIGN" },
    { "ipt_title", "INPUT" },
    { "opt_title", "OUTPUT" },
    { "sendfrom_ttl", "SEND FROM" },
    { "sendto_ttl", "SEND TO" },
    { "FX_ttl_type", "FX TYPE" },
    // Entry pages.
    { "stt_btn_cancel", "CANCEL" },
    { "stt_btn_ok", "OK" },
    { "scn_ttl_keyboard", "SCENE TITLE" },
    { "lib_ttl_keyboard", "LIBRARY TITLE" },
    { "mon_key_ttl_delay", "DELAY TIME" },
    { "mon_key_ttl_pfltrim", "PFL TRIM" },
    // Service views.
    { "automixer_ttl", "AUTOMIXER" },
    { "mon_bt_cue", "CUE/MONITOR" },
    { "mon_bt_osc", "OSCILLATOR" },
    { "scn_title_fadeTime", "FADE" },
    { "scn_bt_bankA", "BANK A" },
    { "scn_bt_bankB", "BANK B" },
    { "lib_bt_bankA", "BANK A" },
    { "lib_bt_bankB", "BANK B" },
    { "meter_x1_icon_bt", "x1" },
    { "meter_x3_icon_bt", "x3" },
    { "meter_x9_icon_bt", "x9" },
    { "meter_title_input1_8", "INPUT 1-8" },
    { "meter_title_input9_16", "INPUT 9-16" },
    { "meter_title_stin_rtn", "ST IN / FX RTN" },
    { "meter_x1x3_title_stin", "ST IN" },
    { "meter_x1_title_rtn", "FX RTN" },
    { "meter_x3_title_rtn", "FX RTN" },
    { "meter_title_fx", "FX 1-2" },
    { "meter_title_mix", "MIX 1-6" },
    { "meter_title_st", "ST" },
    { "meter_title_st_long", "STEREO" },
    { "meter_title_matrix1_4", "MATRIX 1-2" },
    { "meter_title_mtrx1_4", "MTRX 1-2" },
    { "meter_text_over", "OVER" },
    // User-defined controls: the key numbers and the knob and foot-switch titles.
    { "ud_keys_title_1", "1" },
    { "ud_keys_title_2", "2" },
    { "ud_keys_title_3", "3" },
    { "ud_keys_title_4", "4" },
    { "ud_keys_title_5", "5" },
    { "ud_keys_title_6", "6" },
    { "ud_picker_title_knob_a", "KNOB A" },
    { "ud_picker_title_knob_b", "KNOB B" },
    { "ud_picker_title_knob_c", "KNOB C" },
    { "ud_picker_title_knob_d", "KNOB D" },
    { "ud_picker_title_foot", "FOOT SW" },
    // The master strip's key that clears the active cue (its key has no text of its own).
    { "chstrip_bt_clearcue", "CLEAR" },
    // The one-knob switch of the EQ and dynamics pages (its key has no text of its own).
    { "bt_1knob", "1-KNOB" },
    // Channel strip thumbnails: phantom power, phase and stereo-bus keys.
    { "input_48V", "+48V" },
    { "input_phase", "Ø" },
    { "input_phase_on_orange", "Ø" },
    { "ipt_bt_toggle_phase", "Ø" },
    { "assign_st", "ST" },
    // The assignment thumbnail's flags: the bus to mono and the safe states (a whole-channel recall safe apart).
    { "assign_sub", "SUB" },
    { "assign_mutesafe", "M SAFE" },
    { "assign_recallsafe", "R SAFE" },
    { "assign_recallsafe_all", "ALL SAFE" },
    // The delay thumbnail's title plate, lit while the delay is on (its label has no text of its own).
    { "Delay_On", "DELAY" },
    { "Delay_Off", "DELAY" },
    // The CH LINK screen's note beside its channel map, which opens CH LINK SET.
    { "chlink_text_bg", "Press the map to link" },
    // Recall-safe column headers (their arrow key lies over the lower half).
    { "rcs_bg_all", "ALL" },
    { "rcs_bg_inputselect", "IN SEL" },
    { "rcs_bg_ha", "HA" },
    { "rcs_bg_processing", "PROC" },
    { "rcs_bg_sendto", "SEND" },
    { "rcs_bg_fader_on", "FADER" },
    { "rcs_bg_on", "ON" },
    { "rcs_bg_name", "NAME" },
    { "rcs_bg_withsend", "W/ SEND" },
    { "rcs_bg_fx", "FX" },
    { "rcs_bg_geq", "GEQ" },
};

// Words at the end of a name that pick a state of the same face.
const QStringList kStateWords
    = { "on", "off", "handled", "hanlded", "focused", "selected", "pressed", "disable", "dis", "Disabled" };

QString baseOf(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString listedText(const QString& base)
{
    // A name listed in full wins over its stem ("rcs_bg_on" names a column, not a state).
    for (const Caption& caption : kListed) {
        if (base == QLatin1String(caption.name))
            return QString::fromUtf8(caption.text);
    }
    QStringList words = base.split(QLatin1Char('_'));
    while (words.size() > 1 && kStateWords.contains(words.last()))
        words.removeLast();
    const QString name = words.join(QLatin1Char('_'));
    for (const Caption& caption : kListed) {
        if (name == QLatin1String(caption.name))
            return QString::fromUtf8(caption.text);
    }
    return QString();
}

// Words glued together in the names, as the screens spell them.
constexpr Caption kWords[] = {
    { "bussetup", "BUS SETUP" }, { "chlink", "CH LINK" }, { "chlinkset", "CH LINK SET" },
    { "chname", "CH NAME" }, { "chview", "CH VIEW" }, { "consoleLock", "CONSOLE LOCK" },
    { "customfaderbank", "CUSTOM FADER BANK" }, { "inputchpatch", "INPUT CH PATCH" },
    { "omniout", "OMNI OUT" }, { "recallsafe", "RECALL SAFE" }, { "userdefinedkeys", "USER DEFINED KEYS" },
    { "wordclock", "WORD CLOCK" }, { "dgain", "D.GAIN" }, { "outgain", "OUT GAIN" }, { "fadetime", "FADE TIME" },
};

// Words that only say where or in which state a picture sits.
const QStringList kDropped = { "stt", "ttl", "title", "bt", "key", "inp", "opy", "scn", "off", "on", "handled",
    "keyboard", "EQ", "GEQ", "FX", "preference", "automixer", "moni" };

// Module switches, bank tabs and titles whose name says what they read.
bool derivesText(const QString& base)
{
    static const QRegularExpression withText(
        QStringLiteral("^(EQ_bt_|Delay_bt_|FX_bt_FX|GEQ_bt_GEQ|comp_bt_|gate_bt_|moni_ttl_|"
                       "[A-Za-z]+_(key_)?ttl_|[a-z]+_title(_\\d+)?$|stt_ttl_)"));
    static const QRegularExpression withoutText(QStringLiteral("(_bg|_shade.*|_sort_up|_sort_down|_lock|_blank)$"));
    return withText.match(base).hasMatch() && !withoutText.match(base).hasMatch();
}

QString wordText(const QString& word)
{
    for (const Caption& caption : kWords) {
        if (word == QLatin1String(caption.name))
            return QString::fromLatin1(caption.text);
    }
    return word.toUpper();
}

} // namespace

QString captionOf(const QString& path)
{
    const QString base = baseOf(path);
    const QString listed = listedText(base);
    if (!listed.isEmpty())
        return listed;
    if (!derivesText(base))
        return QString();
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

bool carriesText(const QString& path)
{
    const QString base = baseOf(path);
    return !listedText(base).isEmpty() || derivesText(base);
}

QStringList listedCaptionNames()
{
    QStringList names;
    for (const Caption& caption : kListed)
        names << QString::fromLatin1(caption.name);
    return names;
}

} // namespace ArtGen
