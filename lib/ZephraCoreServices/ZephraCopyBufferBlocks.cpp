/*
 * Pastes GEQ and delay settings and keeps linked mono and stereo faders in step, by way of a
 * private copy of the Mixing field. Each of these resolves its addresses against the live
 * collection, writes the new values at the same places in a ScratchMixing, and then has copyBlock
 * carry the finished collection to the live field. Until the first copyBlock the live field is
 * unchanged, so earlier failures need no undoing. Stereo-link partners are found from the live
 * link parameter and written along with the target. resetBusFader is the exception: it sets two
 * defaults directly on the live model.
 */
#include "ZephraCoreServices/ZephraCopyBuffer.h"

#include "ZephraCoreServices/ZephraCopyBuffer_p.h"
#include "ZephraCoreServices/ZephraCopyContent.h"
#include "ZephraCoreServices/ZephraCopyItemClasses.h"

#include "MMSFunc/config/mmsf_StereoLinkControl.h"
#include "MMSFunc/mmsf_DataSnapshot.h"
#include "MMSFunc/mmsf_FieldCollection.h"
#include "MMSFunc/mmsf_FieldFactory.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCore/ZephraFaderLevelTable.h"
#include "klib/KVariant.h"

#include <memory>
#include <string>
#include <vector>

namespace ZEPHRA {

namespace ZephraCopyBuffer {

    namespace {

        using MMSFUNC::MMSAddress;

        constexpr int32_t kMixingField = 0;
        // Root name of the private field; createField, write and copyBlock must all use the same
        // one, or addresses would not resolve in the copy.
        constexpr const char* kScratchRoot = "CopyBuffer";
        constexpr uint32_t kNoGroup = 0;
        constexpr uint8_t kLastWrite = 1;
        // Level of Band in a path such as "Mix/GEQ/Band/Gain", counted from 0: Mix is 0, GEQ 1,
        // Band 2 and Gain 3.
        constexpr uint32_t kGeqBandLevel = 2;
        // These four templates are looked up in content.items as they stand, with the placeholders
        // unexpanded, so they must match the keys stored by the copy letter for letter.
        constexpr const char* kGeqOnTemplate = "/Mixing/#TYPE:#CH/GEQ:0/On:0";
        constexpr const char* kGeqGainTemplate = "/Mixing/#TYPE:#CH/GEQ:0/Band:*/Gain:0";
        constexpr const char* kDelayOnTemplate = "/Mixing/#TYPE:#CH/Delay:0/On:0";
        constexpr const char* kDelayTimeTemplate = "/Mixing/#TYPE:#CH/Delay:0/Time:0";

        bool failed(int32_t result)
        {
            return result < 0;
        }

        // A private copy of the live Mixing field: pasted collections are put together there and
        // reach the live field as one block write per channel.
        class ScratchMixing {
        public:
            explicit ScratchMixing(MMSFUNC::FieldCollection& collection)
                : m_live(collection.facade(kMixingField))
            {
                // Without a live field there is neither factory nor copy, and isReady reports
                // false. Users must test it before write or copyBlock.
                if (m_live == nullptr)
                    return;
                m_factory = std::make_unique<MMSFUNC::FieldFactory>(m_live);
                m_copy = m_factory->createField(kScratchRoot);
            }
            ~ScratchMixing()
            {
                // A copy exists only if the factory made it, so m_factory is set here. It is still
                // alive too, since members are destroyed after this body.
                if (m_copy != nullptr)
                    m_factory->releaseField(&m_copy);
            }
            ScratchMixing(const ScratchMixing&) = delete;
            ScratchMixing& operator=(const ScratchMixing&) = delete;

            bool isReady() const { return m_copy != nullptr; }

