// Writes the seed corpora of the link's fuzz targets below the folder given: frames from the
// builders, packet streams of those frames, event texts, and state-prefixed frames.
#include "SeedFrames.h"

#include "comctrl/Core/comctrl_ConsoleNetworkProtocol.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Frames after a mode byte, each behind its big-endian 16-bit length.
std::vector<uint8_t> framed(uint8_t mode, const std::vector<const std::vector<uint8_t>*>& frames)
{
    std::vector<uint8_t> bytes { mode };
    for (const std::vector<uint8_t>* frame : frames) {
        bytes.push_back(static_cast<uint8_t>(frame->size() >> 8));
        bytes.push_back(static_cast<uint8_t>(frame->size()));
        bytes.insert(bytes.end(), frame->begin(), frame->end());
    }
    return bytes;
}

const std::vector<uint8_t>* frameOf(const std::vector<std::vector<uint8_t>>& frames, uint32_t code)
{
    for (const auto& frame : frames) {
        if (frame.size() > 8 && ((uint32_t { frame[5] } << 16) | (uint32_t { frame[6] } << 8) | frame[7]) == code)
            return &frame;
    }
    return nullptr;
}

void write(const std::filesystem::path& folder, int number, const std::vector<uint8_t>& bytes)
{
    std::filesystem::create_directories(folder);
    std::ofstream out(folder / ("seed" + std::to_string(number)), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s folder\n", argv[0]);
        return 1;
    }
    const std::filesystem::path root(argv[1]);
    const auto frames = ComctrlFuzz::builtFrames();
    int number = 0;
    for (const auto& frame : frames) {
        write(root / "frames", number, frame);
        // A stream: split sizes byte, then two packets of the frame under a known and an unknown tag.
        std::vector<uint8_t> stream { static_cast<uint8_t>(number % 7 + 1) };
        for (const char* tag : { "EEVT", "XXXX" }) {
            stream.insert(stream.end(), tag, tag + 4);
            const uint32_t n = static_cast<uint32_t>(frame.size());
            for (int shift = 24; shift >= 0; shift -= 8)
                stream.push_back(static_cast<uint8_t>(n >> shift));
            stream.insert(stream.end(), frame.begin(), frame.end());
        }
        write(root / "esp", number, stream);
        if (frame.size() > 8 && frame[5] == 0x02) { // component 2: idle, receiving, sending
            for (uint8_t mode = 0; mode < 3; ++mode) {
                std::vector<uint8_t> prefixed { mode };
                prefixed.insert(prefixed.end(), frame.begin(), frame.end());
                write(root / "transfer", number * 3 + mode, prefixed);
            }
        }
        if (frame.size() > 8 && (frame[5] == 0x02 || frame[5] == 0x04)) { // idle, starting, sink, source
            for (uint8_t mode = 0; mode < 4; ++mode)
                write(root / "dirsync", number * 4 + mode, framed(mode, { &frame }));
        }
        for (uint8_t state = 0; state < 5; ++state) {
            std::vector<uint8_t> prefixed { state };
            prefixed.insert(prefixed.end(), frame.begin(), frame.end());
            write(root / "modelsync", number * 5 + state, prefixed);
        }
        ++number;
    }
    // Whole exchanges: a reception while running as the sink, a start by request and a stop.
    using namespace ComControl;
    const auto* put = frameOf(frames, kCnpPutFile);
    const auto* data = frameOf(frames, kCnpFileData);
    const auto* request = frameOf(frames, kCnpRequestDirSync);
    const auto* startReply = frameOf(frames, kCnpStartDirSyncReply);
    const auto* stop = frameOf(frames, kCnpStopDirSync);
    if (put != nullptr && data != nullptr && request != nullptr && startReply != nullptr && stop != nullptr) {
        write(root / "dirsync", 9000, framed(2, { put, data }));
        write(root / "dirsync", 9001, framed(0, { request, startReply, put, data, stop }));
    }
    const char* texts[] = { "NUMBER:5", "A:a\\:b\\ c B:\\t\\n", "  KEY:value  X:", "A B:1", "A:1\\", "" };
    int textNumber = 0;
    for (const char* text : texts)
        write(root / "eventtext", textNumber++, std::vector<uint8_t>(text, text + std::string(text).size()));
    return 0;
}
