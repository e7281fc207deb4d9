#pragma once

#include "scp/ScpOutputRing.h"

#include <cstdint>

namespace SCP {

class ScpServerCommand;

// Writes reply lines into a client's output ring, each whole or not at all: a reply that does not
// fit is replaced by its "Failed" error line. RAW: the result word, the reply elements in list
// order (the command word first) separated by single blanks, "\n". JSON: one object with
// "result" and the elements' names as members, "\n".
class ScpReplyWriter
{
public:
    // Error reasons.
    static constexpr const char* kUnknownCommand = "UnknownCommand";
    static constexpr const char* kWrongFormat = "WrongFormat";
    static constexpr const char* kFailed = "Failed";

    // Writes each line straight into the output and takes it back when it did not fit whole.
    explicit ScpReplyWriter(ScpOutputRing& output) : m_output(output) {}
    ScpReplyWriter(const ScpReplyWriter&) = delete;
    ScpReplyWriter& operator=(const ScpReplyWriter&) = delete;

    // The reply of an executed command: "OK" (0), "OKm" (1) or the error line of a negative
    // result. 0, or 0x80000006 when not even the error line fitted (nothing written).
    int32_t writeReply(const ScpServerCommand& command, int32_t result, int32_t json, int32_t utf8);
    // "ERROR <word> <reason>" (a word of printable ASCII without blanks or quotes).
    int32_t writeError(const char* word, const char* reason, int32_t json);

    // The reason word of a negative result.
    static const char* reasonOf(int32_t result);

private:
    // Append to the output; 0, or what went wrong (the caller takes the line back).
    int32_t putReply(const ScpServerCommand& command, int32_t result, int32_t json, int32_t utf8);
    int32_t putError(const char* word, const char* reason, int32_t json);

    ScpOutputRing& m_output;
};

} // namespace SCP
