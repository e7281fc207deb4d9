/*
 * Lets the console browse, read, write, export and import the parameters of a device model through
 * facades obtained from MMSBroker. mmsModule looks the command up in a table, answers a following
 * "?" with its help, and otherwise calls its handler without the command word. The handlers share
 * one MmsState, which keeps the selected facade and the last exported block between commands, so
 * an import needs an earlier successful export. Reading and writing commands fall back to a
 * temporary facade when none is selected, while listing does not. mmsReleaseFacade gives the
 * selected facade back.
 */
#include "dbgc/modules/dbgc_ModuleMMS.h"

#include "dbgc/dbgc_ShiftJis.h"
#include "devctrl/IFacade.h"
#include "devctrl/MMSBroker.h"
#include "klib/DebugConsole.h"
#include "klib/KVariant.h"
#include "klib/Report.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

namespace DBGC {

namespace {

    constexpr int32_t kFailure = static_cast<int32_t>(0x80000000);
    // Counts the command word as well, so a handler gets at most 15 arguments.
    constexpr int32_t kMaxArguments = 16;
    constexpr size_t kCommandWordLimit = 256;
    constexpr size_t kTextLimit = 255;
    constexpr size_t kListPathLimit = 120;
    constexpr uint32_t kMaxIndexes = 5;
    constexpr size_t kMaxGroupLetters = 8;
    constexpr uint32_t kNameBufferSize = 25;

    // What a write names in the model: no writer tag, the writer is told, values out of range are
    // refused, no flags.
    constexpr uint8_t kNoWriterTag = 0;
    constexpr uint8_t kNotifyWriter = 1;
    constexpr uint8_t kRefuseOutOfRange = 0;
    constexpr uint8_t kNoFlags = 0;
    constexpr uint8_t kMergeReplace = 0;
    constexpr uint8_t kAllElements = 1;
    constexpr uint8_t kKeepBits = 0;
    constexpr uint32_t kHostByteOrder = 0;

    const char* const kFieldNames[] = { "Mixing", "Processing", "FX", "Setup", "StaticSetup", "Security", "Volatile",
        "Status", "Calibration", "Property", "SceneList", "SceneStatus", "SceneInfo", "PresetInfo", "ProjectInfo",
        "ConsoleSetup", "Diagnostics", "ConsoleStatus", "Fading" };

    // Tried in this order by FacadeInUse; the first one that opens is used.
    const char* const kTemporaryFields[] = { "Mixing", "Engine00/Mixing" };

    // Shared by both consoles; touched only on the console thread.
    struct MmsState {
        // Null while nothing is selected. A facade held here was opened through the broker and
        // must go back through closeFacade under the name in openedAs.
        DeviceControl::IFacade* facade = nullptr;
        std::string openedAs; // the broker name the facade was opened under
        std::string name; // the field-table name, empty when held without one
        // Grows when needed and does not shrink, so its size is just the room there is; exportSize
        // holds the number of bytes written.
        std::vector<uint8_t> exportBlock;
        uint32_t exportSize = 0;
    };

    MmsState& state()
    {
        // Built on first use, so it does not depend on the order in which static objects of
        // different files are initialised.
        static MmsState s;
        return s;
    }

    void print(const char* utf8)
    {
        // The converted text is an argument to "%s", so percent signs in it are harmless. The
        // temporary array lives until the call has returned, which keeps constData valid for the
        // print.
        dbgc_printf("%s", toShiftJis(utf8).constData());
    }

    // ---- arguments ------------------------------------------------------------------------------

    struct Address {
        std::string path;
        uint32_t indexes[kMaxIndexes] = {};
        // Number of entries of indexes that are valid.
        uint32_t count = 0;
    };

