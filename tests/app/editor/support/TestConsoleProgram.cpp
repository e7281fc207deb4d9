// The test console as a program of its own: a peer for the running editor and for the idle
// benchmark's connected run.
//   tz8-test-console [--address A] [--port P] [--meter-port M] [--moving-every N]
//                    [--still-levels L1,L2] [--product NAME] [--scenes FOLDER] [--pace MS]
//                    [--counters never] [--start later]
// listens on A (127.0.0.1) and P (a free port of 127.0.0.1), says "listening <port>" on its output,
// answers the editor as SyncTestConsole does, a "TZ8" (or NAME) with the password "abcd1234", and
// streams level meters to the editor's unicast meter port (or M) once asked: every meter moves,
// or with N only every N-th element of each meter point while the others hold (or, with L1,L2,
// alternate between the two levels). With a scene folder,
// its scene bank A holds the folder's scene files, named in its slots from 0 on; with a pace, its
// banks go to the editor at that pace once it asks for them (with "--start later" only once a
// line "start" comes on its input), and "--counters never" sends them without ever reporting its
// counters. Runs until its input ends.
#include "SyncTestConsole.h"

#include "KMDP/kmdp_ports.h"
#include "klib/KVariant.h"
#include "vcom/vsock.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

namespace {

struct Options {
    std::string address = "127.0.0.1";
    uint16_t port = 0;
    uint16_t meterPort = 0;
    uint32_t movingEvery = 1;
    // The levels the held elements alternate between; none when both are the same.
    uint8_t stillLevels[2] = { 0, 0 };
    std::string product;
    std::string scenes;
    uint32_t paceMs = 0;
    bool withholdCounters = false;
    bool startLater = false;
};

constexpr const char* kUsage = "usage: %s [--address A] [--port P] [--meter-port M] [--moving-every N]"
                               " [--still-levels L1,L2] [--product NAME] [--scenes FOLDER] [--pace MS]"
                               " [--counters never] [--start later]\n";

// A whole decimal number up to the limit; false for anything else.
bool readNumber(const char* text, unsigned long limit, unsigned long* value)
{
    char* end = nullptr;
    if (text == nullptr || *text < '0' || *text > '9')
        return false;
    *value = std::strtoul(text, &end, 10);
    return *end == '\0' && *value <= limit;
}

bool readPort(const char* text, uint16_t* port)
{
    unsigned long value = 0;
    if (!readNumber(text, 0xFFFF, &value))
        return false;
    *port = static_cast<uint16_t>(value);
    return true;
}

// Two level bytes "L1,L2".
bool readLevelPair(const char* text, uint8_t* levels)
{
    const std::string pair = text != nullptr ? text : "";
    const size_t comma = pair.find(',');
    unsigned long first = 0;
    unsigned long second = 0;
    if (comma == std::string::npos || !readNumber(pair.substr(0, comma).c_str(), 0xFF, &first)
        || !readNumber(pair.substr(comma + 1).c_str(), 0xFF, &second))
        return false;
    levels[0] = static_cast<uint8_t>(first);
    levels[1] = static_cast<uint8_t>(second);
    return true;
}

bool readOption(const std::string& name, const char* value, Options* options)
{
    unsigned long number = 0;
    if (name == "--address")
        options->address = value;
    else if (name == "--product")
        options->product = value;
    else if (name == "--scenes")
        options->scenes = value;
    else if (name == "--port")
        return readPort(value, &options->port);
    else if (name == "--meter-port")
        return readPort(value, &options->meterPort);
    else if (name == "--pace" && readNumber(value, 0xFFFFFFFFul, &number))
        options->paceMs = static_cast<uint32_t>(number);
    else if (name == "--moving-every" && readNumber(value, 0xFFFFFFFFul, &number) && number != 0)
        options->movingEvery = static_cast<uint32_t>(number);
    else if (name == "--still-levels")
        return readLevelPair(value, options->stillLevels);
    else if (name == "--counters" && std::string(value) == "never")
        options->withholdCounters = true;
    else if (name == "--start" && std::string(value) == "later")
        options->startLater = true;
    else
        return false;
    return true;
}

bool readOptions(int argc, char** argv, Options* options)
{
    for (int i = 1; i < argc; i += 2) {
        if (i + 1 >= argc || !readOption(argv[i], argv[i + 1], options))
            return false;
    }
    return true;
}

// The folder's scene files into scene bank A, slot by slot; false when one cannot be copied.
bool loadScenes(SyncTest::SyncTestConsole& console, const std::string& folder, uint32_t* count)
{
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error)
        return false;
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (!std::filesystem::copy_file(entry.path(), console.bankFolder(0) + "/" + name, error)
            || !console.setValue(10, "Bank/Info/FileName", { 0, *count, 0 }, KVariant(name.c_str(), 64)))
            return false;
        ++*count;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!readOptions(argc, argv, &options)) {
        std::fprintf(stderr, kUsage, argv[0]);
        return 2;
    }
    if (options.meterPort != 0)
        KMDP::setMeterPortsForTests(0, options.meterPort);
    ComctrlTest::ensureModelEnvironment();
    if (vsockStart() != VSOCK_OK) {
        std::fprintf(stderr, "the socket service did not start\n");
        return 1;
    }
    int result = 1;
    {
        SyncTest::SyncTestConsole console(options.port, options.address);
        console.streamMeters(true);
        if (options.movingEvery > 1) {
            const uint32_t every = options.movingEvery;
            const uint8_t still[2] = { options.stillLevels[0], options.stillLevels[1] };
            const bool flicker = still[0] != still[1];
            console.meters().setLevels([every, still, flicker](uint32_t point, uint32_t element, uint32_t round) {
                // Not a period of two: the editor reads every second interval.
                if (element % every != 0 && flicker)
                    return still[round % 3 == 0 ? 0 : 1];
                return SyncTest::MeterStreamer::movingLevel(point, element, element % every == 0 ? round : 0);
            });
        }
        uint32_t scenes = 0;
        if (!console.ready()) {
            std::fprintf(stderr, "the console did not start on %s\n", options.address.c_str());
        } else if (!options.product.empty()
            && !console.setProperty("Specification/Unit/ProductName", 0, options.product.c_str())) {
            std::fprintf(stderr, "the product name %s does not fit\n", options.product.c_str());
        } else if (!options.scenes.empty() && !loadScenes(console, options.scenes, &scenes)) {
            std::fprintf(stderr, "the scenes of %s could not be taken\n", options.scenes.c_str());
        } else {
            if (options.withholdCounters)
                console.reportCountersAfter(SyncTest::SyncTestConsole::kAllFiles);
            if (options.paceMs != 0 && !options.startLater)
                console.sendBanks(options.paceMs);
            std::printf("listening %u\n", static_cast<unsigned>(console.port()));
            if (!options.scenes.empty())
                std::printf("scenes %u\n", static_cast<unsigned>(scenes));
            std::fflush(stdout);
            std::string line;
            while (std::getline(std::cin, line)) {
                if (line == "start" && options.paceMs != 0)
                    console.sendBanks(options.paceMs);
            }
            result = 0;
        }
    }
    vsockStop();
    return result;
}
