// Reads untrusted bytes as a user-account file of the console (a rights template or a saved set
// of accounts): the first byte picks the record kind (1 rights, 2 account, 3 the whole field),
// the next two the source and target accounts (5 is none), the rest is the file. A refused file
// leaves the Security field byte for byte as it was.
#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/config/mmsf_UserLevelImplForPZ.h"
#include "MMSFunc/mmsf_DataSnapshot.h"
#include "MMSFunc/mmsf_FieldInfo.h"
#include "support/ListStandIns.h"
#include "support/ScratchFolder.h"

#include "ZephraCore/ZephraProductInfo.h"
#include "mms/Field.h"
#include "os/os.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int32_t kTZ8 = 6;
constexpr int32_t kSecurity = MMSFUNC::FieldCollectionForPZ::kSecurityRow;
constexpr uint8_t kAccountChoices = 6;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// A running Security field of the shipped definition at its row of the console's table.
class SecurityOnly : public MMSFUNC::FieldCollection {
public:
    SecurityOnly()
        : m_field(ListTest::buildShippedField(TZ8_DESCRIPTOR_DIR, m_table.fieldInfo(kSecurity)->fieldName))
    {
        check(m_field != nullptr);
    }
    MMS::IField* facade(int32_t index) const override { return index == kSecurity ? m_field.get() : nullptr; }
    const MMSFUNC::FieldInfo* fieldInfo(int32_t index) const override { return m_table.fieldInfo(index); }
    int32_t fieldCount() const override { return MMSFUNC::FieldCollectionForPZ::kFieldCount; }
    int32_t reserved4() const override { return 0; }

private:
    MMSFUNC::FieldCollectionForPZ m_table;
    std::unique_ptr<MMS::Field> m_field;
};

// The process works in a scratch root; the product's user-account folder lies below it.
struct World {
    std::string root = FuzzSupport::scratchFolder("mmsfunc-useraccounts-fuzz");
    std::string folder;

    World()
    {
        check(chdir(root.c_str()) == 0);
        check(osInitialize() == OS_OK);
        check(ZEPHRA::ZephraProductInfo::getInstance().initialize() == 0);
        check(ZEPHRA::ZephraProductInfo::getInstance().setMixerType(kTZ8) == 0);
        folder = ZEPHRA::ZephraProductInfo::getInstance().getDataFolder(6, 1);
        fs::create_directories(folder);
    }
};

std::string image(const SecurityOnly& fields)
{
    MMSFUNC::DataSnapshot snapshot;
    check(snapshot.capture(fields.facade(kSecurity), nullptr) == 0);
    return std::string(reinterpret_cast<const char*>(snapshot.data()), snapshot.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static World world;
    static SecurityOnly fields;
    static MMSFUNC::UserLevelImplForPZ accounts;
    static const bool initialised = accounts.initialize(&fields) == 0;
    check(initialised);
    if (size < 3)
        return 0;
    check(ListTest::writeFile(
        world.folder + "/Input.tz8u", std::string(reinterpret_cast<const char*>(data) + 3, size - 3)));
    const std::string before = image(fields);
    const int32_t kind = data[0] % 3 + 1;
    const int32_t source = data[1] % kAccountChoices;
    const int32_t target = data[2] % kAccountChoices;
    if (accounts.loadFile("Input.tz8u", kind, source, target) != 0)
        check(image(fields) == before);
    return 0;
}
