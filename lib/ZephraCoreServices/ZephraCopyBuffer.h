#pragma once

#include "ZephraCoreServices/ZephraCopyKind.h"

#include "MMSFunc/mmsf_LibraryItemContents.h"

#include <cstdint>

namespace MMSFUNC {
class FieldCollection;
class ListItemHandle;
}

namespace ZEPHRA {

class ZephraChInfo;
struct CopyContent;

// The one process-wide copy buffer behind Copy, Copy with Send, Paste, Compare and return to
// default on channels and their modules, and Copy, Cut and Paste on scene, library and project
// lists. The buffer holds one kind at a time (CopyKind); which channels exchange which items is
// decided by the item-class matrix of the family chosen at the first initialize.
//
// GUI thread only, no lock: the model writes of a paste take the fields' locks item by item, so
// other threads may see a paste half done.
//
// Results: 0, 0x80000000 (no buffer, bad kind, a failed read or write), 0x80000001 (the item is
// not on the channel), 0x80000002 (another item class, or nothing left to paste), 0x80000006
// (the user may not operate the item), 3 (pasted in part), 4 and 5 (checks: the same list, copy
// or cut).
namespace ZephraCopyBuffer {

    enum Direction : int32_t { kCopy = 0, kPaste = 1, kCopyDefaults = 2, kPasteDefaults = 3 };

    // Chooses the matrix if none is chosen yet and creates the buffer; 0x80000000 when it exists.
    int32_t initialize();
    // Clears and destroys the buffer; 0x80000000 when there is none.
    int32_t finalize();

    // The buffered kind (0 without a buffer); the source gets the copied channel of kinds 1 to
    // 17 and none otherwise.
    int32_t getCopiedKind(ZephraChInfo* source = nullptr);

    bool isCopyable(int32_t kind, const ZephraChInfo& channel);
    bool isSameItemClass(int32_t kind, const ZephraChInfo& source, const ZephraChInfo& target);
    bool isPermitted(int32_t kind, const ZephraChInfo& channel);
    bool canPaste(const ZephraChInfo& target);

    // Copying needs no right; the others refuse with 0x80000006 and change nothing.
    int32_t copy(int32_t kind, const ZephraChInfo& channel);
    int32_t paste(const ZephraChInfo& target);
    // Exchanges the buffer with the target's settings: twice in a row leaves both as they were.
    int32_t compare(const ZephraChInfo& target);
    // Writes the defaults of the kind; the buffer is not touched.
    int32_t returnToDefault(int32_t kind, const ZephraChInfo& channel);

    // Moves one kind between a content and the model through the collection (Direction).
    int32_t transfer(int32_t direction, int32_t kind, CopyContent& content, MMSFUNC::FieldCollection& collection,
        const ZephraChInfo& channel);

    // The kinds' own transfers, called by transfer.
    int32_t transferItems(int32_t direction, int32_t kind, CopyContent& content, MMSFUNC::FieldCollection& collection,
        const ZephraChInfo& channel, const MMSFUNC::LibraryItemContents::TokenMap& tokens);
    int32_t transferModule(int32_t direction, int32_t kind, CopyContent& content, MMSFUNC::FieldCollection& collection,
        const ZephraChInfo& channel);
    int32_t transferSendFrom(
        int32_t direction, CopyContent& content, MMSFUNC::FieldCollection& collection, const ZephraChInfo& channel);
    int32_t transferInput(
        int32_t direction, CopyContent& content, MMSFUNC::FieldCollection& collection, const ZephraChInfo& channel);
    int32_t transferFx(
        int32_t direction, CopyContent& content, MMSFUNC::FieldCollection& collection, const ZephraChInfo& channel);
    int32_t transferChannel(
        int32_t direction, CopyContent& content, MMSFUNC::FieldCollection& collection, const ZephraChInfo& channel);
    // Block pastes: each channel's collection reaches the live field as one write, at the
    // target and at its stereo-link partner.
    int32_t pasteGEQ(const CopyContent& content, MMSFUNC::FieldCollection& collection, const ZephraChInfo& target);
    int32_t pasteDelay(const CopyContent& content, MMSFUNC::FieldCollection& collection, const ZephraChInfo& target);
    // After a whole-channel paste on the mono or the stereo: the other fader of their level link.
    int32_t applyFaderLevelLink(MMSFUNC::FieldCollection& collection, const ZephraChInfo& target);
    // In a whole-channel return to default: the mono or stereo fader level and on.
    int32_t resetBusFader(MMSFUNC::FieldCollection& collection, const ZephraChInfo& channel);

    // Scenes (kind 18) and library presets (kind 19): the buffer starts afresh unless append is
    // set and it holds the same kind from the same list with the same cut flag.
    int32_t addSceneCopy(int32_t list, const char* sceneName, bool append);
    int32_t addSceneCut(int32_t list, const char* sceneName, bool append);
    // False without a buffer (code untouched); otherwise true with code 0, or false with
    // 0x80000002, 0x80000006, 4 (copy) or 5 (cut).
    bool checkFilePaste(int32_t list, const char* targetSceneName, int32_t* code);
    // The scenes go in order under "%c%02d" names counted up from the first number ("A98").
    int32_t pasteScenes(int32_t list, const char* firstNumber);
    int32_t addLibraryCopy(int32_t list, const MMSFUNC::ListItemHandle& item, bool append);
    int32_t addLibraryCut(int32_t list, const MMSFUNC::ListItemHandle& item, bool append);
    bool checkLibraryPaste(int32_t list, int32_t* code);
    int32_t pasteLibraryItems(int32_t list);
    // Project files (kind 21) of one folder; append as for scenes with the same folder.
    int32_t addProjectFileCopy(const char* folder, const char* fileName, bool append);
    int32_t addProjectFileCut(const char* folder, const char* fileName, bool append);
    int32_t pasteProjectFiles();

} // namespace ZephraCopyBuffer

} // namespace ZEPHRA
