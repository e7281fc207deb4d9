#pragma once

#include "FileCache/fcache_IMBDFObserver.h"

namespace FILECACHE {

// Stands in when a caller passes no observer.
class DummyMBDFObserver : public IMBDFObserver {
public:
    void onMBDFProgressChanged(int32_t direction, uint32_t position, uint32_t total, const char* path, const char* text,
        bool finished) override;
    void onMBDFFailed(int32_t direction, const char* path, int32_t result) override;
};

} // namespace FILECACHE
