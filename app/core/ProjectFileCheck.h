#pragma once

class QString;

namespace ZEPHRA {

// A project file the editor may open: suffix "tz8f" in any letter case, present, and a regular
// file (not a folder named so).
bool isAcceptableProjectFile(const QString& path);

} // namespace ZEPHRA
