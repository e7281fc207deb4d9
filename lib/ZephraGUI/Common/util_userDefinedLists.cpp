/*
 * Fills the picker lists that are made at run time and turns stored assignments back into text.
 * buildLists() and buildKnobLists() fill vectors held in one static RunTimeLists and point records
 * of the shared tables at them; freeItemLists() undoes both. The records hold raw pointers into
 * those vectors, so a rebuild detaches them first and attaches them last. The lookup functions
 * read the same tables, so choices from these lists are found only while the lists are built.
 * describeAssignment() goes from stored keys to indexes and on to display names.
 */
#include "ZephraGUI/Common/util_userDefinedLists.h"

#include "ZephraGUI/Common/util_userDefinedTables_p.h"
#include "ZephraGUI/ZephraGUIUtil.h"

#include "ZephraCore/ZephraChInfo.h"

#include <QVariantMap>

#include <algorithm>
#include <array>
#include <new>

namespace ZEPHRA {

namespace {
    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
    constexpr int32_t kAutomixerChannels = 8;
    constexpr int32_t kKnobBrightnessChoices = 4;
    constexpr int kNameBytes = UserDefinedChoice::kDisplayNameBytes;

    // buildChannelItems() walks the kinds from first to last, so this order is the order of the
    // picker's items.
    const std::array<int32_t, 10> kChannelKinds = { ZephraChInfo::kInput, ZephraChInfo::kInput2,
        ZephraChInfo::kStereoInput, ZephraChInfo::kFxReturn, ZephraChInfo::kFxBus, ZephraChInfo::kDCA,
        ZephraChInfo::kMix, ZephraChInfo::kStereo, ZephraChInfo::kMono, ZephraChInfo::kMatrix };
    const std::array<int32_t, 8> kOscillatorKinds
        = { ZephraChInfo::kMix, ZephraChInfo::kStereo, ZephraChInfo::kMono, ZephraChInfo::kMatrix, ZephraChInfo::kFxBus,
              ZephraChInfo::kInput, ZephraChInfo::kStereoInput, ZephraChInfo::kFxReturn };
    const std::array<int32_t, 3> kSendTargetKinds = { ZephraChInfo::kFxBus, ZephraChInfo::kMix, ZephraChInfo::kMatrix };

    QStringList sendModeNames(int32_t)
    {
        // These must agree in number and order with sendModeItems(): the send mode lists are not
        // keyed, so these texts are stored and searched for, while the count comes from the items.
        return { QStringLiteral("Normal"), QStringLiteral("With Cue") };
    }

    // The item arrays this file owns while the lists are built.
    struct RunTimeLists {
        std::vector<UserDefinedChoice> automixerChannels;
        std::vector<UserDefinedChoice> singleChannels;
        std::vector<UserDefinedChoice> pairedChannels;
        std::vector<UserDefinedChoice> cueChannels;
        std::vector<UserDefinedChoice> oscillatorChannels;
        std::vector<UserDefinedChoice> sendTargets;
        std::vector<UserDefinedChoice> knobSendTargets;
        // One record per send target, with a pointer to each in sendModePointers, because a
        // function's parameter2 is an array of pointers.
        std::vector<UserDefinedChoiceList> sendModes;
        std::vector<UserDefinedChoiceList*> sendModePointers;
    };

    RunTimeLists& runTimeLists()
    {
        static RunTimeLists lists;
        return lists;
    }

    const std::array<UserDefinedChoice, 2>& sendModeItems()
    {
        static const std::array<UserDefinedChoice, 2> items
            = { makeChoice(QStringLiteral("NORMAL"), QStringLiteral("Normal")),
                  makeChoice(QStringLiteral("WITH CUE"), QStringLiteral("With Cue")) };
        return items;
    }

    QString kindName(const ZephraChInfo& channel)
    {
        return QString::fromUtf8(ZephraChInfo::getKindName(channel.getKind(), false));
    }

