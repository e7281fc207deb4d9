/*
 * Gathers scene names, library items or project files in the one process-wide buffer and later
 * copies them to their target. The add calls start a new set or join the current one, and they
 * hold only names, folders and handles, so the data itself is read at the paste. The check calls
 * tell whether a paste would be accepted, and why not, without changing the buffer. The paste
 * calls test kind, lists and, except for project files, the edit right again, so they do not rely
 * on an earlier check.
 */
#include "ZephraCoreServices/ZephraCopyBuffer.h"

#include "ZephraCoreServices/ZephraBankChange.h"
#include "ZephraCoreServices/ZephraCopyBuffer_p.h"
#include "ZephraCoreServices/ZephraCopyContent.h"
#include "ZephraCoreServices/ZephraFileListFacade.h"
#include "ZephraCoreServices/ZephraLibraryList.h"
#include "ZephraCoreServices/ZephraLibraryListFacade.h"
#include "ZephraCoreServices/ZephraSceneList.h"
#include "ZephraCoreServices/ZephraSceneListFacade.h"
#include "ZephraCoreServices/ZephraUserLevelFacade.h"

#include "MMSFunc/mmsf_ExclusiveFileList.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace ZEPHRA {

namespace ZephraCopyBuffer {

    namespace {

        constexpr int32_t kSceneEditRight = 0;
        constexpr int32_t kLibraryEditRight = 2;
        constexpr int32_t kSubItemsPerRight = 2;

        bool hasText(const char* text)
        {
            return text != nullptr && text[0] != '\0';
        }

        // Rights 0 to 3 carry one sub-item per bank of the two banks A and B.
        bool mayEdit(int32_t right, int32_t list)
        {
            // A list outside 0 and 1 is judged by sub-item 0: list 1 asks for sub-item 1, while 2
            // and -1 both ask for 0.
            const int32_t subItem = list >= 0 && list < kSubItemsPerRight ? list : 0;
            return ZephraUserLevelFacade().isPermitted(right, subItem);
        }

        // The buffer starts afresh unless the entry joins a set of the same kind, list and cut flag.
        bool joinsSet(const CopyContent& buffer, bool append, int32_t kind, int32_t sameSet)
        {
            // With scenes of list 0 buffered as a copy, appending a cut from list 0 or a scene of
            // list 1 arrives with sameSet 0, so the caller clears first.
            return append && buffer.kind == kind && sameSet != 0;
        }

        int32_t addScene(int32_t list, const char* sceneName, bool append, int32_t cut)
        {
            CopyContent* buffer = bufferContent();
            // Refused before the buffer is touched, so a bad name leaves the set already held as
            // it was.
            if (buffer == nullptr || !hasText(sceneName))
                return kFailed;
            // clear() wipes the fields of all kinds, so it has to run before the kind, cut flag
            // and list are written below.
            if (!joinsSet(*buffer, append, kCopyScenes, buffer->sceneList == list && buffer->sceneCut == cut))
                buffer->clear();
            buffer->kind = kCopyScenes;
            buffer->sceneCut = cut;
            buffer->sceneList = list;
            buffer->sceneNames.emplace_back(sceneName);
            return 0;
        }

        int32_t addLibraryItem(int32_t list, const MMSFUNC::ListItemHandle& item, bool append, int32_t cut)
        {
            CopyContent* buffer = bufferContent();
            if (buffer == nullptr || !item.isValid())
                return kFailed;
            if (!joinsSet(
                    *buffer, append, kCopyLibraryPresets, buffer->libraryList == list && buffer->libraryCut == cut))
                buffer->clear();
            buffer->kind = kCopyLibraryPresets;
            buffer->libraryCut = cut;
            buffer->libraryList = list;
            buffer->libraryItems.push_back(item);
            return 0;
        }

        int32_t addProjectFile(const char* folder, const char* fileName, bool append, uint8_t cut)
        {
            CopyContent* buffer = bufferContent();
            // The folder may be empty but not null, since it is compared with and assigned to a
            // string below; the file name needs at least one character.
            if (buffer == nullptr || folder == nullptr || !hasText(fileName))
                return kFailed;
            if (!joinsSet(
                    *buffer, append, kCopyProjectFiles, buffer->projectFolder == folder && buffer->projectCut == cut))
                buffer->clear();
            buffer->kind = kCopyProjectFiles;
            buffer->projectCut = cut;
            buffer->projectFolder = folder;
            buffer->projectNames.emplace_back(fileName);
            return 0;
        }

