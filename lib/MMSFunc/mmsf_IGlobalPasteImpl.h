#pragma once

#include <cstdint>

namespace MMSFUNC {

class FieldCollection;

// A product's global paste: pastes a scene's scope into the live model.
class IGlobalPasteImpl {
public:
    virtual ~IGlobalPasteImpl() = default;

    virtual int32_t initialize(FieldCollection* collection, int32_t reserved, int32_t extra) = 0;
    virtual int32_t update(int32_t argument) = 0;
    virtual int32_t paste(const char* sceneFilePath) = 0;
    virtual int32_t reserved4() = 0;
};

} // namespace MMSFUNC
