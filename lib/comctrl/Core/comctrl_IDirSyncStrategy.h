#pragma once

namespace ComControl {

// The file filter of a directory synchroniser: a file it excludes is neither compared nor sent.
class IDirSyncStrategy {
public:
    virtual ~IDirSyncStrategy() = default;
    virtual bool isExcluded(const char* fileName) const = 0;
};

} // namespace ComControl