    // "path:i,j,…": up to five decimal indexes after the first ':', one separator between them.
    // More than five pass a count of 0.
    Address parseAddress(const char* text)
    {
        Address address;
        if (text == nullptr)
            return address;
        // Without a colon the whole text is the path and there are no indexes.
        const char* colon = std::strchr(text, ':');
        if (colon == nullptr) {
            address.path = text;
            return address;
        }
        address.path.assign(text, static_cast<size_t>(colon - text));
        const char* cursor = colon + 1;
        uint32_t read = 0;
        // For "Gain:85,0,1" three passes read 85, 0 and 1 and the count becomes 3. Whatever single
        // character follows a number is skipped as the separator, so a second one in a row ends
        // the list: "1,,2" gives just the index 1.
        while (std::isdigit(static_cast<unsigned char>(*cursor)) != 0) {
            uint64_t value = 0;
            for (; std::isdigit(static_cast<unsigned char>(*cursor)) != 0; ++cursor) {
                // Digits are no longer added once the value has passed UINT32_MAX. The largest sum
                // is therefore 4294967295 * 10 + 9, which fits in 64 bits, and a longer number
                // cannot wrap round to a small index.
                if (value <= UINT32_MAX)
                    value = value * 10 + static_cast<uint32_t>(*cursor - '0');
            }
            // A number too large for 32 bits is stored as 4294967295. A sixth index is counted but
            // not stored, so the array is not overrun and the excess can still be noticed after
            // the loop.
            if (read < kMaxIndexes)
                address.indexes[read] = value > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(value);
            ++read;
            if (*cursor == '\0')
                break;
            ++cursor;
        }
        address.count = read > kMaxIndexes ? 0 : read;
        return address;
    }

    int32_t parseNumber(const char* text)
    {
        if (text == nullptr)
            return 0;
        const long long value = std::strtoll(text, nullptr, 10);
        // Going through uint32_t keeps the low 32 bits, so 4294967295 becomes -1 and both signed
        // and unsigned input fit the same type. A text without digits gives 0.
        return static_cast<int32_t>(static_cast<uint32_t>(value));
    }

    // Null becomes an empty text, and a longer text is cut after 255 bytes. strnlen stops at the
    // limit, so no more than that is read.
    std::string limitedText(const char* text)
    {
        return text == nullptr ? std::string() : std::string(text, strnlen(text, kTextLimit));
    }

    // Tells the parser whose options it reads, since a letter's meaning depends on the command:
    // "a" is followed by an address for prm and set, but asks for the list of names in facade.
    enum class OptionSet { List, Write, Facade };

    struct Options {
        // This pointer and address refer to the argument texts themselves and are valid as long as
        // those are; root is a copy.
        const char* facade = nullptr; // F (or s of "facade")
        std::string root;
        bool hasRoot = false;
        const char* address = nullptr;
        // Tells a value that was given from the default one: setParameter refuses to write without
        // it.
        bool hasValue = false;
        KVariant value;
        // The number of a d or u option, also kept outside the variant because importData passes
        // it on as a plain integer.
        int32_t number = 0;
        bool recurse = false;
        bool listNames = false;
    };

    bool takesValue(OptionSet set, char letter)
    {
        switch (set) {
        case OptionSet::Write:
            // In a writing command every letter takes an argument, even one applyLetter does
            // nothing with, so an unknown letter still uses up the next argument.
            return true;
        case OptionSet::List:
            return letter == 'F' || letter == 'a';
        case OptionSet::Facade:
            return letter == 's';
        }
        return false;
    }

    // value is null for a letter that takes no argument; a letter whose argument is missing does
    // not get here. Letters that the command does not know are ignored.
    void applyLetter(OptionSet set, char letter, const char* value, Options& options)
    {
        if (set == OptionSet::Facade) {
            if (letter == 's')
                options.facade = value;
            else if (letter == 'a')
                options.listNames = true;
            return;
        }
        switch (letter) {
        case 'F':
            options.facade = value;
            break;
        case 'a':
            options.address = value;
            break;
        case 'r':
            // Recursion exists for listing only; in a writing command the letter has no effect
            // beyond using up its argument.
            options.recurse = set == OptionSet::List;
            break;
        case 'R':
            if (set == OptionSet::Write && value != nullptr) {
                options.root = limitedText(value);
                options.hasRoot = true;
            }
            break;
        // Both letters store a signed 32-bit number. When several of d, u and p are given, the
        // last one decides the value.
        case 'd':
        case 'u':
            if (set == OptionSet::Write && value != nullptr) {
                options.number = parseNumber(value);
                options.value.setInt32(options.number);
                options.hasValue = true;
            }
            break;
        case 'p':
            if (set == OptionSet::Write && value != nullptr) {
                const std::string text = limitedText(value);
                // The size passed includes the terminating NUL.
                options.value.setString(text.c_str(), static_cast<uint32_t>(text.size() + 1));
                options.hasValue = true;
            }
            break;
        default:
            break;
        }
    }

