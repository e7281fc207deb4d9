#pragma once

#include "comctrl/Core/comctrl_FileAccessor.h"

#include <cstdint>

namespace ZEPHRA {

// The console link's files of one bank folder. A received file taking its name and a file the
// console deletes change the bank: each is a bank change, in turn with the others, so that no
// change's undo takes away what the console sent. Partial files stay the link's own.
class LinkBankFileAccessor : public ComControl::FileAccessor {
public:
    int32_t deleteFile(uint32_t handle, const char* relativePath) override;
    int32_t rename(uint32_t handle, const char* from, const char* to) override;
};

} // namespace ZEPHRA
