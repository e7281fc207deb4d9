#pragma once

#include <cstdint>
#include <string>

namespace ZEPHRA {

// Replaces one user-data folder by its factory copy: every entry of the folder is removed (a
// link is removed itself, never followed), then the factory folder is copied in. Refused with
// 0x80000000 and an "[E]" report, nothing deleted, when the user-data base or the folder
// (links resolved) is empty, "/" or the home folder, or the folder is not strictly inside the
// base. A folder that does not exist yet is only filled. 0, or the failures ORed together.
int32_t resetUserDataFolder(const std::string& userDataBase, const std::string& userFolder,
    const std::string& factoryFolder);

// Why the folder may not be emptied; null when it may.
const char* refuseFolderReset(const std::string& userDataBase, const std::string& userFolder);

} // namespace ZEPHRA