    // Groups of letters after "-", each letter taking the next argument when it takes a value;
    // the first argument without "-" ends the options.
    Options parseOptions(OptionSet set, int32_t argc, StringElement* argv)
    {
        Options options;
        int32_t next = 0;
        // For set, "-Fad mixing Gain:18,0 256" collects F, a and d and then hands them "mixing",
        // "Gain:18,0" and "256" in that order. The arguments below argc must not be null, because
        // their first character is read here without a test.
        while (next < argc && argv[next].get()[0] == '-') {
            char letters[kMaxGroupLetters];
            size_t count = 0;
            // Characters that are not letters are passed over without counting, and letters after
            // the eighth are ignored, which keeps the array within bounds.
            for (const char* c = argv[next].get() + 1; *c != '\0' && count < kMaxGroupLetters; ++c) {
                if (std::isalpha(static_cast<unsigned char>(*c)) != 0)
                    letters[count++] = *c;
            }
            ++next;
            for (size_t i = 0; i < count; ++i) {
                const char* value = nullptr;
                if (takesValue(set, letters[i])) {
                    // A letter with no argument left is skipped, but the letters after it still
                    // get their turn: "prm -ar" without an address still lists recursively, from
                    // the top.
                    if (next >= argc)
                        continue;
                    value = argv[next++].get();
                }
                applyLetter(set, letters[i], value, options);
            }
        }
        return options;
    }

    // ---- facades --------------------------------------------------------------------------------

    DeviceControl::IFacade* openFacade(const char* name)
    {
        // Null stands for a missing broker as well as for a failed open, so callers need a single
        // test. A facade obtained here has to be given back through closeFacade with the same
        // name.
        DeviceControl::MMSBroker* broker = DeviceControl::MMSBroker::getInstance();
        DeviceControl::IFacade* facade = nullptr;
        if (broker == nullptr || broker->openFacade(&facade, name, 0, 0, 1, 0) < 0)
            return nullptr;
        return facade;
    }

    // The name must be the one the facade was opened under. The caller's pointer becomes null even
    // when there is no broker any more, so a second call does nothing.
    void closeFacade(DeviceControl::IFacade*& facade, const std::string& name)
    {
        DeviceControl::MMSBroker* broker = DeviceControl::MMSBroker::getInstance();
        if (facade != nullptr && broker != nullptr)
            broker->closeFacade(&facade, name.c_str());
        facade = nullptr;
    }

    // The spelling must match exactly, case included. The result is the table's own string, so it
    // stays valid after the argument text is gone.
    const char* fieldNamed(const char* name)
    {
        for (const char* field : kFieldNames) {
            if (std::strcmp(field, name) == 0)
                return field;
        }
        return nullptr;
    }

    void selectFacade(const char* name)
    {
        MmsState& s = state();
        if (name == nullptr || DeviceControl::MMSBroker::getInstance() == nullptr)
            return;
        const char* field = fieldNamed(name);
        // A name outside the table does not replace a held facade: while "Mixing" is selected,
        // "Engine00/Mixing" is ignored, but with nothing selected it is tried at the broker.
        if (field == nullptr && s.facade != nullptr)
            return;
        // The old facade is closed before the new one is opened, so nothing is selected any more
        // when that open fails.
        closeFacade(s.facade, s.openedAs);
        s.openedAs.clear();
        s.name.clear();
        // An unknown name is left to the broker ("Engine00/Mixing"); held without a table name.
        const std::string opened = field != nullptr ? field : limitedText(name);
        s.facade = openFacade(opened.c_str());
        if (s.facade == nullptr)
            return;
        s.openedAs = opened;
        if (field != nullptr)
            s.name = field;
        dbgc_printf("Facade: %s\n", opened.c_str());
    }

