#pragma once

#include <string>

namespace MMSFUNC {

class FieldCollection;

// Whether a scene or library preset file that a load put into a bank reads whole as its item; a
// file that does not (its header, field table or length damaged) is removed, so that a bank never
// holds it. True when the file stays. A scene that goes leaves in title what its own record
// gives when that much of it reads, else "".
bool keepSceneFileIfWhole(
    FieldCollection* fields, const std::string& folder, const std::string& name, std::string* title = nullptr);
// The title a scene file's own record gives, read as far as the file reads; "" when not even the
// record is whole.
std::string sceneTitleAsFarAsItReads(FieldCollection* fields, const std::string& folder, const std::string& name);
bool keepPresetFileIfWhole(FieldCollection* fields, const std::string& folder, const std::string& name);

} // namespace MMSFUNC
