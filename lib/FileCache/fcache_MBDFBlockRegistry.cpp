/*
 * Holds one table of block factories for the process, guarded by a mutex, and makes blocks from it
 * by signature.
 */
#include "FileCache/fcache_MBDFBlockRegistry.h"

#include "FileCache/fcache_IMBDFBlockFactory.h"
#include "FileCache/fcache_MBDFAbstractBlock.h"
#include "FileCache/fcache_ResultCodes.h"

#include <map>
#include <mutex>

namespace FILECACHE {

namespace {

    struct Registry {
        std::mutex mutex;
        // The table keeps bare pointers and deletes none of them, so a factory must outlive every
        // later create call.
        std::map<std::string, IMBDFBlockFactory*> factories;
    };

    Registry& registry()
    {
        static Registry instance;
        return instance;
    }

} // namespace

int32_t MBDFBlockRegistry::add(const char* signature, IMBDFBlockFactory* factory)
{
    if (!signature || !factory)
        return kResultFailed;
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.factories.emplace(signature, factory);
    return 0;
}

bool MBDFBlockRegistry::contains(const std::string& signature)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.factories.count(signature) > 0;
}

std::unique_ptr<MBDFAbstractBlock> MBDFBlockRegistry::create(const std::string& signature)
{
    // The pointer is copied out under the lock and used after the lock is gone, so a factory's
    // create may call the registry itself: std::mutex is not recursive and would deadlock.
    IMBDFBlockFactory* factory = nullptr;
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> lock(r.mutex);
        const auto found = r.factories.find(signature);
        if (found != r.factories.end())
            factory = found->second;
    }
    if (factory)
        return std::unique_ptr<MBDFAbstractBlock>(factory->create());
    return std::unique_ptr<MBDFAbstractBlock>(new (std::nothrow) MBDFAbstractBlock());
}

} // namespace FILECACHE