            // The live address's place in the copy; writes there are private, no user-level check.
            int32_t write(const MMSAddress& live, const KVariant& value) const
            {
                MMSAddress inCopy;
                // Takes over only the node ids, under the scratch root; the indexes follow one by
                // one below. The live address itself is not altered.
                if (failed(inCopy.setIds(m_copy, kScratchRoot, live.idArray(), live.depth())))
                    return kFailed;
                // Every level is carried over because more than one can matter: for band 5 at
                // model index 3, level 0 holds 3 and level 2 holds 5.
                for (uint32_t level = 0; level < live.depth(); ++level) {
                    if (failed(inCopy.setIndex(level, static_cast<int32_t>(live.indexArray()[level]))))
                        return kFailed;
                }
                inCopy.setUserLevelExempt();
                return failed(inCopy.setValue(value, 0)) ? kFailed : 0;
            }
            // The collection at the source's place in the copy, written as one block at the
            // target's place in the live field.
            int32_t copyBlock(const MMSAddress& source, const MMSAddress& target) const
            {
                MMSFUNC::DataSnapshot block;
                // The source is a live address read in the copy, since capture gets the copy and
                // its root. Source and target may differ, which lets one prepared block serve a
                // second channel. If the capture fails, restore is not reached and the live field
                // stays as it was.
                if (failed(block.capture(m_copy, kScratchRoot, source, 0))
                    || failed(block.restore(m_live, nullptr, target, nullptr, 0, kNoGroup, true, kLastWrite)))
                    return kFailed;
                return 0;
            }

        private:
            // Borrowed from the collection and not released here, so the collection must outlive
            // this object.
            MMS::IField* m_live = nullptr;
            std::unique_ptr<MMSFUNC::FieldFactory> m_factory;
            // Made by m_factory and handed back through it in the destructor.
            MMS::IField* m_copy = nullptr;
        };

        // One place of the Mixing field at a channel's model index (level 0).
        bool resolveAt(
            MMSAddress& address, MMSFUNC::FieldCollection& collection, const std::string& path, int32_t modelIndex)
        {
            address = MMSAddress(&collection, kMixingField, nullptr, path.c_str());
            // A depth of 0 is taken as a path that did not resolve, so the index is set only on a
            // usable address.
            return address.depth() != 0 && !failed(address.setIndex(0, modelIndex));
        }

        // A module collection of a channel ("Mix/GEQ") with its On, its LR link and its values.
        struct ModuleAddresses {
            // The whole collection, which copyBlock moves in one go; the other three addresses are
            // places inside it.
            MMSAddress block;
            MMSAddress on;
            MMSAddress lrLink;
            MMSAddress values;
        };
        bool resolveModule(ModuleAddresses& module, MMSFUNC::FieldCollection& collection, const std::string& base,
            const char* values, int32_t modelIndex)
        {
            // Stops at the first path that fails, so after false some members may be unset and the
            // struct must not be used. With base "Mix/GEQ" and values "/Band/Gain", the last path
            // is "Mix/GEQ/Band/Gain".
            return resolveAt(module.block, collection, base, modelIndex)
                && resolveAt(module.on, collection, base + "/On", modelIndex)
                && resolveAt(module.lrLink, collection, base + "/LRLink", modelIndex)
                && resolveAt(module.values, collection, base + values, modelIndex);
        }

        // The stereo-link partner when the link parameter is on; none (invalid) otherwise.
        ZephraChInfo linkedPartner(
            MMSFUNC::FieldCollection& collection, const MMSAddress& lrLink, const ZephraChInfo& channel)
        {
            KVariant link;
            ZephraChInfo partner;
            // A link that cannot be read counts as off, so the paste goes on for the target alone.
            if (failed(lrLink.getValue(link)) || link.toInt() == 0)
                return partner;
            const std::unique_ptr<MMSFUNC::IStereoLinkControl> links = MMSFUNC::makeStereoLinkControl(collection);
            // Returns a fresh object, so nothing a failed lookup may have left in partner gets
            // out.
            if (!links || failed(links->getPartner(channel, partner)) || !partner.isValid())
                return ZephraChInfo();
            return partner;
        }

        // The first buffered value of a template; null when there is none.
        const KVariant* firstValue(const CopyContent& content, const char* pattern)
        {
            const auto entry = content.items.find(pattern);
            // An entry with no values is treated like a missing one, because front() on an empty
            // vector is undefined. The pointer refers into content and lasts only while that entry
            // is unchanged.
            return entry == content.items.end() || entry->second.empty() ? nullptr : &entry->second.front();
        }

