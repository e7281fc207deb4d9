#pragma once

#include "FileCache/fcache_IMBDFObserver.h"
#include "lib/MMSFunc/support/ModelTestAccess.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

// The project tests run with the operating-system layer up, the product settings on mixer type
// "TZ8", the shipped definitions in ./Descriptor and the seven project locations registered below
// one temporary data root of this test process (ProjectTestSupport.cpp sets this up once).
namespace ProjectTest {

constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);

// The data root and the folder of each location name.
const std::string& dataRoot();
const std::map<std::string, std::string>& locationFolders();
std::string folderOf(const char* location);

// Empties every location folder (creating missing ones).
void clearLocations();
// Every location's files and their contents.
using Contents = std::map<std::string, std::map<std::string, std::string>>;
Contents locationContents();

bool writeFile(const std::string& path, const std::string& content);
std::string readFile(const std::string& path);
bool exists(const std::string& path);

// Every report of an archive operation; onProgress runs after a progress report is stored.
struct Reports : FILECACHE::IMBDFObserver {
    struct Progress {
        uint32_t index;
        uint32_t count;
        std::string path;
        std::string text;
        bool finished;
    };
    struct Failure {
        int32_t direction;
        std::string path;
        int32_t code;
    };
    void onMBDFProgressChanged(
        int32_t direction, uint32_t index, uint32_t count, const char* path, const char* text, bool finished) override;
    void onMBDFFailed(int32_t direction, const char* path, int32_t code) override;
    std::vector<std::string> texts() const;

    std::vector<Progress> progress;
    std::vector<Failure> failures;
    std::function<void(const Progress&)> onProgress;
};

using ScratchFolder = MMSFuncTest::ScratchFolder;

// Replaces the stored path of the project's "#FILE" entry of that name by another of the same
// length (bypassing the writer's name check); false when the entry is not found.
bool renameStoredEntry(const std::string& projectPath, const std::string& from, const std::string& to);

} // namespace ProjectTest
