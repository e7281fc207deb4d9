#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace DeviceControl {
class IFacade;
}
namespace MMS {
class Field;
class IMutex;
}

// The shipped fields (data/Descriptor) registered with the process's broker under a prefix
// ("" for the editor, "Console/" for the test console), with one facade each.
namespace ComctrlTest {

// The 19 field names in table order; the first 18 are synchronised.
extern const char* const kFieldNames[19];
// The channel codes of the 18 synchronised fields.
extern const char* const kChannelCodes[18];
constexpr uint32_t kSynchronisedFields = 18;

// Brings up the operating-system layer and the broker once per process.
void ensureModelEnvironment();

class ShippedModel {
public:
    ShippedModel(const std::string& prefix, uint32_t subscriberId, std::vector<int32_t> fieldIndexes);
    ~ShippedModel();
    ShippedModel(const ShippedModel&) = delete;
    ShippedModel& operator=(const ShippedModel&) = delete;

    bool ready() const { return m_ready; }
    // The synchroniser's facade.
    DeviceControl::IFacade* facade(int32_t fieldIndex) const;
    // Another client's facade: what it writes is flagged for the synchroniser.
    DeviceControl::IFacade* writer(int32_t fieldIndex) const;
    MMS::Field* field(int32_t fieldIndex) const;
    // MD5 of the field's first root image written big-endian, as hex text.
    std::string digest(int32_t fieldIndex) const;

private:
    std::string m_prefix;
    std::unique_ptr<MMS::Field> m_fields[19];
    DeviceControl::IFacade* m_facades[19] = {};
    DeviceControl::IFacade* m_writers[19] = {};
    bool m_ready = false;
};

} // namespace ComctrlTest
