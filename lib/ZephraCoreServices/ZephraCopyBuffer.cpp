/*
 * Moves settings of one kind between a channel and a process-wide buffer. initialize picks the
 * item-class matrix and makes the buffer, which copy, paste, compare and returnToDefault need.
 * Each of these four builds its own field collection and goes through transfer, which hands the
 * kind to its routine and, when copying, sets content.kind only on success. The three that write
 * to the channel ask refusalOf first, so a missing buffer or right stops them before a read. Class
 * questions are answered from the matrix, permission from a separate rights table.
 */
#include "ZephraCoreServices/ZephraCopyBuffer.h"

#include "ZephraCoreServices/ZephraCopyBuffer_p.h"
#include "ZephraCoreServices/ZephraCopyContent.h"
#include "ZephraCoreServices/ZephraCopyItemClasses.h"
#include "ZephraCoreServices/ZephraInitialValues.h"
#include "ZephraCoreServices/ZephraUserLevelFacade.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCore/ZephraMixerType.h"
#include "klib/Report.h"

#include <initializer_list>
#include <memory>

namespace ZEPHRA {

namespace ZephraCopyBuffer {

    namespace {

        // GUI thread only: no lock.
        const CopyItemClassMatrix* g_Matrix = nullptr;
        // Null before initialize and after finalize, which is how the other functions tell whether
        // they can work. finalize leaves g_Matrix alone, so the chosen family outlasts the buffer.
        std::unique_ptr<CopyContent> g_Buffer;

        // The item class of a kind in a channel's column; 0 where the kind does not apply.
        int32_t itemClassOf(int32_t kind, const ZephraChInfo& channel)
        {
            const CopyItemClassRow* row = chosenRow(kind);
            if (row == nullptr)
                return 0;
            const int32_t column = copyColumnOf(channel.getKind());
            // A negative column stands for a channel kind outside the matrix and must be caught
            // before it indexes classes.
            return column < 0 ? 0 : row->classes[column];
        }

        // A kind is permitted only if the user holds every class in its row, so
        // kCopyChannelWithSend needs both of its classes.
        struct RightsRow {
            int32_t kind;
            std::initializer_list<int32_t> classes;
        };

        bool isWholeChannel(int32_t kind)
        {
            return kind == kCopyChannel || kind == kCopyChannelWithSend;
        }

        // Failure codes such as 0x80000000 are negative as int32_t, so 3, a paste done in part,
        // counts as success.
        bool succeeded(int32_t result)
        {
            return result >= 0;
        }

        // What refuses an edit of the kind on the channel before anything is read: no buffer, no right.
        int32_t refusalOf(int32_t kind, const ZephraChInfo& channel)
        {
            // Tested first, because paste and compare pass kCopyNone when there is no buffer and
            // isPermitted has no row for it.
            if (!g_Buffer)
                return kFailed;
            return isPermitted(kind, channel) ? 0 : kNotPermitted;
        }

    } // namespace

    // The caller only borrows the pointer: finalize destroys the object, so it must not be kept
    // across that call.
    CopyContent* bufferContent()
    {
        return g_Buffer.get();
    }

    const CopyItemClassRow* chosenRow(int32_t kind)
    {
        // Rows are indexed by kind and must also carry that number, so a matrix in another order
        // yields null rather than the wrong row. The null test has to come before g_Matrix is
        // read.
        if (kind < 0 || kind >= kCopyKindCount || g_Matrix == nullptr
            || static_cast<uint32_t>(kind) >= g_Matrix->rowCount || g_Matrix->rows[kind].kind != kind) {
            K_DBGBRK();
            return nullptr;
        }
        return &g_Matrix->rows[kind];
    }

    bool isOtherFamilyChosen()
    {
        // Compares addresses: initialize stored the address of what this same function returned.
        // The answer is also false while no matrix is chosen.
        return g_Matrix == &copyItemClassMatrix(true);
    }

