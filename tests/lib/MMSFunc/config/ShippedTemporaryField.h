#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "MMSFunc/mmsf_FieldFactory.h"
#include "klib/KVariant.h"

namespace MMSFuncImportTest {

// A temporary field of one shipped definition (data/Descriptor), as the importers get it; read
// and written by path and indexes (levels not given are 0).
class ShippedTemporaryField {
public:
    ShippedTemporaryField(const char* fieldName, const char* definitionFile);
    ~ShippedTemporaryField();
    ShippedTemporaryField(const ShippedTemporaryField&) = delete;
    ShippedTemporaryField& operator=(const ShippedTemporaryField&) = delete;

    MMS::IField* get() const { return m_field; }

    KVariant value(const char* path, std::initializer_list<int32_t> indexes = {}) const;
    int32_t integer(const char* path, std::initializer_list<int32_t> indexes = {}) const;
    std::string text(const char* path, std::initializer_list<int32_t> indexes = {}) const;
    // Fails the test when the write fails.
    void set(const char* path, std::initializer_list<int32_t> indexes, const KVariant& value);
    void setText(const char* path, std::initializer_list<int32_t> indexes, const char* text);

private:
    MMSFUNC::FieldFactory m_factory;
    MMS::IField* m_field = nullptr;
};

} // namespace MMSFuncImportTest
