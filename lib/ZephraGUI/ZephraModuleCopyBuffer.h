#pragma once

#include <cstdint>

namespace ZEPHRA {

// The GUI system's narrow access to the module copy buffer of the console core. Until the buffer
// itself is built the default access does nothing and answers 0x80000000.
class IModuleCopyBuffer {
public:
    virtual ~IModuleCopyBuffer() = default;
    virtual int32_t create() = 0;
    virtual int32_t release() = 0;
};

// The installed access, or the default one.
IModuleCopyBuffer& moduleCopyBuffer();
// Null reinstalls the default; the access is not owned.
void setModuleCopyBuffer(IModuleCopyBuffer* buffer);

} // namespace ZEPHRA
