/*
 * Each call holds the one mutex while it forwards to the wrapped factory, so creating, releasing
 * and loading never overlap; the lock ends with the call and does not cover later use of a
 * returned field.
 */
#include "MMSFunc/mmsf_LockedFieldFactory.h"

namespace MMSFUNC {

LockedFieldFactory::LockedFieldFactory(const char* fieldName, const char* definitionFile)
    : m_factory(fieldName, definitionFile)
{
}

MMS::IField* LockedFieldFactory::createField(const char* rootName)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_factory.createField(rootName);
}

int32_t LockedFieldFactory::releaseField(MMS::IField** field)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_factory.releaseField(field);
}

int32_t LockedFieldFactory::loadImage(MMS::IField* target, const char* targetRootName)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_factory.loadImage(target, targetRootName);
}

} // namespace MMSFUNC
