/*
 * Takes an event by name from a unit, finds its handler in a table and lets that handler act on
 * the argument text. Handlers that need arguments walk them with ParameterScan, which yields one
 * key and value at a time, and then write to the model, send a message to "DeviceControl" or show
 * a warning. No state is kept between events: what a handler needs comes from its arguments, the
 * field collection or the scene list. Unit ids matter twice, as the number handed on with model
 * writes and messages, and as the source of the session index for sync counters.
 */
#include "ZephraCoreServices/ZephraConsoleEvents.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_ListItemHandle.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "TMS/AbstractMessage.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCoreServices/ZephraDirSyncCounters.h"
#include "ZephraCoreServices/ZephraSceneList.h"
#include "ZephraCoreServices/ZephraSceneListFacade.h"
#include "comctrl/Core/comctrl_EventText.h"
#include "klib/IntegerParse.h"
#include "klib/KVariant.h"
#include "wmsg/ShowWarning.h"

#include <cstring>
#include <string>

namespace ZEPHRA {

namespace {

    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
    // Unit 240 is session 0 of the sync counters, 241 is session 1, and so on.
    constexpr uint32_t kFirstUnitId = 240;
    // Unescaped values are read into a buffer of this size (at most 255 characters).
    constexpr uint32_t kValueBuffer = 256;

    using Row = MMSFUNC::FieldCollectionForPZ::Row;

    // Walks the parameters of an argument text; stops at its end or the first malformed one.
    class ParameterScan {
    public:
        // A null text is scanned as an empty one, so the first next() answers false and handlers
        // need no null check of their own.
        explicit ParameterScan(const char* text)
            : m_position(text != nullptr ? text : "")
            , m_end(m_position + std::strlen(m_position))
        {
        }

        // Has to return true before the key and value are read. They point into the argument text,
        // so that text must outlive the scan.
        bool next()
        {
            if (m_position >= m_end)
                return false;
            // The position moves on only after a successful parse, so a malformed parameter is
            // never stepped over to reach the ones behind it.
            const char* next = m_position;
            if (ComControl::eventParse(m_position, m_end, &m_key, &m_keyLength, &m_value, &m_valueLength, &next) < 0)
                return false;
            m_position = next;
            return true;
        }
        bool keyIs(const char* key) const
        {
            // The key is a slice without a terminator, hence the length test first: it keeps "ID"
            // from matching a longer key that merely starts with it.
            return std::strlen(key) == m_keyLength && std::strncmp(m_key, key, m_keyLength) == 0;
        }
        const char* key() const { return m_key; }
        uint32_t keyLength() const { return m_keyLength; }
        std::string rawValue() const { return std::string(m_value, m_valueLength); }
        // The unescaped value; false when it is longer than 255 characters.
        bool value(std::string& out) const
        {
            // Cleared before anything can fail, so a caller that gets false holds an empty string
            // and not the value of an earlier parameter.
            out.clear();
            if (m_valueLength == 0)
                return true;
            char buffer[kValueBuffer];
            uint32_t length = 0;
            if (ComControl::eventGetArgument(buffer, kValueBuffer, m_value, m_valueLength, &length) < 0)
                return false;
            out.assign(buffer, length);
            return true;
        }

    private:
        const char* m_position;
        const char* m_end;
        const char* m_key = nullptr;
        uint32_t m_keyLength = 0;
        const char* m_value = nullptr;
        uint32_t m_valueLength = 0;
    };

    // The whole text as an unsigned decimal number.
    bool parseNumber(const std::string& text, uint32_t& number)
    {
        if (text.empty())
            return false;
        const char* end = nullptr;
        if (parseUnsignedInteger(&number, text.c_str(), &end, 10, 0xFFFFFFFFu) != 0)
            return false;
        // The parser stops at the first character it cannot use, so "12a" ends at the "a", short
        // of the full size, and is refused.
        return end == text.c_str() + text.size();
    }

    MMSFUNC::MMSAddress address(const MMSFUNC::FieldCollection& fields, Row row, const char* root, const char* path)
    {
        return MMSFUNC::MMSAddress(&fields, row, root, path);
    }

