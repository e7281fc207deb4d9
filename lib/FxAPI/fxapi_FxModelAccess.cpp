/*
 * Presents one effect slot as parameters by joining two sources: the catalogue entry picked by the
 * slot's plugin name gives names, ranges and defaults, while the bound model data objects hold the
 * values. A parameter index is used unchanged in both, for the catalogue's list and for m_values.
 * setCollection has to come before bindEffect, which needs the collection, and before setCallback,
 * whose pointer it clears. When the plugin name changes later, the parameter list is swapped over
 * the same bound values.
 */
#include "FxAPI/fxapi_FxModelAccess.h"

#include "FxAPI/fxapi_FxParamInfo.h"
#include "FxAPI/fxapi_FxResult.h"
#include "ModelFramework/IModelData.h"
#include "ModelFramework/IModelDataCollection.h"
#include "ModelFramework/ISimpleModelAccessCallback.h"
#include "klib/Format.h"
#include "klib/KVariant.h"
#include "klib/Report.h"

#include <algorithm>
#include <cstring>

namespace FXAPI {

namespace {

    constexpr const char* kSourceName = "lib/FxAPI/fxapi_FxModelAccess";
    constexpr int32_t kNoPluginNameLine = 109;

    // The longest path is an insert slot's value: "/FX/InsFX:" takes 10 characters, a slot printed
    // as int32_t up to 11, "/Param:0/Bank:0/Value:" 22 and the value number 2, so 45 plus the
    // terminator.
    constexpr uint32_t kPathSize = 64;
    constexpr uint32_t kLibraryNameLength = 24;

    const char* slotCollection(bool insertEffect)
    {
        return insertEffect ? "/FX/InsFX" : "/FX/FX";
    }

    // Model type codes of the effect parameter types.
    uint32_t modelTypeOf(FxParamType type)
    {
        // Signed types answer 1, 2 and 4, unsigned ones the same with 0x100 added; 0 is left for
        // "no type".
        switch (type) {
        case FxTypeUInt8:
            return 0x101;
        case FxTypeUInt16:
            return 0x102;
        case FxTypeUInt32:
            return 0x104;
        case FxTypeInt8:
            return 0x1;
        case FxTypeInt16:
            return 0x2;
        case FxTypeInt32:
            return 0x4;
        }
        return 0;
    }

