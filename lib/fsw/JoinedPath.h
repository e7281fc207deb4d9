#pragma once

#include <memory>

namespace FSW {

// folder + "/" + name; get() is null when no memory was left.
class JoinedPath {
public:
    JoinedPath(const char* folder, const char* name);
    const char* get() const { return m_path.get(); }

private:
    std::unique_ptr<char[]> m_path;
};

} // namespace FSW