    bool isPairKind(int32_t kind)
    {
        // Channel 0 is asked on behalf of the whole kind.
        return (ZephraChInfo(kind, 0).getAttributes() & ZephraChInfo::kStereoFlag) != 0;
    }

    UserDefinedChoice channelChoice(const ZephraChInfo& channel, const QString& name)
    {
        // The key is the channel's packed id as decimal text, the form describeBookmark() also
        // reads.
        return makeChoice(QString::number(channel.toId()), name);
    }

    void release(std::vector<UserDefinedChoice>& items)
    {
        // clear() would keep the capacity; swapping with an empty vector gives the memory back.
        std::vector<UserDefinedChoice>().swap(items);
    }

    void install(UserDefinedChoiceList& list, const std::vector<UserDefinedChoice>& items)
    {
        // The record borrows the vector's memory, so uninstall() must come before the vector
        // changes. An empty vector is stored as null, which the lookups test for, since data()
        // need not be null then.
        list.items = items.empty() ? nullptr : items.data();
        list.count = static_cast<int32_t>(items.size());
    }

    void uninstall(UserDefinedChoiceList& list)
    {
        list.items = nullptr;
        list.count = 0;
    }

    // Refills the items; 0x80000000 (left empty) when memory runs out, or when the fill did not
    // give the expected number of items.
    template <typename Fill> int32_t refill(std::vector<UserDefinedChoice>& items, size_t expected, Fill fill)
    {
        release(items);
        try {
            // With the expected size reserved, the appends cause no reallocation. The fill stays
            // inside the try as well, because the texts it makes also need memory.
            items.reserve(expected);
            fill(items);
        } catch (const std::bad_alloc&) {
            release(items);
            return kFailed;
        }
        // On a wrong number the items are kept, and the build functions install them with their
        // real count while the failure goes to the caller.
        return items.size() == expected ? 0 : kFailed;
    }

    template <size_t N>
    int32_t buildChannelItems(std::vector<UserDefinedChoice>& items, const std::array<int32_t, N>& kinds, bool paired)
    {
        size_t count = 0;
        for (int32_t kind : kinds) {
            // A negative channel count is taken as 0; the cast alone would turn it into a huge
            // size.
            const auto channels = static_cast<size_t>(std::max(ZephraChInfo(kind, 0).getChCount(), 0));
            count += paired && isPairKind(kind) ? channels / 2 : channels;
        }
        return refill(items, count, [&kinds, paired](std::vector<UserDefinedChoice>& out) {
            for (int32_t kind : kinds) {
                const bool pairs = paired && isPairKind(kind);
                const int32_t channels = ZephraChInfo(kind, 0).getChCount();
                // In steps of 2, c is the left channel, and its id becomes the key of the pair: 4
                // channels give items for 0 and 2. Pair kinds need an even channel count, as 5
                // channels would give three items against two counted and refill() would report
                // failure.
                for (int32_t c = 0; c < channels; c += pairs ? 2 : 1) {
                    const ZephraChInfo channel(kind, c);
                    out.push_back(channelChoice(channel, pairs ? channelPairLabel(channel) : channelLabel(channel)));
                }
            }
        });
    }

    int32_t buildAutomixerChannels(std::vector<UserDefinedChoice>& items)
    {
        // The number is fixed at 8 and does not follow the model's input count.
        return refill(items, kAutomixerChannels, [](std::vector<UserDefinedChoice>& out) {
            for (int32_t c = 0; c < kAutomixerChannels; ++c) {
                const ZephraChInfo channel(ZephraChInfo::kInput, c);
                out.push_back(channelChoice(channel, channelLabel(channel)));
            }
        });
    }

