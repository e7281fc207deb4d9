#pragma once

#include "mms/IChannelLinker.h"

namespace MMS {

// One visit of a root write over the channels its linker hands out: tells the linker when the
// write leaves the visit before the linker ended it, so that the linker's cursor is not lost.
class LinkedVisit {
public:
    explicit LinkedVisit(IChannelLinker* linker)
        : m_linker(linker)
    {
    }
    ~LinkedVisit()
    {
        if (m_linker != nullptr && m_current != nullptr)
            m_linker->endVisit(m_current);
    }
    LinkedVisit(const LinkedVisit&) = delete;
    LinkedVisit& operator=(const LinkedVisit&) = delete;

    // The channel last handed out; null once the linker ended the visit.
    IChannelLinker::ILinkedChannel* track(IChannelLinker::ILinkedChannel* channel)
    {
        m_current = channel;
        return channel;
    }

private:
    IChannelLinker* m_linker;
    IChannelLinker::ILinkedChannel* m_current = nullptr;
};

} // namespace MMS
