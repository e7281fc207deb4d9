/*
 * Moves settings between a mixer channel and the copy buffer in both directions. The transfer
 * calls build the tokens that turn path templates into one channel's addresses, then hand over to
 * transferItems, which picks copyItems or pasteItems. Values are stored under the unreplaced
 * template, so a set taken from one channel can be written to another by filling in that channel's
 * tokens. transferChannel goes its own way through channelContents and uses no templates here. A
 * copy records its source channel, which the paste compares with the target before writing.
 */
#include "ZephraCoreServices/ZephraCopyBuffer.h"

#include "ZephraCoreServices/ZephraCopyBuffer_p.h"
#include "ZephraCoreServices/ZephraCopyContent.h"
#include "ZephraCoreServices/ZephraCopyItemClasses.h"

#include "MMSFunc/config/ZephraAddressSupport.h"
#include "MMSFunc/config/mmsf_ChannelRef.h"
#include "MMSFunc/config/mmsf_CopyPasteFilterImplForPZ.h"
#include "MMSFunc/mmsf_FieldCollection.h"
#include "MMSFunc/mmsf_FieldInfo.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "MMSFunc/mmsf_RecallSafe.h"
#include "ZephraCore/ZephraChInfo.h"
#include "klib/KVariant.h"
#include "klib/Report.h"

#include <set>
#include <string>
#include <tuple>

namespace ZEPHRA {

namespace ZephraCopyBuffer {

    namespace {

        using MMSFUNC::LibraryItemContents;
        using TokenMap = LibraryItemContents::TokenMap;
        using ValueMap = LibraryItemContents::ValueMap;

        constexpr const char* kGateTypeTemplate = "/Mixing/#TYPE:#CH/Gate:0/Bank:0/Type:0";
        constexpr const char* kPEQTemplates = "/Mixing/#TYPE:#CH/PEQ:0/";
        constexpr const char* kNoPortFamily = "!!!!";

        bool startsWith(const std::string& text, const char* prefix)
        {
            return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
        }

        // A value that gives no string, or a null one, counts as different, so callers need no
        // test of their own.
        bool isText(const KVariant& value, const char* text)
        {
            bool ok = false;
            const char* held = value.getString(&ok);
            return ok && held != nullptr && std::string(held) == text;
        }

        // A direction other than these two is handled as a paste by transferItems and
        // transferChannel.
        bool isCopying(int32_t direction)
        {
            return direction == kCopy || direction == kCopyDefaults;
        }

        // Serves the checks in isAbsentNode; the addresses themselves come from contents.resolve.
        // With #TYPE as InputChannel and #CH as 3, "/Mixing/#TYPE:#CH/PEQ:0/" becomes
        // "/Mixing/InputChannel:3/PEQ:0/".
        std::string substituted(const char* pattern, const TokenMap& tokens)
        {
            std::string text = pattern;
            for (const auto& token : tokens) {
                // An empty token would be found at every position, and the loop below would not
                // end.
                if (token.first.empty())
                    continue;
                // The search resumes behind the inserted text, so a replacement that contains the
                // token itself is not replaced again.
                for (std::string::size_type at = text.find(token.first); at != std::string::npos;
                     at = text.find(token.first, at + token.second.size()))
                    text.replace(at, token.first.size(), token.second);
            }
            return text;
        }

        // Looks up the first part of the path: in "/Mixing/InputChannel:3" the second slash is at
        // 7, so six characters from position 1 give "Mixing". The text must not be empty, as
        // substr(1) would throw.
        bool hasField(const MMSFUNC::FieldCollection& collection, const std::string& text)
        {
            const std::string::size_type end = text.find('/', 1);
            const std::string name = text.substr(1, end == std::string::npos ? std::string::npos : end - 1);
            for (int32_t index = 0; index < collection.fieldCount(); ++index) {
                const MMSFUNC::FieldInfo* info = collection.fieldInfo(index);
                if (info != nullptr && info->fieldName != nullptr && name == info->fieldName)
                    return collection.facade(index) != nullptr;
            }
            return false;
        }

