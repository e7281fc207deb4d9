/*
 * Gives the console-table tests real fields built from the shipped XML definitions and starts the
 * layers those fields need. The global environment starts the operating-system layer, the product
 * settings and the broker before the first test. ShippedFields then builds the requested fields
 * into slots by table index, using the same lock that the broker was given. Registering them with
 * the broker is a separate step, which the destructor undoes.
 */
#include "ConsoleTestSupport.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/config/mmsf_StereoLinkControl.h"
#include "MMSFunc/mmsf_FieldInfo.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "devctrl/MMSBroker.h"
#include "devctrl/devctrl_MMSMutex.h"
#include "mms/Field.h"
#include "mms/MmsDefinitionReader.h"
#include "os/os.h"
#include "wmsg/WarningManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace ConsoleTest {

namespace {

    constexpr int32_t kTZ8 = 6;

    class ConsoleEnvironment : public ::testing::Environment {
    public:
        void SetUp() override
        {
            // A failed ASSERT leaves SetUp at once, so the later steps do not run on a layer that
            // did not start.
            ASSERT_EQ(osInitialize(), OS_OK);
            // The test folder holds no settings file: the product settings keep their defaults.
            ASSERT_EQ(ZEPHRA::ZephraProductInfo::getInstance().initialize(), 0);
            ASSERT_EQ(ZEPHRA::ZephraProductInfo::getInstance().setMixerType(kTZ8), 0);
            ASSERT_EQ(DeviceControl::MMSBroker::getInstance()->initialize(modelLock(), nullptr), 0);
        }
        // The broker, the product settings and the operating-system layer outlive the tests: the
        // field table keeps its mutex for the life of the process.
        void TearDown() override { WMSG::WarningManager::getInstance()->release(); }
    };

    // Runs during static initialisation, before the tests start. gtest takes ownership of the
    // environment, so it must not be deleted here; the variable just gives the call a place to
    // run.
    const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new ConsoleEnvironment);

    // The lengths handed to the XML reader include the terminating zero: "Mixing" gives 7, not 6.
    uint32_t sizeWithTerminator(const char* text)
    {
        return static_cast<uint32_t>(std::strlen(text) + 1);
    }

    std::unique_ptr<MMS::Field> buildShippedField(const char* name, int32_t fieldIndex,
        const ShippedFields::WhileConfiguring& whileConfiguring, const char* directory,
        MMS::IEventFlagTrigger* trigger)
    {
        auto field = std::make_unique<MMS::Field>(trigger, modelLock());
        const std::string file = std::string("mms_") + name + ".xml";
        // With a callback the field is only prepared, so the callback can still register things on
        // it, and endConfigure below completes it. Without one the reader activates the field
        // straight away.
        const uint8_t mode = whileConfiguring ? kMmsDefinitionModePrepare : kMmsDefinitionModeActivate;
        int32_t result
            = mmsBuildFieldFromXmlFile(field.get(), name, sizeWithTerminator(name), name, sizeWithTerminator(name),
                directory, sizeWithTerminator(directory), file.c_str(), sizeWithTerminator(file.c_str()), mode);
        EXPECT_EQ(result, 0) << file;
        if (result == 0 && whileConfiguring) {
            whileConfiguring(field.get(), fieldIndex);
            result = field->endConfigure(1);
            EXPECT_EQ(result, 0) << file;
        }
        // A field that failed to build becomes null, so facade() answers for it as for one that
        // was not asked for; the failed check above has already marked the test.
        return result == 0 ? std::move(field) : nullptr;
    }

    const char* tableName(int32_t fieldIndex)
    {
        // The collection is a temporary that is gone when this returns, so the name has to live in
        // table data that outlasts it.
        return MMSFUNC::FieldCollectionForPZ().fieldInfo(fieldIndex)->fieldName;
    }

    using ZEPHRA::ZephraChInfo;

    class PairLinks : public MMSFUNC::IStereoLinkControl {
    public:
        bool isLinked(const ZephraChInfo& channel) override { return partnerNumber(channel) >= 0; }
        int32_t getPartner(const ZephraChInfo& channel, ZephraChInfo& partner) override
        {
            // Cleared first, so that after a failure the caller does not go on with an old
            // partner.
            partner = ZephraChInfo();
            const int32_t number = partnerNumber(channel);
            if (number < 0)
                return kFailed;
            partner = ZephraChInfo(channel.getKind(), number);
            return 0;
        }

    private:
        static int32_t partnerNumber(const ZephraChInfo& channel)
        {
            const int32_t number = channel.getNumber();
            // XOR with 1 swaps the two numbers of a pair: 2 becomes 3 and 3 becomes 2.
            if (channel.getKind() == ZephraChInfo::kInput && (number == 2 || number == 3))
                return number ^ 1;
            // Mixes 0 and 1 swap in the same way. A negative number stays negative (-1 becomes
            // -2), so the callers still take it as not linked.
            if (channel.getKind() == ZephraChInfo::kMix && number < 2)
                return number ^ 1;
            return -1;
        }
    };

} // namespace