    // The current facade, or one on "Mixing" (else "Engine00/Mixing") for this command only.
    class FacadeInUse {
    public:
        FacadeInUse()
        {
            // The selected facade is only borrowed. m_temporaryName stays empty for it, which
            // tells the destructor to leave it open.
            if (state().facade != nullptr) {
                m_facade = state().facade;
                return;
            }
            for (const char* name : kTemporaryFields) {
                m_facade = openFacade(name);
                if (m_facade != nullptr) {
                    m_temporaryName = name;
                    return;
                }
            }
            dbgc_printf("No facade available.\n");
        }
        ~FacadeInUse()
        {
            if (!m_temporaryName.empty())
                closeFacade(m_facade, m_temporaryName);
        }
        // A copy would close the same temporary facade a second time.
        FacadeInUse(const FacadeInUse&) = delete;
        FacadeInUse& operator=(const FacadeInUse&) = delete;

        DeviceControl::IFacade* get() const { return m_facade; }

    private:
        DeviceControl::IFacade* m_facade = nullptr;
        std::string m_temporaryName;
    };

    // Counts the terminating NUL, so "FX" gives 3.
    uint32_t textSize(const std::string& text)
    {
        return static_cast<uint32_t>(text.size() + 1);
    }

    // Null when no R option named a root. Otherwise the pointer belongs to options, which must
    // outlive the call it is used in.
    const char* rootOf(const Options& options)
    {
        return options.hasRoot ? options.root.c_str() : nullptr;
    }

    // The console may be reached over TCP: no value below a level named "Password" is shown.
    bool namesPassword(const std::string& path)
    {
        // Whole levels between slashes are compared without regard to case: "User/password/0"
        // matches, while "PasswordHint" does not because that level is 12 characters long, not 8.
        size_t start = 0;
        while (start <= path.size()) {
            size_t end = path.find('/', start);
            if (end == std::string::npos)
                end = path.size();
            if (end - start == 8 && strncasecmp(path.c_str() + start, "Password", 8) == 0)
                return true;
            // After the last level start becomes size + 1, which ends the loop.
            start = end + 1;
        }
        return false;
    }

    // ---- commands -------------------------------------------------------------------------------

    int32_t doNothing(int32_t, StringElement*)
    {
        return 0;
    }

    // Walks the tree depth first with one shared path string: a child's name is appended, its
    // level listed, and the path cut back to its old length, so the caller finds it unchanged. The
    // first startLength characters are left out of the output: starting at "InputChannel/PEQ",
    // whose length is 16, a leaf "Bank" below it prints as "/Bank".
    int32_t listLevel(DeviceControl::IFacade* facade, std::string& path, size_t startLength, bool recurse)
    {
        uint32_t count = 0;
        const int32_t result = facade->getChildCountByPath(&count, nullptr, path.c_str(), textSize(path));
        if (result < 0)
            return result;
        // A node without children is a leaf. A recursive listing prints leaves alone, whereas a
        // plain one prints the names of the direct children.
        if (count == 0) {
            dbgc_printf("%s\n", path.c_str() + startLength);
            return 0;
        }
        for (uint32_t i = 0; i < count; ++i) {
            char name[kNameBufferSize] = {};
            const bool named = facade->getChildNameByPath(name, nullptr, path.c_str(), textSize(path), i) >= 0;
            if (!recurse) {
                if (named)
                    dbgc_printf("%s\n", name);
                continue;
            }
            const size_t mark = path.size();
            // The extra character is the '/', which the top level does not need. From a path of
            // 118 characters a name of 1 gives 120 and is still descended; a name of 2 gives 121
            // and is passed over.
            const size_t grown = mark + (mark == 0 ? 0 : 1) + std::strlen(name);
            // A path beyond the listing's 120 characters is not descended; the rest goes on.
            if (!named || grown > kListPathLimit)
                continue;
            if (mark != 0)
                path += '/';
            path += name;
            // A failure below ends the whole listing, but only after the path has been restored. A
            // child without a readable name is merely passed over.
            const int32_t child = listLevel(facade, path, startLength, true);
            path.resize(mark);
            if (child < 0)
                return child;
        }
        return 0;
    }

