#pragma once

// What the project file's sources share: the file layer's names, the record's root, the
// reading direction of the reports, the record's field factory and the checks around an
// extraction or a save.

#include <atomic>
#include <cstdint>
#include <string>

namespace FILECACHE {
class FileAccessor;
class IMBDFObserver;
class MBDF;
}

namespace MMSFUNC {

class LockedFieldFactory;

namespace ProjectFileShared {

    using FILECACHE::FileAccessor;
    using FILECACHE::IMBDFObserver;
    using FILECACHE::MBDF;

    constexpr const char* kInfoRoot = "Root";
    constexpr int32_t kReading = 0;

    LockedFieldFactory& projectInfoFactory();
    bool isAborted(const std::atomic<uint8_t>* abortFlag);
    bool isReadable(const std::string& path);

} // namespace ProjectFileShared

} // namespace MMSFUNC
