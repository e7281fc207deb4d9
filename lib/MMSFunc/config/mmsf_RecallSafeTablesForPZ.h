#pragma once

#include "MMSFunc/config/ZephraAddressSupport.h"

#include <cstdint>

// The recall-safe settings and the parameters each setting protects. Channel kinds are those of
// ChannelRef (1 input channel ... 22 Dante remote device).
namespace MMSFUNC {

constexpr uint32_t kRecallSafeKindCount = kRefKindCount;

// Table A: the settings of a channel kind, in the settings field.
enum RecallSafeSetting : uint32_t {
    kRecallSafeSwitch = 0,
    kRecallSafeTarget = 1,
    kRecallSafeWithSend = 2,
    kRecallSafeSettingCount = 3,
};

struct RecallSafeSettingRow {
    uint32_t kind;
    uint32_t setting;
    const char* path; // null: the kind has no such setting
};

using RecallSafeSettingTable = RecallSafeSettingRow[kRecallSafeKindCount][kRecallSafeSettingCount];
const RecallSafeSettingTable& recallSafeSettingTable();

// The channel level of a kind's switch: the switch of the Dante remote devices sits one level
// higher than the channel switches.
uint32_t recallSafeSwitchChannelLevel(uint32_t kind);

// Table B: the parameters of a category of a channel.
enum RecallSafeCategory : uint32_t {
    kCategoryWholeChannel = 0,
    kCategoryName = 1,
    kCategoryInput = 2,
    kCategoryPatch = 3,
    kCategoryGraphicEqOrEffect = 4,
    kCategoryProcessing = 5, // EQ, dynamics and delay
    kCategorySends = 6,
    kCategoryOutput = 8, // output phase and gain
    kCategorySendsIntoBus = 9,
    kCategoryFaderLevel = 11,
    kCategoryFaderOn = 12,
    kCategoryRemoteDevice = 13,
};

// How a channel index i is put into a row's address before it is marked.
enum RecallSafeIndexMode : uint32_t {
    kIndexUnchanged = 0,
    kIndexChannelAllBelow = 1,   // every level every element, then level 0 = i
    kIndexRack = 2,              // level 0 = i for effect buses, else i / 2
    kIndexChannelEverySend = 3,  // level 0 = i, level 1 every element
    kIndexEverySourceToBus = 4,  // level 0 every element, level 1 = i (i / 2 for effect returns)
    kIndexSecondLevel = 5,       // level 1 = i
    kIndexEveryChannel = 6,      // level 0 every element
    kIndexEveryPort = 7,         // level 1 every element
    kIndexEveryLinkGroup = 8,    // level 1 every element
    kIndexChannelPair = 9,       // two addresses: level 0 = 2i and 2i + 1
};

// Field kinds 0 Mixing, 1 Processing, 2 FX: the in-scene rows of the field collection.
constexpr uint32_t kFieldKindCount = 3;

struct RecallSafeCategoryRow {
    uint32_t kind;
    uint32_t category;
    uint32_t fieldKind;
    const char* path; // null ends the kind's rows
    uint32_t indexMode;
};

constexpr uint32_t kRecallSafeMaxCategoryRows = 43;

// The rows of a kind, ended by a row without path; never null (a kind above the table answers
// an empty list).
const RecallSafeCategoryRow* recallSafeCategoryRows(uint32_t kind);

// The channel kinds whose channels can be put into temporary recall safe, with their switch in
// the Volatile field.
struct TemporaryRecallSafeRow {
    uint32_t kind;
    const char* path;
};
constexpr uint32_t kTemporaryRecallSafeRowCount = 7;
extern const TemporaryRecallSafeRow kTemporaryRecallSafeRows[kTemporaryRecallSafeRowCount];

// Input channel kinds (input, stereo input, effect return): channels with a patch source.
constexpr uint32_t kPatchedKindCount = 3;
constexpr uint32_t kFirstPatchedKind = 1;

// The input ports of the Processing field a recall safe can protect.
extern const char* const kBuiltInInputPortPath;
extern const char* const kDanteInputPortPath;
// The level of the port number in those addresses.
constexpr uint32_t kInputPortLevel = 1;

} // namespace MMSFUNC
