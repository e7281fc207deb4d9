/*
 * Declares the file commands as one family in which the base runs the request and each derived
 * class supplies its elements and one service call. The elements are members of the command
 * object, so the path and numbers of a request live there when forward reads them.
 */
#pragma once

#include "scp/ScpElementBinary.h"
#include "scp/ScpElementInteger.h"
#include "scp/ScpElementText.h"
#include "scp/ScpServerCommand.h"

#include <cstdint>

namespace SCP {

// A forward declaration is enough because the service appears here only as a reference.
class IScpFileService;

// The file transfer commands forward one request each to the file service, which answers the
// transfer's values; positions and counts are refused when negative.
class ScpFileCommand : public ScpServerCommand
{
public:
    // The derived classes do not override this, so the check for the service stays in one place.
    int32_t execute(uint32_t clientIndex, ScpServerContext& context) override;

protected:
    explicit ScpFileCommand(const char* word);
    // Called by execute only once the service is known to exist; its return value becomes the
    // command's result.
    virtual int32_t forward(IScpFileService& files, uint32_t clientIndex) = 0;

    // Protected because every derived forward passes it to the service.
    ScpElementString m_path;
};

class ScpServerCommandFOPENR final : public ScpFileCommand
{
public:
    ScpServerCommandFOPENR();

private:
    int32_t forward(IScpFileService& files, uint32_t clientIndex) override;

    ScpElementInteger m_filesize;
    ScpElementInteger m_checksum;
    ScpElementInteger m_blocksize;
};

// Has the same elements as FOPENR, but the constructor gives size and checksum the opposite
// direction.
class ScpServerCommandFOPENW final : public ScpFileCommand
{
public:
    ScpServerCommandFOPENW();

private:
    int32_t forward(IScpFileService& files, uint32_t clientIndex) override;

    ScpElementInteger m_filesize;
    ScpElementInteger m_checksum;
    ScpElementInteger m_blocksize;
};

class ScpServerCommandFCLOSE final : public ScpFileCommand
{
public:
    ScpServerCommandFCLOSE();

private:
    int32_t forward(IScpFileService& files, uint32_t clientIndex) override;
};

class ScpServerCommandFABORT final : public ScpFileCommand
{
public:
    ScpServerCommandFABORT();

private:
    int32_t forward(IScpFileService& files, uint32_t clientIndex) override;
};

class ScpServerCommandFREAD final : public ScpFileCommand
{
public:
    ScpServerCommandFREAD();

private:
    int32_t forward(IScpFileService& files, uint32_t clientIndex) override;

    ScpElementInteger m_startpos;
    ScpElementInteger m_readbytes;
    ScpElementInteger m_encodedbytes;
    ScpElementInteger m_checksum;
    ScpElementBinary m_datablock;
};

// FWRITE: one block of at most 512 bytes.
class ScpServerCommandFWRITE final : public ScpFileCommand
{
public:
    // The upper limit for m_writebytes, checked in forward before the data block is fetched.
    static constexpr int32_t kMaxWriteBytes = 512;

    ScpServerCommandFWRITE();

private:
    int32_t forward(IScpFileService& files, uint32_t clientIndex) override;

    ScpElementInteger m_startpos;
    ScpElementInteger m_writebytes;
    ScpElementInteger m_encodedbytes;
    ScpElementInteger m_checksum;
    ScpElementBinary m_datablock;
};

} // namespace SCP
