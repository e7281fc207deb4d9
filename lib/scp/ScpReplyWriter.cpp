/*
 * Turns a command's result and elements into one RAW or JSON line at the end of the client's ring.
 * The two public writers note the ring's count, let putReply or putError append piece by piece,
 * and cut the ring back to that count if a piece was lost. Lines already waiting in the ring are
 * therefore never touched.
 */
#include "scp/ScpReplyWriter.h"

#include "scp/ScpElement.h"
#include "scp/ScpResult.h"
#include "scp/ScpServerCommand.h"

namespace SCP {
namespace {

// Reached only with results from 0 up, since writeReply sends negative ones to writeError.
const char* resultWord(int32_t result)
{
    return result == kScpAdjusted ? "OKm" : "OK";
}

// The leading comma needs no special first case, because "result" has already been written as the
// first member.
void putMemberName(ScpRingWriter& writer, const char* name)
{
    writer.putByte(',');
    writer.putByte('"');
    writer.putText(name);
    writer.putText("\":");
}

} // namespace

const char* ScpReplyWriter::reasonOf(int32_t result)
{
    switch (result) {
    case kScpBadArgument:
        return "InvalidArgument";
    case kScpNoSuchItem:
        return "UnknownAddress";
    case kScpWriteRefused:
        return "AccessDenied";
    default:
        return kFailed;
    }
}

int32_t ScpReplyWriter::writeReply(const ScpServerCommand& command, int32_t result, int32_t json, int32_t utf8)
{
    if (result < 0)
        return writeError(command.getCommandWord(), reasonOf(result), json);
    const uint32_t before = m_output.count();
    if (putReply(command, result, json, utf8) == kScpOk)
        return kScpOk;
    // Must come before the error line, which would otherwise follow half a reply. It also frees
    // the room that the shorter line needs.
    m_output.keepOldest(before);
    return writeError(command.getCommandWord(), kFailed, json);
}

int32_t ScpReplyWriter::writeError(const char* word, const char* reason, int32_t json)
{
    const uint32_t before = m_output.count();
    if (putError(word, reason, json) == kScpOk)
        return kScpOk;
    m_output.keepOldest(before);
    return kScpRingFull;
}

int32_t ScpReplyWriter::putReply(const ScpServerCommand& command, int32_t result, int32_t json, int32_t utf8)
{
    ScpRingWriter writer(m_output);
    int32_t encoded = kScpOk;
    if (json != 0) {
        writer.putText("{\"result\":\"");
        writer.putText(resultWord(result));
        writer.putByte('"');
    } else {
        writer.putText(resultWord(result));
    }
    const ScpElementList& elements = command.getElementList();
    for (uint32_t i = 0; i < elements.count(); ++i) {
        const ScpElement* element = elements.get(i);
        if (element == nullptr || !elements.hasFlags(i, ScpElementList::kReply))
            continue;
        // In JSON an empty array still gets its name and goes through encode; only RAW leaves it
        // out.
        if (json != 0) {
            putMemberName(writer, element->getName());
        } else {
            // An empty reply array adds nothing to a RAW line, not even its blank.
            if (element->getCapacity() > 1 && !element->isSet())
                continue;
            writer.putByte(' ');
        }
        // The element writes to the ring directly, past the ScpRingWriter, so the writer cannot
        // notice bytes lost here. That is why the return checks both. The first failure is kept
        // and the loop runs on, as the caller removes the whole line anyway.
        const int32_t written = element->encode(json, utf8, m_output);
        if (written != kScpOk && encoded == kScpOk)
            encoded = written;
    }
    if (json != 0)
        writer.putByte('}');
    writer.putByte('\n');
    return encoded != kScpOk ? encoded : writer.result();
}

int32_t ScpReplyWriter::putError(const char* word, const char* reason, int32_t json)
{
    ScpRingWriter writer(m_output);
    if (json != 0) {
        writer.putText("{\"result\":\"ERROR\",\"command\":\"");
        writer.putText(word);
        writer.putText("\",\"reason\":\"");
        writer.putText(reason);
        writer.putText("\"}\n");
    } else {
        writer.putText("ERROR ");
        writer.putText(word);
        writer.putByte(' ');
        writer.putText(reason);
        writer.putByte('\n');
    }
    return writer.result();
}

} // namespace SCP
