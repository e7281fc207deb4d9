#pragma once

#include <cstdint>
#include <string>

namespace MMSFUNC {
class FieldCollection;
}

namespace ZEPHRA {

struct DirSyncCounters;

// The builders of the events this editor sends to a console. Each sets the event name, empties
// the argument text and appends the parameters joined by one blank; an optional parameter is
// left out when its text is empty. 0, or 0x80000000 when a parameter does not fit in 254
// characters or a value is refused; the argument text is then incomplete and must not be sent.
class ZephraEventMaker {
public:
    static int32_t makeNotifySyncStatus(std::string& name, std::string& arguments, const DirSyncCounters& counters);
    static int32_t makePlayListChangeDirectory(
        std::string& name, std::string& arguments, const char* folder, const char* number);
    static int32_t makePlayListMark(
        std::string& name, std::string& arguments, const char* kind, const char* fileName, const char* number);
    static int32_t makePlayListSort(std::string& name, std::string& arguments, const char* mode, const char* direction);
    static int32_t makeRecallScene(std::string& name, std::string& arguments, const char* number);
    static int32_t makeRequestMeter(std::string& name, std::string& arguments, const char* meterType,
        const char* operation, const char* target, const char* interval, const char* duration);
    static int32_t makeRequestSelectedCH(std::string& name, std::string& arguments);
    // Client type 0 "Editor", 1 "Tavix"; any other type fails.
    static int32_t makeSetClientType(
        std::string& name, std::string& arguments, int32_t clientType, int32_t syncDirection);
    static int32_t makeTransport(
        std::string& name, std::string& arguments, const char* operation, const char* fileName, const char* number);
    static int32_t makeUpdateSelectedScene(std::string& name, std::string& arguments);
    // The selected channel of the "ConsoleSetup" field; fails when it cannot be read.
    static int32_t makeChangeSelectedCH(
        std::string& name, std::string& arguments, const MMSFUNC::FieldCollection& fields);
    static int32_t makeKeepAlive(std::string& name, std::string& arguments);
};

} // namespace ZEPHRA
