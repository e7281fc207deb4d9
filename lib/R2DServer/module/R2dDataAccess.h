#pragma once

#include <cstdint>

class KVariant;

namespace R2D {

// The time stamp of one fault event (152 bytes as stored in the fault history).
struct R2dFaultStamp {
    uint8_t kind;
    uint8_t zero0;
    uint16_t powerOnCount;
    uint32_t upTimeSeconds;
    uint8_t year;  // year - 1900, low 8 bits
    uint8_t month;  // 1 to 12 as given by the date source
    uint8_t day;
    uint8_t hour;
    uint8_t minute;
    uint8_t second;
    uint8_t zero1[2];
    char supplement[129];
    uint8_t zero2[3];
    uint32_t word;
};
static_assert(sizeof(R2dFaultStamp) == 152, "the fault stamp is 152 bytes");

// One logged sensor value: which item, element and name it belongs to.
struct R2dSensorChannel {
    uint32_t itemIndex;
    uint32_t itemId;
    char name[201];
    uint32_t nameSize;  // length + 1, 0 for an empty name
    uint32_t row;
    uint32_t column;
};

class IR2dDevStatusAccess
{
public:
    virtual int32_t getStatus(uint32_t index, int32_t& out) = 0;
    virtual int32_t setStatus(uint32_t index, int32_t value) = 0;
    virtual ~IR2dDevStatusAccess() = default;
};

class IR2dDevInfoAccess
{
public:
    virtual int32_t getInfo(uint32_t index, int32_t& out) = 0;
    virtual int32_t setInfo(uint32_t index, int32_t value) = 0;

protected:
    ~IR2dDevInfoAccess() = default;
};

class IR2dMeterAccess
{
public:
    virtual int32_t getMeter(uint32_t frame, void* destination) = 0;
    virtual int32_t setMeter(uint32_t frame, const void* source) = 0;
    virtual ~IR2dMeterAccess() = default;
};

// The copy selector: 0 or 1 one copy; 255 both copies on writes, copy 0 unacknowledged on reads.
class IR2dParameterAccess
{
public:
    static constexpr uint8_t kBothCopies = 255;

    virtual ~IR2dParameterAccess() = default;
    virtual int32_t importStatistics(const uint8_t* data, uint32_t length) = 0;
    virtual int32_t exportStatistics(uint8_t* buffer, uint32_t length) = 0;
    virtual uint32_t statisticsSize() = 0;
    virtual int32_t startStatistics() = 0;
    virtual int32_t stopStatistics() = 0;
    virtual int32_t getValue(uint8_t selector, uint32_t item, uint32_t row, uint32_t column, KVariant& out) = 0;
    virtual int32_t setValue(uint8_t selector, uint32_t item, uint32_t row, uint32_t column, const KVariant& value) = 0;
    virtual int32_t recordFault(uint8_t selector, uint32_t item, uint32_t row, uint32_t column, const KVariant& value,
                                const R2dFaultStamp& stamp) = 0;
    virtual int32_t getSensorChannel(R2dSensorChannel& out, uint32_t channel) = 0;
};

// Non-owning pointers to the three diagnostics objects.
class R2dDataAccessor
{
public:
    R2dDataAccessor(IR2dDevStatusAccess* device, IR2dParameterAccess* parameters, IR2dMeterAccess* meters)
        : m_device(device), m_parameters(parameters), m_meters(meters)
    {
    }
    R2dDataAccessor(const R2dDataAccessor&) = delete;
    R2dDataAccessor& operator=(const R2dDataAccessor&) = delete;
    virtual ~R2dDataAccessor() = default;

    IR2dDevStatusAccess* device() const { return m_device; }
    // The device object's second interface.
    IR2dDevInfoAccess* deviceInfo() const { return dynamic_cast<IR2dDevInfoAccess*>(m_device); }
    IR2dParameterAccess* parameters() const { return m_parameters; }
    IR2dMeterAccess* meters() const { return m_meters; }

private:
    IR2dDevStatusAccess* m_device;
    IR2dParameterAccess* m_parameters;
    IR2dMeterAccess* m_meters;
};

} // namespace R2D
