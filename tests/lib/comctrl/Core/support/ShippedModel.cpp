/*
 * Builds fields from their XML definitions, registers them with the process-wide broker under
 * prefix plus name and opens two facades on each. A field's place in kFieldNames is also its index
 * in the three member arrays, and slots that were not asked for stay null. A field that fails
 * makes ready() false, but the remaining ones are still tried, so check ready() before using the
 * facades.
 */
#include "ShippedModel.h"

#include "devctrl/IFacade.h"
#include "devctrl/MMSBroker.h"
#include "devctrl/devctrl_MMSMutex.h"
#include "klib/Md5.h"
#include "mms/Field.h"
#include "mms/MmsDefinitionReader.h"
#include "os/os.h"

#include <cstdio>
#include <cstring>
#include <mutex>

namespace ComctrlTest {

// The order is a contract: callers pick fields by index, and the channel codes follow the same
// order.
const char* const kFieldNames[19] = { "Mixing", "Processing", "FX", "Setup", "StaticSetup", "Security", "Volatile",
    "Status", "Calibration", "Property", "SceneList", "SceneStatus", "SceneInfo", "PresetInfo", "ProjectInfo",
    "ConsoleSetup", "Diagnostics", "ConsoleStatus", "Fading" };
// Runs parallel to kFieldNames, so index 3 pairs "Setup" with "SUP"; "Fading" at index 18 has no
// code.
const char* const kChannelCodes[18] = { "MIX", "PRC", "FX", "SUP", "STA", "SEC", "VOL", "STS", "CAL", "PRO", "SCL",
    "SCS", "SCN", "PST", "PRJ", "CST", "DIG", "CSS" };

namespace {

    // The broker and the fields built here share this one lock, created on first use.
    MMS::IMutex* modelLock()
    {
        static DeviceControl::MMSMutex lock;
        return &lock;
    }

    // The size includes the terminating zero: "FX" gives 3.
    uint32_t sizeWithTerminator(const char* text)
    {
        return static_cast<uint32_t>(std::strlen(text) + 1);
    }

} // namespace

void ensureModelEnvironment()
{
    static std::once_flag once;
    std::call_once(once, [] {
        osInitialize();
        DeviceControl::MMSBroker::getInstance()->initialize(modelLock(), nullptr);
    });
}

ShippedModel::ShippedModel(const std::string& prefix, uint32_t subscriberId, std::vector<int32_t> fieldIndexes)
    : m_prefix(prefix)
{
    ensureModelEnvironment();
    DeviceControl::MMSBroker* broker = DeviceControl::MMSBroker::getInstance();
    m_ready = true;
    // Each index must lie in 0 to 18, since it goes straight into the name table and the member
    // arrays.
    for (int32_t index : fieldIndexes) {
        const char* name = kFieldNames[index];
        auto field = std::make_unique<MMS::Field>(nullptr, modelLock());
        // Index 2 reads mms_FX.xml; with the prefix "Console/" that field is then registered as
        // "Console/FX".
        const std::string file = std::string("mms_") + name + ".xml";
        const char* directory = TZ8_DESCRIPTOR_DIR;
        if (mmsBuildFieldFromXmlFile(field.get(), name, sizeWithTerminator(name), name, sizeWithTerminator(name),
                directory, sizeWithTerminator(directory), file.c_str(), sizeWithTerminator(file.c_str()),
                kMmsDefinitionModeActivate)
            != 0) {
            m_ready = false;
            continue;
        }
        const std::string registered = m_prefix + name;
        if (broker->registerField(field.get(), registered.c_str(), DeviceControl::MMSBroker::kAccessReadWrite, 0) != 0
            || broker->openFacade(&m_facades[index], registered.c_str(), 1, 0, 1, subscriberId) < 0
            || broker->openFacade(&m_writers[index], registered.c_str(), 1, 0, 1, subscriberId + 0x100) < 0) {
            m_ready = false;
            continue;
        }
        m_fields[index] = std::move(field);
    }
}

ShippedModel::~ShippedModel()
{
    DeviceControl::MMSBroker* broker = DeviceControl::MMSBroker::getInstance();
    // Facades are closed before their field is unregistered, because they were opened on its
    // registered name.
    for (int32_t index = 0; index < 19; ++index) {
        const std::string registered = m_prefix + kFieldNames[index];
        if (m_facades[index] != nullptr)
            broker->closeFacade(&m_facades[index], registered.c_str());
        if (m_writers[index] != nullptr)
            broker->closeFacade(&m_writers[index], registered.c_str());
        if (m_fields[index]) {
            // The broker wants the address of a pointer, so it gets a local copy; the unique_ptr
            // keeps ownership and deletes the field after this body.
            MMS::IField* field = m_fields[index].get();
            broker->unregisterField(&field, registered.c_str());
        }
    }
}

DeviceControl::IFacade* ShippedModel::facade(int32_t fieldIndex) const
{
    return m_facades[fieldIndex];
}

DeviceControl::IFacade* ShippedModel::writer(int32_t fieldIndex) const
{
    return m_writers[fieldIndex];
}

MMS::Field* ShippedModel::field(int32_t fieldIndex) const
{
    return m_fields[fieldIndex].get();
}

std::string ShippedModel::digest(int32_t fieldIndex) const
{
    DeviceControl::IFacade* facade = m_facades[fieldIndex];
    char root[25] = {};
    uint32_t size = 0;
    // The steps depend on each other: the root name is needed for the size, and the size for the
    // buffer. A failure gives an empty string, so two failed digests compare equal.
    if (facade == nullptr || facade->getRootName(root, 0) < 0
        || facade->getNodeImageSize(&size, root, nullptr, 0, 1) < 0)
        return "";
    std::vector<uint8_t> image(size);
    uint32_t written = 0;
    if (facade->writeNodeImage(image.data(), &written, size, root, nullptr, nullptr, 0, 1, 0, 2, 0, nullptr) < 0)
        return "";
    Md5Context context;
    md5Init(&context);
    md5Update(&context, image.data(), written);
    uint8_t digest[16];
    md5Final(digest, &context);
    std::string text;
    // Two digits and the terminator: byte 10 becomes "0a", and the 16 bytes give 32 characters.
    char hex[3];
    for (uint8_t byte : digest) {
        std::snprintf(hex, sizeof hex, "%02x", byte);
        text += hex;
    }
    return text;
}

} // namespace ComctrlTest