    int32_t answerInteger(KVariant* out, int32_t value)
    {
        if (out == nullptr)
            return kFxFailed;
        out->setInt32(value);
        return kFxOk;
    }

} // namespace

FxModelAccess::~FxModelAccess()
{
    // Takes this object off the observer lists, so that the model data does not call into it once
    // it is gone.
    unbind();
}

void FxModelAccess::setCallback(ModelFramework::ISimpleModelAccessCallback* callback)
{
    m_callback = callback;
}

const char* FxModelAccess::getName()
{
    return "FxModel";
}

int32_t FxModelAccess::indexOf(uint32_t* index, const char* name)
{
    // Stays 0 when nothing is found. As 0 is also a real index, the result code has to tell a
    // failure from the first parameter.
    uint32_t found = 0;
    const FxInfo* current = effect();
    const int32_t result = current != nullptr ? findFxParamIndex(*current, name, found) : kFxFailed;
    if (index != nullptr)
        *index = found;
    return index != nullptr ? result : kFxFailed;
}

uint32_t FxModelAccess::getCount()
{
    // Counts value slots, not the parameters of the current effect: RevHDHall has 7, so indexes 7
    // to 63 answer a null name and type 0.
    return kValueCount;
}

const char* FxModelAccess::getParameterName(uint32_t index)
{
    const FxParamInfo* info = param(index);
    return info != nullptr ? info->name : nullptr;
}

uint32_t FxModelAccess::getParameterType(uint32_t index)
{
    const FxParamInfo* info = param(index);
    return info != nullptr ? modelTypeOf(info->type) : 0;
}

int32_t FxModelAccess::getMinimum(uint32_t index, KVariant* value)
{
    const FxParamInfo* info = param(index);
    return info != nullptr ? answerInteger(value, info->minimum) : kFxFailed;
}

int32_t FxModelAccess::getMaximum(uint32_t index, KVariant* value)
{
    const FxParamInfo* info = param(index);
    return info != nullptr ? answerInteger(value, info->maximum) : kFxFailed;
}

int32_t FxModelAccess::getDefault(uint32_t index, KVariant* value)
{
    const FxParamInfo* info = param(index);
    return info != nullptr ? answerInteger(value, info->defaultValue) : kFxFailed;
}

int32_t FxModelAccess::getNominal(uint32_t index, KVariant* value)
{
    const FxParamInfo* info = param(index);
    return info != nullptr && info->hasNominal ? answerInteger(value, info->nominal) : kFxFailed;
}

int32_t FxModelAccess::getScaling(uint32_t index, int32_t* scaling)
{
    const FxParamInfo* info = param(index);
    if (scaling != nullptr)
        *scaling = info != nullptr ? info->scaling : 1;
    return info != nullptr && scaling != nullptr ? kFxOk : kFxFailed;
}

int32_t FxModelAccess::getStep(uint32_t index, KVariant* value)
{
    const FxParamInfo* info = param(index);
    return info != nullptr ? answerInteger(value, info->step) : kFxFailed;
}

const char* FxModelAccess::getUnit(uint32_t index)
{
    const FxParamInfo* info = param(index);
    return info != nullptr ? info->unit : nullptr;
}

int32_t FxModelAccess::getKind(uint32_t index, int32_t* kind)
{
    const FxParamInfo* info = param(index);
    // On failure 0 is written, which is also the id FxExprInteger, so check the result before
    // using the kind.
    if (kind != nullptr)
        *kind = info != nullptr ? info->kind : 0;
    return info != nullptr && kind != nullptr ? kFxOk : kFxFailed;
}

int32_t FxModelAccess::setValue(uint32_t index, const KVariant& value, uint32_t origin, bool applyRule)
{
    const FxParamInfo* info = param(index);
    if (m_collection == nullptr || info == nullptr)
        return kFxFailed;
    bool isNumber = false;
    const int32_t requested = value.toInt(&isNumber);
    if (!isNumber)
        return kFxFailed;
    // The rule sees the requested number before it is clamped. When it answers false the write
    // counts as handled, so the caller gets kFxOk although nothing was stored here.
    if (applyRule && info->tempoRule != nullptr && !info->tempoRule(*this, index, requested, origin))
        return kFxOk;
    ModelFramework::IModelData* data = m_values[index];
    if (data == nullptr)
        return kFxFailed;
    // With MonoDelay's Delay, 10 to 27000, a request of 30000 is stored as 27000 and a request of
    // 0 as 10.
    const int32_t clamped = std::min(std::max(requested, info->minimum), info->maximum);
    return data->setValue(KVariant(clamped), origin) < 0 ? kFxFailed : kFxOk;
}

int32_t FxModelAccess::getValue(uint32_t index, KVariant* value, uint32_t option)
{
    // param() has to be tested before m_values[index], because it is the check that keeps the
    // index inside the array.
    if (m_collection == nullptr || param(index) == nullptr || m_values[index] == nullptr || value == nullptr)
        return kFxFailed;
    int32_t err = 0;
    // Read into a local so that the caller's value stays untouched on error. The cast keeps the
    // low 8 bits of option, so 256 would read as 0.
    KVariant read = m_values[index]->getValue(static_cast<uint8_t>(option), nullptr, &err);
    if (err != 0)
        return kFxFailed;
    *value = read;
    return kFxOk;
}

void FxModelAccess::setCollection(ModelFramework::IModelDataCollection* collection)
{
    m_collection = collection;
    // A callback has to be set again after each call. Existing bindings stay until the next
    // bindEffect or the destructor.
    m_callback = nullptr;
}

int32_t FxModelAccess::bindEffect(bool insertEffect, uint32_t slot, bool applyDefaults)
{
    if (m_collection == nullptr)
        return kFxFailed;
    unbind();

    const char* root = slotCollection(insertEffect);
    char path[kPathSize];
    formatText(path, kPathSize, nullptr, "%s:%d/Param:0/PluginName:0", root, static_cast<int32_t>(slot));
    m_pluginName = fetch(path);
    for (uint32_t k = 0; k < kValueCount; ++k) {
        formatText(path, kPathSize, nullptr, "%s:%d/Param:0/Bank:0/Value:%d", root, static_cast<int32_t>(slot),
            static_cast<int32_t>(k));
        // A value that can't be fetched stays null and makes getValue and setValue fail for its
        // index; the binding as a whole depends on the plugin name alone.
        m_values[k] = fetch(path);
    }
    if (m_pluginName == nullptr) {
        debugBreakReport(kSourceName, kNoPluginNameLine);
        unbind();
        return kFxFailed;
    }

    // Has to precede writeDefaults, which takes its numbers from the effect chosen here. The
    // observers are added after both, so writing the defaults does not call back into this object.
    selectEffectFromModel();
    if (applyDefaults)
        writeDefaults(insertEffect, slot);

    for (ModelFramework::IModelData* data : m_values) {
        if (data != nullptr)
            data->addObserver(this);
    }
    m_pluginName->addObserver(this);
    return kFxOk;
}

void FxModelAccess::onModelDataChanged(ModelFramework::IModelData* modelData, int32_t /*reason*/)
{
    // Values that could not be fetched are null entries in m_values, so a null argument would
    // match one of them below.
    if (modelData == nullptr)
        return;
    if (modelData == m_pluginName) {
        selectEffectFromModel();
        return;
    }
    if (m_callback == nullptr)
        return;
    // The position in m_values is the parameter index. Slots past the effect's parameters are
    // observed too, so the callback can receive an index for which getParameterName answers null.
    const auto found = std::find(m_values.begin(), m_values.end(), modelData);
    if (found != m_values.end())
        m_callback->onParameterChanged(static_cast<uint32_t>(found - m_values.begin()));
}

const FxInfo* FxModelAccess::effect() const
{
    uint32_t count = 0;
    const FxInfo* catalogue = getFxCatalogue(count);
    return m_effect >= 0 && static_cast<uint32_t>(m_effect) < count ? &catalogue[m_effect] : nullptr;
}

const FxParamInfo* FxModelAccess::param(uint32_t index) const
{
    const FxInfo* current = effect();
    if (current == nullptr || index >= current->paramCount || index >= kValueCount)
        return nullptr;
    return &current->params[index];
}

ModelFramework::IModelData* FxModelAccess::fetch(const char* path)
{
    ModelFramework::IModelData* data = nullptr;
    if (m_collection->getModelDataByPath(&data, path, static_cast<uint32_t>(std::strlen(path))) < 0)
        return nullptr;
    // The hold comes on top of the reference obtained by the look-up; unbind gives back both, with
    // unhold and release.
    if (data != nullptr)
        data->hold();
    return data;
}

void FxModelAccess::selectEffectFromModel()
{
    int32_t err = 0;
    const KVariant name = m_pluginName->getValue(0, nullptr, &err);
    bool isText = false;
    const char* text = name.getString(&isText);
    // A name that is unreadable, not text or not in the catalogue gives -1, which leaves the slot
    // without parameters until the name changes again.
    m_effect = err == 0 && isText ? findFxPosition(text) : -1;
}

void FxModelAccess::writeDefaults(bool insertEffect, uint32_t slot)
{
    for (uint32_t k = 0; k < kValueCount; ++k) {
        if (m_values[k] == nullptr)
            continue;
        const FxParamInfo* info = param(k);
        // For RevHDHall value 0 gets 19 and values 7 to 63 get 0, which clears what another effect
        // left there. A failed write is reported and the loop goes on.
        if (m_values[k]->setValue(KVariant(info != nullptr ? info->defaultValue : 0), 0) < 0)
            reportErrorAt(__FILE__, __LINE__, "[W] FxModelAccess::bindEffect - Default of value %u not written\n", k);
    }

    char path[kPathSize];
    formatText(path, kPathSize, nullptr, "%s:%d/Param:0/LibraryName:0", slotCollection(insertEffect),
        static_cast<int32_t>(slot));
    ModelFramework::IModelData* libraryName = nullptr;
    if (m_collection->getModelDataByPath(&libraryName, path, static_cast<uint32_t>(std::strlen(path))) < 0
        || libraryName == nullptr)
        return;
    int32_t err = 0;
    const KVariant pluginName = m_pluginName->getValue(0, nullptr, &err);
    bool isText = false;
    const char* text = pluginName.getString(&isText);
    if (libraryName->setValue(KVariant(isText ? text : "", kLibraryNameLength), 0) < 0)
        reportErrorAt(__FILE__, __LINE__, "[W] FxModelAccess::bindEffect - Library name not written\n");
    // No hold was taken on this object, so the look-up's reference is what has to be given back.
    libraryName->release();
}

void FxModelAccess::unbind()
{
    auto giveBack = [this](ModelFramework::IModelData*& data) {
        if (data == nullptr)
            return;
        data->removeObserver(this);
        data->unhold();
        data->release();
        // Nulling the pointer lets unbind run again, or before the first binding, without giving
        // anything back twice.
        data = nullptr;
    };
    giveBack(m_pluginName);
    for (ModelFramework::IModelData*& data : m_values)
        giveBack(data);
}

} // namespace FXAPI
