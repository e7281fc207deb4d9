/*
 * Collects what is reported during a load and ranks it into one verdict at the end. begin must run
 * before each load, or an earlier failure would persist.
 */
#include "ZephraDeviceControl/ZephraLoadEnd.h"

namespace ZEPHRA {

void ZephraLoadEnd::begin()
{
    *this = ZephraLoadEnd();
}

void ZephraLoadEnd::finished(uint32_t position, uint32_t total)
{
    m_finished = true;
    m_position = position;
    m_total = total;
}

void ZephraLoadEnd::failed(int32_t code)
{
    // Codes of zero or above are ignored, and later failures cannot replace the first.
    if (m_failure >= 0 && code < 0)
        m_failure = code;
}

ZephraLoadEnd::Verdict ZephraLoadEnd::end(int32_t loaded, int32_t restored) const
{
    Verdict verdict;
    if (m_finished) {
        verdict.position = m_position;
        verdict.total = m_total;
    }
    if (m_failure < 0) {
        verdict.kind = Kind::Failed;
        verdict.code = m_failure;
    } else if (m_finished && m_position != m_total) {
        // A final report of 3 out of 10, with no failure, counts as an abort.
        verdict.kind = Kind::Aborted;
    } else if (loaded < 0) {
        verdict.kind = Kind::Failed;
        verdict.code = loaded;
        verdict.unreported = true;
    } else if (restored < 0) {
        // The files are the project's, the memories are not: the show is not the file's.
        verdict.kind = Kind::Failed;
        verdict.code = restored;
    }
    return verdict;
}

} // namespace ZEPHRA
