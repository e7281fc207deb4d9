#pragma once

#include "vcom/vsock.h"

#include <cstdint>
#include <netinet/in.h>
#include <sys/socket.h>

namespace VCOM {

// The task's receive buffers: every datagram a UDP socket holds, up to kCount, is taken with
// one system call, so a burst from one sender costs one read and one wake-up of the owner.
class DatagramBatch {
public:
    static constexpr uint32_t kCount = 8;

    DatagramBatch();
    DatagramBatch(const DatagramBatch&) = delete;
    DatagramBatch& operator=(const DatagramBatch&) = delete;

    // Reads from the non-blocking socket: the number of datagrams taken, or -1 with errno set
    // when not even the first could be read.
    int receive(int fd);
    const uint8_t* data(uint32_t index) const { return m_data[index]; }
    // The datagram's own length: over VSOCK_MAX_DATAGRAM when it was cut to fit.
    uint32_t length(uint32_t index) const { return m_headers[index].msg_len; }
    const sockaddr_in& sender(uint32_t index) const { return m_senders[index]; }

private:
    uint8_t m_data[kCount][VSOCK_MAX_DATAGRAM];
    sockaddr_in m_senders[kCount];
    iovec m_vectors[kCount];
    mmsghdr m_headers[kCount];
};

} // namespace VCOM
