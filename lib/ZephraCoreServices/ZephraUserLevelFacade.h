#pragma once

#include <cstdint>

namespace DBGC {
class IConsoleOutput;
}
namespace MMSFUNC {
class IUserLevel;
class IUserLevelFilter;
}

namespace ZEPHRA {

class ZephraChInfo;

// The process-wide front door to the user accounts and to the model's write filter, and the
// answer to "may the current user do this?" before an editing action. Rights are stored only for
// the other family's accounts: on this console's mixer types every right check answers
// permitted and the write filter alone decides about model writes. Before initialisation every
// question answers permitted. Instances hold no state; make them where needed.
class ZephraUserLevelFacade {
public:
    static constexpr int32_t kRightCount = 23;
    static constexpr int32_t kClassCount = 11;
    // Right classes beyond the nine bits of a rights word.
    static constexpr int32_t kClassWithSend = 9;
    static constexpr int32_t kClassAll = 10;
    static constexpr int32_t kRightFileLoad = 21;
    static constexpr int32_t kRightNetwork = 13;

    virtual ~ZephraUserLevelFacade() = default;

    // Builds the account service and the write filter over a field collection of their own,
    // installs the filter as the model's, resolves the right tables (other family only) and sets
    // the console lock when the current account has a password. 0x80000000 when already
    // initialised or a service cannot be made (everything made is taken down again).
    static int32_t initializeUserLevel();
    // Removes the model's filter, then destroys the services; always 0.
    static int32_t finalizeUserLevel();

    // Null before initialisation.
    MMSFUNC::IUserLevel* getUserLevel() const;
    MMSFUNC::IUserLevelFilter* getUserLevelFilter() const;

    // Global right 0..22 and its sub-item (0 or 1 for rights 0 to 3, else 0). Rights above 22
    // are permitted; a negative right or an unknown sub-item is refused without a look-up.
    bool isPermitted(int32_t right, int32_t subItem = 0) const;
    // Right class 0..10 on a channel; a class outside that is refused without a look-up.
    bool isChPermitted(const ZephraChInfo& channel, int32_t rightClass) const;
    // Raises "WMID_PERMISSION_DENIED"; always 0.
    int32_t notifyPermissionDenied() const;

    // 1 while the console lock set at start-up is held.
    uint8_t getStartupLock() const;
    // Releases the console lock set at start-up (and only that one); 0x80000000 before
    // initialisation.
    int32_t releaseConsoleLock();
    // The debug console's listing of one account; passwords appear only as "(set)" or "(empty)".
    // 0x80000000 before initialisation.
    int32_t dumpAccount(DBGC::IConsoleOutput& printer, int32_t account) const;
};

} // namespace ZEPHRA
