#pragma once

#include "MMSFunc/mmsf_MMSAddress.h"
#include "lib/MMSFunc/config/ConsoleTestSupport.h"

#include <cstdint>
#include <memory>
#include <string>

class KVariant;

// The other family's accounts, whose rights the console keeps: mixer type 2 (forced; the product
// settings never make it current) over a Security field that holds its rights tables, with the
// static setup and volatile fields, registered with the broker while the object lives.
namespace OtherFamilyTest {

constexpr int32_t kOtherFamilyType = 2;

class OtherFamilyAccounts {
public:
    OtherFamilyAccounts();
    ~OtherFamilyAccounts();
    OtherFamilyAccounts(const OtherFamilyAccounts&) = delete;
    OtherFamilyAccounts& operator=(const OtherFamilyAccounts&) = delete;

    static MMSFUNC::MMSAddress address(int32_t row, const char* path);
    static void selectAccount(uint8_t account);
    // One value below "UserAccount/PZ/" at (account, item).
    static void store(const std::string& path, int32_t account, int32_t item, const KVariant& value);
    static void storeRight(const char* path, int32_t account, int32_t item, uint32_t value);

private:
    std::unique_ptr<ConsoleTest::ShippedFields> m_Fields;
};

} // namespace OtherFamilyTest
