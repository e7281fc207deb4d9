#pragma once

#include "ModelFramework/IModelDataObserver.h"
#include "ModelFramework/ISimpleModelAccess.h"

#include <array>
#include <cstdint>

namespace ModelFramework {
class IModelData;
class IModelDataCollection;
} // namespace ModelFramework

namespace FXAPI {

struct FxInfo;
struct FxParamInfo;

// One effect slot as a flat list of named parameters: the parameters of the effect type whose
// plugin name the slot holds, over the slot's bank of 64 generic values. Follows the slot's
// effect type as it changes. GUI thread only, like the model data it observes.
class FxModelAccess : public ModelFramework::ISimpleModelAccess, public ModelFramework::IModelDataObserver {
public:
    static constexpr uint32_t kValueCount = 64;

    FxModelAccess() = default;
    FxModelAccess(const FxModelAccess&) = delete;
    FxModelAccess& operator=(const FxModelAccess&) = delete;
    ~FxModelAccess() override;

    void setCallback(ModelFramework::ISimpleModelAccessCallback* callback) override;
    const char* getName() override;
    int32_t indexOf(uint32_t* index, const char* name) override;
    uint32_t getCount() override;
    const char* getParameterName(uint32_t index) override;
    uint32_t getParameterType(uint32_t index) override;
    int32_t getMinimum(uint32_t index, KVariant* value) override;
    int32_t getMaximum(uint32_t index, KVariant* value) override;
    int32_t getDefault(uint32_t index, KVariant* value) override;
    int32_t getNominal(uint32_t index, KVariant* value) override;
    int32_t getScaling(uint32_t index, int32_t* scaling) override;
    int32_t getStep(uint32_t index, KVariant* value) override;
    const char* getUnit(uint32_t index) override;
    int32_t getKind(uint32_t index, int32_t* kind) override;
    // Clamped to the parameter's range. With applyRule a tempo rule runs first and may
    // refuse the write (answer 0, nothing written).
    int32_t setValue(uint32_t index, const KVariant& value, uint32_t origin, bool applyRule) override;
    int32_t getValue(uint32_t index, KVariant* value, uint32_t option) override;

    // Also drops the callback.
    void setCollection(ModelFramework::IModelDataCollection* collection);
    // Binds to system effect slot n ("/FX/FX:n/...") or insert effect slot n ("/FX/InsFX:n/...");
    // applyDefaults writes the effect's defaults (0 past its parameters) and its library name.
    int32_t bindEffect(bool insertEffect, uint32_t slot, bool applyDefaults);

    void onModelDataChanged(ModelFramework::IModelData* modelData, int32_t reason) override;

    // Catalogue position of the slot's effect, or -1.
    int32_t currentEffect() const { return m_effect; }

private:
    const FxInfo* effect() const;
    const FxParamInfo* param(uint32_t index) const;
    ModelFramework::IModelData* fetch(const char* path);
    void selectEffectFromModel();
    void writeDefaults(bool insertEffect, uint32_t slot);
    void unbind();

    ModelFramework::IModelDataCollection* m_collection = nullptr;
    ModelFramework::ISimpleModelAccessCallback* m_callback = nullptr;
    ModelFramework::IModelData* m_pluginName = nullptr;
    std::array<ModelFramework::IModelData*, kValueCount> m_values {};
    int32_t m_effect = -1;
};

} // namespace FXAPI
