#pragma once

#include "MMSFunc/mmsf_ProductBindings.h"

#include <cstdint>

namespace MMSFuncTest {

// While it lives, the user-level binding allows or refuses every change, and the
// permission-denied report only counts (nothing is posted). The previous bindings come back at
// the end. One at a time per process.
class ScopedUserLevelBinding {
public:
    enum class Policy { Permissive, Refusing };

    explicit ScopedUserLevelBinding(Policy policy);
    ~ScopedUserLevelBinding();
    ScopedUserLevelBinding(const ScopedUserLevelBinding&) = delete;
    ScopedUserLevelBinding& operator=(const ScopedUserLevelBinding&) = delete;

    void setPolicy(Policy policy);
    // Permission-denied reports and user-level questions since construction.
    int deniedReports() const;
    int questions() const;
    // The origin of the last question.
    uint32_t lastOrigin() const;

private:
    MMSFUNC::ProductBindings m_previous;
};

} // namespace MMSFuncTest
