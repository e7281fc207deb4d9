#pragma once

#include "MMSFunc/mmsf_FieldFactory.h"

#include <cstdint>
#include <mutex>

namespace MMSFUNC {

// A field factory shared by several threads (the device-control thread, the GUI thread and the
// loader all make information fields): every call runs under one mutex of its own.
class LockedFieldFactory {
public:
    // Definition-based, as FieldFactory; the texts must outlive the factory.
    LockedFieldFactory(const char* fieldName, const char* definitionFile);
    LockedFieldFactory(const LockedFieldFactory&) = delete;
    LockedFieldFactory& operator=(const LockedFieldFactory&) = delete;

    MMS::IField* createField(const char* rootName);
    int32_t releaseField(MMS::IField** field);
    int32_t loadImage(MMS::IField* target, const char* targetRootName = nullptr);

private:
    std::mutex m_mutex;
    FieldFactory m_factory;
};

} // namespace MMSFUNC
