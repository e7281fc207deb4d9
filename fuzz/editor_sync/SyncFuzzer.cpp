// Untrusted input of the "Sync" thread, without a connection. The first byte chooses:
// - even: a console event. The second byte picks a known name (past the table: the name is the
//   text up to the first zero byte); the rest is the argument text.
// - odd: one meter block: control, meter point, two unused bytes, first element and element
//   count (big-endian), then the elements.
// Only the known names may succeed, and a meter block only for a point of the meter pool with a
// type the pool keeps; nothing is written outside the pool's arrays.
#include "KMDP/IClientMeterDataAccessor.h"
#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_FieldInfo.h"
#include "TMS/tms.h"
#include "ZephraCore/ZephraMeterPool.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "devctrl/MMSBroker.h"
#include "devctrl/devctrl_MMSMutex.h"
#include "editor/ZephraClientSyncThread.h"
#include "support/ListStandIns.h"
#include "wmsg/ApplicationWarningRecords.h"
#include "wmsg/WarningManager.h"
#include "wmsg/WarningMessageTableStatic.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

using MMSFUNC::FieldCollectionForPZ;

constexpr int32_t kTZ8 = 6;
constexpr int32_t kFailed = ZEPHRA::ZephraClientSyncThread::kFailed;
constexpr uint32_t kUnit = ZEPHRA::ZephraClientSyncThread::kOriginId;
constexpr size_t kBlockHeader = 8;

const char* const kNames[] = { "KeepAlive", "ChangeSelectedCH", "UpdateSelectedScene", "NotifySyncStatus",
    "onSetClientType", "onRecalledScene", "onSetWarningMessage", "onSynchronized" };
constexpr size_t kNameCount = sizeof kNames / sizeof kNames[0];

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// The fields the event handlers touch, registered with the broker so the thread's field table
// finds them.
struct World {
    DeviceControl::MMSMutex modelLock;
    WMSG::WarningMessageTableStatic warnings;
    std::unique_ptr<ListTest::ShippedRowFields> fields;
    std::unique_ptr<ZEPHRA::ZephraClientSyncThread> sync;

    World()
    {
        check(tmsInitialize() == 0); // the operating-system layer included
        check(ZEPHRA::ZephraProductInfo::getInstance().initialize() == 0);
        check(ZEPHRA::ZephraProductInfo::getInstance().setMixerType(kTZ8) == 0);
        uint32_t count = 0;
        const WMSG::WarningMessageRecord* records = WMSG::getApplicationWarningRecords(&count);
        warnings.setTable(WMSG::kApplicationTableName, records, count);
        check(WMSG::WarningManager::getInstance()->setMessageTable(&warnings) == 0);
        DeviceControl::MMSBroker* broker = DeviceControl::MMSBroker::getInstance();
        check(broker->initialize(&modelLock, nullptr) == 0);
        const int32_t rows[] = { FieldCollectionForPZ::kSetupRow, FieldCollectionForPZ::kStaticSetupRow,
            FieldCollectionForPZ::kConsoleSetupRow, FieldCollectionForPZ::kConsoleStatusRow };
        fields = std::make_unique<ListTest::ShippedRowFields>(TZ8_DESCRIPTOR_DIR, std::vector<int32_t>(rows, rows + 4));
        check(fields->isBuilt());
        for (int32_t row : rows)
            check(broker->registerField(fields->facade(row), fields->fieldInfo(row)->fieldName,
                      DeviceControl::MMSBroker::kAccessReadWrite, 0)
                == 0);
        check(MMSFUNC::openFacades() == 0);
        sync = std::make_unique<ZEPHRA::ZephraClientSyncThread>();
    }
};

uint16_t word(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
}

void runEvent(ZEPHRA::ZephraClientSyncThread& sync, const uint8_t* data, size_t size)
{
    if (size == 0)
        return;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string name;
    std::string text;
    if (data[0] < kNameCount) {
        name = kNames[data[0]];
        text = rest.c_str();
    } else {
        const size_t end = rest.find('\0');
        name = rest.substr(0, end);
        text = end == std::string::npos ? std::string() : std::string(rest.c_str() + end + 1);
    }
    bool known = false;
    for (const char* each : kNames)
        known = known || name == each;
    const int32_t result = sync.execute(kUnit, name.c_str(), text.c_str());
    if (!known)
        check(result == kFailed);
}

void runMeterBlock(ZEPHRA::ZephraClientSyncThread& sync, const uint8_t* data, size_t size)
{
    if (size < kBlockHeader)
        return;
    KMDP::KMDPBlockHeader header {};
    header.control = data[0];
    header.type = static_cast<uint8_t>(data[0] & 0x1F);
    header.meterPoint = data[1];
    header.firstElement = word(data + 4);
    header.elementCount = word(data + 6);
    const uint32_t length = static_cast<uint32_t>(size - kBlockHeader);
    const int32_t result = sync.putMeterBlock(&header, data + kBlockHeader, length);
    if (header.meterPoint >= ZEPHRA::ZephraMeterPool::kCategoryCount || header.type > 2)
        check(result == kFailed);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static World world;
    if (size < 1)
        return 0;
    if ((data[0] & 1) == 0)
        runEvent(*world.sync, data + 1, size - 1);
    else
        runMeterBlock(*world.sync, data + 1, size - 1);
    return 0;
}
