/*
 * Answers from constant tables what the panel shows for a channel kind and a band. A kind gives a
 * set of bits for switches and handles; kind, handle and type value together give a type name, and
 * that name gives the row of the value strip. Nothing here keeps state, and values out of range
 * give 0 or NoName.
 */
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleEQTables.h"

#include "ZephraCore/ZephraChInfo.h"

#include <initializer_list>

namespace ZEPHRA {
namespace SelChEQTables {

    namespace {
        // Must stay in step with handleBit: HP is 0x8, L is 0x20 and H is 0x100.
        constexpr uint32_t kHP = FirstHandleBit << 0;
        constexpr uint32_t kLP = FirstHandleBit << 1;
        constexpr uint32_t kL = FirstHandleBit << 2;
        constexpr uint32_t kLM = FirstHandleBit << 3;
        constexpr uint32_t kHM = FirstHandleBit << 4;
        constexpr uint32_t kH = FirstHandleBit << 5;

        // Adds up to 0x1ED: all handles but LP.
        constexpr uint32_t kInputShows = ShowsHPFOn | ShowsOneKnobOn | kHP | kL | kLM | kHM | kH;
        constexpr uint32_t kBandsShows = ShowsOneKnobOn | kL | kLM | kHM | kH;
        // By kind 0..15.
        constexpr uint32_t kShownByKind[ZephraChInfo::kKindCount] = {
            0,
            0,
            0,
            kInputShows, // input
            ShowsHPFOn | ShowsOneKnobOn | kHP | kL | kH, // second input range
            kBandsShows,
            kBandsShows, // stereo input, effect return
            0,
            0,
            kBandsShows,
            kBandsShows, // mix, stereo mix
            0,
            ShowsLPFOn | kLP | kL | kH, // mono
            kBandsShows,
            kBandsShows, // stereo, matrix
            0,
        };

        bool isOneOf(int32_t kind, std::initializer_list<int32_t> kinds)
        {
            for (int32_t k : kinds) {
                if (k == kind)
                    return true;
            }
            return false;
        }

        using K = ZephraChInfo::Kind;
        // The kinds whose bands have names at all.
        bool hasNames(int32_t kind)
        {
            return isOneOf(kind,
                { K::kInput, K::kInput2, K::kStereoInput, K::kFxReturn, K::kMix, K::kStereoMix, K::kMono, K::kStereo,
                    K::kMatrix });
        }
    } // namespace

    uint32_t shownByKind(int32_t kind)
    {
        return kind >= 0 && kind < ZephraChInfo::kKindCount ? kShownByKind[kind] : 0;
    }

    TypeName typeName(int32_t kind, int32_t handle, int32_t type)
    {
        // From here on type is 0, 1 or 2, which the cases below rely on.
        if (!hasNames(kind) || type < 0 || type > 2)
            return NoName;
        switch (handle) {
        case 2: // L
            // Only the mix, mono, stereo and matrix kinds have a high pass on L; the input kinds
            // and the effect return get no name for type 2.
            if (type == 2)
                return isOneOf(kind, { K::kMix, K::kStereoMix, K::kMono, K::kStereo, K::kMatrix }) ? HighPass : NoName;
            return type == 0 ? Bell : Shelf;
        case 3: // LM
        case 4: // HM
            // The two kinds left out are those with outer bands whose rows in kShownByKind lack LM
            // and HM.
            return type == 0 && kind != K::kInput2 && kind != K::kMono ? Bell : NoName;
        case 5: // H
            return type == 0 ? Bell : (type == 1 ? Shelf : LowPass);
        // HP and LP have no type to name.
        default:
            return NoName;
        }
    }

    StripRow stripRow(TypeName name)
    {
        switch (name) {
        case Bell:
            return { true, true, false, false, false };
        case Shelf:
            return { false, true, false, false, false };
        case HighPass:
            return { false, false, true, false, true };
        case LowPass:
            return { false, false, false, true, true };
        default:
            // Without a name neither Q nor gain is shown, and F keeps its own state.
            return { false, false, false, false, true };
        }
    }

} // namespace SelChEQTables
} // namespace ZEPHRA
