#pragma once

#include "FileCache/fcache_InflateStream.h"

#include <string>

namespace FILECACHE {

// What the entries restored by one extraction share: one inflate stream, reset
// for every file, and one warning about bytes the reader ignores (non-zero
// reserved fields or padding, data after a compressed stream's end), so that
// files of other writers stay readable without a flood of log lines.
class ExtractionSession {
public:
    InflateStream& inflater() { return m_inflater; }
    // Logs "[W]" for the first such entry of the session only.
    void noteIgnoredBytes(const std::string& entryPath);

private:
    InflateStream m_inflater;
    bool m_warned = false;
};

} // namespace FILECACHE
