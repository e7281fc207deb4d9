#pragma once

#include <cstddef>
#include <cstdint>

namespace ZEPHRA {

class ZephraChInfo;

// What a channel's label may hold: its icons (in list order, grouped), its colours and the
// categories each channel class offers.

struct ChannelIconRow {
    // Stored in "Label:0/Icon:0".
    const char* name;
    // Shown under the icon; null shows the name.
    const char* caption;
    int32_t group;
    // Ready-made channel names; null where the icon has fewer.
    const char* sampleNames[5];
};

struct ChannelColorRow {
    int32_t tag;
    // Stored in "Label:0/Color:0"; empty for no colour.
    const char* value;
    // Drawn on the colour mode button; the "_focused" variant while it is held.
    const char* icon;
};

struct ChannelCategoryRow {
    // Shown and stored in "Label:0/Category:0".
    const char* name;
    // The icon group the list scrolls to.
    int32_t code;
};

template <typename Row> struct TableView {
    const Row* rows;
    size_t count;
    const Row* begin() const { return rows; }
    const Row* end() const { return rows + count; }
};

constexpr int32_t kChannelIconGroupCount = 11;
constexpr size_t kChannelSampleNameCount = 5;

TableView<ChannelIconRow> channelIconTable();
TableView<ChannelColorRow> channelColorTable();
// The categories of the channel's class: input side, FX return, FX bus or any other output.
TableView<ChannelCategoryRow> channelCategoryTable(const ZephraChInfo& channel);

// The caption an icon shows.
const char* channelIconCaption(const ChannelIconRow& row);

} // namespace ZEPHRA