void linkDescriptorFolder()
{
    // Passing an error code keeps a failed link from throwing, for instance when another test
    // process makes the link between the check and the call.
    std::error_code ignored;
    if (!std::filesystem::exists("Descriptor"))
        std::filesystem::create_directory_symlink(TZ8_DESCRIPTOR_DIR, "Descriptor", ignored);
}

std::unique_ptr<MMSFUNC::IStereoLinkControl> makePairLinks(MMSFUNC::FieldCollection&)
{
    return std::make_unique<PairLinks>();
}

MMS::IMutex* modelLock()
{
    // Built on the first call, so it is ready whichever caller comes first, the environment or a
    // field.
    static DeviceControl::MMSMutex lock;
    return &lock;
}

ShippedFields::ShippedFields(std::initializer_list<int32_t> fieldIndexes)
    : ShippedFields(fieldIndexes, WhileConfiguring())
{
}

ShippedFields::ShippedFields(std::initializer_list<int32_t> fieldIndexes, const WhileConfiguring& whileConfiguring)
{
    build(fieldIndexes, whileConfiguring, {}, nullptr);
}

ShippedFields::ShippedFields(
    std::initializer_list<int32_t> fieldIndexes, const std::map<int32_t, std::string>& fixtureFolders)
{
    build(fieldIndexes, WhileConfiguring(), fixtureFolders, nullptr);
}

ShippedFields::ShippedFields(std::initializer_list<int32_t> fieldIndexes, MMS::IEventFlagTrigger* trigger)
{
    build(fieldIndexes, WhileConfiguring(), {}, trigger);
}

void ShippedFields::build(std::initializer_list<int32_t> fieldIndexes, const WhileConfiguring& whileConfiguring,
    const std::map<int32_t, std::string>& fixtureFolders, MMS::IEventFlagTrigger* trigger)
{
    for (int32_t index : fieldIndexes) {
        // An index outside the table is skipped without failing the test.
        if (index < 0 || index >= kFields)
            continue;
        const auto fixture = fixtureFolders.find(index);
        const char* folder = fixture != fixtureFolders.end() ? fixture->second.c_str() : TZ8_DESCRIPTOR_DIR;
        // An index listed twice is built twice, and the second field replaces the first.
        m_fields[index] = buildShippedField(tableName(index), index, whileConfiguring, folder, trigger);
    }
}

ShippedFields::~ShippedFields()
{
    if (!m_registered)
        return;
    // The destructor body runs before the members are destroyed, so the broker lets go of each
    // field before its unique_ptr frees it.
    DeviceControl::MMSBroker* broker = DeviceControl::MMSBroker::getInstance();
    for (int32_t index = 0; index < kFields; ++index) {
        if (m_fields[index]) {
            // unregisterField takes the address of a pointer, so it gets a local copy and the
            // owning unique_ptr stays untouched.
            MMS::IField* field = m_fields[index].get();
            EXPECT_EQ(broker->unregisterField(&field, tableName(index)), 0) << tableName(index);
        }
    }
}

MMS::IField* ShippedFields::facade(int32_t fieldIndex) const
{
    return fieldIndex >= 0 && fieldIndex < kFields ? m_fields[fieldIndex].get() : nullptr;
}

const MMSFUNC::FieldInfo* ShippedFields::fieldInfo(int32_t fieldIndex) const
{
    // Answers from the console's table whether or not the field was built, so a row can exist
    // where facade() gives null.
    return MMSFUNC::FieldCollectionForPZ().fieldInfo(fieldIndex);
}

int32_t ShippedFields::fieldCount() const
{
    return kFields;
}

void ShippedFields::registerWithBroker()
{
    DeviceControl::MMSBroker* broker = DeviceControl::MMSBroker::getInstance();
    for (int32_t index = 0; index < kFields; ++index) {
        if (!m_fields[index])
            continue;
        ASSERT_EQ(broker->registerField(
                      m_fields[index].get(), tableName(index), DeviceControl::MMSBroker::kAccessReadWrite, 0),
            0)
            << tableName(index);
    }
    m_registered = true;
}

} // namespace ConsoleTest
