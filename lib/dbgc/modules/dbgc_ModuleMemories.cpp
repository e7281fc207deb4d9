/*
 * Turns words typed at a console into calls on the scene lists, the library lists, project files,
 * archives and user accounts. The two module functions answer a help word themselves and pass the
 * rest to a runner, which checks the word count before it reads the arguments that a command
 * needs. The library runner splits further: item commands, account commands, and helpers for
 * packing, unpacking and the diagnostics log. Lists and facades are fetched anew for each command,
 * so nothing is remembered between two calls. Failure travels as a negative number, and listings
 * and account dumps hold the console lock while they print.
 */
#include "dbgc/modules/dbgc_ModuleMemories.h"

#include "dbgc/modules/dbgc_ModuleSupport.h"

#include "FileCache/fcache_ArchiveFile.h"
#include "FileCache/fcache_FileTimeStamp.h"
#include "MMSFunc/mmsf_IUserLevel.h"
#include "TMS/AbstractMessage.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraCoreServices/ZephraFileListFacade.h"
#include "ZephraCoreServices/ZephraLibraryList.h"
#include "ZephraCoreServices/ZephraLibraryListFacade.h"
#include "ZephraCoreServices/ZephraSceneList.h"
#include "ZephraCoreServices/ZephraSceneListFacade.h"
#include "ZephraCoreServices/ZephraUserLevelFacade.h"
#include "klib/DebugConsole.h"
#include "klib/KVariant.h"
#include "klib/VersionWord.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace DBGC {

namespace {

    // Must be negative: packArchive and libraryModule recognise failure by testing for below zero,
    // so another value would turn a refused command into success.
    constexpr int32_t kFailure = kModuleFailure;
    // Items stored from the console carry the maker's name as owner.
    constexpr const char* kOwnerName = "Korvan";
    // Given both when an archive is saved and when it is opened, so pack and unpack stay in step
    // through this one constant.
    constexpr const char* kArchiveProduct = "TZ8";
    constexpr int kArchiveLevel = 6;
    // Saving and loading a whole account pass this same value; loading a single level passes
    // kUserLevelRecords to the same loadFile instead.
    constexpr int32_t kUserAccountRecords = 3;
    constexpr int32_t kUserLevelRecords = 1;

    // "p" is the preset list (0); every other word the user list (1).
    int32_t listIndex(const StringElement& selector)
    {
        return selector.equals("p") ? 0 : 1;
    }

