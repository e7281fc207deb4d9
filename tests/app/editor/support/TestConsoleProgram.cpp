// The test console as a program of its own, a peer for the running editor and for the idle
// benchmark's connected run:
//   tz8-test-console [address [port [meter port]]]
// listens on the address (127.0.0.1) and port (a free one), says "listening <port>" on its output,
// answers the editor as SyncTestConsole does and streams level meters to the meter port (the
// editor's unicast one) once asked, until its input ends. A "TZ8" with the password "abcd1234".
#include "SyncTestConsole.h"

#include "KMDP/kmdp_ports.h"
#include "lib/comctrl/Core/support/ShippedModel.h"
#include "vcom/vsock.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    const std::string address = argc > 1 ? argv[1] : "127.0.0.1";
    const auto port = static_cast<uint16_t>(argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 0);
    if (argc > 3)
        KMDP::setMeterPortsForTests(0, static_cast<uint16_t>(std::strtoul(argv[3], nullptr, 10)));
    ComctrlTest::ensureModelEnvironment();
    if (vsockStart() != VSOCK_OK) {
        std::fprintf(stderr, "the socket service did not start\n");
        return 1;
    }
    int result = 0;
    {
        SyncTest::SyncTestConsole console(port, address);
        console.streamMeters(true);
        if (console.ready()) {
            std::printf("listening %u\n", static_cast<unsigned>(console.port()));
            std::fflush(stdout);
            std::string line;
            while (std::getline(std::cin, line)) {
            }
        } else {
            std::fprintf(stderr, "the console did not start on %s\n", address.c_str());
            result = 1;
        }
    }
    vsockStop();
    return result;
}