    int32_t initialize()
    {
        // Chosen once per process: an initialize after finalize keeps the first family, even if
        // the mixer type reads differently by then.
        if (g_Matrix == nullptr)
            g_Matrix = &copyItemClassMatrix(!isThisConsoleMixerType(readCurrentMixerType()));
        if (g_Buffer)
            return kFailed;
        g_Buffer = std::make_unique<CopyContent>();
        return 0;
    }

    int32_t finalize()
    {
        if (!g_Buffer)
            return kFailed;
        g_Buffer->clear();
        g_Buffer.reset();
        return 0;
    }

    int32_t getCopiedKind(ZephraChInfo* source)
    {
        if (!g_Buffer)
            return kCopyNone;
        const int32_t kind = g_Buffer->kind;
        if (source != nullptr) {
            // Whole channels and single items keep their source in separate members, so the kind
            // decides which one applies. For a kind in neither group the caller's object is
            // cleared, so no stale channel stays in it.
            if (isWholeChannel(kind))
                *source = g_Buffer->channelSource;
            else if (kind >= kCopyLabel && kind <= kCopyDelay)
                *source = g_Buffer->itemSource;
            else
                source->clear();
        }
        return kind;
    }

    bool isCopyable(int32_t kind, const ZephraChInfo& channel)
    {
        return itemClassOf(kind, channel) != 0;
    }

    bool isSameItemClass(int32_t kind, const ZephraChInfo& source, const ZephraChInfo& target)
    {
        const int32_t sourceClass = itemClassOf(kind, source);
        // Class 0 means the kind does not apply, so two channels that both lack the item (0 and 0)
        // must not count as a match.
        return sourceClass != 0 && sourceClass == itemClassOf(kind, target);
    }

    bool isPermitted(int32_t kind, const ZephraChInfo& channel)
    {
        static const RightsRow kRights[] = {
            { kCopyChannel, { ZephraUserLevelFacade::kClassAll } },
            { kCopyChannelWithSend, { ZephraUserLevelFacade::kClassAll, ZephraUserLevelFacade::kClassWithSend } },
            { kCopySendFrom, { ZephraUserLevelFacade::kClassWithSend } },
            { kCopyPEQ, { 4 } },
            { kCopyGate, { 4 } },
            { kCopyComp, { 4 } },
            { kCopyDelay, { 4 } },
            { kCopyFX, { 3 } },
            { kCopyGEQ, { 3 } },
        };
        const ZephraUserLevelFacade rights;
        for (const RightsRow& row : kRights) {
            if (row.kind != kind)
                continue;
            for (int32_t rightClass : row.classes) {
                if (!rights.isChPermitted(channel, rightClass))
                    return false;
            }
            return true;
        }
        // A kind without a rights row is a caller's slip, not a reason to refuse.
        K_DBGBRK();
        return true;
    }

    bool canPaste(const ZephraChInfo& target)
    {
        if (!g_Buffer)
            return false;
        const int32_t kind = g_Buffer->kind;
        const ZephraChInfo& source = isWholeChannel(kind) ? g_Buffer->channelSource : g_Buffer->itemSource;
        return isSameItemClass(kind, source, target) && isPermitted(kind, target);
    }

    int32_t copy(int32_t kind, const ZephraChInfo& channel)
    {
        if (!g_Buffer)
            return kFailed;
        MMSFUNC::FieldCollectionForPZ collection;
        // transfer clears the buffer before it reads, so a failed copy leaves it empty and the
        // previous content is gone.
        return transfer(kCopy, kind, *g_Buffer, collection, channel);
    }

    int32_t paste(const ZephraChInfo& target)
    {
        const int32_t kind = g_Buffer ? g_Buffer->kind : kCopyNone;
        const int32_t refused = refusalOf(kind, target);
        if (refused != 0)
            return refused;
        MMSFUNC::FieldCollectionForPZ collection;
        const int32_t result = transfer(kPaste, kind, *g_Buffer, collection, target);
        // Comes after the transfer because it reads the fader levels the paste has left. Its own
        // result is dropped; the caller gets the transfer's.
        if (isWholeChannel(kind))
            applyFaderLevelLink(collection, target);
        return result;
    }

