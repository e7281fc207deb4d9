/*
 * Warns once per session: the first call sets a flag, and later calls return at once, whichever
 * entry they name.
 */
#include "FileCache/fcache_ExtractionSession.h"

#include "FileCache/fcache_Report_p.h"

namespace FILECACHE {

void ExtractionSession::noteIgnoredBytes(const std::string& entryPath)
{
    if (m_warned)
        return;
    m_warned = true;
    FCACHE_REPORT("[W] MBDFFileBlock::extract - ignored non-zero reserved or padding bytes, or data after the "
                  "content! [%s]\n",
        entryPath.c_str());
}

} // namespace FILECACHE