    int32_t buildSendTargets(std::vector<UserDefinedChoice>& items)
    {
        const int32_t fxPairs = ZephraChInfo::getFxRtnChCount(true);
        // Effect returns and stereo mixes are counted in pairs, mixes and mono channels singly.
        // The sum must agree with what the loops below append, or refill() reports failure.
        const int32_t count = fxPairs + ZephraChInfo::getMixChCount() + ZephraChInfo::getStMixChCount(true)
            + ZephraChInfo::getMonoChCount();
        return refill(items, static_cast<size_t>(std::max(count, 0)), [fxPairs](std::vector<UserDefinedChoice>& out) {
            // A pair is keyed by its left channel: pair 1 takes channel 2 and reads "FX 2".
            for (int32_t pair = 0; pair < fxPairs; ++pair)
                out.push_back(channelChoice(
                    ZephraChInfo(ZephraChInfo::kFxReturn, 2 * pair), QStringLiteral("FX %1").arg(pair + 1)));
            for (int32_t kind : { ZephraChInfo::kMix, ZephraChInfo::kStereoMix, ZephraChInfo::kMono }) {
                const int32_t channels = ZephraChInfo(kind, 0).getChCount();
                const int32_t step = isPairKind(kind) ? 2 : 1;
                for (int32_t c = 0; c < channels; c += step) {
                    const ZephraChInfo channel(kind, c);
                    out.push_back(channelChoice(channel, channelPairLabel(channel)));
                }
            }
        });
    }

    int32_t buildSendModes(RunTimeLists& lists)
    {
        lists.sendModes.clear();
        lists.sendModePointers.clear();
        try {
            // All records are made before the first pointer is taken, because growing sendModes
            // afterwards could move them and leave the pointers dangling.
            lists.sendModes.assign(lists.sendTargets.size(),
                UserDefinedChoiceList {
                    sendModeNames, static_cast<int32_t>(sendModeItems().size()), sendModeItems().data(), false });
            for (UserDefinedChoiceList& record : lists.sendModes)
                lists.sendModePointers.push_back(&record);
        } catch (const std::bad_alloc&) {
            // Emptying the records makes their number differ from that of the send targets, by
            // which buildLists() sees that it must not install them.
            lists.sendModes.clear();
            lists.sendModePointers.clear();
            return kFailed;
        }
        return 0;
    }

    void uninstallSendsOnFader(UserDefinedTables& tables)
    {
        // Both go together, because parameter2 is indexed by the parameter-1 choice.
        uninstall(*tables.sendsOnFader->parameter1);
        tables.sendsOnFader->parameter2 = nullptr;
    }

    const UserDefinedChoiceList* keyParameter2List(int32_t function, int32_t parameter1)
    {
        // The search covers the keys' vocabulary; knob and foot-switch indexes do not belong here.
        const std::vector<UserDefinedFunction>& functions = userDefinedTables().keys.functions;
        if (function < 0 || static_cast<size_t>(function) >= functions.size())
            return nullptr;
        const UserDefinedFunction& entry = functions[static_cast<size_t>(function)];
        if (parameter1 < 0 || parameter1 >= entry.parameter1->count || entry.parameter2 == nullptr)
            return nullptr;
        return entry.parameter2[parameter1];
    }

    // The index of the value among the choices of (function, parameter 1), with its display name.
    int32_t findParameter2(int32_t function, int32_t parameter1, const QString& value, QString* displayName)
    {
        const UserDefinedChoiceList* list = keyParameter2List(function, parameter1);
        if (list == nullptr)
            return -1;
        // A keyed list is searched by key and reports the display name beside it; in the other
        // kind the stored text is itself the display name. The first match wins in both.
        if (list->keyed) {
            if (list->items == nullptr)
                return -1;
            for (int32_t j = 0; j < list->count; ++j) {
                if (value == QString::fromUtf8(list->items[j].key)) {
                    if (displayName != nullptr)
                        *displayName = QString::fromUtf8(list->items[j].displayName);
                    return j;
                }
            }
            return -1;
        }
        if (list->builder == nullptr)
            return -1;
        const QStringList names = list->builder(parameter1);
        // The smaller of the record's count and the built list's length is the bound, so neither
        // is overrun when they differ.
        const int32_t end = std::min(list->count, static_cast<int32_t>(names.size()));
        for (int32_t j = 0; j < end; ++j) {
            if (names.at(j) == value) {
                if (displayName != nullptr)
                    *displayName = names.at(j);
                return j;
            }
        }
        return -1;
    }

