#pragma once

#include "scp/ScpServerContext.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace DeviceControl {
class IFacade;
}

namespace ZEPHRA {
struct ScpAddressMapRecord;
}

namespace SCPMMS {

class IParameterAdaptorException;

// The remote parameters of the current mixer type over the parameter model: each address of the
// address map is a parameter (in map order), then the addresses answered by exceptions. Values
// go through the row the sub-address selects, the field's facade (opened once), the parameter's
// converter and attributes and the row's adaptor. Remote writes pass the user-level check.
// Scene memories are not served here. For one thread at a time.
class ScpModelParameterService : public SCP::IScpParameterService
{
public:
    static constexpr uint8_t kRemoteOrigin = 0;

    // The fields are the broker's registrations fieldPrefix + "Mixing" and so on; the facades
    // subscribe with the id.
    ScpModelParameterService(const std::string& fieldPrefix, uint32_t subscriberId);
    ScpModelParameterService(const ScpModelParameterService&) = delete;
    ScpModelParameterService& operator=(const ScpModelParameterService&) = delete;
    ~ScpModelParameterService() override;

    int32_t resolveAddress(int32_t* index, const SCP::ScpString& address) override;
    int32_t getAddress(SCP::ScpString* address, int32_t index) override;
    int32_t resolveAddressUtf8(int32_t* index, const char* address, uint32_t length) override;
    int32_t getAddressUtf8(char* address, uint32_t size, uint32_t* length, int32_t index) override;
    int32_t getParameterCount() override;
    int32_t setParameterCount(int32_t number) override;
    int32_t setValue(uint32_t clientIndex, int32_t index, int32_t x, int32_t y, const KVariant& value) override;
    int32_t setNormalizedValue(uint32_t clientIndex, int32_t index, int32_t x, int32_t y, int32_t step,
                               uint32_t resolution) override;
    int32_t setRelativeValue(uint32_t clientIndex, int32_t index, int32_t x, int32_t y, int32_t steps,
                             int32_t stepMode, int32_t acceleration) override;
    int32_t setTextValue(uint32_t clientIndex, int32_t index, int32_t x, int32_t y,
                         const SCP::ScpString& text) override;
    int32_t setParameterInfo(const SCP::ScpParameterInfo& info, int32_t index) override;
    int32_t getValue(KVariant* value, uint32_t clientIndex, int32_t index, int32_t x, int32_t y) override;
    int32_t getNormalizedValue(int32_t* step, uint32_t resolution, uint32_t clientIndex, int32_t index, int32_t x,
                               int32_t y) override;
    int32_t getTextValue(SCP::ScpString* text, uint32_t clientIndex, int32_t index, int32_t x, int32_t y) override;
    int32_t getParameterInfo(SCP::ScpParameterInfo* info, int32_t index) override;
    int32_t getSceneCount(const SCP::ScpString& category) override;
    int32_t setSceneCount(const SCP::ScpString& category, int32_t number) override;
    int32_t getSceneInfo(SCP::ScpSceneInfo* info, const SCP::ScpString& category, int32_t scene) override;
    int32_t setSceneInfo(const SCP::ScpSceneInfo& info, const SCP::ScpString& category, int32_t scene,
                         uint32_t clientIndex) override;
    int32_t getCurrentScene(int32_t* scene, uint8_t* modified, const SCP::ScpString& category) override;
    int32_t setCurrentScene(int32_t& scene, bool modified, uint32_t clientIndex,
                            const SCP::ScpString& category) override;
    int32_t recallScene(uint32_t clientIndex, const SCP::ScpString& category, int32_t scene) override;
    int32_t storeScene(uint32_t clientIndex, const SCP::ScpString& category, int32_t scene) override;

    // The map row of a parameter index's first row, or null for an exception or no parameter.
    const ZEPHRA::ScpAddressMapRecord* groupOf(int32_t index) const;

private:
    struct Element;
    struct RowModel;

    // The field facade of a map field index, opened on first use; null when it cannot be.
    DeviceControl::IFacade* facadeOf(uint32_t field);
    // What the model says of a map row (path ids, array sizes, attributes, converter), read once;
    // null when the row's path is not in the model.
    const RowModel* rowModelOf(uint32_t row);
    // Finds the serving row and builds its model address, converter and attributes; the last
    // one found is kept, as a command asks for the same element several times.
    int32_t locate(int32_t index, int32_t x, int32_t y, Element& element);
    int32_t locateAnew(int32_t index, int32_t x, int32_t y, Element& element);
    bool mayWrite(const Element& element);
    // The exception of an index past the groups, or null.
    const IParameterAdaptorException* exceptionOf(int32_t index) const;
    // The remote address of a parameter index (a group's or an exception's), or null.
    const char* addressOf(int32_t index) const;

    std::string m_fieldPrefix;
    uint32_t m_subscriberId;
    std::vector<uint32_t> m_groups;  // first map row of each group of the mixer type
    std::unordered_map<std::string_view, int32_t> m_indexOfAddress;  // over the map's texts
    std::vector<std::unique_ptr<RowModel>> m_rowModels;  // by map row, filled on first use
    std::vector<bool> m_rowModelRead;
    DeviceControl::IFacade* m_facades[8] = {};
    std::string m_fieldNames[8];
    std::string m_rootNames[8];
    std::set<std::string> m_units;  // unit texts handed out in parameter descriptions
    std::vector<uint32_t> m_checkedAddress;  // the user-level check's address, room kept
    std::unique_ptr<Element> m_located;  // what the model says never changes: kept as found
    int32_t m_locatedAt[3] = {-1, -1, -1};  // its index, x and y
};

} // namespace SCPMMS