    int32_t listParameters(int32_t argc, StringElement* argv)
    {
        const Options options = parseOptions(OptionSet::List, argc, argv);
        if (options.facade != nullptr)
            selectFacade(options.facade);
        // Read after the F option was applied, so a facade just selected is used. Without one the
        // command ends with 0 and prints nothing.
        DeviceControl::IFacade* facade = state().facade;
        if (facade == nullptr)
            return 0;
        // Listing works on the path alone; indexes given with the address are dropped.
        std::string path = options.address != nullptr ? parseAddress(options.address).path : std::string();
        if (path.size() > kListPathLimit)
            return 0;
        return listLevel(facade, path, path.size(), options.recurse);
    }

    int32_t printValue(const KVariant& value)
    {
        switch (value.getType()) {
        case KVariant::TypeInt32:
        case KVariant::TypeUInt32:
            dbgc_printf("%d\n", value.getInteger());
            break;
        case KVariant::TypeString:
            dbgc_printf("%s\n", value.getString());
            break;
        case KVariant::TypeFloat:
            dbgc_printf("%f\n", static_cast<double>(value.toFloat()));
            break;
        default:
            // An unknown type is told to the user but does not make the command fail.
            dbgc_printf("unknown parameter type.\n");
            break;
        }
        return 0;
    }

    int32_t getParameter(int32_t argc, StringElement* argv)
    {
        FacadeInUse facade;
        if (facade.get() == nullptr) {
            dbgc_printf("failed to get parameter.\n");
            return kFailure;
        }
        const Address address = parseAddress(argc > 0 ? argv[0].get() : "");
        KVariant value;
        uint8_t status = 0;
        // The password test stands first, so the model is not asked for such a value, and the
        // reply is the same as for any other failed read.
        if (namesPassword(address.path)
            || facade.get()->getValueByPath(&value, &status, nullptr, address.path.c_str(), textSize(address.path),
                   address.indexes, address.count, 0)
                < 0) {
            dbgc_printf("failed to get parameter.\n");
            return kFailure;
        }
        return printValue(value);
    }

    // The options of a writing command, with the facade of its letter F selected first.
    struct WriteRequest {
        Options options;
        Address address;
    };

    WriteRequest readWriteRequest(int32_t argc, StringElement* argv)
    {
        WriteRequest request { parseOptions(OptionSet::Write, argc, argv), Address() };
        // This has to come before writeCommand makes its FacadeInUse, which looks for the selected
        // facade in the shared state. The selection stays in force for later commands.
        if (request.options.facade != nullptr)
            selectFacade(request.options.facade);
        request.address = parseAddress(request.options.address != nullptr ? request.options.address : "");
        return request;
    }

    // A writing command on the current or a temporary facade.
    template <int32_t (*Run)(DeviceControl::IFacade&, const Options&, const Address&)>
    int32_t writeCommand(int32_t argc, StringElement* argv)
    {
        // Run is a template argument, so each instance is a plain function with the handler's
        // signature and fits in the command table. A temporary facade is closed after Run has
        // returned.
        const WriteRequest request = readWriteRequest(argc, argv);
        FacadeInUse facade;
        if (facade.get() == nullptr)
            return kFailure;
        return Run(*facade.get(), request.options, request.address);
    }