    // Clamps before the cast, so a large number never turns into a negative position: 4000000000
    // becomes 2147483647.
    int32_t positionOf(const StringElement& number)
    {
        const uint32_t value = number.toUInt();
        return value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value);
    }

    // Builds the scene key by padding to at least three digits: 7 gives "007", 1234 stays "1234".
    // Store, recall, remove and copy must all build keys here, or they would address different
    // scenes.
    std::string sceneNumber(const StringElement& number)
    {
        // Room for the ten digits of the largest clamped position and the terminating null.
        char text[16];
        std::snprintf(text, sizeof text, "%03d", positionOf(number));
        return text;
    }

    // A failed lookup and a null text both come back as an empty string, so a listing line is
    // still printed when its title or comment is absent.
    template <typename List> std::string infoText(List& list, const MMSFUNC::ListItemHandle& handle, const char* path)
    {
        KVariant value;
        if (list.getInfo(handle, path, nullptr, 0, value, 0) < 0)
            return std::string();
        // The text is turned into a std::string while value still exists; returning the bare
        // pointer could leave it dangling.
        const char* text = value.getString();
        return text != nullptr ? text : "";
    }

    // The list's stamp, or 2000/01/01 00:00:00 when it has none.
    template <typename List> FILECACHE::FileTimeStamp stampOf(List& list, const MMSFUNC::ListItemHandle& handle)
    {
        // After a failed call the stamp is set back to its default, so nothing the call may have
        // written into it reaches the listing.
        FILECACHE::FileTimeStamp stamp;
        if (list.getTimeStamp(handle, stamp, true) < 0)
            stamp = FILECACHE::FileTimeStamp();
        return stamp;
    }

    // One line per item in list order, under the lock; the scene list puts its key in front.
    template <typename List, typename Prefix> int32_t listItems(DebugConsole& console, List& list, Prefix prefix)
    {
        // Held over the whole loop to keep the listing in one piece. A return added inside the
        // loop would have to unlock first.
        console.lock();
        const uint32_t slotCount = list.getSlotCount();
        for (uint32_t position = 0; position < slotCount; ++position) {
            const MMSFUNC::ListItemHandle handle = list.getHandle(static_cast<int32_t>(position));
            // Empty slots are skipped but still counted: with slots 0 and 2 in use, the lines are
            // numbered 0 and 2. For a library these are the numbers that the item commands accept.
            if (!handle.isValid())
                continue;
            const FILECACHE::FileTimeStamp stamp = stampOf(list, handle);
            // The strings returned by prefix and infoText are temporaries that live until this
            // call ends, which is why their c_str pointers may be passed here but not kept for
            // later.
            console.printf("%3d : %s%s (%s)\t\t - %s (%04d/%02d/%02d - %02d:%02d:%02d)\n",
                static_cast<int32_t>(position), prefix(handle).c_str(), infoText(list, handle, "Info/Title").c_str(),
                infoText(list, handle, "Info/Comment").c_str(), list.getFileName(handle).c_str(), stamp.year,
                stamp.month, stamp.day, stamp.hour, stamp.minute, stamp.second);
        }
        console.unlock();
        return 0;
    }

    // ---- Scene ----------------------------------------------------------------------------------

    const char* const kSceneHelp[]
        = { "help | ?                      : This help\n", "recall [p/u] nnn              : Recall scene[nnn].\n",
              "store [p/u] nnn title comment : Store/Overwrite to scene[nnn].\n",
              "remove [p/u] nnn              : Delete scene[nnn].\n",
              "copy [p/u] nnn mmm            : Copy scene[nnn] to scene[mmm].\n",
              "list [p/u]                    : Display scene list.\n", "\n",
              "--- p = PresetSceneList, u = UserSceneList\n", "\n" };

    // The word count is checked in stages, each just before the arguments it covers: two words for
    // the list, three for a scene number, five for a store. The list's own result is returned
    // unchanged.
    int32_t runSceneCommand(DebugConsole& console, int32_t argc, StringElement* argv)
    {
        const StringElement& command = argv[0];
        if (argc < 2)
            return kFailure;
        ZEPHRA::ZephraSceneList* list = ZEPHRA::ZephraSceneListFacade().getSceneList(listIndex(argv[1]));
        if (list == nullptr)
            return kFailure;
        if (command.equals("list")) {
            // The lambda holds the raw list pointer, which is enough because listItems calls it
            // before returning and does not keep it.
            return listItems(console, *list,
                [list](const MMSFUNC::ListItemHandle& handle) { return "[" + list->getKey(handle) + "]"; });
        }
        if (argc < 3)
            return kFailure;
        const std::string key = sceneNumber(argv[2]);
        if (command.equals("store")) {
            if (argc < 5)
                return kFailure;
            // Store works from the key alone and comes before the handle lookup, so a number that
            // has no scene yet is not refused here.
            return list->store(key.c_str(), argv[3].get(), argv[4].get(), kOwnerName, 0, 0);
        }
        const MMSFUNC::ListItemHandle handle = list->getHandleByKey(key.c_str());
        // Recall hands over the handle even when the key was not found and leaves the answer to
        // the list, whereas remove and copy check it here.
        if (command.equals("recall"))
            return list->recall(handle, 0);
        if (command.equals("remove"))
            return handle.isValid() ? list->removeItem(handle) : kFailure;
        if (command.equals("copy")) {
            if (!handle.isValid())
                return kFailure;
            // The target is optional: "copy u 5 12" copies "005" to "012", while "copy u 5" passes
            // an empty target key.
            const std::string target = argc >= 4 ? sceneNumber(argv[3]) : std::string();
            return list->copyItemFrom(list, key.c_str(), target.c_str(), false);
        }
        return kFailure;
    }

    // ---- Library --------------------------------------------------------------------------------

    const char* const kLibraryHelp[] = { "help | ?                                  : This help\n",
        "recall [p/u/f] nnn chtype ch libtype      : Recall library item[nnn].\n",
        "store [p/u/f] nnn chtype ch title comment : Store/Overwrite to library item[nnn].\n",
        "remove [p/u/f] nnn                        : Delete library item[nnn].\n",
        "duplicate [p/u/f] nnn                     : Duplicate library item[nnn].\n",
        "list [p/u/f]                              : Display library item list.\n", "\n",
        "save filenameWithoutExtension             : Save project file.\n",
        "load filename                             : Load project file.\n",
        "abort                                     : Abort to save/load.\n",
        "savediaglog                               : Save diagnostics log.\n", "\n",
        "pack outputDir outputFile inputDir versionString [scrambleKey] : Pack all files in [inputDir].\n",
        "unpack inputDir inputFile outputDir              : Unpack all packed files to [outputDir].\n", "\n",
        "saveuseraccount filename                  : Save UserAccount(security field) to file.\n",
        "loaduseraccount filename                  : Load UserAccount(security field) from file.\n",
        "loaduserlevel filename srcIndex destIndex : Load UserLevel from UserAccount(security field) file.\n",
        "copyuserlevel srcIndex destIndex          : Copy UserLevel.\n",
        "useraccount index                         : Display Account/UserLevel Information.\n", "\n",
        "--- p = PresetLibraryList, u = UserLibraryList, f = FXPresetList\n",
        "--- chtype = ch/stin/fxrtn/group/aux/st/mono/dca/fx/insfx\n",
        "--- libtype = all/eq/gate/comp/leveler/ducker/geq/fx\n", "\n" };

    // The defaults describe no channel, and channelOf returns them untouched for number 0 or an
    // unknown type word.
    struct Channel {
        const char* kind = "";
        int32_t index = 0;
        int32_t result = kFailure;
    };

    // Maps the typed channel word and its number, counted from 1, to the list's kind and an index
    // counted from 0: "ch 5" gives CH with index 4.
    Channel channelOf(const StringElement& type, const StringElement& number)
    {
        struct Row {
            const char* word;
            const char* kind;
        };
        static const Row kRows[]
            = { { "ch", "CH" }, { "stin", "STIN" }, { "fxrtn", "FXRN" }, { "group", "GRP" }, { "aux", "MX" },
                  { "st", "ST" }, { "mono", "MONO" }, { "dca", "DCA" }, { "fx", "FX" }, { "insfx", "InFX" } };
        const int32_t channel = positionOf(number);
        Channel mapped;
        // Number 0 has no channel; going on would give the index -1.
        if (channel == 0)
            return mapped;
        for (const Row& row : kRows) {
            if (!type.equals(row.word))
                continue;
            mapped.kind = row.kind;
            mapped.index = channel - 1;
            // Aux 9 and above are the stereo mixes, counted from 0 again.
            if (std::strcmp(row.kind, "MX") == 0 && channel >= 9) {
                // So "aux 8" gives MX with index 7, "aux 9" gives MXst with index 0 and "aux 10"
                // gives MXst with index 1.
                mapped.kind = "MXst";
                mapped.index = channel - 9;
            }
            mapped.result = 0;
            break;
        }
        return mapped;
    }

    // An unknown word gives an empty kind, not a failure, and the recall passes it on to the list.
    const char* libraryKindOf(const StringElement& word)
    {
        struct Row {
            const char* word;
            const char* kind;
        };
        static const Row kRows[] = { { "all", "ALL" }, { "eq", "EQ" }, { "gate", "GATE" }, { "comp", "COMP" },
            { "leveler", "LEVELER" }, { "ducker", "DUCKER" }, { "geq", "GEQ" }, { "fx", "FX" } };
        for (const Row& row : kRows) {
            if (word.equals(row.word))
                return row.kind;
        }
        return "";
    }

    // Relies on runLibraryCommand for two things: at least two words are present, and the command
    // is one of its five item words.
    int32_t runItemCommand(DebugConsole& console, int32_t argc, StringElement* argv)
    {
        const StringElement& command = argv[0];
        ZEPHRA::ZephraLibraryList* list = ZEPHRA::ZephraLibraryListFacade().getLibraryList(listIndex(argv[1]));
        if (list == nullptr)
            return kFailure;
        if (command.equals("list"))
            return listItems(console, *list, [](const MMSFUNC::ListItemHandle&) { return std::string(); });
        // "copy" needs its number too: without it item 0 would be duplicated.
        if (argc < 3)
            return kFailure;
        // Library items are addressed by list position, not by a padded key as scenes are.
        const MMSFUNC::ListItemHandle handle = list->getHandle(positionOf(argv[2]));
        if (command.equals("recall")) {
            if (argc < 6)
                return kFailure;
            // An unknown channel still recalls, with an empty kind: the list refuses it.
            const Channel channel = channelOf(argv[3], argv[4]);
            return list->recall(handle, channel.kind, channel.index, libraryKindOf(argv[5]), 0);
        }
        if (command.equals("store")) {
            if (argc < 7)
                return kFailure;
            const Channel channel = channelOf(argv[3], argv[4]);
            MMSFUNC::ListItemHandle stored;
            // A position without an item is passed as a null pointer, so store goes ahead there,
            // while remove and copy below stop at an invalid handle.
            return list->store(&stored, handle.isValid() ? &handle : nullptr, channel.kind, channel.index,
                argv[5].get(), argv[6].get(), "", kOwnerName, 0, 0);
        }
        if (!handle.isValid())
            return kFailure;
        if (command.equals("remove"))
            return list->removeItem(handle);
        // Only "copy" can get this far, so it is not tested by name. An item word added to the
        // table in runLibraryCommand needs its own branch above, or it would copy the item.
        MMSFUNC::ListItemHandle copy;
        return list->copyItemFrom(list, handle, &copy, false);
    }

    // A project name names a file in the project folder, never a path out of it.
    bool isPlainName(const StringElement& name)
    {
        // The null test must come first because the later tests read the text. "song" passes; an
        // empty name, "a/b" and ".." do not.
        const char* text = name.get();
        return text != nullptr && *text != '\0' && std::strpbrk(text, "/\\") == nullptr && std::strcmp(text, ".") != 0
            && std::strcmp(text, "..") != 0;
    }

    int32_t saveDiagnosticsLog()
    {
        const std::string path = ZEPHRA::ZephraProductInfo::getInstance().getStoragePath() + "/DiagLog.txt";
        TMS::AbstractMessage message;
        // Results are joined with OR, which keeps the sign bit: if one step is negative, the sum
        // of them is too, and the message is not sent. The exact code may be lost, as -4 | -6
        // gives -2.
        int32_t result = message.prepare(TMS::AbstractMessage::KIND_USER, 0);
        result |= message.setStringParameter("CommandName", "SaveDiagLog");
        result |= message.setStringParameter("Path", path.c_str());
        return result < 0 ? result : message.sendWithWaitingTo("Diag");
    }

    // "V1.02a": kind letter, three digits, optional suffix letter. Shorter: nothing to pack (1).
    int32_t versionWordOf(const char* text, uint32_t* word)
    {
        const size_t length = std::strlen(text);
        if (length < 4)
            return 1;
        uint32_t kind = 2; // neither: refused by the version word
        if (text[0] == 'V' || text[0] == 'v')
            kind = 1;
        else if (text[0] == 'R' || text[0] == 'r')
            kind = 0;
        // The three characters after the letter must be digits. "V102b" yields kind 1, the digits
        // 1, 0 and 2, and suffix b; "V102" takes the suffix a. Characters after the fifth are
        // ignored.
        for (size_t i = 1; i < 4; ++i) {
            // The cast is needed because isdigit is undefined for negative values, which a plain
            // char can hold.
            if (std::isdigit(static_cast<unsigned char>(text[i])) == 0)
                return kFailure;
        }
        return makeVersionWord(word, kind, static_cast<uint32_t>(text[1] - '0'), static_cast<uint32_t>(text[2] - '0'),
            static_cast<uint32_t>(text[3] - '0'), length >= 5 ? text[4] : 'a');
    }

    int32_t packArchive(int32_t argc, StringElement* argv)
    {
        uint32_t version = 0;
        const int32_t word = versionWordOf(argv[4].get(), &version);
        // Both leave before the archive is touched: a refused version returns its error, while one
        // that is too short, such as "V10", returns 0 and writes nothing.
        if (word != 0)
            return word < 0 ? word : 0;
        // The key is a single byte, the first character of the optional sixth word.
        const uint8_t key = argc >= 6 ? static_cast<uint8_t>(argv[5].get()[0]) : 0;
        FILECACHE::ArchiveFile archive;
        // The root directory has to be set before its items are added, and saving comes last. Each
        // step runs only if the ones before it did not fail.
        int32_t result = archive.setRootDirectory(argv[3].get());
        if (result >= 0)
            result |= archive.addAllItems();
        if (result >= 0)
            result |= archive.save(
                argv[1].get(), argv[2].get(), kArchiveProduct, version, kArchiveLevel, key, nullptr, nullptr);
        return result;
    }

    int32_t unpackArchive(StringElement* argv)
    {
        // Entry names that would leave the output folder are refused by the archive itself.
        FILECACHE::ArchiveFile archive;
        // Takes the input directory and file name first and the output directory last, the reverse
        // of pack. Extraction is skipped when opening fails.
        int32_t result = archive.open(argv[1].get(), argv[2].get(), kArchiveProduct, 0);
        if (result >= 0)
            result |= archive.extract(argv[3].get(), nullptr, nullptr);
        return result;
    }

    // The account dump written to this console.
    class ConsolePrinter : public IConsoleOutput {
    public:
        // Keeps a reference, so the console must outlive the printer; runAccountCommand creates it
        // on the stack for one dump.
        explicit ConsolePrinter(DebugConsole& console)
            : m_console(console)
        {
        }
        int32_t write(const char* text, uint32_t length) override
        {
            // The precision limits the output to the given length, so the text need not end in a
            // null.
            return m_console.printf("%.*s", static_cast<int>(length), text);
        }

    private:
        DebugConsole& m_console;
    };

    // The caller guarantees argv[1]. Commands that need more words test for them in their own
    // condition and otherwise fall through to the failure at the end.
    int32_t runAccountCommand(DebugConsole& console, int32_t argc, StringElement* argv)
    {
        const StringElement& command = argv[0];
        const ZEPHRA::ZephraUserLevelFacade facade;
        if (command.equals("useraccount")) {
            ConsolePrinter printer(console);
            // The dump may call the printer many times, so the lock spans all of it. The result is
            // kept in a variable so that the unlock comes before the return.
            console.lock();
            const int32_t result = facade.dumpAccount(printer, positionOf(argv[1]));
            console.unlock();
            return result;
        }
        MMSFUNC::IUserLevel* levels = facade.getUserLevel();
        if (levels == nullptr)
            return kFailure;
        if (command.equals("saveuseraccount"))
            return levels->saveFile(argv[1].get(), kUserAccountRecords, 0);
        if (command.equals("loaduseraccount"))
            return levels->loadFile(argv[1].get(), kUserAccountRecords, 0, 0);
        if (command.equals("copyuserlevel") && argc >= 3)
            return levels->copyUserLevel(positionOf(argv[1]), positionOf(argv[2]));
        if (command.equals("loaduserlevel") && argc >= 4)
            return levels->loadFile(argv[1].get(), kUserLevelRecords, positionOf(argv[2]), positionOf(argv[3]));
        return kFailure;
    }

    int32_t runLibraryCommand(DebugConsole& console, int32_t argc, StringElement* argv)
    {
        const StringElement& command = argv[0];
        const ZEPHRA::ZephraFileListFacade files;
        if (command.equals("abort"))
            return files.requestAbort();
        if (command.equals("savediaglog"))
            return saveDiagnosticsLog();
        // The two commands above take no argument and must stay before this check; everything
        // below may read argv[1].
        if (argc < 2)
            return kFailure;
        for (const char* word : { "recall", "store", "remove", "copy", "list" }) {
            if (command.equals(word))
                return runItemCommand(console, argc, argv);
        }
        for (const char* word :
            { "saveuseraccount", "loaduseraccount", "loaduserlevel", "copyuserlevel", "useraccount" }) {
            if (command.equals(word))
                return runAccountCommand(console, argc, argv);
        }
        if (command.equals("save"))
            return isPlainName(argv[1]) ? files.saveProject(nullptr, argv[1].get(), "", nullptr) : kFailure;
        if (command.equals("load"))
            return isPlainName(argv[1]) ? files.loadProject(nullptr, argv[1].get(), nullptr) : kFailure;
        if (command.equals("pack") && argc >= 5)
            return packArchive(argc, argv);
        if (command.equals("unpack") && argc >= 4)
            return unpackArchive(argv);
        return kFailure;
    }

} // namespace

// The count is tested before argv[0] is read, since an empty command line has no first word.
int32_t sceneModule(DebugConsole& console, int32_t argc, StringElement* argv)
{
    if (argc < 1)
        return kFailure;
    if (isHelpWord(argv[0])) {
        printLockedLines(console, kSceneHelp);
        return 0;
    }
    return runSceneCommand(console, argc, argv);
}

int32_t libraryModule(DebugConsole& console, int32_t argc, StringElement* argv)
{
    if (argc < 1)
        return kFailure;
    if (isHelpWord(argv[0])) {
        printLockedLines(console, kLibraryHelp);
        return 0;
    }
    // Folds the many possible results into two: a negative one becomes kFailure, and a positive
    // one counts as success. sceneModule instead returns its result as it is.
    return runLibraryCommand(console, argc, argv) < 0 ? kFailure : 0;
}

} // namespace DBGC