        // The lists name a few nodes that this console's own channel kinds do not have (a bus
        // has no "HPF", an input no "BandL/HPFOn"). Such a template is passed over, once
        // reported; anything else that does not resolve fails the copy.
        bool isAbsentNode(
            const MMSFUNC::FieldCollection& collection, int32_t kind, const char* pattern, const TokenMap& tokens)
        {
            const std::string text = substituted(pattern, tokens);
            // Three signs of a real failure rather than a missing node: a token that was not
            // filled, the marker portFamilyWord gives for other sources, or a top field that is
            // not there.
            if (text.find('#') != std::string::npos || text.find(kNoPortFamily) != std::string::npos
                || !hasField(collection, text))
                return false;
            // Lasts as long as the process, so each combination of kind, node word and template is
            // reported once. The template is stored as a string and thus compared by its text, not
            // its address.
            static std::set<std::tuple<int32_t, std::string, std::string>> s_Reported;
            // Send templates are filled through #SEND instead of #TYPE, so whichever is present
            // names the node; with neither, the report shows an empty word.
            const auto word = tokens.count("#TYPE") != 0 ? tokens.find("#TYPE") : tokens.find("#SEND");
            const std::string nodeWord = word == tokens.end() ? std::string() : word->second;
            if (s_Reported.emplace(kind, nodeWord, pattern).second)
                reportErrorAt(__FILE__, __LINE__,
                    "[W] ZephraCopyBuffer::transferItems - kind %d on '%s' has no node for '%s'; passed over.\n", kind,
                    nodeWord.c_str(), pattern);
            return true;
        }

        // All or nothing: a template that fails to resolve or read empties items and source at the
        // end, while one passed over by isAbsentNode does not. The items of an earlier copy are
        // lost even when the new one fails.
        int32_t copyItems(int32_t direction, int32_t kind, CopyContent& content, MMSFUNC::FieldCollection& collection,
            const ZephraChInfo& channel, const TokenMap& tokens)
        {
            const CopyItemClassRow* row = chosenRow(kind);
            if (row == nullptr || !isCopyable(kind, channel)) {
                content.itemSource.clear();
                content.items.clear();
                return kNotOnChannel;
            }
            LibraryItemContents contents;
            int32_t result = contents.initialize(&collection, "", row->templates, row->templateCount);
            content.items.clear();
            for (uint32_t n = 0; n < row->templateCount; ++n) {
                const char* pattern = row->templates[n];
                MMSFUNC::MMSAddress address;
                if (contents.resolve(address, pattern, tokens) < 0) {
                    result = kFailed;
                    continue;
                }
                // Resolved without an error, but to no node; isAbsentNode tells a node this
                // channel lacks from a wrong path.
                if (address.depth() == 0) {
                    if (!isAbsentNode(collection, kind, pattern, tokens))
                        result = kFailed;
                    continue;
                }
                if (content.items.count(pattern) != 0)
                    continue;
                std::vector<KVariant> values;
                // The only difference between the two copy directions: the same addresses are read
                // for their defaults or for their current values.
                const int32_t access = direction == kCopyDefaults ? MMSFUNC::MMSAddress::kAccessDefault
                                                                  : MMSFUNC::MMSAddress::kAccessValue;
                if (address.getValues(access, values) < 0) {
                    result = kFailed;
                    continue;
                }
                // The key keeps its tokens: a gate type copied from channel 3 is stored under
                // "#TYPE:#CH" and reaches channel 7 when apply is given the tokens of 7.
                content.items.emplace(pattern, std::move(values));
            }
            if (result < 0 || content.items.empty()) {
                content.itemSource.clear();
                content.items.clear();
                // Every template passed over: nothing of the kind is on this channel.
                return result < 0 ? kFailed : kNotOnChannel;
            }
            // Set last, so that a source is named only when items stand behind it; pasteItems
            // compares it with the target.
            content.itemSource = channel;
            return 0;
        }

