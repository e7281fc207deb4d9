#pragma once

#include <cstdint>
#include <vector>

namespace ZEPHRA {
class ZephraChInfo;
}

namespace MMSFUNC {

class ChannelRef;
class FieldCollection;

// Kinds of ChannelRef; the unnamed ones are item categories of the scene and library code.
enum ChannelRefKind : uint32_t {
    kRefNone = 0,
    kRefInput = 1, // both input ranges
    kRefStereoInput = 2,
    kRefFxReturn = 3,
    kRefGroup = 4,
    kRefMix = 5,
    kRefStereoMix = 6,
    kRefStereo = 7,
    kRefMono = 8,
    kRefDCA = 9,
    kRefFxRack = 10,
    kRefInsertFx = 11,
    kRefOmniOut = 12,
    kRefSlotInput = 13,
    kRefMatrix = 14,
    kRefFxBus = 15,
    kRefSingle16 = 16,
    kRefSingle17 = 17,
    kRefSingle18 = 18,
    kRefMixPair = 19,
    kRefMatrixPair = 20,
    kRefDantePatch = 21,
    kRefDanteInputPort = 22,
    kRefKindCount = 23,
};

// Kinds of an input source: what feeds an input channel.
enum InputSourceKind : uint32_t {
    kSourceInput = 1,
    kSourceStereoInput = 2, // the other family's stereo inputs
    kSourceUSB = 3,
    kSourcePlayback = 4,
    kSourceOtherFamilyExtra = 5,
    kSourceDante = 6,
};

// Scene undo folders, relative to the scene folder.
enum UndoKind : int32_t {
    kUndoStore = 1,
    kUndoRemove = 2,
    kUndoCopy = 3,
};

// The index is within the kind's count on the current mixer type; kinds 0 and above 22 never.
bool isValidChannelRef(uint32_t kind, uint32_t index);
// "CH", "STIN", ... ("" for unnamed kinds); null (reported) for a kind above 22.
const char* channelKindName(uint32_t kind);

// "InputChannel/Patch/Source" and the like: where the Mixing field holds the patch of an input,
// stereo-input or effect-return channel; null for the other kinds.
const char* channelPatchSourcePath(uint32_t kind);

// The kind of the references to channels of that ZephraChInfo kind (both input ranges give the
// input kind); kRefNone for channel kinds no reference stands for.
uint32_t channelRefKindOf(int32_t channelKind);
// The channel a reference stands for; the invalid identity for kinds without a channel.
ZEPHRA::ZephraChInfo channelOfRef(const ChannelRef& reference);

// The stereo-link partner (empty when there is none); 0, or 0x80000000 for an invalid reference.
int32_t channelLinkPartner(FieldCollection* collection, ChannelRef& partner, const ChannelRef& reference);
// The reference, its partner and, for a group, the input channels assigned to it; 0, or
// 0x80000000 for an invalid reference or an empty list.
int32_t channelMembers(FieldCollection* collection, std::vector<ChannelRef>& members, const ChannelRef& reference);
// The input source patched to an input, stereo-input or effect-return channel (empty when the
// patch is of another kind); 0, or 0x80000000 for another reference or a failed read.
int32_t channelInputSource(FieldCollection* collection, ChannelRef& source, const ChannelRef& reference);
// The input source an input channel of the other family's data had, by that data's patch
// select value (0 to 2); empty when there is none.
void otherFamilyInputSource(ChannelRef& source, int32_t selectValue, const ChannelRef& reference);

// "../storeUndo", "../removeUndo", "../copyUndo"; "" for any other kind.
const char* undoPath(int32_t undoKind);

} // namespace MMSFUNC