    // "SCN<b>INI" and the like: the counter it names, null when it names none.
    uint32_t* counterOf(DirSyncCounters& counters, const char* key, uint32_t keyLength)
    {
        // Seven characters are the prefix, the digit and the three-letter suffix; the check keeps
        // the reads below inside the key. Characters after the seventh are not looked at.
        if (keyLength < 7)
            return nullptr;
        int32_t bank = -1;
        const int32_t digit = key[3] - '0';
        if (std::strncmp(key, "SCN", 3) == 0 && digit >= 0 && digit < DirSyncCounters::kSceneBanks)
            bank = digit;
        else if (std::strncmp(key, "LIB", 3) == 0 && digit >= 0 && digit < DirSyncCounters::kLibraryBanks)
            bank = DirSyncCounters::kSceneBanks + digit;
        // Library banks follow the scene banks in one array, so "LIB0REQ" names the requested
        // counter at index kSceneBanks.
        if (bank < 0)
            return nullptr;
        if (std::strncmp(key + 4, "INI", 3) == 0)
            return &counters.banks[bank].initSync;
        if (std::strncmp(key + 4, "REQ", 3) == 0)
            return &counters.banks[bank].requested;
        return nullptr;
    }

    bool isRelayedWarning(const std::string& id)
    {
        static const char* const kRelayed[] = { "WMID_RECALLED_SCENE", "WMID_WRONG_WC", "WMID_SYNC_ERROR",
            "WMID_USB_MISMATCH_WC_44100", "WMID_USB_MISMATCH_WC_48000", "WMID_DANTE_SYNC_WORDCLOCK_SUM" };
        for (const char* relayed : kRelayed) {
            if (id == relayed)
                return true;
        }
        return false;
    }

