#pragma once
// The discovery service: finds devices of a service type on the local networks
// and lets a device answer such searches. One global manager, the task "KSDPSVC"
// and the calls below; every storage item is taken from fixed tables made at
// set-up. All calls but ksdpInit and ksdpRelease hold "KSDPMAIN".

#include "vcom/vsock.h"

#include <cstdint>

constexpr int32_t KSDP_OK = 0;
constexpr int32_t KSDP_E_TASK = static_cast<int32_t>(0x80000001u); // the task cannot be made
constexpr int32_t KSDP_E_ARGUMENT = static_cast<int32_t>(0x80000002u);
constexpr int32_t KSDP_E_BUSY = static_cast<int32_t>(0x80000003u); // task not attached, or an add is running
constexpr int32_t KSDP_E_STATE = static_cast<int32_t>(0x80000004u); // not set up, or not running
constexpr int32_t KSDP_E_EXISTS = static_cast<int32_t>(0x80000005u); // already done (or, releasing, never done)
constexpr int32_t KSDP_E_FULL = static_cast<int32_t>(0x80000007u);
constexpr int32_t KSDP_REFERENCES_REMAIN = 9; // ksdpRelease while other references remain

constexpr uint8_t KSDP_ROLE_DEVICE = 1; // answers searches
constexpr uint8_t KSDP_ROLE_LISTENER = 2; // searches
constexpr uint8_t KSDP_ROLE_BOTH = 3;

constexpr uint8_t KSDP_KIND_ANNOUNCEMENT = 1;
constexpr uint8_t KSDP_KIND_SEARCH = 2;

constexpr uint32_t KSDP_MAX_DATAGRAM = 1480;
constexpr uint32_t KSDP_MAX_TYPE = 255;
constexpr uint32_t KSDP_MAX_PAYLOAD = 1024;

// One discovered service, as copied out by ksdpGetService.
struct KsdpServiceRecord {
    uint8_t kind; // KSDP_KIND_...
    uint8_t upperFlags; // flags bits 4..6
    uint8_t lowerFlags; // flags bits 0..3
    VSockHostAddress interfaceAddress; // the sender's own interface address, as it wrote it
    uint8_t hardwareAddress[6];
    uint8_t typeLength;
    char type[KSDP_MAX_TYPE];
    uint16_t payloadLength;
    uint8_t payload[KSDP_MAX_PAYLOAD];
    VSockAddress local; // the network on which it arrived
    VSockAddress receivedFrom; // the sender as the socket layer reported it
    uint8_t magic[4];
    uint8_t rawFlags;
    uint8_t rawFamily;
};

// present: 1 when the record arrived or changed, 0 when it went away.
typedef void (*KsdpCallback)(const KsdpServiceRecord* record, int32_t present);

// One local interface address and port with one service (ksdpAddNetwork).
struct KsdpNetworkDescriptor {
    uint8_t role; // KSDP_ROLE_...
    uint8_t hardwareAddress[6];
    uint8_t family; // 4
    VSockHostAddress localAddress;
    VSockHostAddress netmask;
    uint16_t port;
    VSockHostAddress group; // all zero: none
    uint8_t typeLength;
    const char* type;
    uint32_t searchPeriodMs; // not 0 for the listener roles
    uint16_t payloadLength; // at most KSDP_MAX_PAYLOAD
    const uint8_t* payload;
};

int32_t ksdpInit();
int32_t ksdpRelease();
int32_t ksdpSetCallback(KsdpCallback callback);
int32_t ksdpAddNetwork(int32_t* id, const KsdpNetworkDescriptor* descriptor);
int32_t ksdpRemoveNetwork(int32_t id);
int32_t ksdpGetServiceCount(uint16_t* count);
int32_t ksdpGetService(uint32_t index, KsdpServiceRecord* record);
