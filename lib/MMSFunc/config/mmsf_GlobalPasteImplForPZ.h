#pragma once

#include "MMSFunc/mmsf_IGlobalPasteImpl.h"

namespace MMSFUNC {

// The console has no global paste: the front end can be set up, but any use of it is a
// programming error and is reported.
class GlobalPasteImplForPZ : public IGlobalPasteImpl {
public:
    int32_t initialize(FieldCollection* collection, int32_t reserved, int32_t extra) override;
    int32_t update(int32_t argument) override;
    int32_t paste(const char* sceneFilePath) override;
    int32_t reserved4() override;
};

} // namespace MMSFUNC
