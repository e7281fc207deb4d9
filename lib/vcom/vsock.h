#pragma once
// The socket service: every socket of the program is named by a slot number
// (0..63) and served by the one task "VSOCK", which waits for all of them and
// reports each completion through the slot owner's callback. Calls never block
// in the operating system; an operation that cannot finish at once answers
// VSOCK_E_WOULDBLOCK and completes later as an event.
//
// Callbacks run on the task while it holds the interface lock: they only
// record the event and wake their owner, and never call back into the service.

#include <cstdint>

// ---- Result codes ----------------------------------------------------------

constexpr int32_t VSOCK_OK = 0;
constexpr int32_t VSOCK_E_FAILED = static_cast<int32_t>(0xFACE0000u);
constexpr int32_t VSOCK_E_ARGUMENT = static_cast<int32_t>(0xFACE0001u); // null pointer, slot, family or role
constexpr int32_t VSOCK_E_CLOSED = static_cast<int32_t>(0xFACE0002u); // slot not open, or cancelled by closing
constexpr int32_t VSOCK_E_OBJ = static_cast<int32_t>(0xFACE0003u); // wrong state, kind, refused, already pending
constexpr int32_t VSOCK_E_RESOURCE = static_cast<int32_t>(0xFACE0004u); // no slot, socket entry or buffer
constexpr int32_t VSOCK_E_WOULDBLOCK = static_cast<int32_t>(0xFACE0005u); // started; completes as an event
constexpr int32_t VSOCK_E_TIMEOUT = static_cast<int32_t>(0xFACE0006u);
constexpr int32_t VSOCK_E_BUFFER = static_cast<int32_t>(0xFACE0007u); // next datagram larger than the buffer
constexpr int32_t VSOCK_E_NODATA = static_cast<int32_t>(0xFACE0008u); // no datagram waiting

// ---- Sizes -----------------------------------------------------------------

constexpr int32_t VSOCK_SLOT_COUNT = 64;
constexpr int32_t VSOCK_MAX_SOCKETS = 32; // operating-system sockets open at a time
constexpr uint32_t VSOCK_MAX_DATAGRAM = 2048;

// ---- Service states ----------------------------------------------------------

constexpr int32_t VSOCK_STATE_STOPPED = 0;
constexpr int32_t VSOCK_STATE_STARTING = 1;
constexpr int32_t VSOCK_STATE_RUNNING = 2;

// ---- Addresses -------------------------------------------------------------

constexpr int32_t VSOCK_FAMILY_ANY = 0; // adapter lists only
constexpr int32_t VSOCK_FAMILY_IPV4 = 4;
constexpr int32_t VSOCK_FAMILY_IPV6 = 6;

// The address part of an address record.
struct VSockHostAddress {
    int32_t family; // 4 or 6
    uint8_t address[16]; // network order; IPv4 uses the first four bytes
    uint32_t scopeId; // IPv6 only
};

struct VSockAddress {
    uint16_t port; // host order
    VSockHostAddress host;
};

// True for an IPv4 group address (224.0.0.0 to 239.255.255.255).
inline bool vsockIsMulticast(const VSockHostAddress& host)
{
    return host.family == VSOCK_FAMILY_IPV4 && host.address[0] >= 224 && host.address[0] <= 239;
}

// ---- Opening ---------------------------------------------------------------

constexpr int32_t VSOCK_ROLE_UDP = 0;
constexpr int32_t VSOCK_ROLE_TCP_SERVER = 1;
constexpr int32_t VSOCK_ROLE_TCP_CLIENT = 2;

constexpr uint8_t VSOCK_OPTION_CALLBACK = 0x40; // required

struct VSockOpenParams {
    int32_t role;
    VSockAddress local;
    uint32_t reserved;
};

// ---- Events ----------------------------------------------------------------

constexpr int32_t VSOCK_EVENT_ACCEPT = 0; // value: the new connection's slot, or an error
constexpr int32_t VSOCK_EVENT_CONNECT = 1; // 0 or an error
constexpr int32_t VSOCK_EVENT_SEND = 2; // bytes sent or an error
constexpr int32_t VSOCK_EVENT_RECV = 3; // bytes received (0: the peer closed) or an error
constexpr int32_t VSOCK_EVENT_SENDTO = 4; // bytes sent or an error
constexpr int32_t VSOCK_EVENT_RECVFROM = 5; // length of the datagram now in the ring, or an error