        // The Level, Pan and Pre sends of the inputs stay as they are on a fixed mix.
        bool isFixedMix(MMSFUNC::FieldCollection& collection, const ZephraChInfo& target)
        {
            if (target.getKind() != ZephraChInfo::kMix)
                return false;
            MMSFUNC::MMSAddress busType(&collection, 0, nullptr, "Mix/BusType");
            KVariant value;
            // The order matters: the address must exist before it is indexed and be indexed before
            // it is read. A failure at any step answers no, and the caller then drops nothing.
            return busType.depth() != 0 && busType.setIndex(0, target.getNumber()) == 0 && busType.getValue(value) == 0
                && isText(value, "FIXED");
        }

        bool isInputSendOtherThanOn(const std::string& pattern)
        {
            static const char* const kSources[]
                = { "/Mixing/InputChannel:*/", "/Mixing/StInChannel:*/", "/Mixing/FxRtnChannel:*/" };
            bool fromInput = false;
            for (const char* source : kSources)
                fromInput = fromInput || startsWith(pattern, source);
            // Compares the last five characters, so an input send ending in "/On:0" is kept and
            // the others are dropped; the size test keeps the subtraction from wrapping.
            return fromInput && pattern.size() > 5 && pattern.compare(pattern.size() - 5, 5, "/On:0") != 0;
        }

        // The other family's vocal one-knob EQ of a first-range input does not go to the second
        // range; any other mode goes, but only in part.
        bool isVocalOneKnob(MMSFUNC::FieldCollection& collection, const ZephraChInfo& source)
        {
            MMSFUNC::MMSAddress mode(&collection, 0, nullptr, "InputChannel/PEQ/Bank/OneKnob/Mode");
            KVariant value;
            return mode.depth() != 0 && mode.setIndex(0, source.getNumber()) == 0 && mode.getValue(value) == 0
                && isText(value, "Vocal");
        }

        template <typename Predicate> void dropEntries(ValueMap& items, Predicate drop)
        {
            // erase returns the entry after the removed one, so the loop never steps on from an
            // erased iterator.
            for (auto entry = items.begin(); entry != items.end();)
                entry = drop(entry->first) ? items.erase(entry) : std::next(entry);
        }

        int32_t pasteItems(int32_t direction, int32_t kind, CopyContent& content, MMSFUNC::FieldCollection& collection,
            const ZephraChInfo& target, const TokenMap& tokens)
        {
            if (!isSameItemClass(kind, content.itemSource, target))
                return kNothingToPaste;
            // The filters below work on a copy, so the buffer keeps the full set for a next paste
            // to a target with other rules.
            ValueMap items = content.items;
            bool partial = false;
            if (!isOtherFamilyChosen()) {
                // Pasting defaults leaves the gate type of the target as it is.
                if (direction == kPasteDefaults && kind == kCopyGate)
                    dropEntries(items, [](const std::string& t) { return startsWith(t, kGateTypeTemplate); });
                if (direction == kPaste && kind == kCopySendFrom && isFixedMix(collection, target))
                    dropEntries(items, isInputSendOtherThanOn);
            } else if (kind == kCopyPEQ && content.itemSource.getKind() == ZephraChInfo::kInput
                && target.getKind() == ZephraChInfo::kInput2) {
                // Vocal drops the EQ entries, and if that empties the map the paste ends in
                // kNothingToPaste; other modes keep every entry and return kPartial.
                if (isVocalOneKnob(collection, content.itemSource))
                    dropEntries(items, [](const std::string& t) { return startsWith(t, kPEQTemplates); });
                else
                    partial = true;
            }
            int32_t written = 0;
            // These two kinds get the unfiltered content and write through their own functions,
            // not through the templates of the row.
            if (kind == kCopyGEQ) {
                written = pasteGEQ(content, collection, target);
            } else if (kind == kCopyDelay) {
                written = pasteDelay(content, collection, target);
            } else {
                const CopyItemClassRow* row = chosenRow(kind);
                LibraryItemContents contents;
                written = row == nullptr ? kFailed
                                         : contents.initialize(&collection, "", row->templates, row->templateCount);
                if (written >= 0)
                    written = contents.apply(items, tokens);
            }
            if (written < 0)
                return kFailed;
            // Asked after the write, so a failed write reports kFailed even when the filters left
            // nothing.
            if (items.empty())
                return kNothingToPaste;
            return partial ? kPartial : 0;
        }

