#pragma once

#include "MMSFunc/mmsf_FieldCollection.h"
#include "MMSFunc/mmsf_ProductBindings.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace MMS {
class Field;
}

// Stand-in scene and library items for the lists under test (with the console's scene-list
// implementation), until the console's own items take their place. A scene file holds "scene", title, comment and the live value it captured; a
// preset file "preset", channel type, title and optionally "protected"; files of the other console family begin "other".
// A store titled "FAIL" fails (and leaves no file).
namespace ListTest {

constexpr const char* kFailingTitle = "FAIL";
constexpr int32_t kSceneListRow = 10;
constexpr int32_t kSceneStatusRow = 11;

// A running field of the shipped definition "mms_<name>.xml" in the directory, built without a
// lock; null when it cannot be built.
std::unique_ptr<MMS::Field> buildShippedField(const char* directory, const char* name);

// Running fields of the shipped definitions at the given rows of the console's field table,
// built without a lock; the other rows are empty.
class ShippedRowFields : public MMSFUNC::FieldCollection {
public:
    ShippedRowFields(const char* descriptorDirectory, const std::vector<int32_t>& rows);
    ~ShippedRowFields() override;
    ShippedRowFields(const ShippedRowFields&) = delete;
    ShippedRowFields& operator=(const ShippedRowFields&) = delete;

    // False when a row is outside the table or its field could not be built.
    bool isBuilt() const { return m_built; }
    MMS::IField* facade(int32_t fieldIndex) const override;
    const MMSFUNC::FieldInfo* fieldInfo(int32_t fieldIndex) const override;
    int32_t fieldCount() const override { return kTableRows; }
    int32_t reserved4() const override { return 0; }

private:
    static constexpr int32_t kTableRows = 18;
    std::unique_ptr<MMS::Field> m_fields[kTableRows];
    bool m_built = true;
};

// The "live model" scenes capture and recall.
int32_t& liveValue();

// Running fields of the shipped "SceneList" and "SceneStatus" definitions at the console's rows
// (and "Mixing" at row 0 when asked), built without a lock. The other rows are empty.
class BankFields : public MMSFUNC::FieldCollection {
public:
    BankFields(const char* descriptorDirectory, bool withMixing);
    ~BankFields() override;
    BankFields(const BankFields&) = delete;
    BankFields& operator=(const BankFields&) = delete;

    bool isBuilt() const;
    MMS::IField* facade(int32_t fieldIndex) const override;
    const MMSFUNC::FieldInfo* fieldInfo(int32_t fieldIndex) const override;
    int32_t fieldCount() const override;
    int32_t reserved4() const override { return 0; }

    // One FileName entry of a bank, read and written directly.
    std::string fileNameEntry(int32_t bank, int32_t number) const;
    void setFileNameEntry(int32_t bank, int32_t number, const std::string& name);

private:
    static constexpr int32_t kRows = 18;
    std::unique_ptr<MMS::Field> m_fields[kRows];
    bool m_built = true;
};

// While it lives, the scene item and library item creators make the stand-ins and the scene-list
// creator the console's implementation.
class ScopedListBindings {
public:
    ScopedListBindings();
    ~ScopedListBindings();
    ScopedListBindings(const ScopedListBindings&) = delete;
    ScopedListBindings& operator=(const ScopedListBindings&) = delete;

private:
    MMSFUNC::ProductBindings m_previous;
};

// File helpers for scratch folders.
bool writeFile(const std::string& path, const std::string& content);
std::string readFile(const std::string& path);
bool fileExists(const std::string& path);

} // namespace ListTest