    const UserDefinedFunction* keyFunction(const QString& key)
    {
        // The pointer returned leads into the shared functions vector, which lets
        // describeAssignment() work out the function's index from it.
        for (const UserDefinedFunction& function : userDefinedTables().keys.functions) {
            if (key == QString::fromUtf8(function.item.key))
                return &function;
        }
        return nullptr;
    }

    bool isUnsignedDecimal(const QString& text)
    {
        // toUInt() alone would also accept text with spaces around the digits.
        return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        });
    }
} // namespace

QString channelLabel(const ZephraChInfo& channel)
{
    const int32_t n = channel.getNumber();
    // Numbers are zero-based, so even ones are left and odd ones right; the kinds without sides
    // ignore this.
    const QString side = n % 2 == 0 ? QStringLiteral("L") : QStringLiteral("R");
    const QString name = kindName(channel);
    switch (channel.getKind()) {
    case ZephraChInfo::kInput:
    case ZephraChInfo::kDCA:
    case ZephraChInfo::kMix:
    case ZephraChInfo::kMatrix:
    case ZephraChInfo::kFxBus:
        return name + QStringLiteral(" %1").arg(n + 1);
    case ZephraChInfo::kInput2:
        // Numbering goes on after the inputs: with 32 inputs, channel 0 of this kind reads 33.
        return name + QStringLiteral(" %1").arg(n + ZephraChInfo::getInputChCount() + 1);
    case ZephraChInfo::kStereoInput:
    case ZephraChInfo::kStereo:
        return name + QLatin1Char(' ') + side;
    case ZephraChInfo::kFxReturn:
    case ZephraChInfo::kDAW:
        // Two channels share a number: channels 2 and 3 read 2L and 2R.
        return name + QStringLiteral(" %1").arg(n / 2 + 1) + side;
    case ZephraChInfo::kStereoMix:
        // Numbering goes on after the mixes: with 8 mixes, channel 0 reads 9 and channel 1 reads
        // 10.
        return name + QStringLiteral(" %1").arg(n + ZephraChInfo::getMixChCount() + 1);
    default:
        return name;
    }
}

QString channelPairLabel(const ZephraChInfo& channel)
{
    const int32_t n = channel.getNumber();
    const QString name = kindName(channel);
    switch (channel.getKind()) {
    case ZephraChInfo::kInput:
    case ZephraChInfo::kInput2:
    case ZephraChInfo::kDCA:
    case ZephraChInfo::kMix:
    case ZephraChInfo::kMatrix:
    case ZephraChInfo::kFxBus:
        return channelLabel(channel);
    case ZephraChInfo::kFxReturn:
    case ZephraChInfo::kDAW:
        return name + QStringLiteral(" %1").arg(n / 2 + 1);
    case ZephraChInfo::kStereoMix: {
        // The channel is taken as the left one of its pair: with 8 mixes, channel 0 gives 9/10 and
        // channel 2 gives 11/12.
        const int32_t left = n + ZephraChInfo::getMixChCount() + 1;
        return name + QStringLiteral(" %1/%2").arg(left).arg(left + 1);
    }
    default:
        // Stereo inputs and the stereo bus come here and show the kind name without L or R, as one
        // item stands for both sides.
        return name;
    }
}

