/*
 * Answers whether the current account may do something, by reading rights from a field collection
 * kept in one process-wide state. Initialisation builds the services, gives the filter to the
 * model and resolves address slots; a question then copies a slot, sets account and item in it and
 * reads one integer. An empty slot means no restriction, and before initialisation the questions
 * are answered with yes. If the current account has a password, a console lock is set at startup,
 * which releaseConsoleLock takes back.
 */
#include "ZephraCoreServices/ZephraUserLevelFacade.h"

#include "MMSFunc/config/ZephraAddressSupport.h"
#include "MMSFunc/config/mmsf_ChannelRef.h"
#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_ExclusiveUserLevel.h"
#include "MMSFunc/mmsf_ExclusiveUserLevelFilter.h"
#include "MMSFunc/mmsf_FieldInfo.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "MMSFunc/mmsf_RecursiveMutex.h"
#include "ModelFramework/UserLevelCheck.h"
#include "ZephraCore/ZephraMixerType.h"
#include "klib/DebugConsole.h"
#include "klib/KVariant.h"
#include "klib/Report.h"
#include "wmsg/ShowWarning.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>

namespace ZEPHRA {

namespace {

    using MMSFUNC::FieldCollectionForPZ;
    using MMSFUNC::MMSAddress;

    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
    // One slot for each kind value, so that a kind can index the slot tables directly.
    constexpr int32_t kKindSlots = static_cast<int32_t>(MMSFUNC::kRefKindCount);
    constexpr const char* kRightsBase = "UserAccount/PZ/UserLevel/";

    struct GlobalRight {
        const char* path;
        const char* dumpName;
    };

    // The row number is the right number: isPermitted and the dump use it for this table and for
    // the resolved slots alike. Inserting or moving a row changes the meaning of the numbers
    // callers pass.
    constexpr GlobalRight kGlobalRights[ZephraUserLevelFacade::kRightCount] = {
        { "SceneList/Edit", "SceneList Edit" },
        { "SceneList/Recall", "SceneList Recall" },
        { "Library/Edit", "Library Edit" },
        { "Library/Recall", "Library Recall" },
        { "General/AutomixerGroupBypass", "General AutomixerGroupBypass" },
        { "General/StereoLink", "General StereoLink" },
        { "General/MonitorDelay", "General MonitorDelay" },
        { "General/MuteGroupName", "General MuteGroupName" },
        { "General/MuteGroupMaster", "General MuteGroupControl" },
        { "General/Oscillator", "General Oscillator" },
        { "General/48V", "General 48V" },
        { "General/BusSetup", "General BusSetup" },
        { "General/MuteSafe", "General MuteSafe" },
        { "General/Network", "General Network" },
        { "General/OmniOut", "General OmniOut" },
        { "General/RecallSafe", "General RecallSafe" },
        { "General/SlotSetup", "General SlotSetup" },
        { "General/Time", "General Time" },
        { "General/Brightness", "General Brightness" },
        { "General/CustomFaderBank", "General CustomFB" },
        { "General/UserDefinedControls", "General UDControls" },
        { "General/FileLoad", "General FileLoad" },
        { "General/Preference", "General Preference" },
    };
    // Rights 0 to 3 have the sub-items 0 and 1, the others only 0.
    constexpr int32_t kTwoSubItemRights = 4;

    int32_t subItemCount(int32_t right)
    {
        // Right 3 accepts the sub-items 0 and 1, right 4 only 0.
        return right < kTwoSubItemRights ? 2 : 1;
    }

    struct ChannelRights {
        uint32_t kind;
        const char* element;
        // Limits the dump only; isChPermitted does not look at it.
        uint32_t dumpedChannels;
        // Bit n is set where class n exists for the kind. 0x141 has the bits 0, 6 and 8, which the
        // dump shows as NAME, FADER and OTHER.
        uint32_t mask;
        // Whether the kind has a "WithSend" field of its own next to the "Target" word.
        bool withSend;
    };