    int32_t setParameter(DeviceControl::IFacade& facade, const Options& options, const Address& address)
    {
        // A missing value fails before the model is called, with the same message as a write the
        // model turns down.
        if (!options.hasValue
            || facade.setValueByPath(options.value, rootOf(options), address.path.c_str(), textSize(address.path),
                   address.indexes, address.count, kNoWriterTag, kNotifyWriter, kRefuseOutOfRange, kNoFlags, nullptr)
                < 0) {
            dbgc_printf("failed to set parameter.\n");
            return kFailure;
        }
        return 0;
    }

    int32_t setDefaults(int32_t, StringElement*)
    {
        // No options are read here, so the facade has to be chosen by an earlier command;
        // otherwise the temporary one is reset.
        FacadeInUse facade;
        if (facade.get() == nullptr)
            return kFailure;
        if (facade.get()->resetToDefaults(nullptr, kNoWriterTag, kNotifyWriter) < 0) {
            dbgc_printf("failed to setDefaultPrms.\n");
            return kFailure;
        }
        return 0;
    }

    // "<path> export success." and the like.
    int32_t reportCopy(const Address& address, const char* operation, bool done)
    {
        dbgc_printf(done ? "%s %s success.\n" : "%s %s failure.\n", address.path.c_str(), operation);
        return done ? 0 : kFailure;
    }

    int32_t exportData(DeviceControl::IFacade& facade, const Options& options, const Address& address)
    {
        MmsState& s = state();
        uint32_t size = 0;
        uint32_t written = 0;
        // The size is asked first, so that the block can be made large enough before the image is
        // written. After an export of 5000 bytes, one of 200 reuses the larger block, and
        // exportSize then records what was written, not the room.
        int32_t result = facade.getNodeImageSizeByPath(
            &size, rootOf(options), address.path.c_str(), textSize(address.path), kAllElements);
        if (result >= 0) {
            if (s.exportBlock.size() < size)
                s.exportBlock.resize(size);
            result = facade.writeNodeImageByPath(s.exportBlock.data(), &written,
                static_cast<uint32_t>(s.exportBlock.size()), rootOf(options), address.path.c_str(),
                textSize(address.path), address.indexes, address.count, kAllElements, kKeepBits, kHostByteOrder,
                kKeepBits, nullptr);
        }
        if (result >= 0)
            s.exportSize = written;
        return reportCopy(address, "export", result >= 0);
    }

    int32_t importData(DeviceControl::IFacade& facade, const Options& options, const Address& address)
    {
        const MmsState& s = state();
        // An exportSize of 0 means nothing has been exported, and the import fails without calling
        // the model. The block is left as it is, so one export can be merged several times, at
        // other addresses too. The number of a d or u option goes along, or 0 without one.
        const bool merged = s.exportSize != 0
            && facade.mergeRootImageByPath(s.exportBlock.data(), s.exportSize, nullptr, 0, rootOf(options),
                   address.path.c_str(), textSize(address.path), address.indexes, address.count, kMergeReplace,
                   kNotifyWriter, kNoFlags, static_cast<uint32_t>(options.number))
                >= 0;
        return reportCopy(address, "import", merged);
    }

    int32_t facadeCommand(int32_t argc, StringElement* argv)
    {
        const Options options = parseOptions(OptionSet::Facade, argc, argv);
        // The names come before the selection, so "facade -as FX" prints the list and then selects
        // "FX".
        if (options.listNames) {
            for (const char* name : kFieldNames)
                dbgc_printf("%s\n", name);
        }
        if (options.facade != nullptr)
            selectFacade(options.facade);
        // Only a bare "facade" shows the current name; with "-s", selectFacade prints its own line
        // when the open succeeds.
        if (argc == 0) {
            const MmsState& s = state();
            if (s.facade != nullptr && !s.name.empty())
                dbgc_printf("%s\n", s.name.c_str());
            else
                dbgc_printf("current facade is not selected.\n");
        }
        return 0;
    }