        MMSAddress atIndex(const MMSAddress& address, int32_t modelIndex)
        {
            // Works on a copy, so the caller's address keeps its own index and can still serve as
            // the source.
            MMSAddress moved = address;
            moved.setIndex(0, modelIndex);
            return moved;
        }

        bool isDelayTarget(const ZephraChInfo& target)
        {
            // Stereo inputs and matrices qualify in both families, the next five kinds only when
            // the other family is not chosen, and the rest never.
            switch (target.getKind()) {
            case ZephraChInfo::kStereoInput:
            case ZephraChInfo::kMatrix:
                return true;
            case ZephraChInfo::kInput:
            case ZephraChInfo::kInput2:
            case ZephraChInfo::kFxReturn:
            case ZephraChInfo::kMix:
            case ZephraChInfo::kStereo:
                return !isOtherFamilyChosen();
            default:
                return false;
            }
        }

    } // namespace

    int32_t pasteGEQ(const CopyContent& content, MMSFUNC::FieldCollection& collection, const ZephraChInfo& target)
    {
        const int32_t kind = target.getKind();
        if (kind != ZephraChInfo::kMix && kind != ZephraChInfo::kStereo)
            return kFailed;
        const std::string base = std::string(copyNodeWordOf(kind)) + "/GEQ";
        ModuleAddresses geq;
        if (!resolveModule(geq, collection, base, "/Band/Gain", target.getNumber()))
            return kFailed;
        const ZephraChInfo partner = linkedPartner(collection, geq.lrLink, target);
        const ScratchMixing scratch(collection);
        if (!scratch.isReady())
            return kFailed;
        const KVariant* onValue = firstValue(content, kGeqOnTemplate);
        const auto gains = content.items.find(kGeqGainTemplate);
        KVariant link;
        // A missing On or gain entry fails here, before anything is written.
        int32_t result = onValue == nullptr || gains == content.items.end() ? kFailed : scratch.write(geq.on, *onValue);
        // The result test must come first: it is what keeps gains from being dereferenced when the
        // entry was not found. Value n goes to band n, and the first band that fails ends the loop
        // and the paste.
        for (size_t band = 0; !failed(result) && band < gains->second.size(); ++band) {
            MMSAddress bandGain = geq.values;
            result = failed(bandGain.setIndex(kGeqBandLevel, static_cast<int32_t>(band)))
                ? kFailed
                : scratch.write(bandGain, gains->second[band]);
        }
        // LRLink lies inside the GEQ block, so its live value goes into the copy too; the block
        // write then leaves the target's link as it is.
        if (!failed(result))
            result = failed(geq.lrLink.getValue(link)) ? kFailed : scratch.write(geq.lrLink, link);
        if (failed(result))
            return kFailed;
        result = scratch.copyBlock(geq.block, geq.block);
        // The partner receives the block prepared for the target, so only one place in the copy
        // had to be filled. If this second write fails the result is a failure, although the
        // target has already changed.
        if (!failed(result) && partner.isValid())
            result = scratch.copyBlock(geq.block, atIndex(geq.block, partner.modelIndex()));
        return result;
    }

    int32_t pasteDelay(const CopyContent& content, MMSFUNC::FieldCollection& collection, const ZephraChInfo& target)
    {
        if (!isDelayTarget(target))
            return kFailed;
        const std::string base = std::string(copyNodeWordOf(target.getKind())) + "/Delay";
        const int32_t index = target.modelIndex();
        ModuleAddresses delay;
        if (!resolveModule(delay, collection, base, "/Time", index))
            return kFailed;
        const ZephraChInfo partner = linkedPartner(collection, delay.lrLink, target);
        const ScratchMixing scratch(collection);
        if (!scratch.isReady())
            return kFailed;
        const KVariant* onValue = firstValue(content, kDelayOnTemplate);
        const KVariant* timeValue = firstValue(content, kDelayTimeTemplate);
        if (onValue == nullptr || timeValue == nullptr)
            return kFailed;
        // The partner goes in front: with target 4 and partner 5 the list is {5, 4}, and both
        // loops follow that order.
        std::vector<int32_t> indexes { index };
        if (partner.isValid())
            indexes.insert(indexes.begin(), partner.modelIndex());
        // Unlike the GEQ paste, On and Time are set at each channel's own place, because each
        // block below is written back to the index it came from. All scratch writes finish before
        // the first live one.
        for (int32_t channel : indexes) {
            if (failed(scratch.write(atIndex(delay.on, channel), *onValue))
                || failed(scratch.write(atIndex(delay.values, channel), *timeValue)))
                return kFailed;
        }
        // The partner first, then the target.
        for (int32_t channel : indexes) {
            const MMSAddress block = atIndex(delay.block, channel);
            // A failure on the second pass leaves the partner written and the target not.
            if (failed(scratch.copyBlock(block, block)))
                return kFailed;
        }
        return 0;
    }

