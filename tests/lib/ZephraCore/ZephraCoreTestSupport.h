#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

// Every test program brings the thread layer up and initialises the product settings once;
// tests choose the mixer type they need.
namespace ZephraCoreTest {

constexpr int32_t kFailed = static_cast<int32_t>(0x80000000);

// Sets the current mixer type of the product settings for the scope.
class MixerTypeScope {
public:
    explicit MixerTypeScope(int32_t type);
    ~MixerTypeScope();

private:
    int32_t m_Previous;
};

// A fresh folder below the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return m_Path; }
    std::string file(const std::string& name) const { return m_Path + "/" + name; }
    void write(const std::string& name, const std::string& bytes) const;

private:
    std::string m_Path;
};

// Makes a folder the working directory for the scope.
class WorkingDirectoryScope {
public:
    explicit WorkingDirectoryScope(const std::string& path);
    ~WorkingDirectoryScope();

private:
    std::string m_Previous;
};

} // namespace ZephraCoreTest
