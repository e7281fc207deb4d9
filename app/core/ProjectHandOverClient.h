#pragma once

class QString;

namespace ZEPHRA {

// A second start's end of the hand-over: sends the project path (possibly empty) to the running
// editor and closes. False when the running editor cannot be reached in time.
bool handProjectOver(const QString& socketPath, const QString& projectFilePath, int timeoutMs);

} // namespace ZEPHRA