    int32_t applyFaderLevelLink(MMSFUNC::FieldCollection& collection, const ZephraChInfo& target)
    {
        const int32_t kind = target.getKind();
        if (kind != ZephraChInfo::kMono && kind != ZephraChInfo::kStereo)
            return 0;
        MMSAddress linkOn, offset, monoLevel, stereoLevel;
        KVariant link;
        // A link that is off or unreadable is no error: there is then no other fader to move.
        if (!resolveAt(linkOn, collection, "Mono/Fader/LevelLinkWithSt", 0) || failed(linkOn.getValue(link))
            || link.toInt() == 0)
            return 0;
        KVariant offsetValue, monoValue, stereoValue;
        // All three values are read from the live field, so the paste must already have been
        // written. One of the two levels goes unused, yet failing to read it still ends the call.
        if (!resolveAt(offset, collection, "Mono/Fader/LevelOffset", 0) || failed(offset.getValue(offsetValue))
            || !resolveAt(monoLevel, collection, "Mono/Fader/Level", 0) || failed(monoLevel.getValue(monoValue))
            || !resolveAt(stereoLevel, collection, "Stereo/Fader/Level", 0)
            || failed(stereoLevel.getValue(stereoValue)))
            return kFailed;
        const ScratchMixing scratch(collection);
        if (!scratch.isReady())
            return kFailed;
        const bool monoTarget = kind == ZephraChInfo::kMono;
        const MMSAddress& follower = monoTarget ? stereoLevel : monoLevel;
        // The offset is that of the mono against the stereo, so its sign depends on the direction.
        // With LevelOffset 10, a paste on the mono looks up the stereo level with -10, and a paste
        // on the stereo looks up the mono level with +10.
        const int32_t level = monoTarget ? levelToTableIndex(monoValue.toInt(), -offsetValue.toInt())
                                         : levelToTableIndex(stereoValue.toInt(), offsetValue.toInt());
        if (failed(scratch.write(follower, KVariant(level))))
            return kFailed;
        MMSAddress fader;
        // The follower's whole Fader collection is written, not just its level, and at index 0 in
        // either direction.
        if (!resolveAt(fader, collection, monoTarget ? "Stereo/Fader" : "Mono/Fader", 0)
            || failed(scratch.copyBlock(fader, fader)))
            return kFailed;
        // The stereo fader is a pair: both sides follow the mono.
        return monoTarget ? scratch.copyBlock(fader, atIndex(fader, 1)) : 0;
    }

    int32_t resetBusFader(MMSFUNC::FieldCollection& collection, const ZephraChInfo& channel)
    {
        const int32_t kind = channel.getKind();
        if (kind != ZephraChInfo::kMono && kind != ZephraChInfo::kStereo)
            return 0;
        const std::string base = copyNodeWordOf(kind);
        for (const char* parameter : { "/Fader/Level", "/Fader/On" }) {
            MMSAddress address;
            // Starts as failed, so a default counts only if defaultValue reports success.
            int32_t read = kFailed;
            // Best effort: a parameter that does not resolve or has no readable default is
            // skipped, the other is still tried, and the function returns 0 regardless.
            if (!resolveAt(address, collection, base + parameter, 0))
                continue;
            const KVariant value = address.defaultValue(&read);
            if (!failed(read))
                address.setValue(value, 0);
        }
        return 0;
    }

} // namespace ZephraCopyBuffer

} // namespace ZEPHRA
