#pragma once

#include "MMSFunc/mmsf_IUserLevel.h"

namespace MMSFUNC {

class FieldCollection;

// A product's implementation behind the UserLevel front end: the same operations, and its own
// initialisation over the product's field collection.
class IUserLevelImpl : public IUserLevel {
public:
    // 0, or 0x80000000 when already initialised or the collection does not fit.
    virtual int32_t initialize(FieldCollection* collection) = 0;
};

} // namespace MMSFUNC