        // The buffered set's source list and the target list; complete only when both exist and
        // the buffer holds the set's kind.
        template <typename List> struct ListPair {
            List* source = nullptr;
            List* target = nullptr;
            bool isComplete() const { return source != nullptr && target != nullptr; }
        };

        ListPair<ZephraSceneList> sceneListsFor(const CopyContent& buffer, int32_t list)
        {
            // Tested first because the list number belongs to its own kind; after clear() it is 0
            // and would otherwise be looked up as list 0.
            if (buffer.kind != kCopyScenes)
                return {};
            // The facade lives only for this call, while the list pointers taken from it are used
            // by the callers afterwards.
            const ZephraSceneListFacade facade;
            return { facade.getSceneList(buffer.sceneList), facade.getSceneList(list) };
        }

        ListPair<ZephraLibraryList> libraryListsFor(const CopyContent& buffer, int32_t list)
        {
            if (buffer.kind != kCopyLibraryPresets)
                return {};
            const ZephraLibraryListFacade facade;
            return { facade.getLibraryList(buffer.libraryList), facade.getLibraryList(list) };
        }

        // Lets each refusal be a single return: stores the code if the caller gave a place for it
        // and passes the verdict through.
        bool answer(int32_t* code, int32_t value, bool pastable)
        {
            if (code != nullptr)
                *code = value;
            return pastable;
        }

        // "A98": the bank letter and the decimal number after it.
        bool parseSceneNumber(const char* text, char& letter, long& number)
        {
            // The digit test keeps out what strtol would accept before a number, so "A 5" and
            // "A-5" fail. hasText has to come first, as it ensures that text[1] can be read.
            if (!hasText(text) || !std::isdigit(static_cast<unsigned char>(text[1])))
                return false;
            char* end = nullptr;
            number = std::strtol(text + 1, &end, 10);
            letter = text[0];
            // Trailing text fails the call: "A98" gives 'A' and 98, while "A98x" returns false
            // although letter and number have been set.
            return end != nullptr && *end == '\0';
        }

    } // namespace

    int32_t addSceneCopy(int32_t list, const char* sceneName, bool append)
    {
        return addScene(list, sceneName, append, 0);
    }

    int32_t addSceneCut(int32_t list, const char* sceneName, bool append)
    {
        return addScene(list, sceneName, append, 1);
    }

    // The first refusal wins: no matching set or list, then no edit right, then a scene gone from
    // its source list, then a paste onto a buffered scene of the same list. Without a buffer the
    // code stays unwritten.
    bool checkFilePaste(int32_t list, const char* targetSceneName, int32_t* code)
    {
        const CopyContent* buffer = bufferContent();
        if (buffer == nullptr)
            return false;
        const ListPair<ZephraSceneList> lists = sceneListsFor(*buffer, list);
        if (!lists.isComplete())
            return answer(code, kNothingToPaste, false);
        if (!mayEdit(kSceneEditRight, list))
            return answer(code, kNotPermitted, false);
        bool atBufferedName = false;
        for (const std::string& name : buffer->sceneNames) {
            if (!lists.source->getHandleByKey(name.c_str()).isValid())
                return answer(code, kNothingToPaste, false);
            atBufferedName = atBufferedName || (targetSceneName != nullptr && name == targetSceneName);
        }
        // The name alone is not enough, as both lists can hold the same scene number: A05 of one
        // list onto A05 of the other passes this test.
        if (lists.source == lists.target && atBufferedName)
            return answer(code, buffer->sceneCut != 0 ? kSameListCut : kSameListCopy, false);
        return answer(code, 0, true);
    }