    int32_t printTutorial(int32_t, StringElement*)
    {
        print("\n＜簡単な使い方＞\n");
        print("まず \"init\" を実行してください。今使えるファサードの一覧を更新します。\n");
        print("パラメータにアクセスするには対象のファサードを指定する必要があります。\n");
        print("使うファサードは \"facade -s\" とファサード名で設定します。\n");
        print("\"facade -a\" で今使えるファサード名を一覧表示します。\n");
        print("パラメータの取得はコマンド \"get\" で行います:\n");
        // The example lines are plain ASCII and are printed directly; the Japanese ones go through
        // print to be converted to Shift-JIS.
        dbgc_printf("get InputChannel/PEQ/Bank/Band/Gain:120,0,1,3,0\n\n");
        print("パラメータアドレスの書式は:\n");
        print("アドレス文字列、\":\"、続けてカンマ区切りのチャンネルインデックスです。\n");
        print("パラメータの設定はコマンド \"set\" で行います:\n");
        dbgc_printf("set -ad InputChannel/PEQ/Bank/Band/Gain:85,0,1,2,0 1000\n\n");
        print("\"set\" と \"get\" ではファサードを直接指定することもできます:\n");
        dbgc_printf("set -Fad mixing InputChannel/PEQ/Bank/Band/Gain:18,0,1,0,0 256\n\n");
        print("\"prm -r\" でパラメータを一覧表示します。\n");
        print("\"prm -ar\" にパラメータアドレスを付けるとその下を一覧表示します。\n");
        print("詳しくは各コマンドのヘルプを見てください。\n");
        return 0;
    }

    // An ASCII example line and what it does.
    void printExample(const char* example, const char* meaning)
    {
        dbgc_printf("%s\n\n", example);
        print(meaning);
    }

    int32_t helpInit()
    {
        print("このコマンドは何もしません。過去との互換性のためだけに残っています。\n");
        return 0;
    }

    int32_t helpPrm()
    {
        print("パラメータアドレスの一覧を表示します。\n");
        print("  -r           : 末端のアドレスまで再帰的に表示します\n");
        print("  -a <address> : 開始アドレスを指定します\n");
        print("  -F <name>    : ファサードを指定します\n");
        print("例:\n");
        printExample("prm", "  最上位の直下のノード名を表示します\n");
        printExample("prm -ar InputChannel/PEQ/Bank", "  そのアドレスの下のノード名を表示します\n");
        printExample("prm -Fr mixing", "  指定したファサードの全アドレスを表示します\n");
        return 0;
    }

    int32_t helpGet()
    {
        print("パラメータを取得します。\n");
        print("例:\n");
        dbgc_printf("get InputChannel/PEQ/Bank/Band/Gain:40,0,1,3,0\n\n");
        return 0;
    }

    int32_t helpSet()
    {
        print("パラメータを設定します。\n");
        print("  -F <name>    : ファサード\n");
        print("  -R <rootid>  : ファサードのルート識別子\n");
        print("  -a <address> : アドレス\n");
        print("  -d <data>    : 数値\n");
        print("  -p <string>  : 文字列\n");
        print("例:\n");
        printExample("set -ad InputChannel/PEQ/Bank/Band/Gain:0,0,0,0,0 1000", "  数値を設定します\n");
        printExample("set -ap Slot/Card/Name:1 \"CARD NAME\"", "  文字列を設定します（スロットのカード名）\n");
        printExample(
            "set -Fad mixing InputChannel/PEQ/Bank/Band/Gain:0,0,0,0,0 1000", "  ファサードと値を指定します\n");
        printExample("set -FRad pck_cards slot2 PlugIn/LR/Parameter/Value:0,0,0,0 1",
            "  ファサード、ルート識別子と値を指定します\n");
        return 0;
    }

    int32_t helpFacade()
    {
        print("ファサードの設定に関するコマンドです。\n");
        print("  -s <name> : その名前のファサードを対象にします\n");
        print("  -a        : 使えるファサード名を一覧表示します\n");
        print("例:\n");
        printExample("facade", "  対象を表示します\n");
        printExample("facade -s mixing", "  対象を設定します\n");
        printExample("facade -a", "  一覧を表示します\n");
        return 0;
    }