        // "#TYPE" and "#CH" of a channel; 0x80000000 (nothing set) for a kind without a node word.
        int32_t addChannelTokens(TokenMap& tokens, const ZephraChInfo& channel)
        {
            const char* word = copyNodeWordOf(channel.getKind());
            if (word == nullptr || !channel.isValid())
                return kFailed;
            tokens["#TYPE"] = word;
            tokens["#CH"] = std::to_string(channel.modelIndex());
            return 0;
        }

        const char* portFamilyWord(uint32_t family)
        {
            switch (family) {
            case MMSFUNC::kSourceInput:
                return "BuiltIn";
            case MMSFUNC::kSourceOtherFamilyExtra:
                return "Slot";
            case MMSFUNC::kSourceDante:
                return "Dante";
            default:
                return kNoPortFamily;
            }
        }

        // The channel-library type word of a channel kind; null for the others.
        const char* channelTypeWord(int32_t channelKind)
        {
            // Both input ranges share one word, so in transferChannel only the number from
            // modelIndex tells them apart.
            switch (channelKind) {
            case ZephraChInfo::kInput:
            case ZephraChInfo::kInput2:
                return "CH";
            case ZephraChInfo::kStereoInput:
                return "STIN";
            case ZephraChInfo::kFxReturn:
                return "FXRN";
            case ZephraChInfo::kDCA:
                return "DCA";
            case ZephraChInfo::kMix:
                return "MX";
            case ZephraChInfo::kStereoMix:
                return "MXst";
            case ZephraChInfo::kMono:
                return "MONO";
            case ZephraChInfo::kStereo:
                return "ST";
            case ZephraChInfo::kMatrix:
                return "MTX";
            case ZephraChInfo::kFxBus:
                return "FXBS";
            default:
                return nullptr;
            }
        }

    } // namespace

    int32_t transferItems(int32_t direction, int32_t kind, CopyContent& content, MMSFUNC::FieldCollection& collection,
        const ZephraChInfo& channel, const TokenMap& tokens)
    {
        return isCopying(direction) ? copyItems(direction, kind, content, collection, channel, tokens)
                                    : pasteItems(direction, kind, content, collection, channel, tokens);
    }

    int32_t transferModule(int32_t direction, int32_t kind, CopyContent& content, MMSFUNC::FieldCollection& collection,
        const ZephraChInfo& channel)
    {
        TokenMap tokens;
        const int32_t named = addChannelTokens(tokens, channel);
        // Or-ing keeps the sign bit of either failure, and a 0 changes nothing: 0 | kPartial stays
        // 3, 0x80000000 | 0 stays negative. The transfer runs even when the tokens could not be
        // made.
        return named | transferItems(direction, kind, content, collection, channel, tokens);
    }

    int32_t transferSendFrom(
        int32_t direction, CopyContent& content, MMSFUNC::FieldCollection& collection, const ZephraChInfo& channel)
    {
        const bool otherFamily = isOtherFamilyChosen();
        int32_t number = channel.getNumber();
        std::string word;
        switch (channel.getKind()) {
        case ZephraChInfo::kMix:
        case ZephraChInfo::kStereoMix:
        case ZephraChInfo::kMono:
        case ZephraChInfo::kStereo:
        case ZephraChInfo::kMatrix:
            word = copyNodeWordOf(channel.getKind());
            break;
        case ZephraChInfo::kFxBus:
            word = otherFamily ? "" : "FX";
            break;
        case ZephraChInfo::kFxReturn:
            word = otherFamily ? "FX" : "";
            // Two return numbers share one send: 4 and 5 both give 2.
            number /= 2;
            break;
        default:
            break;
        }
        // An empty word still fills both tokens, with "" and "0", so no '#' is left over that
        // would make isAbsentNode treat a missing node as a failure.
        const TokenMap tokens { { "#SEND", word }, { "#SNDCH", word.empty() ? "0" : std::to_string(number) } };
        return transferItems(direction, kCopySendFrom, content, collection, channel, tokens);
    }