    constexpr ChannelRights kChannelRights[] = {
        { MMSFUNC::kRefInput, "InputChannel", 40, 0x177, false },
        { MMSFUNC::kRefStereoInput, "StInChannel", 4, 0x177, false },
        { MMSFUNC::kRefFxReturn, "FxRtnChannel", 4, 0x179, true },
        { MMSFUNC::kRefGroup, "Group", 16, 0x1FF, false },
        { MMSFUNC::kRefMix, "Mix", 8, 0x1D9, true },
        { MMSFUNC::kRefStereoMix, "StMix", 12, 0x1D9, true },
        { MMSFUNC::kRefStereo, "Stereo", 2, 0x1D9, false },
        { MMSFUNC::kRefMono, "Mono", 1, 0xD1, true },
        { MMSFUNC::kRefDCA, "DCA", 8, 0x141, false },
        { MMSFUNC::kRefMatrix, "Matrix", 4, 0xD1, true },
    };

    // Null for a kind without a row, which isChPermitted takes as unrestricted.
    const ChannelRights* channelRightsOf(uint32_t kind)
    {
        for (const ChannelRights& row : kChannelRights) {
            if (row.kind == kind)
                return &row;
        }
        return nullptr;
    }

    // Levels of the addresses below "UserAccount".
    constexpr uint32_t kAccountLevel = 2;
    constexpr uint32_t kItemLevel = 3;

    // The collection is declared before the services and addresses that are given its pointer, so
    // it is also destroyed after them.
    struct State {
        // Raised as the last step of initialisation and lowered as the first of teardown; the
        // public questions test it before they touch the rest.
        std::atomic<bool> initialised { false };
        std::unique_ptr<FieldCollectionForPZ> collection;
        std::unique_ptr<MMSFUNC::RecursiveMutex> mutex;
        std::unique_ptr<MMSFUNC::ExclusiveUserLevel> userLevel;
        std::unique_ptr<MMSFUNC::ExclusiveUserLevelFilter> filter;
        MMSAddress currentUser;
        MMSAddress consoleLock;
        MMSAddress channelRight[kKindSlots];
        MMSAddress sendRight[kKindSlots];
        MMSAddress globalRight[ZephraUserLevelFacade::kRightCount];
        // 1 from the moment the startup lock is set until it is released or the services are
        // destroyed.
        std::atomic<uint8_t> startupLock { 0 };
    };

    State& state()
    {
        static State s;
        return s;
    }

    // A path below the default root of one field of the facade's collection; empty when it
    // does not resolve.
    MMSAddress fieldAddress(int32_t fieldIndex, const std::string& path)
    {
        // Uses the collection without a test, so it may be called only while the collection
        // exists.
        State& s = state();
        return MMSAddress(s.collection.get(), fieldIndex, s.collection->fieldInfo(fieldIndex)->fieldName, path.c_str());
    }

    // An unresolvable path is a fault of the definition: reported, the slot stays empty (no
    // restriction).
    void resolve(MMSAddress& slot, int32_t fieldIndex, const std::string& path)
    {
        slot = fieldAddress(fieldIndex, path);
        if (slot.depth() == 0) {
            slot.clear();
            K_DBGBRK();
        }
    }

    // Fills a slot only for kinds that have a row, and a send slot only where withSend is set; the
    // others stay empty. For the "Group" row the path is "UserAccount/PZ/UserLevel/Group/Target".
    void resolveRightTables()
    {
        State& s = state();
        for (const ChannelRights& row : kChannelRights) {
            const std::string base = std::string(kRightsBase) + row.element;
            resolve(s.channelRight[row.kind], FieldCollectionForPZ::kSecurityRow, base + "/Target");
            if (row.withSend)
                resolve(s.sendRight[row.kind], FieldCollectionForPZ::kSecurityRow, base + "/WithSend");
        }
        for (int32_t right = 0; right < ZephraUserLevelFacade::kRightCount; ++right)
            resolve(s.globalRight[right], FieldCollectionForPZ::kSecurityRow,
                std::string(kRightsBase) + kGlobalRights[right].path);
    }