    // Declared ahead because the command table refers to it while its body walks that same table.
    int32_t printCommandList(int32_t, StringElement*);

    struct Command {
        const char* name;
        // Null for an entry that appears in the list but does nothing when called.
        int32_t (*handler)(int32_t argc, StringElement* argv);
        // Null when the command has no help of its own; "?" then prints just the heading and the
        // closing line.
        int32_t (*help)();
        const char* description; // UTF-8
    };

    // The order is that of the printed list, and findCommand takes the first match. The entry
    // without a name leaves a gap in the list, and its null handler makes mmsModule return 0
    // should it be found.
    const Command kCommands[] = {
        { "init", &doNothing, &helpInit, "今使えるファサードの一覧を更新します" },
        { "prm", &listParameters, &helpPrm, "パラメータアドレスの一覧を表示します" },
        { "get", &getParameter, &helpGet, "パラメータを取得します" },
        { "set", &writeCommand<&setParameter>, &helpSet, "パラメータを設定します" },
        { "facade", &facadeCommand, &helpFacade, "ファサードに関する設定" },
        { "setDefault", &setDefaults, nullptr, "デフォルト値に戻す操作" },
        { "export", &writeCommand<&exportData>, nullptr, "エクスポート操作" },
        { "import", &writeCommand<&importData>, nullptr, "インポート操作" },
        { "", nullptr, nullptr, "" },
        { "t", &printTutorial, nullptr, "簡単な使い方" },
        { "?", &printCommandList, nullptr, "ヘルプ" },
    };

    int32_t printCommandList(int32_t, StringElement*)
    {
        dbgc_printf("\n<mms help>------\n\n");
        print("使えるコマンドは以下の通りです。詳しくはコマンドの後に ? を付けて見てください。\n");
        for (const Command& command : kCommands)
            dbgc_printf("%s\t%s\n", command.name, toShiftJis(command.description).constData());
        dbgc_printf("\n----------------\n");
        return 0;
    }

    const Command* findCommand(const char* word)
    {
        for (const Command& command : kCommands) {
            // Case counts here, unlike in StringElement::equals, and the words must match to their
            // end: neither "GET" nor "ge" finds "get". The word must not be null.
            if (std::strncmp(command.name, word, kCommandWordLimit) == 0)
                return &command;
        }
        return nullptr;
    }

} // namespace

void mmsReleaseFacade()
{
    // May be called with nothing selected, since closeFacade passes over a null facade. The
    // exported block stays, so it can still be imported through a facade selected later.
    MmsState& s = state();
    closeFacade(s.facade, s.openedAs);
    s.openedAs.clear();
    s.name.clear();
}

int32_t mmsModule(DebugConsole&, int32_t argc, StringElement* argv)
{
    if (argc < 1 || argv == nullptr)
        return 0;
    // Surplus arguments are cut off, not refused: of 20, the first 16 are used, the command word
    // among them.
    if (argc > kMaxArguments) {
        K_DBGBRK();
        argc = kMaxArguments;
    }
    const Command* command = findCommand(argv[0].get());
    // An unknown command word prints nothing and counts as success.
    if (command == nullptr)
        return 0;
    // Only the first character is tested, so "get ?x" shows the help as well. This comes before
    // the handler, so asking for help neither needs a facade nor changes a parameter.
    if (argc >= 2 && argv[1].get()[0] == '?') {
        dbgc_printf("<%s help>---------\n\n", command->name);
        const int32_t result = command->help != nullptr ? command->help() : 0;
        dbgc_printf("\n-----------------\n");
        return result < 0 ? result : 0;
    }
    if (command->handler == nullptr)
        return 0;
    // The command word is dropped, so a handler finds its first argument in argv[0] and sees argc
    // 0 when the command stands alone.
    const int32_t result = command->handler(argc - 1, argv + 1);
    return result < 0 ? result : 0;
}

} // namespace DBGC
