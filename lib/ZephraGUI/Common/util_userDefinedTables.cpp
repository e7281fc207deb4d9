/*
 * Builds the choice tables for the user-defined keys, knobs and foot switch: three vocabularies of
 * functions, each function with a list of parameter-1 choices and a parallel array of parameter-2
 * lists. One shared UserDefinedTables object holds them and fills itself in its constructor
 * through TableBuilder, first the shared lists, then the vocabularies that point to them. Records
 * link by raw pointer, so whatever they point to must keep its address as long as the object
 * lives. Lists that depend on channels start empty here, and their name builders read what the
 * shared object holds at the time of the call.
 */
#include "ZephraGUI/Common/util_userDefinedTables_p.h"

#include <QByteArray>

#include <cstring>
#include <initializer_list>
#include <utility>

namespace ZEPHRA {

namespace {
    using Pair = std::pair<QString, QString>;

    // Shared by the key and foot switch vocabularies so that both show the same text for BOOKMARK
    // SEL.
    const char* const kBookmarkWithSel = "Bookmark with \"SEL\"";

    // The unnamed argument only fits the NameListBuilder signature; the parameter-1 builders
    // further down are the ones that use it. Returning one empty name instead of an empty list
    // gives the none record a count of 1.
    QStringList noneNames(int32_t)
    {
        return { QString() };
    }
    QStringList effectNames(int32_t)
    {
        return { QStringLiteral("FX 1"), QStringLiteral("FX 2") };
    }

    QStringList eqBandNames(int32_t)
    {
        return { QStringLiteral("HPF"), QStringLiteral("Low"), QStringLiteral("Low-Mid"), QStringLiteral("High-Mid"),
            QStringLiteral("High") };
    }

    // Gives 3 + 6 + 2 = 11 names. The order fixes the index of each choice, because fixedList
    // stores the items in the order returned here.
    QStringList monitorSourceNames(int32_t)
    {
        QStringList names = { QStringLiteral("STEREO"), QStringLiteral("PLAYBACK"), QStringLiteral("USB 17/18") };
        for (int n = 1; n <= 6; ++n)
            names << QStringLiteral("MIX %1").arg(n);
        names << QStringLiteral("MATRIX 1") << QStringLiteral("MATRIX 2");
        return names;
    }

    QStringList recorderTransportNames(int32_t)
    {
        return { QStringLiteral("Play/Pause"), QStringLiteral("Stop"), QStringLiteral("Next"),
            QStringLiteral("Previous"), QStringLiteral("Rec"), QStringLiteral("Auto Rec"),
            QStringLiteral("Rec & Start") };
    }

    // Yields 200 names, bank A before bank B, so index = bank * 100 + number: index 107 is "B07".
    // The field width of 2 with a '0' fill keeps single digits at two characters.
    QStringList sceneNumberNames(int32_t)
    {
        QStringList names;
        for (const char* bank : { "A%1", "B%1" }) {
            for (int n = 0; n < 100; ++n)
                names << QString::fromLatin1(bank).arg(n, 2, 10, QLatin1Char('0'));
        }
        return names;
    }

    QStringList dawTransportNames(int32_t)
    {
        return { QStringLiteral("Play"), QStringLiteral("Stop"), QStringLiteral("Rewind"),
            QStringLiteral("Fast Forward"), QStringLiteral("Rec"), QStringLiteral("Return to Zero"),
            QStringLiteral("Loop") };
    }

    QStringList automixerGroupNames(int32_t)
    {
        return { QStringLiteral("Group a"), QStringLiteral("Group b") };
    }

    // This builder and the five after it read the shared tables when called, so they return no
    // names while the list has no items. They must not run inside the UserDefinedTables
    // constructor, because userDefinedTables() would then re-enter the initialisation of its own
    // static.
    QStringList automixerChannelNames(int32_t)
    {
        return displayNames(userDefinedTables().automixerChannels);
    }
    QStringList singleChannelNames(int32_t)
    {
        return displayNames(userDefinedTables().singleChannels);
    }
    QStringList pairedChannelNames(int32_t)
    {
        return displayNames(userDefinedTables().pairedChannels);
    }
    QStringList cueChannelNames(int32_t)
    {
        return displayNames(userDefinedTables().cueChannels);
    }
    QStringList oscillatorChannelNames(int32_t)
    {
        return displayNames(userDefinedTables().oscillatorChannels);
    }
    QStringList knobSendTargetNames(int32_t)
    {
        return displayNames(userDefinedTables().knobSendTargets);
    }

