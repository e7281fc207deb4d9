#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace ZEPHRA {

// The diagnostic command messenger as the device-control thread uses it: the command table's
// row of a name and the two ways back to the diagnosis. The developer tools install the real
// messenger; until then a recording stand-in that knows the device-control commands answers.
class IDiagLink {
public:
    static constexpr int32_t kDiagInit = 0x7FFFFFFF;
    static constexpr int32_t kDiagStart = 0x7FFFFFFE;
    static constexpr int32_t kAbort = 0x7FFFFFFD;
    static constexpr int32_t kDiagEnd = 0x7FFFFFFB;

    virtual ~IDiagLink() = default;
    // The row of the command, a control code above, or -1.
    virtual int32_t diagCommandIndex(const char* commandName) = 0;
    // 0x80000000 when the index has no name.
    virtual int32_t sendDiagResult(int32_t commandIndex, int32_t sequenceNo, int32_t result, const char* text) = 0;
    virtual int32_t sendDiagMessage(const char* text) = 0;
};

// The stand-in: rows in the order of its name list; every result and line is recorded (any
// thread may take the records).
class RecordingDiagLink : public IDiagLink {
public:
    struct Result {
        std::string commandName;
        int32_t sequenceNo;
        int32_t result;
        std::string text;
        bool hasText;
    };

    int32_t diagCommandIndex(const char* commandName) override;
    int32_t sendDiagResult(int32_t commandIndex, int32_t sequenceNo, int32_t result, const char* text) override;
    int32_t sendDiagMessage(const char* text) override;

    std::vector<Result> takeResults();
    std::vector<std::string> takeMessages();

private:
    std::mutex m_Mutex;
    std::vector<Result> m_Results;
    std::vector<std::string> m_Messages;
};

// The installed messenger (the process-wide stand-in when none is installed). Installing
// happens before the device-control thread starts; null restores the stand-in.
IDiagLink& diagLink();
IDiagLink* setDiagLink(IDiagLink* link);
RecordingDiagLink& recordingDiagLink();

} // namespace ZEPHRA