struct VSockEvent {
    int32_t code;
    int32_t value;
};

typedef void (*VSockCallback)(int32_t slot, const VSockEvent* event);

struct VSockOpenOptions {
    uint8_t flags; // VSOCK_OPTION_CALLBACK
    uint8_t reserved[3];
    VSockCallback callback;
};

// One address of an adapter (vsockGetInterfaces).
struct VSockInterfaceAddress {
    int32_t family;
    uint8_t address[16];
    uint32_t scopeId; // link-local IPv6 addresses only
    uint32_t netmaskOrPrefix; // IPv4: the netmask in network order; IPv6: the prefix length
};

// ---- Service ---------------------------------------------------------------

// Starts the task and waits until it runs; 0 at once when already started.
int32_t vsockStart();
// Stops the task and waits until it ended; every socket still open is closed.
int32_t vsockStop();
int32_t vsockGetState();

// ---- Sockets ---------------------------------------------------------------
// Each answers VSOCK_E_OBJ while the service is not running.

// The slot number, or an error. UDP sockets with a port are bound to it and the
// local IPv4 address; servers are bound to the local address and port.
int32_t vsockOpen(const VSockOpenParams* params, const VSockOpenOptions* options);
// Pending operations are cancelled with events carrying VSOCK_E_CLOSED, on the
// calling thread. A server with open accepted connections refuses (VSOCK_E_OBJ).
int32_t vsockClose(int32_t slot);
int32_t vsockCheckSlot(int32_t slot);

// Time-outs: -1 waits without limit, 0 gives up at the first check, n after n
// ms. A time-out is noticed when the same caller repeats the call (same buffer
// or address output), which then answers VSOCK_E_TIMEOUT; a repeated call with
// a time-out of 0 gives the operation up at once.
int32_t vsockConnect(int32_t slot, const VSockAddress* remote, int32_t timeoutMs);
int32_t vsockAccept(int32_t slot, VSockAddress* remote, int32_t timeoutMs);
// The buffer and data must stay valid until the completion event.
int32_t vsockRecv(int32_t slot, void* buffer, uint32_t size, int32_t timeoutMs);
int32_t vsockSend(int32_t slot, const void* data, uint32_t length, int32_t timeoutMs);
int32_t vsockSendTo(
    int32_t slot, const void* data, uint32_t length, const VSockAddress* destination, int32_t timeoutMs);
// The next datagram of the slot's ring: its length, VSOCK_E_NODATA when none
// waits, VSOCK_E_BUFFER when it is longer than size (it stays in the ring).
// sender may be null.
int32_t vsockRecvFrom(int32_t slot, void* buffer, uint32_t size, VSockAddress* sender);

// Joins or leaves the group on every open UDP socket with an IPv4 local
// address, through that address's interface. The slot names the caller only.
int32_t vsockJoinMulticast(int32_t slot, const VSockAddress* group);
int32_t vsockLeaveMulticast(int32_t slot, const VSockAddress* group);
// The same for the one slot, through the interface holding the address `via`: a socket bound
// to the wildcard address (the only kind this system hands group datagrams to) would otherwise
// join on the default route's interface.
int32_t vsockJoinMulticastVia(int32_t slot, const VSockAddress* group, const VSockHostAddress* via);
int32_t vsockLeaveMulticastVia(int32_t slot, const VSockAddress* group, const VSockHostAddress* via);

// ---- Adapters, address texts and the lock ------------------------------------
// These work whether the service runs or not.

// Adapter n >= 1: the n-th Ethernet or IEEE 802.11 adapter; 0: the loopback
// adapter that is up. Writes its addresses of the family (0 both), IPv4 first,
// at most capacity; answers the number written.
int32_t vsockGetInterfaces(int32_t adapterIndex, int32_t family, VSockInterfaceAddress* addresses, uint32_t capacity);
int32_t vsockAddressToText(const VSockHostAddress* address, char* text, uint32_t size);
// The IPv4 reader is lenient (it skips stray characters inside a group) for
// compatibility: never use it to validate what a user typed.
int32_t vsockTextToAddress(int32_t family, const char* text, VSockHostAddress* address);

// Takes (take != 0) or gives the interface lock "VSWSINT"; reserved must be 0.
int32_t vsockLockInterrupt(uint32_t reserved, int32_t take);