    // Gives the buffered scenes consecutive numbers in the order they were added: two names pasted
    // at "B07" go to B07 and B08.
    int32_t pasteScenes(int32_t list, const char* firstNumber)
    {
        CopyContent* buffer = bufferContent();
        char letter = 0;
        long number = 0;
        if (buffer == nullptr || !parseSceneNumber(firstNumber, letter, number))
            return kFailed;
        const ListPair<ZephraSceneList> lists = sceneListsFor(*buffer, list);
        if (!lists.isComplete())
            return kNothingToPaste;
        if (!mayEdit(kSceneEditRight, list))
            return kNotPermitted;
        // Every scene of the paste lands, or after a crash none.
        const int32_t result = ZephraBankChange::run(ZephraBankChange::Banks::kScenes, [&] {
            // One failed copy does not stop the rest, but it makes the result of the whole set
            // kFailed.
            int32_t pasted = 0;
            for (const std::string& name : buffer->sceneNames) {
                char target[32];
                // The number advances whether or not the copy succeeds, so each later scene keeps
                // its place; the format pads 5 to "05".
                std::snprintf(target, sizeof target, "%c%02ld", letter, number++);
                if (lists.target->copyItemFrom(lists.source, name.c_str(), target, buffer->sceneCut != 0) < 0)
                    pasted = kFailed;
            }
            return pasted;
        });
        // A cut set serves one paste, whatever the result; until something new is added, the next
        // paste answers kNothingToPaste.
        if (buffer->sceneCut != 0)
            buffer->clear();
        return result;
    }

    int32_t addLibraryCopy(int32_t list, const MMSFUNC::ListItemHandle& item, bool append)
    {
        return addLibraryItem(list, item, append, 0);
    }

    int32_t addLibraryCut(int32_t list, const MMSFUNC::ListItemHandle& item, bool append)
    {
        return addLibraryItem(list, item, append, 1);
    }

    bool checkLibraryPaste(int32_t list, int32_t* code)
    {
        const CopyContent* buffer = bufferContent();
        if (buffer == nullptr)
            return false;
        const ListPair<ZephraLibraryList> lists = libraryListsFor(*buffer, list);
        if (!lists.isComplete())
            return answer(code, kNothingToPaste, false);
        if (!mayEdit(kLibraryEditRight, list))
            return answer(code, kNotPermitted, false);
        for (const MMSFUNC::ListItemHandle& item : buffer->libraryItems) {
            if (lists.source->getFileName(item).empty())
                return answer(code, kNothingToPaste, false);
        }
        // There is no target item to compare with, so the cut flag alone decides within one list:
        // a copy is accepted, a cut is refused.
        if (lists.source == lists.target && buffer->libraryCut != 0)
            return answer(code, kSameListCut, false);
        return answer(code, 0, true);
    }

    int32_t pasteLibraryItems(int32_t list)
    {
        CopyContent* buffer = bufferContent();
        if (buffer == nullptr)
            return kFailed;
        const ListPair<ZephraLibraryList> lists = libraryListsFor(*buffer, list);
        if (!lists.isComplete())
            return kNothingToPaste;
        if (!mayEdit(kLibraryEditRight, list))
            return kNotPermitted;
        // All items go through one bank change, as the scenes do; a failed item is noted and the
        // remaining ones are still tried.
        const int32_t result = ZephraBankChange::run(ZephraBankChange::Banks::kLibraries, [&] {
            int32_t all = 0;
            for (const MMSFUNC::ListItemHandle& item : buffer->libraryItems) {
                MMSFUNC::ListItemHandle pasted;
                if (lists.target->copyItemFrom(lists.source, item, &pasted, buffer->libraryCut != 0) < 0)
                    all = kFailed;
            }
            return all;
        });
        if (buffer->libraryCut != 0)
            buffer->clear();
        return result;
    }

    int32_t addProjectFileCopy(const char* folder, const char* fileName, bool append)
    {
        return addProjectFile(folder, fileName, append, 0);
    }

    int32_t addProjectFileCut(const char* folder, const char* fileName, bool append)
    {
        return addProjectFile(folder, fileName, append, 1);
    }

    // Takes no target: the file list from the facade copies in from the folder remembered with the
    // set. A failing file does not keep the later ones from being tried.
    int32_t pasteProjectFiles()
    {
        CopyContent* buffer = bufferContent();
        if (buffer == nullptr)
            return kFailed;
        MMSFUNC::ExclusiveFileList* files = ZephraFileListFacade().getFileList();
        if (buffer->kind != kCopyProjectFiles || files == nullptr)
            return kNothingToPaste;
        int32_t result = 0;
        for (const std::string& name : buffer->projectNames) {
            if (files->copyFrom(buffer->projectFolder.c_str(), name.c_str(), nullptr, buffer->projectCut != 0) < 0)
                result = kFailed;
        }
        if (buffer->projectCut != 0)
            buffer->clear();
        return result;
    }

} // namespace ZephraCopyBuffer

} // namespace ZEPHRA
