/*
 * Moves the sync counters of one session and direction between a DirSyncCounters and the
 * "ConsoleStatus" field, and tells whether initial syncs are finished. Reads and writes build a
 * CounterPair for a list, pin its session, then step through the banks. The scene list always
 * comes before the library list, matching the order of the banks array. Nothing is rolled back on
 * failure, so an error can leave part of the counters transferred.
 */
#include "ZephraCoreServices/ZephraDirSyncCounters.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "klib/KVariant.h"

#include <string>
#include <vector>

namespace ZEPHRA {

namespace {

    // Negative as an int32_t, so the "< 0" tests catch it.
    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
    constexpr const char* kRoot = "ConsoleStatus";
    // Levels count path nodes from 0: in "CommSession/DirSyncTo/SceneList/InitSyncNum" the session
    // indexes node 0 and the bank node 2. Changing the path in counterPath means changing these
    // too.
    constexpr uint32_t kSessionLevel = 0;
    constexpr uint32_t kBankLevel = 2;

    std::string counterPath(DirSyncCounters::Direction direction, const char* list, const char* counter)
    {
        const std::string side = direction == DirSyncCounters::kToConsole ? "DirSyncTo/" : "DirSyncFrom/";
        return "CommSession/" + side + list + "/" + counter;
    }

    MMSFUNC::MMSAddress counterAddress(const MMSFUNC::FieldCollection& fields, DirSyncCounters::Direction direction,
        const char* list, const char* counter)
    {
        return MMSFUNC::MMSAddress(&fields, MMSFUNC::FieldCollectionForPZ::kConsoleStatusRow, kRoot,
            counterPath(direction, list, counter).c_str());
    }

    // The two counters of one list, pointed at one session; `atBank` then picks the bank.
    class CounterPair {
    public:
        // Members are initialised in declaration order, so both addresses exist before m_usable
        // sets their session index. Declaring m_usable first would call setIndex on unbuilt
        // objects.
        CounterPair(const MMSFUNC::FieldCollection& fields, DirSyncCounters::Direction direction, int32_t session,
            const char* list)
            : initSync(counterAddress(fields, direction, list, "InitSyncNum"))
            , requested(counterAddress(fields, direction, list, "RequestedNum"))
            , m_usable(initSync.depth() != 0 && requested.depth() != 0
                  && initSync.setIndex(kSessionLevel, session) >= 0 && requested.setIndex(kSessionLevel, session) >= 0)
        {
        }

        bool usable() const { return m_usable; }

        // Keeps the session set by the constructor, so one pair serves all banks.
        bool atBank(int32_t bank)
        {
            return initSync.setIndex(kBankLevel, bank) >= 0 && requested.setIndex(kBankLevel, bank) >= 0;
        }

        MMSFUNC::MMSAddress initSync;
        MMSFUNC::MMSAddress requested;

    private:
        bool m_usable;
    };

    // Stops at the first failure; banks already written keep their new values.
    int32_t writePairs(const MMSFUNC::FieldCollection& fields, DirSyncCounters::Direction direction, int32_t session,
        const char* list, const DirSyncCounters::Pair* pairs, int32_t count)
    {
        CounterPair counters(fields, direction, session, list);
        if (!counters.usable())
            return kFailed;
        for (int32_t bank = 0; bank < count; ++bank) {
            if (!counters.atBank(bank))
                return kFailed;
            if (counters.initSync.setValue(KVariant(pairs[bank].initSync), 0) < 0
                || counters.requested.setValue(KVariant(pairs[bank].requested), 0) < 0)
                return kFailed;
        }
        return 0;
    }

    int32_t readPairs(const MMSFUNC::FieldCollection& fields, DirSyncCounters::Direction direction, int32_t session,
        const char* list, DirSyncCounters::Pair* pairs, int32_t count)
    {
        CounterPair counters(fields, direction, session, list);
        if (!counters.usable())
            return kFailed;
        for (int32_t bank = 0; bank < count; ++bank) {
            if (!counters.atBank(bank))
                return kFailed;
            int32_t initResult = 0;
            int32_t requestedResult = 0;
            const KVariant initValue = counters.initSync.value(&initResult);
            const KVariant requestedValue = counters.requested.value(&requestedResult);
            // Both values are checked before either is stored, so a failing bank keeps its old
            // pair while earlier banks are already overwritten.
            if (initResult < 0 || requestedResult < 0)
                return kFailed;
            pairs[bank].initSync = static_cast<uint32_t>(initValue.getInteger());
            pairs[bank].requested = static_cast<uint32_t>(requestedValue.getInteger());
        }
        return 0;
    }

    bool isInitSyncDone(const MMSFUNC::FieldCollection& fields, DirSyncCounters::Direction direction, const char* list)
    {
        MMSFUNC::MMSAddress initSync = counterAddress(fields, direction, list, "InitSyncNum");
        // Wildcards on both levels make one address cover every session and bank. An address that
        // can't be built counts as done.
        if (initSync.depth() == 0 || initSync.setWildcard(kSessionLevel) < 0 || initSync.setWildcard(kBankLevel) < 0)
            return true;
        std::vector<KVariant> values;
        if (initSync.getValues(MMSFUNC::MMSAddress::kAccessValue, values) < 0)
            return true;
        // The 64-bit sum of unsigned counts can't wrap to 0 by accident; in 32 bits, two counts of
        // 0x80000000 would.
        uint64_t sum = 0;
        for (const KVariant& value : values)
            sum += static_cast<uint32_t>(value.getInteger());
        return sum == 0;
    }

} // namespace

bool DirSyncCounters::differs(const DirSyncCounters& other) const
{
    for (int32_t bank = 0; bank < kBanks; ++bank) {
        if (banks[bank].initSync != other.banks[bank].initSync || banks[bank].requested != other.banks[bank].requested)
            return true;
    }
    return false;
}

bool DirSyncCounters::isZero() const
{
    // A default-constructed object has all counts 0.
    return !differs(DirSyncCounters());
}

int32_t DirSyncCounters::writeToModel(const MMSFUNC::FieldCollection& fields, int32_t session, Direction direction) const
{
    if (session < 0 || session >= kSessions)
        return kFailed;
    const int32_t scenes = writePairs(fields, direction, session, "SceneList", banks, kSceneBanks);
    if (scenes < 0)
        return scenes;
    // Library banks start at index 2 of the array but at bank 0 of their own list, hence the
    // shifted pointer.
    return writePairs(fields, direction, session, "LibraryList", banks + kSceneBanks, kLibraryBanks);
}

int32_t DirSyncCounters::readFromModel(const MMSFUNC::FieldCollection& fields, int32_t session, Direction direction)
{
    if (session < 0 || session >= kSessions)
        return kFailed;
    // If the library read fails afterwards, the scene banks already hold the new values.
    const int32_t scenes = readPairs(fields, direction, session, "SceneList", banks, kSceneBanks);
    if (scenes < 0)
        return scenes;
    return readPairs(fields, direction, session, "LibraryList", banks + kSceneBanks, kLibraryBanks);
}

bool isSceneInitSyncDone(const MMSFUNC::FieldCollection& fields, DirSyncCounters::Direction direction)
{
    return isInitSyncDone(fields, direction, "SceneList");
}

bool isLibraryInitSyncDone(const MMSFUNC::FieldCollection& fields, DirSyncCounters::Direction direction)
{
    return isInitSyncDone(fields, direction, "LibraryList");
}

} // namespace ZEPHRA
