#pragma once

#include "FileCache/fcache_FirmwareHolder.h"

#include <cstdint>

namespace ZEPHRA {

// The console family's firmware image: any body, then the 17-byte trailer
// "Korvan TZ8 series", with all bytes summing to 0 modulo 256.
class ZephraFirmwareHolder : public FILECACHE::FirmwareHolder {
public:
    // Usable content only when it passes the image check. Reasons are ORed into result:
    // 0x80000004 nothing loaded, 0x80000001 checksum not 0, 0x80000002 trailer differs or the
    // image is too short to hold it. The content stays loaded in every case.
    bool isLoaded(int32_t* result) const override;
};

} // namespace ZEPHRA