    // Needs both a field and a depth; a cleared or never resolved slot fails here and is then
    // treated by the callers as no restriction or nothing to read.
    bool isResolved(const MMSAddress& address)
    {
        return address.field() != nullptr && address.depth() != 0;
    }

    // The current account; 0 when it cannot be read.
    int32_t currentAccount()
    {
        // Read anew for each question, so a change of account takes effect with the next one.
        MMSAddress address = state().currentUser;
        if (!isResolved(address))
            return 0;
        int32_t result = 0;
        const KVariant value = address.value(&result);
        return result == 0 ? value.getInteger() : 0;
    }

    // The integer at (account, item) of a slot; 0 when it cannot be read. Works on a copy: the
    // slots are shared by every thread that asks.
    uint32_t readAt(const MMSAddress& slot, int32_t account, int32_t item)
    {
        MMSAddress address = slot;
        // An account or item the address does not accept reads as 0, which the permission
        // questions take as not granted.
        if (address.setIndex(kAccountLevel, account) != 0 || address.setIndex(kItemLevel, item) != 0)
            return 0;
        int32_t result = 0;
        const KVariant value = address.value(&result);
        return result == 0 ? static_cast<uint32_t>(value.getInteger()) : 0;
    }

    const char* accountPathBase(bool thisConsole)
    {
        // The two mixer families keep their accounts in separate trees with the same field names
        // below them.
        return thisConsole ? "UserAccount/TZ8/Account/" : "UserAccount/PZ/Account/";
    }

    MMSAddress accountAddress(const char* base, const char* name, int32_t account)
    {
        MMSAddress address = fieldAddress(FieldCollectionForPZ::kSecurityRow, std::string(base) + name);
        address.setIndex(kAccountLevel, account);
        return address;
    }

    std::string accountText(const char* base, const char* name, int32_t account)
    {
        int32_t result = 0;
        const KVariant value = accountAddress(base, name, account).value(&result);
        const char* text = result == 0 ? value.getString() : nullptr;
        // The text is copied into the returned string while the value still lives. A failed read
        // and a missing text both give an empty string.
        return text != nullptr ? text : "";
    }

    void setStartupConsoleLock(bool thisConsole)
    {
        State& s = state();
        // Only emptiness is tested: comparing a typed password is the password page's job.
        const bool hasPassword = !accountText(accountPathBase(thisConsole), "Password", currentAccount()).empty();
        // Without a password nobody could be asked for one, and without a resolved address there
        // is nothing to set; in both cases the startup flag stays 0.
        if (!hasPassword || !isResolved(s.consoleLock)) {
            s.startupLock.store(0);
            return;
        }
        // Written through a copy, as with the other slots, so the shared address itself is not
        // changed.
        MMSAddress lock = s.consoleLock;
        if (lock.setValue(KVariant(static_cast<uint8_t>(1)), 0) != 0)
            K_DBGBRK();
        // Remembers that this lock came from startup; releaseConsoleLock writes 0 only if it finds
        // the flag set.
        s.startupLock.store(1);
    }

    // Serves both the regular end and a failed initialisation, so each step must also work on
    // parts that were never built. The flag falls first, to turn new questions away; the services
    // go before the mutex they were initialised with, and the collection goes last because the
    // addresses were made on it.
    void destroyServices()
    {
        State& s = state();
        s.initialised.store(false);
        // The model must not ask a filter that is going away.
        ModelFramework::setUserLevelFilter(nullptr);
        s.userLevel.reset();
        s.filter.reset();
        s.mutex.reset();
        s.currentUser.clear();
        s.consoleLock.clear();
        for (int32_t i = 0; i < kKindSlots; ++i) {
            s.channelRight[i].clear();
            s.sendRight[i].clear();
        }
        for (MMSAddress& right : s.globalRight)
            right.clear();
        s.startupLock.store(0);
        s.collection.reset();
    }

