#pragma once

#include <cstdint>
#include <memory>

namespace MMSFUNC {

class FieldCollection;
class IGlobalPasteImpl;

// Pasting a scene's scope into the live model: owns the product's global paste. Without an
// implementation every operation answers 0x80000000.
class GlobalPaste {
public:
    GlobalPaste();
    virtual ~GlobalPaste();
    GlobalPaste(const GlobalPaste&) = delete;
    GlobalPaste& operator=(const GlobalPaste&) = delete;

    // Creates the implementation and answers its initialize (0 or 0x80000000); 0x80000000 when
    // one exists already or none can be made.
    int32_t initialize(FieldCollection* collection, int32_t reserved, int32_t extra);
    int32_t update(int32_t argument);
    int32_t paste(const char* sceneFilePath);

private:
    std::unique_ptr<IGlobalPasteImpl> m_impl;
};

} // namespace MMSFUNC
