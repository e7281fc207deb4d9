// The test console as a program of its own, for trying the running editor against it on
// 127.0.0.1: its scene bank A holds the scene files of a folder, named in its slots from 0 on, and
// its banks go to the editor at the pace given once it asks for them. Runs until it is ended.
#include "SyncTestConsole.h"

#include "klib/KVariant.h"
#include "os/os.h"
#include "vcom/vsock.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s PORT SCENE-FOLDER PACE-MS\n", argv[0]);
        return 2;
    }
    const auto port = static_cast<uint16_t>(std::atoi(argv[1]));
    if (osInitialize() != OS_OK || vsockStart() != VSOCK_OK) {
        std::fprintf(stderr, "the socket layer does not start\n");
        return 1;
    }
    SyncTest::SyncTestConsole console(port);
    if (!console.ready() || !console.setProperty("Specification/Unit/ProductName", 0, "TZ8S")) {
        std::fprintf(stderr, "the console cannot listen on port %u\n", port);
        return 1;
    }
    uint32_t slot = 0;
    for (const auto& entry : std::filesystem::directory_iterator(argv[2])) {
        const std::string name = entry.path().filename().string();
        std::filesystem::copy_file(entry.path(), console.bankFolder(0) + "/" + name);
        console.setValue(10, "Bank/Info/FileName", { 0, slot++, 0 }, KVariant(name.c_str(), 64));
    }
    console.sendBanks(static_cast<uint32_t>(std::atoi(argv[3])));
    std::printf("console on 127.0.0.1:%u with %u scenes\n", port, slot);
    std::fflush(stdout);
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}
