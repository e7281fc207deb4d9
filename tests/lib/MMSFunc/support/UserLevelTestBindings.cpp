/*
 * Replaces two process-wide product bindings with local stubs for as long as a scope object lives,
 * then restores the saved set. The stubs are plain functions with no object to reach, so the scope
 * object shares its policy and counters with them through file-level atomics.
 */
#include "UserLevelTestBindings.h"

#include <atomic>

namespace MMSFuncTest {

namespace {

    std::atomic<bool> g_allow { true };
    std::atomic<int> g_deniedReports { 0 };
    std::atomic<int> g_questions { 0 };
    std::atomic<uint32_t> g_lastOrigin { 0 };

    bool answerUserLevel(const MMSFUNC::MMSAddress&, uint32_t origin)
    {
        ++g_questions;
        g_lastOrigin = origin;
        return g_allow.load();
    }

    int32_t countDeniedReport()
    {
        ++g_deniedReports;
        return 0;
    }

} // namespace

ScopedUserLevelBinding::ScopedUserLevelBinding(Policy policy)
    : m_previous(MMSFUNC::productBindings())
{
    // State is reset before the stubs go in, so the first question they answer already follows
    // this policy and counts from zero.
    setPolicy(policy);
    g_deniedReports = 0;
    g_questions = 0;
    g_lastOrigin = 0;
    // Starting from a copy of the previous bindings leaves the ones not replaced below as they
    // were.
    MMSFUNC::ProductBindings bindings = m_previous;
    bindings.userLevelAllowsChange = &answerUserLevel;
    bindings.reportPermissionDenied = &countDeniedReport;
    MMSFUNC::setProductBindings(bindings);
}

ScopedUserLevelBinding::~ScopedUserLevelBinding()
{
    MMSFUNC::setProductBindings(m_previous);
}

void ScopedUserLevelBinding::setPolicy(Policy policy)
{
    g_allow = policy == Policy::Permissive;
}

int ScopedUserLevelBinding::deniedReports() const
{
    return g_deniedReports.load();
}

int ScopedUserLevelBinding::questions() const
{
    return g_questions.load();
}

uint32_t ScopedUserLevelBinding::lastOrigin() const
{
    return g_lastOrigin.load();
}

} // namespace MMSFuncTest
