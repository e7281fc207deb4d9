#pragma once

#include "ModelFramework/IModelData.h"
#include "ModelFramework/ParameterTypeFlags.h"

#include <cstdint>
#include <string>
#include <vector>

namespace MMSFUNC {

class MMSAddress;

// Presents one address as model data, so that code holding parameters as addresses can run
// the same value expressions as bound widgets. No observers, no reference counting, no change
// notification: a short-lived object around an address the caller keeps alive.
class ModelDataAdapter : public ModelFramework::IModelData {
public:
    // Type flags of getParameterInfo.
    static constexpr uint32_t kFlagInt8 = ModelFramework::kTypeFlagInt8;
    static constexpr uint32_t kFlagInt16 = ModelFramework::kTypeFlagInt16;
    static constexpr uint32_t kFlagInt32 = ModelFramework::kTypeFlagInt32;
    static constexpr uint32_t kFlagUInt8 = ModelFramework::kTypeFlagUInt8;
    static constexpr uint32_t kFlagUInt16 = ModelFramework::kTypeFlagUInt16;
    static constexpr uint32_t kFlagUInt32 = ModelFramework::kTypeFlagUInt32;
    static constexpr uint32_t kFlagString = ModelFramework::kTypeFlagString;
    static constexpr uint32_t kFlagReal = ModelFramework::kTypeFlagReal;
    static constexpr uint32_t kFlagNoType = ModelFramework::kTypeFlagNone;

    // The address is not owned and may be null.
    explicit ModelDataAdapter(MMSAddress* address);
    ~ModelDataAdapter() override;
    ModelDataAdapter(const ModelDataAdapter&) = delete;
    ModelDataAdapter& operator=(const ModelDataAdapter&) = delete;

    int32_t getType() override;
    bool isWritable(uint32_t origin) override;
    uint32_t getParameterInfo(int32_t* err) override;
    const char* getPath(int32_t* err) override;
    uint32_t getPathLength(int32_t* err) override;
    int32_t getIndexes(std::vector<uint32_t>& indexes) override;
    int32_t setValue(const KVariant& value, uint32_t origin) override;
    KVariant getValue(uint8_t clearChange, uint8_t* statusOut, int32_t* err) override;
    KVariant getDefault(int32_t* err) override;
    KVariant getNominal(int32_t* err) override;
    KVariant getMinimum(int32_t* err) override;
    KVariant getMaximum(int32_t* err) override;
    int32_t getScaling(int32_t* err) override;
    KVariant getStep(int32_t* err) override;
    int32_t getKind(int32_t* err) override;
    int32_t addObserver(ModelFramework::IModelDataObserver* observer) override;
    int32_t removeObserver(ModelFramework::IModelDataObserver* observer) override;
    int32_t release() override;
    int32_t hold() override;
    int32_t unhold() override;

    // The type flag of a field type code; 0 for a code without one.
    static uint32_t typeFlagOf(uint32_t typeCode);

private:
    bool isBound() const;
    // Unbound: stores 0x8000000C and answers false; bound: stores 0 and answers true.
    bool checkBinding(int32_t* err) const;

    MMSAddress* m_address;
    std::string m_path;
};

} // namespace MMSFUNC
