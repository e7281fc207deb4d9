#pragma once

#include <cstdint>

namespace DeviceControl {
class IFacade;
}
namespace MMSFUNC {
class AbstractFilter;
}
namespace TMS {
class ThreadLogger;
}

namespace ZEPHRA {

struct ZephraMMSFieldInfo;

// One thread's set of model facades, one per synchronised field of the model field table, with
// the communication filters the console link uses. Used by the thread that owns it.
class ZephraFacadeCollection {
public:
    static constexpr int32_t kFacadeCount = 18; // the fading field (18) never gets a facade

    ZephraFacadeCollection();
    // Closes the facades.
    virtual ~ZephraFacadeCollection();
    ZephraFacadeCollection(const ZephraFacadeCollection&) = delete;
    ZephraFacadeCollection& operator=(const ZephraFacadeCollection&) = delete;

    // The table row of field 0..18, null for any other index.
    static const ZephraMMSFieldInfo* getFieldInfo(int32_t fieldIndex);

    // Names the collection after its owner; neither is owned. The sink may be null.
    int32_t initialize(const char* ownerName, TMS::ThreadLogger* logSink);
    // Closes any open facades, then opens all 18 from the broker; with filters each field with a
    // path list gets its communication filter. 0x80000000 before initialize or when any field
    // failed (the others are still opened and stay open).
    int32_t buildFacade(uint8_t subscribe, uint32_t subscriptionKind, uint32_t subscriberId, bool withFilters);
    // Gives every open facade back and deletes the filters; 0x80000000 before initialize or when
    // a facade could not be given back (its pointer stays).
    int32_t releaseFacade();

    // Asks every open facade once about its first root for this collection's subscriber, as the
    // console link does when a connection is made; the answers are dropped and nothing changes.
    // Always 0.
    int32_t prepareFacadesForSync();

    DeviceControl::IFacade* getFacade(int32_t fieldIndex) const;
    // The field name of 0..17, null otherwise; uses no state of the collection.
    static const char* getFieldName(int32_t fieldIndex);
    // The communication filter's map and byte count; null / 0 without a filter.
    const uint8_t* getFilterData(int32_t fieldIndex) const;
    uint32_t getFilterSize(int32_t fieldIndex) const;

    // One printf-style line to the log sink; 0x80000000 without a sink.
    int32_t printLog(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    int32_t openOne(int32_t fieldIndex, const ZephraMMSFieldInfo& row, uint8_t subscribe, uint32_t subscriptionKind,
        uint32_t subscriberId);
    int32_t makeFilter(int32_t fieldIndex, const ZephraMMSFieldInfo& row);
    const MMSFUNC::AbstractFilter* filterAt(int32_t fieldIndex) const;

    const char* m_OwnerName = nullptr;
    TMS::ThreadLogger* m_LogSink = nullptr;
    DeviceControl::IFacade* m_Facades[kFacadeCount] = {};
    MMSFUNC::AbstractFilter* m_Filters[kFacadeCount] = {};
};

} // namespace ZEPHRA
