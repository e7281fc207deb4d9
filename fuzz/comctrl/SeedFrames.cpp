/*
 * Builds sample frames with the protocol's own builders and returns them as a list. Every builder
 * writes into the same stack buffer, and the keep lambda copies the result out before the next
 * call overwrites it. The order runs from empty frames through open, digest and set frames to the
 * tagged ones.
 */
#include "SeedFrames.h"

#include "comctrl/Core/comctrl_ConsoleNetworkProtocol.h"
#include "klib/KVariant.h"

namespace ComctrlFuzz {

using namespace ComControl;

std::vector<std::vector<uint8_t>> builtFrames()
{
    std::vector<std::vector<uint8_t>> frames;
    uint8_t buffer[4096];
    uint32_t size = 0;
    // The builder call is the argument, so it has already updated buffer and size when the body
    // runs. A negative result adds no frame.
    const auto keep = [&](int32_t result) {
        if (result >= 0)
            frames.emplace_back(buffer, buffer + size);
    };
    for (uint32_t code : { kCnpTransferDone, kCnpTransferDoneAck, kCnpClose, kCnpCloseAck })
        keep(cnpBuildEmpty(buffer, sizeof buffer, &size, code));
    keep(cnpBuildOpen(buffer, sizeof buffer, &size, "Main", false));
    keep(cnpBuildOpen(buffer, sizeof buffer, &size, "Main", true));
    const uint8_t id[16] = { 0x12, 0x34 };
    const uint8_t digest[16] = { 0xAB };
    keep(cnpBuildRootDigest(buffer, sizeof buffer, &size, "Main", id, digest));
    keep(cnpBuildRootDigestAnswer(buffer, sizeof buffer, &size, 0, "Main", false, true));
    // One structure serves three frames and gains fields on the way: first ids and indexes alone,
    // then path names as well, then a block. The block frame therefore still carries the path
    // names.
    CnpSetFrame set;
    set.channelName = "Main";
    set.rootName = "Main";
    set.depth = 2;
    set.ids[0] = 2;
    set.ids[1] = 0;
    set.indexes[0] = 1;
    set.indexes[1] = 1;
    set.origin = 0xA1;
    keep(cnpBuildSetValue(buffer, sizeof buffer, &size, set, KVariant(uint32_t { 9 })));
    set.pathNames = "Ch/Level";
    keep(cnpBuildSetValue(buffer, sizeof buffer, &size, set, KVariant(int32_t { -1 })));
    const uint8_t block[8] = { 'M', 'M', 'S' };
    set.block = block;
    set.blockSize = sizeof block;
    keep(cnpBuildSetBlock(buffer, sizeof buffer, &size, set));
    const uint8_t chunk[4] = { 1, 2, 3, 4 };
    for (uint32_t code : { kCnpPutFile, kCnpPutFileReply, kCnpGetFile, kCnpGetFileReply, kCnpFileData,
             kCnpFileDataReply, kCnpAbortTransfer, kCnpAbortTransferReply, kCnpDeleteFile, kCnpDeleteFileReply,
             kCnpEvent, kCnpEventReply, kCnpStartDirSync, kCnpStartDirSyncReply, kCnpRequestDirSync,
             kCnpRequestDirSyncReply, kCnpStopDirSync, kCnpStopDirSyncReply }) {
        CnpTaggedFrame tagged;
        tagged.tag = 240;
        // Event codes get an event name and an argument text with an escaped space; the other
        // codes get a bank and a file name.
        tagged.first = code == kCnpEvent || code == kCnpEventReply ? "RecallScene" : "BankA";
        tagged.second = code == kCnpEvent || code == kCnpEventReply ? "NUMBER:5 A:b\\ c" : "x.tz8s";
        // The file size equals the chunk size, so the single chunk is the whole file and is marked
        // last.
        tagged.fileSize = 4;
        tagged.chunk = chunk;
        tagged.chunkSize = sizeof chunk;
        tagged.last = 1;
        keep(cnpBuildTagged(buffer, sizeof buffer, &size, code, tagged));
    }
    return frames;
}

} // namespace ComctrlFuzz
