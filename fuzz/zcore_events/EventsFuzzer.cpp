// Reads untrusted argument texts of the console's events as the link thread hands them over: the
// first byte picks the handler ("NotifySyncStatus", "ChangeSelectedCH", "onSetWarningMessage")
// and the connection, the second the follow switch, the rest is the argument text. Only the
// connection's own counters may change, and the selected channel only to a parsed non-DAW id.
#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_FieldInfo.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraCoreServices/ZephraConsoleEvents.h"
#include "ZephraCoreServices/ZephraDirSyncCounters.h"
#include "klib/KVariant.h"
#include "os/os.h"
#include "support/ListStandIns.h"
#include "wmsg/ApplicationWarningRecords.h"
#include "wmsg/WarningManager.h"
#include "wmsg/WarningMessageTableStatic.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using MMSFUNC::FieldCollectionForPZ;

constexpr int32_t kTZ8 = 6;
// Session 0 belongs to this unit, so a session number is the unit minus 240.
constexpr uint32_t kFirstUnit = 240;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// The three fields the handlers touch, built from the shipped definitions.
class EventFields : public ListTest::ShippedRowFields {
public:
    EventFields()
        : ShippedRowFields(TZ8_DESCRIPTOR_DIR, { FieldCollectionForPZ::kStaticSetupRow,
                                                   FieldCollectionForPZ::kConsoleSetupRow,
                                                   FieldCollectionForPZ::kConsoleStatusRow })
    {
        check(isBuilt());
    }
};

// Built on the first input and kept for the run. What one input writes to the model is still there
// for the next, which is why each run starts by resetting the values it checks.
struct World {
    WMSG::WarningMessageTableStatic warnings;
    std::unique_ptr<EventFields> fields;

    World()
    {
        check(osInitialize() == OS_OK);
        check(ZEPHRA::ZephraProductInfo::getInstance().initialize() == 0);
        check(ZEPHRA::ZephraProductInfo::getInstance().setMixerType(kTZ8) == 0);
        uint32_t count = 0;
        const WMSG::WarningMessageRecord* records = WMSG::getApplicationWarningRecords(&count);
        warnings.setTable(WMSG::kApplicationTableName, records, count);
        check(WMSG::WarningManager::getInstance()->setMessageTable(&warnings) == 0);
        // Held by pointer so that the fields are built after the mixer type is set; a plain member
        // would be built before the constructor body runs.
        fields = std::make_unique<EventFields>();
    }
};

MMSFUNC::MMSAddress address(const EventFields& fields, int32_t row, const char* path)
{
    return MMSFUNC::MMSAddress(&fields, row, fields.fieldInfo(row)->fieldName, path);
}

// Wildcards in place of the indices let one address stand for the counter in all sessions, so a
// single read returns them together.
std::vector<KVariant> counters(const EventFields& fields, const char* path)
{
    MMSFUNC::MMSAddress counter = address(fields, FieldCollectionForPZ::kConsoleStatusRow, path);
    counter.setAllWildcards();
    std::vector<KVariant> values;
    check(counter.getValues(MMSFUNC::MMSAddress::kAccessValue, values) == 0);
    return values;
}

// Every counter of every session but the one given is 0 (values in session-major order).
void checkOnlySessionCounted(const EventFields& fields, int32_t session)
{
    for (const char* path : { "CommSession/DirSyncFrom/SceneList/InitSyncNum",
             "CommSession/DirSyncFrom/LibraryList/RequestedNum", "CommSession/DirSyncTo/SceneList/InitSyncNum",
             "CommSession/DirSyncTo/LibraryList/InitSyncNum" }) {
        const std::vector<KVariant> values = counters(fields, path);
        // The division turns a flat index into a session. If there were 15 sessions and 75 values,
        // perSession would be 5 and index 22 would belong to session 4.
        const size_t perSession = values.size() / ZEPHRA::DirSyncCounters::kSessions;
        const bool fromConsole = std::string(path).find("From") != std::string::npos;
        for (size_t i = 0; i < values.size(); ++i) {
            // Only the "From" counters of the given session may hold anything. The "To" counters
            // must be 0 for that session as well, and a session number that owns no counters
            // excuses none.
            if (!fromConsole || static_cast<int32_t>(i / perSession) != session)
                check(values[i].getInteger() == 0);
        }
    }
}

uint32_t selectedChannel(const EventFields& fields)
{
    KVariant value;
    check(address(fields, FieldCollectionForPZ::kConsoleSetupRow, "Common/SelectedCH").getValue(value) == 0);
    return static_cast<uint32_t>(value.getInteger());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static World world;
    // Both selector bytes must be there before they are read, and size - 2 would wrap around for a
    // shorter input.
    if (size < 2)
        return 0;
    const EventFields& fields = *world.fields;
    const uint8_t selector = data[0];
    // The copy ends the text with a NUL, which the raw input lacks. The handlers get no length, so
    // a NUL inside the input ends their text early.
    const std::string arguments(reinterpret_cast<const char*>(data + 2), size - 2);
    // The remainder by 3 picks the handler and the quotient picks the unit, so the two vary
    // independently. Selector 12 gives remainder 0 and quotient 4: a sync status from unit 244,
    // session 4.
    const uint32_t unit = kFirstUnit + selector / 3 % 16; // 255 is refused

    // Overwrites what an earlier input counted; otherwise checkOnlySessionCounted would abort over
    // another session's old values. The "To" side is not reset because no handler may change it.
    for (int32_t session = 0; session < ZEPHRA::DirSyncCounters::kSessions; ++session)
        check(ZEPHRA::DirSyncCounters().writeToModel(fields, session, ZEPHRA::DirSyncCounters::kFromConsole) == 0);
    MMSFUNC::MMSAddress follow
        = address(fields, FieldCollectionForPZ::kStaticSetupRow, "Editor/Synchronize/SyncSelectedCH/ConsoleToEditor");
    // Only the lowest bit counts: 1 and 3 switch following on, 0 and 2 switch it off.
    check(follow.setValue(KVariant(static_cast<int8_t>(data[1] & 1)), 0) >= 0);
    MMSFUNC::MMSAddress selected = address(fields, FieldCollectionForPZ::kConsoleSetupRow, "Common/SelectedCH");
    check(selected.setValue(KVariant(static_cast<uint32_t>(0)), 0) >= 0);

    switch (selector % 3) {
    case 0: {
        const int32_t result = ZEPHRA::handleNotifySyncStatus(fields, unit, arguments.c_str());
        // Refusal must happen for unit 255 and for no other, whatever the text holds. Selector 45
        // gets there: 45 / 3 % 16 is 15, and 240 + 15 is 255.
        check((unit == 255) == (result < 0));
        checkOnlySessionCounted(fields, static_cast<int32_t>(unit - kFirstUnit));
        break;
    }
    case 1: {
        // Must return 0 for any text and any unit, 255 included; a text that names no usable
        // channel shows only in the selection staying as it was.
        check(ZEPHRA::handleChangeSelectedCH(fields, unit, arguments.c_str()) == 0);
        const uint32_t now = selectedChannel(fields);
        // The selection was set to 0 above, so another value means that the handler changed it,
        // which it may do only with following switched on.
        if (now != 0) {
            check((data[1] & 1) != 0);
            check(ZEPHRA::ZephraChInfo(now).getKind() != ZEPHRA::ZephraChInfo::kDAW);
        }
        break;
    }
    default:
        // The result is not checked, since this case only has to come back without crashing.
        ZEPHRA::handleSetWarningMessage(fields, unit, arguments.c_str());
        break;
    }
    return 0;
}
