#pragma once

#include <cstdint>

namespace MMS {
class IField;
}

namespace DeviceControl {

class IFacadeInterceptor;

// The record side of a broker item. The defaults refuse every change (0x8000000A) and answer
// 0, null or -1, which is what an item kind without that record reports.
class MmsItem {
public:
    virtual ~MmsItem() = default;
    virtual int32_t setItemField(MMS::IField* field);
    virtual int32_t setAuxiliary(void* auxiliary);
    virtual int32_t setItemState(int32_t state);
    virtual int32_t setAccessMode(int32_t accessMode);
    virtual int32_t setOwnerTask(uint16_t task);
    virtual int32_t addReference();
    virtual int32_t releaseReference();
    virtual int32_t setInterceptor(IFacadeInterceptor* interceptor);
    virtual MMS::IField* getItemField();
    virtual void* getAuxiliary();
    virtual int32_t getItemState();
    virtual uint32_t getReferenceCount();
    virtual int32_t getAccessMode();
    virtual uint16_t getOwnerTask();
    virtual IFacadeInterceptor* getInterceptor();

    void setRegisteringTask(uint16_t task) { m_registeringTask = task; }
    uint16_t getRegisteringTask() const { return m_registeringTask; }

private:
    uint16_t m_registeringTask = 0;
};

} // namespace DeviceControl
