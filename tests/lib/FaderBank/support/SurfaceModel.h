#pragma once

#include "klib/KVariant.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ModelFramework {
class IModelDataCollection;
}

// The surface tests run on the GUI side of running fields of the shipped definitions: "Mixing",
// "ConsoleSetup" and "ConsoleStatus", registered with the model broker, fetched into the
// console's field table and joined in one GUI collection. Built once per test program (the field
// table and the DCA lists keep pointers into the fields), on mixer type "TZ8" in the editor.
namespace SurfaceTest {

constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);

class SurfaceModel {
public:
    // Built on first use; given back to the broker when the test program ends.
    static SurfaceModel& get();
    ~SurfaceModel();

    ModelFramework::IModelDataCollection& collection();
    // Through the GUI collection with the given origin; fails the test when the write fails.
    void set(const std::string& path, const KVariant& value, uint32_t origin = 0);
    void setText(const std::string& path, const char* text, uint32_t origin = 0);
    KVariant value(const std::string& path, uint8_t* origin = nullptr);
    int32_t integer(const std::string& path) { return value(path).getInteger(); }
    // Tells the GUI observers of every change made so far.
    void drain();
    // Every parameter a surface test writes goes back to its default.
    void reset();

private:
    SurfaceModel();
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

// Loads a "SystemSetting.ini" naming the application type from a temporary folder, then sets
// mixer type "TZ8" again (the editor's settings leave it unset).
void loadApplicationType(const char* applicationType);

} // namespace SurfaceTest