int32_t buildLists()
{
    UserDefinedTables& tables = userDefinedTables();
    RunTimeLists& lists = runTimeLists();
    // The records must not point at arrays while they are rebuilt.
    uninstallSendsOnFader(tables);
    for (UserDefinedChoiceList* record : { &tables.automixerChannels, &tables.singleChannels, &tables.pairedChannels,
             &tables.cueChannels, &tables.oscillatorChannels })
        uninstall(*record);

    int32_t result = 0;
    // A failed step marks the result but stops nothing: the other lists are still built and
    // installed.
    const auto keep = [&result](int32_t step) {
        if (step != 0)
            result = kFailed;
    };
    keep(buildAutomixerChannels(lists.automixerChannels));
    keep(buildChannelItems(lists.singleChannels, kChannelKinds, false));
    keep(buildChannelItems(lists.pairedChannels, kChannelKinds, true));
    keep(buildChannelItems(lists.cueChannels, kChannelKinds, true));
    keep(buildChannelItems(lists.oscillatorChannels, kOscillatorKinds, false));
    keep(buildChannelItems(lists.sendTargets, kSendTargetKinds, false));
    // This must follow the send targets, whose number decides how many records are made.
    keep(buildSendModes(lists));

    install(tables.automixerChannels, lists.automixerChannels);
    install(tables.singleChannels, lists.singleChannels);
    install(tables.pairedChannels, lists.pairedChannels);
    install(tables.cueChannels, lists.cueChannels);
    install(tables.oscillatorChannels, lists.oscillatorChannels);
    // The sizes differ when buildSendModes() ran out of memory. Sends on fader then stays
    // detached, since a target without a send mode record would be read past the end of the
    // pointer array.
    if (lists.sendModes.size() == lists.sendTargets.size()) {
        install(*tables.sendsOnFader->parameter1, lists.sendTargets);
        tables.sendsOnFader->parameter2 = lists.sendModePointers.empty() ? nullptr : lists.sendModePointers.data();
    }
    // The names come from the builder at each request, so only the count is taken over here.
    tables.monitorSources.count = static_cast<int32_t>(tables.monitorSources.builder(0).size());
    return result;
}

int32_t buildKnobLists()
{
    UserDefinedTables& tables = userDefinedTables();
    tables.knobBrightness->count = kKnobBrightnessChoices;
    // Detached first, because buildSendTargets() frees the old items. This vector is not one that
    // buildLists() fills, so the two builds do not disturb each other's items.
    uninstall(tables.knobSendTargets);
    const int32_t result = buildSendTargets(runTimeLists().knobSendTargets);
    install(tables.knobSendTargets, runTimeLists().knobSendTargets);
    return result;
}

void freeItemLists()
{
    UserDefinedTables& tables = userDefinedTables();
    RunTimeLists& lists = runTimeLists();
    // All records are detached before their vectors are freed. monitorSources and knobBrightness
    // keep their counts, as they have no items in RunTimeLists.
    uninstallSendsOnFader(tables);
    for (UserDefinedChoiceList* record : { &tables.automixerChannels, &tables.singleChannels, &tables.pairedChannels,
             &tables.cueChannels, &tables.oscillatorChannels, &tables.knobSendTargets })
        uninstall(*record);
    for (std::vector<UserDefinedChoice>* items :
        { &lists.automixerChannels, &lists.singleChannels, &lists.pairedChannels, &lists.cueChannels,
            &lists.oscillatorChannels, &lists.sendTargets, &lists.knobSendTargets })
        release(*items);
    std::vector<UserDefinedChoiceList>().swap(lists.sendModes);
    std::vector<UserDefinedChoiceList*>().swap(lists.sendModePointers);
}

QString functionDisplayName(int32_t index)
{
    const std::vector<UserDefinedFunction>& functions = userDefinedTables().keys.functions;
    if (index < 0 || static_cast<size_t>(index) >= functions.size())
        return QString();
    return QString::fromUtf8(functions[static_cast<size_t>(index)].item.displayName);
}

int32_t parameter2Index(int32_t function, int32_t parameter1, const QString& value)
{
    return findParameter2(function, parameter1, value, nullptr);
}

QString parameter2DisplayName(int32_t function, int32_t parameter1, const QString& value)
{
    QString name;
    (void)findParameter2(function, parameter1, value, &name);
    return name;
}