    int32_t compare(const ZephraChInfo& target)
    {
        const int32_t kind = g_Buffer ? g_Buffer->kind : kCopyNone;
        const int32_t refused = refusalOf(kind, target);
        if (refused != 0)
            return refused;
        MMSFUNC::FieldCollectionForPZ collection;
        // The channel is read aside before it is overwritten. With A buffered and B on the
        // channel, present takes B, the channel gets A and the buffer ends with B. A failed read
        // writes nothing, and the buffer is replaced only when both transfers succeed.
        CopyContent present;
        int32_t result = transfer(kCopy, kind, present, collection, target);
        if (succeeded(result))
            result = transfer(kPaste, kind, *g_Buffer, collection, target);
        if (succeeded(result))
            *g_Buffer = present;
        return result;
    }

    int32_t returnToDefault(int32_t kind, const ZephraChInfo& channel)
    {
        const int32_t refused = refusalOf(kind, channel);
        if (refused != 0)
            return refused;
        // A whole channel starts its racks afresh; a module keeps the effect that is loaded.
        const bool keepLoadedFx = !isWholeChannel(kind);
        // Set before the defaults are read below and not put back afterwards, so every run sets
        // both for its own kind.
        ZephraInitialValues::setFxDefaultStrategy(keepLoadedFx);
        ZephraInitialValues::setInsFxDefaultStrategy(keepLoadedFx);
        MMSFUNC::FieldCollectionForPZ collection;
        CopyContent defaults;
        int32_t result = transfer(kCopyDefaults, kind, defaults, collection, channel);
        if (!succeeded(result))
            return result;
        // Waits until the defaults have been read, so a failed read leaves the bus fader as it
        // was.
        if (isWholeChannel(kind))
            resetBusFader(collection, channel);
        return transfer(kPasteDefaults, kind, defaults, collection, channel);
    }

    int32_t transfer(int32_t direction, int32_t kind, CopyContent& content, MMSFUNC::FieldCollection& collection,
        const ZephraChInfo& channel)
    {
        const bool copying = direction == kCopy || direction == kCopyDefaults;
        // Happens before the range check, so copying a bad kind empties the content too. When
        // pasting, content is the source and is not cleared.
        if (copying)
            content.clear();
        if (kind < kCopyChannel || kind > kCopyDelay)
            return kFailed;
        int32_t result = kFailed;
        switch (kind) {
        case kCopyChannel:
            result = transferChannel(direction, content, collection, channel);
            break;
        case kCopyChannelWithSend:
            // Checked before the channel half, so a channel to which the matrix gives no class
            // here is refused with nothing moved.
            if (!isCopyable(kCopyChannelWithSend, channel)) {
                result = kNotOnChannel;
                break;
            }
            result = transferChannel(direction, content, collection, channel);
            if (succeeded(result)) {
                const int32_t sends = transferSendFrom(direction, content, collection, channel);
                // Both results are non-negative here, so the OR keeps a partial one: 0 | 3 and 3 |
                // 0 both give 3. Failed sends replace the result, although the channel half has
                // already been transferred.
                result = succeeded(sends) ? (result | sends) : sends;
            }
            break;
        case kCopySendFrom:
            result = transferSendFrom(direction, content, collection, channel);
            break;
        case kCopyInput:
            result = transferInput(direction, content, collection, channel);
            break;
        case kCopyFX:
            result = transferFx(direction, content, collection, channel);
            break;
        default:
            result = transferModule(direction, kind, content, collection, channel);
            break;
        }
        if (copying) {
            // The kind is set last, so a failed copy leaves none behind. If the sends fail after
            // the channel half was read, that half is discarded as well.
            if (succeeded(result))
                content.kind = kind;
            else
                content.clear();
        }
        return result;
    }

} // namespace ZephraCopyBuffer

} // namespace ZEPHRA
