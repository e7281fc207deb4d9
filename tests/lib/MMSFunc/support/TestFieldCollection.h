#pragma once

#include "MMSFunc/mmsf_FieldCollection.h"

#include <cstdint>
#include <memory>
#include <string>

namespace MMS {
class Field;
class IEventFlagTrigger;
class IMutex;
}

namespace MMSFuncTest {

// Three small fields shaped like the console's, for storage code under test:
//   0 "Mixing"    (in scenes, backup group 1): Channel[4] { Level int16 (-1000..100, default -200,
//                  step 5, nominal 0, scaling 10, kind 3), On uint8 (default 1), Name string
//                  (default "ch"), Send[3] { Level uint8[2] (0..127, default 10) } },
//                  Master int32 (default 0), Gain float (default 1.5), Flags bit[8]
//   1 "Setup"     (backup group 2): Common { SelectedCH uint32 }, Scene { LastScene uint16 }
//   2 "SceneInfo" (neither): Info { Title string (default ""), Protect uint8 }
enum TestField : int32_t { kMixingField = 0, kSetupField = 1, kSceneInfoField = 2, kTestFieldCount = 3 };

// Each field has one root named after it and no subscriber. The mutex (not owned) may be null.
class TestFieldCollection : public MMSFUNC::FieldCollection {
public:
    explicit TestFieldCollection(MMS::IMutex* mutex = nullptr, MMS::IEventFlagTrigger* trigger = nullptr);
    ~TestFieldCollection() override;
    TestFieldCollection(const TestFieldCollection&) = delete;
    TestFieldCollection& operator=(const TestFieldCollection&) = delete;

    // False when a definition did not build (a test should then stop).
    bool isBuilt() const;
    MMS::Field& field(int32_t fieldIndex) const;

    MMS::IField* facade(int32_t fieldIndex) const override;
    const MMSFUNC::FieldInfo* fieldInfo(int32_t fieldIndex) const override;
    int32_t fieldCount() const override;
    int32_t reserved4() const override;

    // The XML definition of a field, and its file name "mms_<Name>.xml".
    static const char* definitionText(int32_t fieldIndex);
    static std::string definitionFileName(int32_t fieldIndex);
    // Writes the definition file into the directory; false when it cannot be written.
    static bool writeDefinitionFile(const std::string& directory, int32_t fieldIndex);

private:
    std::unique_ptr<MMS::Field> m_fields[kTestFieldCount];
};

} // namespace MMSFuncTest
