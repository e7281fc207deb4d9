#pragma once

#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Service/LibraryItemCacheList.h"

#include <QString>
#include <QVariantMap>

#include <cstdint>

namespace MMSFUNC {
class IStereoLinkControl;
}

namespace ModelFramework {
class IModelData;
}

namespace ZEPHRA {

// What the library screen shows and allows for a selected channel on a mixer type: the module
// it was opened for, which presets fit, which recall filters apply and which presets clash with
// the channel. Plain tables, no state.
namespace LibraryViewRules {

    // The module the screen works on: its library type, the recall's destination text and the
    // module button's name (null: the button is hidden).
    struct LibraryType {
        int32_t libType;
        const char* destination;
        const char* moduleName;
    };
    // First match of the view the screen was opened from.
    LibraryType libraryTypeOf(const QString& currentView, const ZephraChInfo& channel, int32_t mixerType);
    // Whether the module exists on the channel, so that its presets can be recalled there.
    bool isLibraryTypeAvailable(int32_t libType, const ZephraChInfo& channel);

    // The preset channel types a channel kind may list for a library type: flags by channel-type
    // code. secondRange: "CH" presets of the second input range only. False without a set.
    bool itemChTypes(int32_t mixerType, int32_t kind, int32_t libType,
        uint8_t (&chTypes)[LibraryItemCache::kChTypeCount], bool& secondRange);

    // The check boxes under "Recall CH": which kind of box set a channel kind has (8 none).
    static constexpr int32_t kNoRecallFilter = 8;
    static constexpr int32_t kRecallFilterBoxes = 4;
    int32_t recallFilterKind(int32_t kind);
    // One box: its label, the parameter it is bound to and its bit of the recall mask; a null
    // label hides the box.
    struct RecallFilterBox {
        const char* label;
        const char* parameter;
        uint32_t bit;
    };
    // The four boxes of a filter kind; null for kind 8 and unknown kinds.
    const RecallFilterBox* recallFilterBoxes(int32_t mixerType, int32_t filterKind);

    // The channel-type code and channel number the lists store for a channel.
    struct ChannelCode {
        int32_t chType;
        int32_t channel;
    };
    ChannelCode channelCodeOf(const ZephraChInfo& channel);
    // Whether a preset of that channel type and channel does not fit the channel.
    bool conflicts(int32_t mixerType, const ChannelCode& channel, int32_t rowChType, uint32_t rowChannel);

    // "CH5", "CH5/6" when linked, "ST L/R"...: what a recall names as its target.
    QString targetChannelText(const ZephraChInfo& channel, MMSFUNC::IStereoLinkControl& links, int32_t mixerType);

    // The selected channel: the parameter's value (0 without one), or "_SelectedChannel" when it
    // lies within the parameter's range.
    ZephraChInfo selectedChannel(ModelFramework::IModelData* selected, const QVariantMap& properties);

} // namespace LibraryViewRules

} // namespace ZEPHRA
