/*
 * Turns a packed key-in source value into the text shown for it. name() maps the edited channel to
 * a source class, has the value turned into an index for that class and looks the text up in the
 * class's list. The index functions count the channel's own taps as 0 and 1 and other channels
 * from 2, so the order in which the lists are filled matters. The lists are built once and shared
 * by all calls.
 */
#include "ZephraGUI/Common/util_keyInSource.h"

#include "ZephraCore/ZephraChInfo.h"

#include <QStringList>

#include <array>

namespace ZEPHRA {

namespace {
    constexpr uint32_t kSelf = 0;
    constexpr uint32_t kOtherChannel = 1;
    constexpr uint32_t kPreEq = 4;
    constexpr uint32_t kPostEq = 5;
    constexpr int32_t kFirstChannelIndex = 2;
    constexpr uint32_t kBusSources = 16;
    constexpr int32_t kFirstInputsPerRange = 16;
    constexpr int32_t kInputs = 32;

    uint32_t sourceOf(uint32_t value)
    {
        // For example, 0x01050003 splits into source 1, tap 5 and channel 3; bits 8 to 15 are not
        // looked at.
        return value >> 24;
    }
    uint32_t tapOf(uint32_t value)
    {
        return (value >> 16) & 0xFFu;
    }
    uint32_t channelOf(uint32_t value)
    {
        return value & 0xFFu;
    }

    // 0 and 1 for the channel's own signal before and after its EQ; -1 otherwise.
    int32_t selfIndex(uint32_t value)
    {
        // The channel bits must be 0 here: 0x00040000 gives 0, 0x00050000 gives 1, and 0x00040001
        // gives -1.
        if (sourceOf(value) != kSelf || channelOf(value) != 0)
            return -1;
        if (tapOf(value) == kPreEq)
            return 0;
        return tapOf(value) == kPostEq ? 1 : -1;
    }

    bool isOtherChannelPostEq(uint32_t value)
    {
        return sourceOf(value) == kOtherChannel && tapOf(value) == kPostEq;
    }

    void appendSelf(QStringList& names)
    {
        names << QStringLiteral("SELF PRE EQ") << QStringLiteral("SELF POST EQ");
    }

    // "CH1  POST EQ": the numbers are padded so the tap texts line up.
    QString postEq(const QString& name, int width)
    {
        // leftJustified() pads and does not cut: at width 4 both "CH1" and "CH17" take four
        // characters, and width 0 leaves the name as it is.
        return name.leftJustified(width, QLatin1Char(' ')) + QStringLiteral(" POST EQ");
    }

    QStringList inputList(int32_t first)
    {
        QStringList names;
        appendSelf(names);
        // With first = 17 this adds CH17 to CH32 at indexes 2 to 17, behind the two SELF entries.
        for (int32_t n = first; n < first + kFirstInputsPerRange; ++n)
            names << postEq(QStringLiteral("CH%1").arg(n), 4);
        return names;
    }

    QStringList auxList(int32_t first, int32_t last, int width)
    {
        QStringList names;
        appendSelf(names);
        for (int32_t n = first; n <= last; ++n)
            names << postEq(QStringLiteral("AUX%1").arg(n), width);
        return names;
    }

    QStringList stereoInputList()
    {
        QStringList names;
        for (int32_t n = 1; n <= 40; ++n)
            names << QStringLiteral("CH%1").arg(n);
        names << QStringLiteral("AUX8");
        return names;
    }

    QStringList groupList()
    {
        QStringList names;
        appendSelf(names);
        for (int32_t n = 1; n <= 8; ++n)
            names << QStringLiteral("GROUP%1L POST EQ").arg(n) << QStringLiteral("GROUP%1R POST EQ").arg(n);
        return names;
    }

    QStringList monoAndStereoList()
    {
        QStringList names = auxList(1, 8, 0);
        names << QStringLiteral("STEREO L") << QStringLiteral("STEREO R") << QStringLiteral("SUB");
        return names;
    }