    // Function is an index into the vocabulary in the order of the add calls; an index outside it
    // gives an empty list. The 17 key functions accept 0 to 16.
    QStringList parameter1Names(const UserDefinedVocabulary& vocabulary, int32_t function)
    {
        if (function < 0 || static_cast<size_t>(function) >= vocabulary.functions.size())
            return {};
        return displayNames(*vocabulary.functions[static_cast<size_t>(function)].parameter1);
    }
    // A NameListBuilder receives nothing but a function index, so each vocabulary needs its own
    // wrapper to say which one the index belongs to.
    QStringList keyParameter1Names(int32_t function)
    {
        return parameter1Names(userDefinedTables().keys, function);
    }
    QStringList knobParameter1Names(int32_t function)
    {
        return parameter1Names(userDefinedTables().knobs, function);
    }
    QStringList footSwitchParameter1Names(int32_t function)
    {
        return parameter1Names(userDefinedTables().footSwitch, function);
    }

    // Both bounds are included, and key and name carry the same number: ("GROUP", "MUTE GROUP", 3,
    // 6) gives four pairs, the first being "GROUP 3" with "MUTE GROUP 3". A first above last gives
    // none.
    std::vector<Pair> numbered(const char* key, const char* name, int first, int last)
    {
        std::vector<Pair> pairs;
        for (int n = first; n <= last; ++n)
            pairs.emplace_back(QStringLiteral("%1 %2").arg(QLatin1String(key)).arg(n),
                QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(n));
        return pairs;
    }

    // Builds the tables in place: records refer to each other by address.
    class TableBuilder {
    public:
        explicit TableBuilder(UserDefinedTables& tables)
            : m_tables(tables)
        {
        }

        // A list whose choices store their display names.
        void fixedList(UserDefinedChoiceList& list, NameListBuilder builder, bool counted = true)
        {
            // The builder runs here, during construction of the tables, so only builders that
            // return constant names may be passed in.
            const QStringList names = builder(0);
            std::vector<UserDefinedChoice>& items = m_tables.itemStore.emplace_back();
            for (const QString& name : names)
                items.push_back(makeChoice(name, name));
            // The data pointer is taken once the vector is full, since each push_back could move
            // the items. With counted false the items are stored but the count stays 0, so
            // displayNames returns nothing for the list until a count is set.
            list = { builder, counted ? static_cast<int32_t>(items.size()) : 0, items.data(), false };
        }

        // Stores the builder without calling it, which matters because the parameter-1 builders go
        // through userDefinedTables(), still under construction at this point. The choices come
        // from the pairs instead.
        UserDefinedChoiceList* parameter1(NameListBuilder builder, const std::vector<Pair>& choices)
        {
            std::vector<UserDefinedChoice>& items = m_tables.itemStore.emplace_back();
            for (const Pair& choice : choices)
                items.push_back(makeChoice(choice.first, choice.second));
            // The returned address ends up in a function record, so parameter1Store must not move
            // its elements when it grows.
            return &m_tables.parameter1Store.emplace_back(
                UserDefinedChoiceList { builder, static_cast<int32_t>(items.size()), items.data(), true });
        }

        // Entry i is the list offered when parameter-1 choice i is selected. The result is a bare
        // pointer without a length, so the caller must pass one record for each parameter-1
        // choice, in the same order.
        UserDefinedChoiceList* const* parameter2(std::initializer_list<UserDefinedChoiceList*> records)
        {
            return m_tables.parameter2Store.emplace_back(records).data();
        }

        // The same record for each of `count` parameter-1 choices.
        UserDefinedChoiceList* const* repeated(UserDefinedChoiceList* record, size_t count)
        {
            return m_tables.parameter2Store.emplace_back(count, record).data();
        }

        // Appends, so the order of the calls defines the function indices. The push_back may move
        // earlier functions, so a pointer to one may be taken only after the last add to that
        // vocabulary.
        static void add(UserDefinedVocabulary& vocabulary, const char* key, const char* name,
            UserDefinedChoiceList* parameter1, UserDefinedChoiceList* const* parameter2)
        {
            vocabulary.functions.push_back(
                { makeChoice(QString::fromUtf8(key), QString::fromUtf8(name)), parameter1, parameter2 });
        }

