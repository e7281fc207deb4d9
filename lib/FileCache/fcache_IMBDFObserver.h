#pragma once

#include <cstdint>

namespace FILECACHE {

// Progress of reading (direction 0) and of writing or extracting (direction 1) an archive.
class IMBDFObserver {
public:
    virtual ~IMBDFObserver() = default;
    // finished is true on the last report of an operation (completion or abort).
    virtual void onMBDFProgressChanged(
        int32_t direction, uint32_t position, uint32_t total, const char* path, const char* text, bool finished)
        = 0;
    // Called once when a load, save or extraction fails.
    virtual void onMBDFFailed(int32_t direction, const char* path, int32_t result) = 0;
};

} // namespace FILECACHE
