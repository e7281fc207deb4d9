#pragma once

#include <cstdint>

// A view that counts what its base hands to a subclass: the Cancel and OK actions and the ends
// of its opening and closing.
template <typename Base> class CountingView : public Base {
public:
    using Base::Base;
    int32_t executeCancel() override
    {
        ++cancels;
        return Base::executeCancel();
    }
    int32_t executeOk() override
    {
        ++oks;
        return Base::executeOk();
    }
    int32_t eventOpened() override
    {
        ++openedCount;
        return 0;
    }
    int32_t eventClosed() override
    {
        ++closedCount;
        return 0;
    }
    int cancels = 0;
    int oks = 0;
    int openedCount = 0;
    int closedCount = 0;
};