QString normaliseMonitorSource(const QString& functionKey, const QString& parameter1Key, const QString& value)
{
    // Other values pass through unchanged. describeAssignment() applies this before its search,
    // but parameter2Index() and parameter2DisplayName() do not, so their callers must do it
    // themselves.
    if (functionKey == QLatin1String("MONITOR") && parameter1Key == QLatin1String("SOURCE SELECT")
        && value == QLatin1String("ST IN"))
        return QStringLiteral("ST IN 1");
    return value;
}

bool describeBookmark(bool withSel, const QString& parameter2Value, const QString& bookmarkText,
    QString& parameter1Name, QString& parameter2Name)
{
    // Without a channel to select, parameter1Name keeps the text the caller put there.
    if (withSel) {
        QString label = QStringLiteral("-");
        bool isNumber = false;
        // The label stays "-" for text that is not all digits, for a number beyond 32 bits such as
        // 4294967296, and for an id that is no valid channel.
        const uint32_t id = isUnsignedDecimal(parameter2Value) ? parameter2Value.toUInt(&isNumber, 10) : 0;
        if (isNumber) {
            const ZephraChInfo channel(id);
            if (channel.isValid())
                label = QString::fromStdString(channel.getName(ZephraChInfo::kNameLabel));
        }
        // The limit is 20 bytes and "Bookmark w/" takes 11 of them, which leaves 9 for the label.
        parameter1Name = boundedUtf8(QStringLiteral("Bookmark w/%0").replace(QLatin1String("%0"), label), kNameBytes);
    }
    QString title;
    QString view;
    QVariantMap properties;
    // A bookmark text that cannot be parsed clears the second name, and the assignment still
    // counts as described.
    if (ZephraGUIUtil::parseBookmark(title, view, properties, bookmarkText) == 0)
        parameter2Name = boundedUtf8(title, kNameBytes);
    else
        parameter2Name.clear();
    return true;
}

bool describeAssignment(const QString& functionKey, const QString& parameter1Key, const QString& parameter2Value,
    const QString& bookmarkText, QString& functionName, QString& parameter1Name, QString& parameter2Name)
{
    const UserDefinedFunction* function = keyFunction(functionKey);
    if (function == nullptr)
        return false;
    // The outputs are written as the steps succeed, so a false result can leave functionName and
    // parameter1Name already set; callers should use the names only after true.
    functionName = QString::fromUtf8(function->item.displayName);
    const UserDefinedChoiceList& parameter1 = *function->parameter1;
    int32_t i = 0;
    while (parameter1.items != nullptr && i < parameter1.count
        && parameter1Key != QString::fromUtf8(parameter1.items[i].key))
        ++i;
    // The loop ends at the count when no key matched, so i is a real choice from here on.
    if (parameter1.items == nullptr || i >= parameter1.count)
        return false;
    parameter1Name = QString::fromUtf8(parameter1.items[i].displayName);
    // Bookmarks leave before the parameter-2 search, because their second name comes from the
    // bookmark text and not from a list of choices.
    if (functionKey == QLatin1String("PAGE CHANGE")
        && (parameter1Key == QLatin1String("BOOKMARK SEL") || parameter1Key == QLatin1String("BOOKMARK")))
        return describeBookmark(parameter1Key == QLatin1String("BOOKMARK SEL"), parameter2Value, bookmarkText,
            parameter1Name, parameter2Name);
    // Subtracting the start of the vector gives the function's index; this holds because
    // keyFunction() returned a pointer into the same vector.
    const auto f = static_cast<int32_t>(function - userDefinedTables().keys.functions.data());
    QString name;
    // The result is tested and not the name, since a choice that was found may have an empty
    // display name.
    if (findParameter2(f, i, normaliseMonitorSource(functionKey, parameter1Key, parameter2Value), &name) < 0)
        return false;
    parameter2Name = name;
    return true;
}

} // namespace ZEPHRA