    private:
        UserDefinedTables& m_tables;
    };
} // namespace

// Shortens text to at most the given number of UTF-8 bytes without splitting a character; text
// that fits is returned unchanged. A result may be shorter than the limit by the bytes of the
// character that was cut.
QString boundedUtf8(const QString& text, int bytes)
{
    QByteArray utf8 = text.toUtf8();
    if (utf8.size() <= bytes)
        return text;
    // The byte at end is the first one dropped, and it exists because the size is above the limit.
    // If it is a continuation byte, the cut lies inside a character. For 61 D0 B1 with a limit of
    // 2, byte 2 is B1, so end moves to 1 and only "a" remains; with a limit of 1, byte 1 is D0 and
    // end stays.
    int end = bytes;
    // Step back over continuation bytes to the start of the cut character.
    while (end > 0 && (static_cast<uint8_t>(utf8.at(end)) & 0xC0) == 0x80)
        --end;
    utf8.truncate(end);
    return QString::fromUtf8(utf8);
}

// Cuts both texts to their limits before copying, so neither memcpy can write more than kKeyBytes
// or kDisplayNameBytes.
UserDefinedChoice makeChoice(const QString& key, const QString& displayName)
{
    UserDefinedChoice choice;
    const QByteArray keyBytes = boundedUtf8(key, UserDefinedChoice::kKeyBytes).toUtf8();
    const QByteArray nameBytes = boundedUtf8(displayName, UserDefinedChoice::kDisplayNameBytes).toUtf8();
    // Only the text bytes are copied, without a terminator. Readers such as displayNames stop at
    // the first zero byte, so a fresh UserDefinedChoice has to supply the zeros after the text,
    // even for one of full length.
    std::memcpy(choice.key, keyBytes.constData(), static_cast<size_t>(keyBytes.size()));
    std::memcpy(choice.displayName, nameBytes.constData(), static_cast<size_t>(nameBytes.size()));
    return choice;
}

// Returns the names in index order, count of them. A list without items gives an empty result
// whatever its count says.
QStringList displayNames(const UserDefinedChoiceList& list)
{
    QStringList names;
    if (list.items == nullptr)
        return names;
    for (int32_t i = 0; i < list.count; ++i)
        names << QString::fromUtf8(list.items[i].displayName);
    return names;
}

// Order matters in two places: emptyChoice and the other shared pieces must exist before the
// vocabularies use them, and sendsOnFader is set after the last key function. The lists built
// first are members, so records can hold their addresses even while they are still empty.
UserDefinedTables::UserDefinedTables()
{
    TableBuilder build(*this);
    build.fixedList(none, noneNames);
    build.fixedList(effects, effectNames);
    build.fixedList(eqBands, eqBandNames);
    // Counted when the run-time lists are built.
    build.fixedList(monitorSources, monitorSourceNames, false);
    build.fixedList(recorderTransport, recorderTransportNames);
    build.fixedList(sceneNumbers, sceneNumberNames);
    build.fixedList(dawTransport, dawTransportNames);
    build.fixedList(automixerGroups, automixerGroupNames);
    // The channel-dependent lists are assigned directly instead of through fixedList, which would
    // call their builders and so re-enter userDefinedTables(). Their addresses are already used
    // below; filling them later changes what those records offer without touching the
    // vocabularies.
    automixerChannels = { automixerChannelNames, 0, nullptr, true };
    singleChannels = { singleChannelNames, 0, nullptr, true };
    pairedChannels = { pairedChannelNames, 0, nullptr, true };
    cueChannels = { cueChannelNames, 0, nullptr, true };
    oscillatorChannels = { oscillatorChannelNames, 0, nullptr, true };
    knobSendTargets = { knobSendTargetNames, 0, nullptr, true };

    // A function without a real parameter 1 still gets one blank choice, so that index 0 exists
    // and matches the single entry of noneOnly.
    const std::vector<Pair> emptyChoice = { { "", "" } };
    const std::vector<Pair> specificChannel = { { "SPECIFIC CH", "Specific CH" } };
    const std::vector<Pair> chSelect = { { "INC", "Inc" }, { "DEC", "Dec" }, { "SPECIFIC CH", "Specific CH" } };
    const std::vector<Pair> oscillator = { { "OSCILLATOR ON", "Oscillator ON" }, { "SPECIFIC CH", "Specific CH" } };
    const std::vector<Pair> monitor = { { "OUTPUT", "Output" }, { "SOURCE SELECT", "Source Select" } };
    const std::vector<Pair> scene = { { "INC", "Inc" }, { "DEC", "Dec" }, { "STORE", "Store" }, { "RECALL", "Recall" },
        { "INC RECALL", "Inc Recall" }, { "DEC RECALL", "Dec Recall" }, { "D RECALL STORE", "Direct Recall/Store" } };
    // The arrays in this group are shared by several functions, and all but noneOnly also between
    // keys and foot switch. This works because they hold only pointers to common lists; each
    // parameter-1 list is built separately, since its builder is tied to one vocabulary.
    UserDefinedChoiceList* const* noneOnly = build.parameter2({ &none });
    // Lines up with chSelect: INC and DEC take no second parameter, SPECIFIC CH at index 2 takes a
    // channel.
    UserDefinedChoiceList* const* chSelectLists = build.parameter2({ &none, &none, &singleChannels });
    // Six entries of none cover INC to DEC RECALL; D RECALL STORE at index 6 is the one scene
    // choice that takes a scene number.
    UserDefinedChoiceList* const* sceneLists
        = build.parameter2({ &none, &none, &none, &none, &none, &none, &sceneNumbers });
    UserDefinedChoiceList* const* monitorLists = build.parameter2({ &none, &monitorSources });
    UserDefinedChoiceList* const* oscillatorLists = build.parameter2({ &none, &oscillatorChannels });

    const NameListBuilder forKeys = keyParameter1Names;
    TableBuilder::add(keys, "", "No Assign", build.parameter1(forKeys, emptyChoice), noneOnly);
    TableBuilder::add(
        keys, "BRIGHTNESS", "Brightness", build.parameter1(forKeys, { { "BANK CHANGE", "Bank Change" } }), noneOnly);
    TableBuilder::add(
        keys, "CH ON", "CH ON", build.parameter1(forKeys, specificChannel), build.parameter2({ &pairedChannels }));
    TableBuilder::add(keys, "CH SELECT", "CH Select", build.parameter1(forKeys, chSelect), chSelectLists);
    TableBuilder::add(
        keys, "CUE", "CUE", build.parameter1(forKeys, specificChannel), build.parameter2({ &cueChannels }));
    TableBuilder::add(keys, "EFFECT", "Effect", build.parameter1(forKeys, { { "BYPASS", "Bypass" } }),
        build.parameter2({ &effects }));
    TableBuilder::add(keys, "EQ", "EQ", build.parameter1(forKeys, { { "BAND SELECT", "Band Select" } }),
        build.parameter2({ &eqBands }));
    TableBuilder::add(
        keys, "METER", "Meter", build.parameter1(forKeys, { { "PEAK HOLD ON", "Peak Hold ON" } }), noneOnly);
    TableBuilder::add(keys, "MONITOR", "Monitor", build.parameter1(forKeys, monitor), monitorLists);
    // Six groups need six parameter-2 entries; the two counts must be changed together.
    TableBuilder::add(keys, "MUTE MASTER", "Mute Group Control",
        build.parameter1(forKeys, numbered("GROUP", "MUTE GROUP", 1, 6)), build.repeated(&none, 6));
    TableBuilder::add(keys, "OSCILLATOR", "Oscillator", build.parameter1(forKeys, oscillator), oscillatorLists);
    TableBuilder::add(keys, "PAGE CHANGE", "Page Change",
        build.parameter1(forKeys,
            { { "BOOKMARK", "Bookmark" }, { "BOOKMARK SEL", kBookmarkWithSel }, { "MENU", "Menu" },
                { "CLOSE POPUP", "Close Popup" } }),
        build.repeated(&none, 4));
    TableBuilder::add(keys, "RECORDER", "Recorder", build.parameter1(forKeys, { { "TRANSPORT", "Transport" } }),
        build.parameter2({ &recorderTransport }));
    TableBuilder::add(keys, "SCENE", "Scene", build.parameter1(forKeys, scene), sceneLists);
    // Targets and their mode records come with the run-time lists.
    TableBuilder::add(keys, "SENDS ON FADER", "Sends On Fader", build.parameter1(forKeys, {}), nullptr);
    TableBuilder::add(keys, "TAP TEMPO", "Tap Tempo", build.parameter1(forKeys, emptyChoice), noneOnly);
    // Only TRANSPORT has a parameter-2 list; the second choice shares the function's name and
    // takes none.
    TableBuilder::add(keys, "DAW REMOTE", "DAW Remote",
        build.parameter1(forKeys, { { "TRANSPORT", "Transport" }, { "DAW REMOTE", "DAW Remote" } }),
        build.parameter2({ &dawTransport, &none }));
    keys.hasBookmarkWithSel = true;
    // Index 14 is SENDS ON FADER, counting No Assign as 0, so inserting or removing a function
    // before it means changing this number. Its parameter-1 list is empty and its parameter-2
    // pointer null at this point, so that pointer must not be indexed before the run-time lists
    // are built. The address is taken here because no further key function is added that could
    // move it.
    sendsOnFader = &keys.functions[14];

    const NameListBuilder forKnobs = knobParameter1Names;
    TableBuilder::add(knobs, "", "No Assign", build.parameter1(forKnobs, emptyChoice), noneOnly);
    // Kept in a member as well as in the function record, so the choice count can be changed later
    // through the same list. The parameter-2 array has four entries, which covers any count up to
    // four.
    knobBrightness = build.parameter1(forKnobs,
        { { "SCREEN", "Screen" }, { "PANEL", "Panel" }, { "CH NAME", "CH Name" }, { "CH COLOR", "CH Color" } });
    TableBuilder::add(knobs, "BRIGHTNESS", "Brightness", knobBrightness, build.repeated(&none, 4));
    TableBuilder::add(knobs, "CH LEVEL", "CH Level", build.parameter1(forKnobs, specificChannel),
        build.parameter2({ &pairedChannels }));
    TableBuilder::add(
        knobs, "CH SELECT", "CH Select", build.parameter1(forKnobs, { { "INC/DEC", "Inc/Dec" } }), noneOnly);
    TableBuilder::add(knobs, "MONITOR LEVEL", "Monitor Level", build.parameter1(forKnobs, emptyChoice), noneOnly);
    // Thirteen entries for the thirteen choices of SELECTED CH. Ten entries of none come first, so
    // knobSendTargets lands on index 10, SEND LEVEL; moving a choice below means moving its entry
    // here.
    UserDefinedChoiceList* const* selectedChannelLists = build.parameter2(
        { &none, &none, &none, &none, &none, &none, &none, &none, &none, &none, &knobSendTargets, &none, &none });
    TableBuilder::add(knobs, "SELECTED CH", "Selected CH",
        build.parameter1(forKnobs,
            { { "CH LEVEL", "CH Level" }, { "COMP 1-KNOB/THR", "Comp 1-knob/Thr" }, { "DIGITAL GAIN", "Digital Gain" },
                { "EQ 1-KNOB/GAIN", "EQ 1-knob/Gain" }, { "EQ BAND SELECT", "EQ Band Select" },
                { "EQ FREQUENCY", "EQ Frequency" }, { "EQ Q", "EQ Q" }, { "GATE THRESHOLD", "Gate Threshold" },
                { "HPF", "HPF" }, { "INPUT GAIN", "Input Gain" }, { "SEND LEVEL", "Send Level" }, { "PAN", "Pan/BAL" },
                { "AUTOMIXER WEIGHT", "Automixer Weight" } }),
        selectedChannelLists);
    TableBuilder::add(knobs, "RTA OFFSET", "RTA Offset", build.parameter1(forKnobs, emptyChoice), noneOnly);

    const NameListBuilder forFootSwitch = footSwitchParameter1Names;
    // The foot switch has its own keys for the first two mute groups and numbered keys from GROUP
    // 3 on. Two plus four gives six choices, matching the six repeated entries further down, while
    // the keys vocabulary uses GROUP 1 to GROUP 6.
    std::vector<Pair> muteMaster = { { "INPUT", "MUTE 1 (INPUT)" }, { "FX", "MUTE 2 (FX)" } };
    for (const Pair& group : numbered("GROUP", "MUTE GROUP", 3, 6))
        muteMaster.push_back(group);
    TableBuilder::add(footSwitch, "", "No Assign", build.parameter1(forFootSwitch, emptyChoice), noneOnly);
    // BYPASS works on an automixer group, from a fixed list, while SPECIFIC CH takes a channel
    // from the run-time list.
    TableBuilder::add(footSwitch, "AUTOMIXER", "Automixer",
        build.parameter1(forFootSwitch, { { "BYPASS", "Bypass" }, { "SPECIFIC CH", "Specific CH" } }),
        build.parameter2({ &automixerGroups, &automixerChannels }));
    TableBuilder::add(footSwitch, "BRIGHTNESS", "Brightness",
        build.parameter1(forFootSwitch, { { "BANK CHANGE", "Bank Change" } }), noneOnly);
    TableBuilder::add(footSwitch, "CH ON", "CH ON", build.parameter1(forFootSwitch, specificChannel),
        build.parameter2({ &pairedChannels }));
    TableBuilder::add(footSwitch, "CH SELECT", "CH Select", build.parameter1(forFootSwitch, chSelect), chSelectLists);
    TableBuilder::add(footSwitch, "CLEAR CUE", "Clear CUE",
        build.parameter1(forFootSwitch, { { "CLEAR CUE", "Clear CUE" } }), noneOnly);
    TableBuilder::add(
        footSwitch, "CUE", "CUE", build.parameter1(forFootSwitch, specificChannel), build.parameter2({ &cueChannels }));
    TableBuilder::add(footSwitch, "EFFECT", "Effect", build.parameter1(forFootSwitch, { { "BYPASS", "Bypass" } }),
        build.parameter2({ &effects }));
    TableBuilder::add(footSwitch, "EQ", "EQ", build.parameter1(forFootSwitch, { { "BAND SELECT", "Band Select" } }),
        build.parameter2({ &eqBands }));
    TableBuilder::add(footSwitch, "HELP", "Help", build.parameter1(forFootSwitch, emptyChoice), noneOnly);
    TableBuilder::add(footSwitch, "METER", "Meter",
        build.parameter1(forFootSwitch, { { "PEAK HOLD ON", "Peak Hold ON" } }), noneOnly);
    TableBuilder::add(footSwitch, "MONITOR", "Monitor", build.parameter1(forFootSwitch, monitor), monitorLists);
    TableBuilder::add(footSwitch, "MUTE MASTER", "Mute Group Control", build.parameter1(forFootSwitch, muteMaster),
        build.repeated(&none, 6));
    TableBuilder::add(
        footSwitch, "OSCILLATOR", "Oscillator", build.parameter1(forFootSwitch, oscillator), oscillatorLists);
    // One choice fewer than for the keys, which also have CLOSE POPUP, hence three repeated
    // entries instead of four.
    TableBuilder::add(footSwitch, "PAGE CHANGE", "Page Change",
        build.parameter1(
            forFootSwitch, { { "BOOKMARK", "Bookmark" }, { "BOOKMARK SEL", kBookmarkWithSel }, { "MENU", "Menu" } }),
        build.repeated(&none, 3));
    TableBuilder::add(footSwitch, "RECORDER", "Recorder",
        build.parameter1(forFootSwitch, { { "TRANSPORT", "Transport" } }), build.parameter2({ &recorderTransport }));
    TableBuilder::add(footSwitch, "SCENE", "Scene", build.parameter1(forFootSwitch, scene), sceneLists);
    TableBuilder::add(footSwitch, "TAP TEMPO", "Tap Tempo", build.parameter1(forFootSwitch, emptyChoice), noneOnly);
    // Set for keys and foot switch, whose PAGE CHANGE function has the BOOKMARK SEL choice; the
    // knobs have no such function.
    footSwitch.hasBookmarkWithSel = true;
}

// Returns the single shared instance, built on the first call. Callers get a mutable reference, so
// a change to a run-time list is seen by every vocabulary that points to it. A copy of the object
// would still point into the original, so keep the result as a reference.
UserDefinedTables& userDefinedTables()
{
    static UserDefinedTables tables;
    return tables;
}

} // namespace ZEPHRA