    int32_t transferInput(
        int32_t direction, CopyContent& content, MMSFUNC::FieldCollection& collection, const ZephraChInfo& channel)
    {
        MMSFUNC::ChannelRef source;
        // On a paste the channel is the target, so its own current source gives the port: the
        // settings go to whatever feeds the target, not to the port they were copied from.
        const int32_t found = MMSFUNC::channelInputSource(&collection, source, MMSFUNC::ChannelRef(channel));
        TokenMap tokens { { "#DEST", portFamilyWord(source.kind()) }, { "#PORT", std::to_string(source.index()) } };
        const int32_t named = addChannelTokens(tokens, channel);
        return found | named | transferItems(direction, kCopyInput, content, collection, channel, tokens);
    }

    // A channel that fits none of the cases is refused before transferItems runs, so the items
    // already buffered stay, unlike after a refusal in copyItems.
    int32_t transferFx(
        int32_t direction, CopyContent& content, MMSFUNC::FieldCollection& collection, const ZephraChInfo& channel)
    {
        const bool otherFamily = isOtherFamilyChosen();
        TokenMap tokens;
        if (otherFamily && channel.getKind() == ZephraChInfo::kFxReturn)
            tokens = { { "#FXCAT", "FX" }, { "#FXID", std::to_string(channel.getNumber() / 2) } };
        else if (channel.getKind() == ZephraChInfo::kStereoMix)
            tokens = { { "#FXCAT", "InsFX" }, { "#FXID", std::to_string(channel.getNumber() / 2) } };
        else if (!otherFamily && channel.getKind() == ZephraChInfo::kFxBus)
            tokens = { { "#FXCAT", "FX" }, { "#FXID", std::to_string(channel.getNumber()) } };
        else
            return kFailed;
        return transferItems(direction, kCopyFX, content, collection, channel, tokens);
    }

    int32_t transferChannel(
        int32_t direction, CopyContent& content, MMSFUNC::FieldCollection& collection, const ZephraChInfo& channel)
    {
        const char* type = channelTypeWord(channel.getKind());
        if (type == nullptr)
            return kFailed;
        const int32_t number = channel.modelIndex();
        content.channelContents.setCollection(&collection);
        if (isCopying(direction)) {
            if (!isCopyable(kCopyChannel, channel))
                return kNotOnChannel;
            const int32_t result = content.channelContents.capture(nullptr, type, number, direction == kCopyDefaults);
            // Source and contents are dropped together, so a later paste cannot recall a failed
            // capture under the source of an earlier one.
            if (result < 0) {
                content.channelSource.clear();
                content.channelContents.clear();
                return kFailed;
            }
            content.channelSource = channel;
            return result;
        }
        if (!isSameItemClass(kCopyChannel, content.channelSource, channel))
            return kNothingToPaste;
        MMSFUNC::CopyPasteFilterImplForPZ filter(direction == kPasteDefaults
                ? MMSFUNC::CopyPasteFilterImplForPZ::kModeKeepStereoFader
                : MMSFUNC::CopyPasteFilterImplForPZ::kModeKeepNames);
        // Declared after the filter and therefore destroyed before it, which matters because
        // attach is given the filter's address.
        MMSFUNC::RecallSafe recallSafe;
        // Each step runs only if the one before succeeded: the filter is initialized before it is
        // attached, and attached before recall is given recallSafe.
        int32_t result = filter.initialize(&collection, 0, nullptr);
        if (result >= 0)
            result = recallSafe.attach(&filter);
        if (result >= 0)
            result = content.channelContents.recall(nullptr, type, number, "ALL", &recallSafe, 0);
        return result < 0 ? kFailed : result;
    }

} // namespace ZephraCopyBuffer

} // namespace ZEPHRA
