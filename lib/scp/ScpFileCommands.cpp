/*
 * Carries file transfer requests from a client to the file service. Each constructor registers the
 * command's elements under their names with a direction, and the shared execute checks that a
 * service exists before it calls the command's own forward. The forwards read the request
 * elements, refuse values the service must not see and return the service's result; none of them
 * fills a reply element itself.
 */
#include "scp/ScpFileCommands.h"

#include "scp/ScpCommandWords.h"
#include "scp/ScpResult.h"
#include "scp/ScpServerContext.h"
#include "scp/ScpTrace.h"

namespace SCP {
namespace {

constexpr uint8_t kBoth = ScpElementList::kRequest | ScpElementList::kReply;
constexpr uint8_t kRequestOnly = ScpElementList::kRequest;
constexpr uint8_t kReplyOnly = ScpElementList::kReply;

uint16_t lowBits(const ScpElementInteger& checksum)
{
    // The cast to unsigned comes before the mask, so a negative value keeps its bit pattern: -1
    // gives 0xFFFF and 0x12345 gives 0x2345.
    return static_cast<uint16_t>(static_cast<uint32_t>(checksum.getValue()) & 0xFFFFu);
}

} // namespace

// Runs before the derived constructor, so the path is registered ahead of the command's own
// elements.
ScpFileCommand::ScpFileCommand(const char* word)
{
    setCommandWord(word);
    m_bFileCommand = true;
    addElement(m_path, "path", kBoth);
}

int32_t ScpFileCommand::execute(uint32_t clientIndex, ScpServerContext& context)
{
    ScpTraceLine trace(clientIndex, getCommandWord());
    // A missing service is answered here, which lets every forward take a reference. The trace is
    // finished on both outcomes.
    const int32_t result = context.m_pFile == nullptr ? kScpRefused : forward(*context.m_pFile, clientIndex);
    trace.finish(result);
    return result;
}

ScpServerCommandFOPENR::ScpServerCommandFOPENR() : ScpFileCommand(kScpWordFopenr)
{
    // The request needs only the path; these three values travel back to the client.
    addElement(m_filesize, "filesize", kReplyOnly);
    addElement(m_checksum, "checksum", kReplyOnly);
    addElement(m_blocksize, "blocksize", kReplyOnly);
}

int32_t ScpServerCommandFOPENR::forward(IScpFileService& files, uint32_t clientIndex)
{
    return files.openRead(clientIndex, m_path.getText());
}

ScpServerCommandFOPENW::ScpServerCommandFOPENW() : ScpFileCommand(kScpWordFopenw)
{
    // Size and checksum go the other way than in FOPENR: the client announces them, and only the
    // block size is answered.
    addElement(m_filesize, "filesize", kRequestOnly);
    addElement(m_checksum, "checksum", kRequestOnly);
    addElement(m_blocksize, "blocksize", kReplyOnly);
}

int32_t ScpServerCommandFOPENW::forward(IScpFileService& files, uint32_t clientIndex)
{
    return files.openWrite(clientIndex, m_path.getText(), static_cast<uint32_t>(m_filesize.getValue()),
                           lowBits(m_checksum));
}

ScpServerCommandFCLOSE::ScpServerCommandFCLOSE() : ScpFileCommand(kScpWordFclose) {}

int32_t ScpServerCommandFCLOSE::forward(IScpFileService& files, uint32_t clientIndex)
{
    return files.close(clientIndex, m_path.getText());
}

ScpServerCommandFABORT::ScpServerCommandFABORT() : ScpFileCommand(kScpWordFabort) {}

int32_t ScpServerCommandFABORT::forward(IScpFileService& files, uint32_t clientIndex)
{
    return files.abort(clientIndex, m_path.getText());
}

ScpServerCommandFREAD::ScpServerCommandFREAD() : ScpFileCommand(kScpWordFread)
{
    // Position and count are in both directions, so the reply also carries them.
    addElement(m_startpos, "startpos", kBoth);
    addElement(m_readbytes, "readbytes", kBoth);
    addElement(m_encodedbytes, "encodedbytes", kReplyOnly);
    addElement(m_checksum, "checksum", kReplyOnly);
    addElement(m_datablock, "datablock", kReplyOnly);
}

int32_t ScpServerCommandFREAD::forward(IScpFileService& files, uint32_t clientIndex)
{
    // Both are signed, so negative values are turned away before the service is called.
    if (m_startpos.getValue() < 0 || m_readbytes.getValue() < 0)
        return kScpBadArgument;
    return files.read(clientIndex, m_path.getText(), m_startpos.getValue(), m_readbytes.getValue());
}

ScpServerCommandFWRITE::ScpServerCommandFWRITE() : ScpFileCommand(kScpWordFwrite)
{
    addElement(m_startpos, "startpos", kBoth);
    addElement(m_writebytes, "writebytes", kBoth);
    addElement(m_encodedbytes, "encodedbytes", kRequestOnly);
    addElement(m_checksum, "checksum", kRequestOnly);
    addElement(m_datablock, "datablock", kRequestOnly);
}

int32_t ScpServerCommandFWRITE::forward(IScpFileService& files, uint32_t clientIndex)
{
    // Read once so that the range check and the service call use the same count: 512 passes and
    // 513 is refused.
    const int32_t count = m_writebytes.getValue();
    // The block holds 512 bytes; a larger count would make the service read past it.
    if (m_startpos.getValue() < 0 || count < 0 || count > kMaxWriteBytes)
        return kScpBadArgument;
    uint8_t* block = nullptr;
    static_cast<void>(m_datablock.getData(&block));  // null when the request carried none
    return files.write(clientIndex, m_path.getText(), m_startpos.getValue(), count, lowBits(m_checksum), block);
}

} // namespace SCP
