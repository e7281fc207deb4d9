#pragma once

#include <cstdint>

// What the channel-link engine needs to know of this console: the linkable channel collections
// (link kinds 0 "InputChannel", 1 "StInChannel", 2 "FxRtnChannel", 3 "Mix", 4 "Matrix"), where
// group ids, relative values and temporary-off switches live, which extra linkers exist and
// which parameter changes make the engine re-read which follow switches. Constant data only.
namespace MMSFUNC {

// One parameter of a field, for one link kind. flagWord is 1 where the row says so.
struct ChannelLinkParameterRow {
    const char* path;
    int32_t linkKind;
    uint32_t flagWord;
};

// A linker beside the root linkers: a collection of a root (null = first root) followed when any
// of the switches is on for its group.
struct ChannelLinkExtraLinkerRow {
    int32_t fieldIndex;
    const char* rootName;
    const char* path;
    int32_t linkKind;
    const char* const* followSwitches;
    uint32_t followSwitchCount;
};

// A change of the trigger parameter makes the engine re-read the follow switches of the kinds.
struct ChannelLinkTriggerRow {
    int32_t fieldIndex;
    ChannelLinkParameterRow trigger;
    const char* const* followSwitches;
    uint32_t followSwitchCount;
    const int32_t* followKinds;
    uint32_t followKindCount;
};

// 0 for input kinds 0 to 2, 1 for any other.
int32_t linkKindIsBus(int32_t linkKind);
// 0, 1, 2 for kinds 0, 1, 2 (flag 0); 3 with flag 1 for any other. flag may be null.
int32_t linkKindCode(int32_t linkKind, int32_t* flag);
// 5 with the flag set; else 0, 1, 2 for kinds 0, 1, 2 and 5 for any other.
int32_t linkKindSlot(int32_t flag, int32_t linkKind);
// 0 with the flag set, 3 otherwise.
int32_t linkKindBase(int32_t flag);
// The collection name and its size with terminator; null and 0 for other kinds. nameSize may be
// null.
const char* linkKindCollection(uint32_t* nameSize, int32_t linkKind);

// The tables: every output may be null; 0 unless stated.
int32_t channelLinkGroupIdTable(int32_t* fieldIndex, const ChannelLinkParameterRow** table, uint32_t* count);
int32_t channelLinkExtraLinkerTable(const ChannelLinkExtraLinkerRow** table, uint32_t* count);
// This console has no parameter-flag table: field 18, none, 0 and 0x80000000.
int32_t channelLinkParameterFlagTable(int32_t* fieldIndex, const ChannelLinkParameterRow** table, uint32_t* count);
// The relative-value switches live at prefix + "/" + switch name.
int32_t channelLinkRelativeValueLocation(
    int32_t* fieldIndex, const char** prefix, uint32_t* prefixSize, uint32_t* levelCount);
int32_t channelLinkTemporaryOffTable(int32_t* fieldIndex, const ChannelLinkParameterRow** table, uint32_t* count);
int32_t channelLinkTriggerTable(const ChannelLinkTriggerRow** table, uint32_t* count);

} // namespace MMSFUNC
