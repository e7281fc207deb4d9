/*
 * Drops progress and failure reports, so that reporting code needs no null check.
 */
#include "FileCache/fcache_DummyMBDFObserver.h"

namespace FILECACHE {

void DummyMBDFObserver::onMBDFProgressChanged(int32_t, uint32_t, uint32_t, const char*, const char*, bool) { }

void DummyMBDFObserver::onMBDFFailed(int32_t, const char*, int32_t) { }

} // namespace FILECACHE
