#pragma once

#include "MMSFunc/mmsf_IUserLevelFilter.h"

#include <memory>

namespace MMSFUNC {

class IUserLevelFilterImpl;

// Front end of the user-level filter: owns the product's implementation and forwards to it.
// Without one every change is allowed and refresh answers 0x80000000.
class UserLevelFilter : public IUserLevelFilter {
public:
    UserLevelFilter();
    ~UserLevelFilter() override;
    UserLevelFilter(const UserLevelFilter&) = delete;
    UserLevelFilter& operator=(const UserLevelFilter&) = delete;

    // Creates the product's implementation and answers its initialize; 0x80000000 when one
    // exists already or none can be made.
    int32_t initialize(FieldCollection* collection) override;
    int32_t refresh() override;
    bool isPathChangeAllowed(const char* rootName, const uint32_t* ids, const uint32_t* indexes, uint32_t depth,
        uint32_t origin) override;
    bool isChangeAllowed(const MMSAddress& address, uint32_t origin) override;

private:
    std::unique_ptr<IUserLevelFilterImpl> m_impl;
};

} // namespace MMSFUNC
