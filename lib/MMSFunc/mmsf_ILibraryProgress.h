#pragma once

namespace MMSFUNC {

// Told once per entry while a list loads a folder that may hold items of the other console
// family (a project's extracted banks); null texts when the step names nothing.
class ILibraryProgress {
public:
    virtual ~ILibraryProgress() = default;
    virtual void onProgress(const char* path, const char* message, bool finished) = 0;
};

} // namespace MMSFUNC