    // Indexed by source class; class 0 and 8 have none.
    const std::array<QStringList, 9>& nameLists()
    {
        // A new SourceClass value needs an entry at the position of its number and a larger array,
        // because the class is used as the index.
        static const std::array<QStringList, 9> lists = {
            QStringList(),
            inputList(1),
            inputList(17),
            stereoInputList(),
            groupList(),
            auxList(1, 8, 0),
            auxList(9, 20, 5),
            monoAndStereoList(),
            QStringList(),
        };
        return lists;
    }
} // namespace

int32_t Util_keyInSource::sourceClass(const ZephraChInfo& editedChannel)
{
    switch (editedChannel.getKind()) {
    case ZephraChInfo::kInput: {
        const int32_t number = editedChannel.getNumber();
        // Channel numbers are zero-based: 0 to 15 are the first inputs, 16 to 31 the second, and
        // anything else has no list.
        if (number < 0 || number >= kInputs)
            return NoSources;
        return number < kFirstInputsPerRange ? FirstInputs : SecondInputs;
    }
    case ZephraChInfo::kStereoInput:
        return StereoInputs;
    case ZephraChInfo::kMix:
        return Mixes;
    case ZephraChInfo::kStereoMix:
        return StereoMixes;
    case ZephraChInfo::kMono:
    case ZephraChInfo::kStereo:
        return MonoAndStereo;
    case ZephraChInfo::kMonitor:
        return Monitor;
    default:
        return NoSources;
    }
}

int32_t Util_keyInSource::sourceCount(int32_t sourceClass)
{
    // Guards the array index below; classes 0 and 8 pass the test and give 0 from their empty
    // lists.
    if (sourceClass < 0 || sourceClass >= static_cast<int32_t>(nameLists().size()))
        return 0;
    return static_cast<int32_t>(nameLists()[static_cast<size_t>(sourceClass)].size());
}

int32_t Util_keyInSource::channelSourceIndex(int32_t sourceClass, uint32_t value)
{
    if (sourceClass < FirstInputs || sourceClass > StereoInputs)
        return -1;
    if (sourceOf(value) == kSelf)
        return selfIndex(value);
    if (!isOtherChannelPostEq(value))
        return -1;
    // For SecondInputs 14 is subtracted, so channel 16 gives index 2, CH17, and channel 31 gives
    // 17, CH32. For FirstInputs 2 is added, so channel 3 gives index 5, CH4.
    const int32_t m = static_cast<int32_t>(channelOf(value));
    // The second input range lists channels 16 to 31.
    const int32_t index
        = sourceClass == SecondInputs ? m - (kFirstInputsPerRange - kFirstChannelIndex) : m + kFirstChannelIndex;
    // Channel 15 in SecondInputs would come out as 1, which is a SELF entry, so results below 2
    // are refused.
    return index >= kFirstChannelIndex && index < sourceCount(sourceClass) ? index : -1;
}

int32_t Util_keyInSource::busSourceIndex(int32_t sourceClass, uint32_t value)
{
    if (sourceClass < Groups || sourceClass > Monitor)
        return -1;
    if (sourceOf(value) == kSelf)
        return selfIndex(value);
    // Channels up to 15 pass whatever the length of the class's list. Mixes has 10 entries, so
    // channel 9 gives index 11 here, and callers must still compare the result with sourceCount().
    if (!isOtherChannelPostEq(value) || sourceClass == Monitor || channelOf(value) >= kBusSources)
        return -1;
    return static_cast<int32_t>(channelOf(value)) + kFirstChannelIndex;
}

QString Util_keyInSource::name(const ZephraChInfo& editedChannel, uint32_t value)
{
    const int32_t sourceClass = Util_keyInSource::sourceClass(editedChannel);
    const int32_t index
        = sourceClass <= StereoInputs ? channelSourceIndex(sourceClass, value) : busSourceIndex(sourceClass, value);
    // This also answers Monitor with an empty text: its SELF values give 0 or 1, but its list has
    // no entries.
    if (index < 0 || index >= sourceCount(sourceClass))
        return QString();
    return nameLists()[static_cast<size_t>(sourceClass)].at(index);
}

} // namespace ZEPHRA
