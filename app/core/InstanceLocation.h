#pragma once

#include <QString>

namespace ZEPHRA {

// Where a running editor marks itself and listens for a second start: the user's runtime
// folder, which no other user can enter.
class InstanceLocation {
public:
    // Empty when the system offers no runtime folder.
    static QString runtimeFolder();
    // The lock file in place of the named mutex "TROVEditorMutexName".
    static QString lockFilePath(const QString& folder);
    // The socket that takes a project path over from a second start.
    static QString handOverSocketPath(const QString& folder);
};

} // namespace ZEPHRA
