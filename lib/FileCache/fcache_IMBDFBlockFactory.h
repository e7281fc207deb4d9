#pragma once

#include <new>

namespace FILECACHE {

class MBDFAbstractBlock;

// Makes blocks of one kind for the archive reader.
class IMBDFBlockFactory {
public:
    // A new block of the factory's kind, or null when memory is exhausted.
    virtual MBDFAbstractBlock* create() = 0;
    virtual ~IMBDFBlockFactory() = default;
};

template <class T> class MBDFBlockFactory : public IMBDFBlockFactory {
public:
    MBDFAbstractBlock* create() override { return new (std::nothrow) T(); }
};

} // namespace FILECACHE
