#include "vcom/DatagramBatch.h"

namespace VCOM {

DatagramBatch::DatagramBatch()
{
    for (uint32_t i = 0; i < kCount; ++i) {
        m_vectors[i] = iovec { m_data[i], sizeof(m_data[i]) };
        m_headers[i] = mmsghdr {};
    }
}

int DatagramBatch::receive(int fd)
{
    for (uint32_t i = 0; i < kCount; ++i) {
        msghdr& header = m_headers[i].msg_hdr;
        header = msghdr {};
        header.msg_name = &m_senders[i];
        header.msg_namelen = sizeof(m_senders[i]);
        header.msg_iov = &m_vectors[i];
        header.msg_iovlen = 1;
        m_headers[i].msg_len = 0;
    }
    // MSG_TRUNC gives each datagram's real length, so one over the buffer is noticed.
    return recvmmsg(fd, m_headers, kCount, MSG_DONTWAIT | MSG_TRUNC, nullptr);
}

} // namespace VCOM
