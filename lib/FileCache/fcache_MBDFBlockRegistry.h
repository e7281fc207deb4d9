#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace FILECACHE {

class IMBDFBlockFactory;
class MBDFAbstractBlock;

// The process-wide map from block signature to factory. Storage objects of
// different threads register kinds in their constructors, so the map is locked.
class MBDFBlockRegistry {
public:
    // Adds the pair unless the signature is already there (the first one wins);
    // 0, or 0x80000000 for a null signature or factory.
    static int32_t add(const char* signature, IMBDFBlockFactory* factory);
    static bool contains(const std::string& signature);
    // A new block of the registered kind, or a plain block for an unknown
    // signature; null when memory is exhausted.
    static std::unique_ptr<MBDFAbstractBlock> create(const std::string& signature);
};

} // namespace FILECACHE