    // The attribute lets the compiler check the arguments against the format, including the widths
    // passed for "*".
    int32_t print(DBGC::IConsoleOutput& printer, const char* format, ...) __attribute__((format(printf, 2, 3)));
    int32_t print(DBGC::IConsoleOutput& printer, const char* format, ...)
    {
        // The console's own formatter has no "*" widths.
        char text[DBGC::ConsoleChannels::kTextSize];
        va_list args;
        va_start(args, format);
        const int length = std::vsnprintf(text, sizeof(text), format, args);
        va_end(args);
        if (length < 0)
            return kFailed;
        // vsnprintf returns the length the whole text would have had, not what fitted. With a
        // buffer of 256 bytes, a length of 300 would write 255 characters and leave out the
        // terminating zero.
        const uint32_t written = std::min<uint32_t>(static_cast<uint32_t>(length), sizeof(text) - 1);
        return printer.write(text, written);
    }

    void dumpAccountLines(DBGC::IConsoleOutput& printer, const char* base, int32_t account)
    {
        // A negative width pads on the right: "Comment" has seven letters and is followed by three
        // blanks before the colon.
        for (const char* name : { "UserName", "UserType", "Comment" })
            print(printer, "%*s: %s\n", -10, name, accountText(base, name, account).c_str());
        // The console listing also serves a network port: never the password itself.
        const bool hasPassword = !accountText(base, "Password", account).empty();
        print(printer, "%*s: %s\n", -10, "Password", hasPassword ? "(set)" : "(empty)");
    }

    void dumpPanelAccess(DBGC::IConsoleOutput& printer, int32_t account)
    {
        struct Line {
            const char* name;
            const char* path;
        };
        constexpr Line kLines[] = {
            { "PanelAccess FaderBank", "UserAccount/TZ8/UserLevel/PanelAccess/FaderBank" },
            { "PanelAccess UserDefinedKeys", "UserAccount/TZ8/UserLevel/PanelAccess/UserDefinedKeys" },
            { "PanelAccess ONKeys", "UserAccount/TZ8/UserLevel/PanelAccess/ONKeys" },
        };
        for (const Line& line : kLines) {
            // These addresses are not kept in the state, since only this dump reads them; they are
            // resolved again for each call.
            const MMSAddress address = fieldAddress(FieldCollectionForPZ::kSecurityRow, line.path);
            print(printer, "%*s: %u\n", -20, line.name, readAt(address, account, 0));
        }
    }

    // Heading and rows take their widths from here, so both change together. They are passed
    // negated to align the text on the left.
    constexpr int32_t kColumnWidths[ZephraUserLevelFacade::kClassCount - 1] = { 4, 2, 5, 6, 4, 4, 5, 8, 5, 8 };

    void dumpChannelRights(DBGC::IConsoleOutput& printer, int32_t account)
    {
        State& s = state();
        const int32_t* w = kColumnWidths;
        print(printer, "%*s: %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s\n", -10, "", -w[0], "NAME", -w[1], "HA", -w[2],
            "INSEL", -w[3], "FX/GEQ", -w[4], "PROC", -w[5], "SEND", -w[6], "FADER", -w[7], "GAIN/PHY", -w[8], "OTHER",
            -w[9], "WITHSEND");
        for (const ChannelRights& row : kChannelRights) {
            for (uint32_t channel = 0; channel < row.dumpedChannels; ++channel) {
                // One word holds the bits of all classes but the send right, so a channel needs a
                // single read here.
                const uint32_t word = readAt(s.channelRight[row.kind], account, static_cast<int32_t>(channel));
                char cells[ZephraUserLevelFacade::kClassCount - 1];
                for (int32_t rightClass = 0; rightClass < ZephraUserLevelFacade::kClassWithSend; ++rightClass) {
                    const uint32_t bit = 1u << rightClass;
                    // "-" marks a class the kind does not have, "1" a granted and "0" a refused
                    // one. For "DCA" with mask 0x141 and the word 0x041, NAME and FADER show "1",
                    // OTHER shows "0" and the rest "-".
                    cells[rightClass] = (row.mask & bit) == 0 ? '-' : ((word & bit) != 0 ? '1' : '0');
                }
                const MMSAddress& send = s.sendRight[row.kind];
                // The send right is no bit of the word but a field of its own, and any value other
                // than 0 grants it.
                cells[ZephraUserLevelFacade::kClassWithSend] = !isResolved(send)
                    ? '-'
                    : (readAt(send, account, static_cast<int32_t>(channel)) != 0 ? '1' : '0');
                // Seven for the name, a blank and two for the number make up the ten of the
                // heading's first column.
                print(printer, "%*s %*u: %*c %*c %*c %*c %*c %*c %*c %*c %*c %*c\n", -7, row.element, 2, channel,
                    -w[0], cells[0], -w[1], cells[1], -w[2], cells[2], -w[3], cells[3], -w[4], cells[4], -w[5],
                    cells[5], -w[6], cells[6], -w[7], cells[7], -w[8], cells[8], -w[9], cells[9]);
            }
        }
    }