    // "A.." bank 0, "B.." bank 1 (either case); -1 otherwise.
    int32_t sceneBankOf(const std::string& number)
    {
        if (number.empty())
            return -1;
        switch (number[0]) {
        case 'A':
        case 'a':
            return 0;
        case 'B':
        case 'b':
            return 1;
        default:
            return -1;
        }
    }

} // namespace

// Returns the handler's own result. An event listed with a null handler is accepted with 0 and
// does nothing, while a null or unlisted name, compared with case, gives 0x80000000.
int32_t executeConsoleEvent(
    const MMSFUNC::FieldCollection& fields, uint32_t unitId, const char* name, const char* arguments)
{
    using Handler = int32_t (*)(const MMSFUNC::FieldCollection&, uint32_t, const char*);
    struct Route {
        const char* name;
        Handler handler;
    };
    static const Route kRoutes[] = {
        { "KeepAlive", nullptr },
        { "ChangeSelectedCH", &handleChangeSelectedCH },
        { "UpdateSelectedScene", &handleUpdateSelectedScene },
        { "NotifySyncStatus", &handleNotifySyncStatus },
        { "onSetClientType", nullptr },
        { "onRecalledScene", &handleRecalledScene },
        { "onSetWarningMessage", &handleSetWarningMessage },
        { "onSynchronized", nullptr },
    };
    if (name == nullptr)
        return kFailed;
    for (const Route& route : kRoutes) {
        if (std::strcmp(route.name, name) == 0)
            return route.handler != nullptr ? route.handler(fields, unitId, arguments) : 0;
    }
    return kFailed;
}

// Moves the selected channel to the one in CHINFO if the ConsoleToEditor setting is on. It answers
// 0 on every path, so the result does not tell whether the selection changed.
int32_t handleChangeSelectedCH(const MMSFUNC::FieldCollection& fields, uint32_t unitId, const char* arguments)
{
    std::string text;
    bool found = false;
    // Stops at the first CHINFO whose value has more than two characters; a shorter one, such as
    // "12", is passed over and the scan goes on.
    for (ParameterScan scan(arguments); !found && scan.next();) {
        if (scan.keyIs("CHINFO"))
            found = scan.value(text) && text.size() > 2;
    }
    if (!found)
        return 0;
    const MMSFUNC::MMSAddress follow
        = address(fields, Row::kStaticSetupRow, "StaticSetup", "Editor/Synchronize/SyncSelectedCH/ConsoleToEditor");
    KVariant following;
    if (follow.getValue(following) < 0 || following.getInteger() == 0)
        return 0;
    uint32_t id = 0;
    if (!parseNumber(text, id) || ZephraChInfo(id).getKind() == ZephraChInfo::kDAW)
        return 0;
    MMSFUNC::MMSAddress selected = address(fields, Row::kConsoleSetupRow, "ConsoleSetup", "Common/SelectedCH");
    KVariant current;
    // An id that is already selected is not written again, and neither is anything when the
    // current selection cannot be read.
    if (selected.getValue(current) < 0 || static_cast<uint32_t>(current.getInteger()) == id)
        return 0;
    selected.setValue(KVariant(id), unitId);
    return 0;
}

// Ignores its arguments: the scene comes from "Scene/LastScene" in the model, so that field must
// hold the new scene before this event is handled.
int32_t handleUpdateSelectedScene(const MMSFUNC::FieldCollection& fields, uint32_t unitId, const char*)
{
    const MMSFUNC::MMSAddress last = address(fields, Row::kSetupRow, "Setup", "Scene/LastScene");
    MMSFUNC::MMSAddress selected = address(fields, Row::kConsoleSetupRow, "ConsoleSetup", "Scene/SelectedScene");
    KVariant value;
    if (last.depth() == 0 || selected.depth() == 0 || last.getValue(value) < 0)
        return kFailed;
    selected.setValue(value, unitId);
    return 0;
}

// Collects the counters named in the arguments and writes them in one call for the unit's session.
// A counter that is not named, or whose value is no plain decimal number, keeps its initial state;
// if one is named twice, the later valid number wins.
int32_t handleNotifySyncStatus(const MMSFUNC::FieldCollection& fields, uint32_t unitId, const char* arguments)
{
    if (unitId < kFirstUnitId || unitId - kFirstUnitId >= static_cast<uint32_t>(DirSyncCounters::kSessions))
        return kFailed;
    DirSyncCounters counters;
    std::string text;
    for (ParameterScan scan(arguments); scan.next();) {
        uint32_t* counter = counterOf(counters, scan.key(), scan.keyLength());
        uint32_t number = 0;
        if (counter != nullptr && scan.value(text) && parseNumber(text, number))
            *counter = number;
    }
    return counters.writeToModel(
        fields, static_cast<int32_t>(unitId - kFirstUnitId), DirSyncCounters::kFromConsole);
}

// Turns the recalled scene number into a list position and file name, then reports the recall to
// "DeviceControl". The scene must be in the bank's list, otherwise nothing is sent.
int32_t handleRecalledScene(const MMSFUNC::FieldCollection&, uint32_t unitId, const char* arguments)
{
    std::string status;
    std::string number;
    for (ParameterScan scan(arguments); scan.next();) {
        // An overlong value ends the scan and leaves its string empty. For NUMBER that means no
        // bank and a failure; for STATUS, a NUMBER already read still leads to a message, with an
        // empty status.
        if (scan.keyIs("STATUS") && !scan.value(status))
            break;
        if (scan.keyIs("NUMBER") && !scan.value(number))
            break;
    }
    const int32_t bank = sceneBankOf(number);
    ZephraSceneList* list = bank >= 0 ? ZephraSceneListFacade().getSceneList(bank) : nullptr;
    if (list == nullptr)
        return kFailed;
    // The first letter has only picked the bank; the key is the whole text, letter included, so
    // "B12" is looked up as "B12" in bank 1.
    const MMSFUNC::ListItemHandle item = list->getHandleByKey(number.c_str());
    if (!item.isValid())
        return kFailed;
    TMS::AbstractMessage message;
    // Each step runs only if the one before succeeded, so a message with a parameter missing is
    // never sent. A new parameter belongs before sendTo and needs the same check.
    int32_t result = message.prepare(TMS::AbstractMessage::KIND_USER, 0);
    if (result >= 0)
        result = message.setStringParameter("CommandName", "Scene");
    if (result >= 0)
        result = message.setStringParameter("Operation", "Recall");
    if (result >= 0)
        result = message.setStringParameter("Status", status.c_str());
    if (result >= 0)
        result = message.setUIntParameter("Factor", unitId);
    if (result >= 0)
        result = message.setIntParameter("Category", bank);
    if (result >= 0)
        result = message.setUIntParameter("ListIndex", static_cast<uint32_t>(item.position()));
    if (result >= 0)
        result = message.setStringParameter("FileName", item.name().c_str());
    if (result >= 0)
        result = message.sendTo("DeviceControl");
    return result < 0 ? kFailed : 0;
}

// Needs both an ID and a MESSAGE that are not empty, in either order; the first non-empty one of
// each counts. The ID is taken as written, without unescaping.
int32_t handleSetWarningMessage(const MMSFUNC::FieldCollection&, uint32_t, const char* arguments)
{
    std::string id;
    std::string text;
    for (ParameterScan scan(arguments); scan.next();) {
        if (scan.keyIs("ID") && id.empty())
            id = scan.rawValue();
        else if (scan.keyIs("MESSAGE") && text.empty() && !scan.value(text))
            break;
    }
    if (id.empty() || text.empty())
        return kFailed;
    // Only listed warnings are shown. Another id still returns 0, so the sender cannot tell a
    // warning that was dropped from one that was displayed.
    if (isRelayedWarning(id))
        showWarningWithText(id.c_str(), text.c_str());
    return 0;
}

} // namespace ZEPHRA
