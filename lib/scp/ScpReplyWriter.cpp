#include "scp/ScpReplyWriter.h"

#include "klib/HeapTable.h"
#include "scp/ScpElement.h"
#include "scp/ScpResult.h"
#include "scp/ScpServerCommand.h"

namespace SCP {
namespace {

const char* resultWord(int32_t result)
{
    return result == kScpAdjusted ? "OKm" : "OK";
}

void putMemberName(ScpRingWriter& writer, const char* name)
{
    writer.putByte(',');
    writer.putByte('"');
    writer.putText(name);
    writer.putText("\":");
}

} // namespace

ScpReplyWriter::ScpReplyWriter(ScpOutputRing& output) : m_output(output)
{
    // Without staging room every reply counts as not fitting.
    static_cast<void>(m_staging.allocate(KLIB::kProcessHeapId, output.capacity()));
}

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
    if (stageReply(command, result, json, utf8) == kScpOk && commit() == kScpOk)
        return kScpOk;
    return writeError(command.getCommandWord(), kFailed, json);
}

int32_t ScpReplyWriter::writeError(const char* word, const char* reason, int32_t json)
{
    if (stageError(word, reason, json) != kScpOk)
        return kScpRingFull;
    return commit();
}

int32_t ScpReplyWriter::stageReply(const ScpServerCommand& command, int32_t result, int32_t json, int32_t utf8)
{
    m_staging.makeEmpty();
    ScpRingWriter writer(m_staging);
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
        if (json != 0) {
            putMemberName(writer, element->getName());
        } else {
            // An empty reply array adds nothing to a RAW line, not even its blank.
            if (element->getCapacity() > 1 && !element->isSet())
                continue;
            writer.putByte(' ');
        }
        const int32_t written = element->encode(json, utf8, m_staging);
        if (written != kScpOk && encoded == kScpOk)
            encoded = written;
    }
    if (json != 0)
        writer.putByte('}');
    writer.putByte('\n');
    return encoded != kScpOk ? encoded : writer.result();
}

int32_t ScpReplyWriter::stageError(const char* word, const char* reason, int32_t json)
{
    m_staging.makeEmpty();
    ScpRingWriter writer(m_staging);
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

int32_t ScpReplyWriter::commit()
{
    const uint32_t length = m_staging.count();
    if (length == 0 || length > m_output.capacity() - m_output.count())
        return kScpRingFull;
    for (uint32_t i = 0; i < length; ++i)
        static_cast<void>(m_output.append(*m_staging.at(i)));  // room checked above
    return kScpOk;
}

} // namespace SCP