    void dumpGlobalRights(DBGC::IConsoleOutput& printer, int32_t account)
    {
        State& s = state();
        for (int32_t right = 0; right < ZephraUserLevelFacade::kRightCount; ++right) {
            for (int32_t subItem = 0; subItem < subItemCount(right); ++subItem) {
                // The second sub-item gets a line with a blank name below the first, so the rights
                // 0 to 3 take two lines each.
                const char* name = subItem == 0 ? kGlobalRights[right].dumpName : "";
                print(printer, "%*s: %u\n", -20, name, readAt(s.globalRight[right], account, subItem));
            }
        }
    }

} // namespace

int32_t ZephraUserLevelFacade::initializeUserLevel()
{
    State& s = state();
    // A second call is refused and leaves the running services untouched.
    if (s.initialised.load())
        return kFailed;
    s.collection = std::make_unique<FieldCollectionForPZ>();
    s.mutex = std::make_unique<MMSFUNC::RecursiveMutex>("UserLevelFilter");
    s.userLevel = std::make_unique<MMSFUNC::ExclusiveUserLevel>();
    s.filter = std::make_unique<MMSFUNC::ExclusiveUserLevelFilter>();
    // The tests stop at the first failure, and whatever was built by then is removed again, so
    // initialisation can be tried once more.
    if (!s.mutex->isValid() || s.userLevel->initialize(s.collection.get(), s.mutex.get()) != 0
        || s.filter->initialize(s.collection.get(), s.mutex.get()) != 0) {
        destroyServices();
        return kFailed;
    }
    ModelFramework::setUserLevelFilter(s.filter.get());

    const bool thisConsole = isThisConsoleMixerType(readCurrentMixerType());
    resolve(s.currentUser, FieldCollectionForPZ::kStaticSetupRow, "UserAccount/CurrentUserIndex");
    // For this console's own mixer type the rights slots stay empty, so isPermitted and
    // isChPermitted grant whatever right or class is in range.
    if (!thisConsole)
        resolveRightTables();
    resolve(s.consoleLock, FieldCollectionForPZ::kVolatileRow, "ConsoleLock/Lock");
    // The console's own lock must not depend on what the current user may change.
    s.consoleLock.setUserLevelExempt();
    // Must follow the two resolve calls above: it reads the current account and writes the lock.
    setStartupConsoleLock(thisConsole);
    // Only now may other threads ask, as the slots are no longer changed until teardown.
    s.initialised.store(true);
    return 0;
}

int32_t ZephraUserLevelFacade::finalizeUserLevel()
{
    // Nothing is tested first; without a prior initialisation, or when called twice, this clears
    // what is already empty.
    destroyServices();
    return 0;
}

MMSFUNC::IUserLevel* ZephraUserLevelFacade::getUserLevel() const
{
    State& s = state();
    // The state keeps ownership, so the pointer must not be used after finalizeUserLevel.
    return s.initialised.load() ? s.userLevel.get() : nullptr;
}

MMSFUNC::IUserLevelFilter* ZephraUserLevelFacade::getUserLevelFilter() const
{
    State& s = state();
    return s.initialised.load() ? s.filter.get() : nullptr;
}

bool ZephraUserLevelFacade::isPermitted(int32_t right, int32_t subItem) const
{
    State& s = state();
    // A number at or above kRightCount names no known right and is granted, whereas a negative one
    // is refused below.
    if (!s.initialised.load() || right >= kRightCount)
        return true;
    // The right is tested before the sub-item, whose limit depends on it: sub-item 1 passes for
    // right 2 and is refused for right 4.
    if (right < 0 || subItem < 0 || subItem >= subItemCount(right)) {
        K_DBGBRK();
        return false;
    }
    const MMSAddress& slot = s.globalRight[right];
    if (!isResolved(slot))
        return true;
    return readAt(slot, currentAccount(), subItem) != 0;
}

bool ZephraUserLevelFacade::isChPermitted(const ZephraChInfo& channel, int32_t rightClass) const
{
    State& s = state();
    if (!s.initialised.load())
        return true;
    if (rightClass < 0 || rightClass >= kClassCount) {
        K_DBGBRK();
        return false;
    }
    const MMSFUNC::ChannelRef reference(channel);
    // A reference that names no channel has nothing to restrict; the same holds below for a kind
    // without a row or slot.
    if (reference.isEmpty() || !reference.isValid())
        return true;
    const ChannelRights* row = channelRightsOf(reference.kind());
    if (row == nullptr)
        return true;
    // The row's kind is used as index here, which is within the tables because each row's kind was
    // also used to fill them.
    const MMSAddress& slot = rightClass == kClassWithSend ? s.sendRight[row->kind] : s.channelRight[row->kind];
    if (!isResolved(slot))
        return true;
    const uint32_t value = readAt(slot, currentAccount(), static_cast<int32_t>(reference.index()));
    if (rightClass == kClassWithSend)
        return value != 0;
    // Bits outside the mask do not count. For "Mono" with mask 0xD1, the value 0xFF leaves 0xD1
    // and grants kClassAll. The value 0x91 lacks bit 6: kClassAll is refused, while class 4 is
    // still granted.
    const uint32_t granted = value & row->mask;
    if (rightClass == kClassAll)
        return granted == row->mask;
    return (granted & (1u << rightClass)) != 0;
}

int32_t ZephraUserLevelFacade::notifyPermissionDenied() const
{
    // Only shows the warning; the caller has already asked for the permission and must itself give
    // up the action.
    showWarning("WMID_PERMISSION_DENIED");
    return 0;
}

uint8_t ZephraUserLevelFacade::getStartupLock() const
{
    // Needs no initialised test: the flag is 0 before initialisation and after teardown.
    return state().startupLock.load();
}

int32_t ZephraUserLevelFacade::releaseConsoleLock()
{
    State& s = state();
    if (!s.initialised.load())
        return kFailed;
    // The exchange lets one caller alone see the flag set, so the lock is written back once; later
    // calls change nothing and still return 0.
    if (s.startupLock.exchange(0) != 0) {
        MMSAddress lock = s.consoleLock;
        if (lock.setValue(KVariant(static_cast<uint8_t>(0)), 0) != 0)
            K_DBGBRK();
    }
    return 0;
}

int32_t ZephraUserLevelFacade::dumpAccount(DBGC::IConsoleOutput& printer, int32_t account) const
{
    if (!state().initialised.load())
        return kFailed;
    const bool thisConsole = isThisConsoleMixerType(readCurrentMixerType());
    dumpAccountLines(printer, accountPathBase(thisConsole), account);
    // The channel and global rights were not resolved for this mixer type, so its panel access is
    // listed instead.
    if (thisConsole) {
        dumpPanelAccess(printer, account);
        return 0;
    }
    print(printer, "-------------------------------\n");
    dumpChannelRights(printer, account);
    dumpGlobalRights(printer, account);
    return 0;
}

} // namespace ZEPHRA
