/*
 * Supplies the default values of effect parameters for two families, system FX and insert FX. Each
 * family has two strategies: one assigns fixed plug-ins by rack number, the other keeps the
 * bypass, mix and names an address holds now and takes bank values from the effect loaded there.
 * Numbers come from the field definition, from constants here or from the FXAPI parameter table.
 * One atomic pointer per family selects the strategy; callers fetch it with the current...
 * functions and switch it with the select... functions.
 */
#include "ZephraCoreServices/ZephraFxDefaultStrategy.h"

#include "FxAPI/fxapi_FxParamInfo.h"
#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "klib/KVariant.h"
#include "mms/IField.h"

#include <atomic>
#include <cstring>
#include <string>

namespace ZEPHRA {

namespace {

    using MMSFUNC::MMSAddress;

    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
    // The address level whose index is the parameter number; level 0 holds the rack. An address
    // given to bankValue must have both set.
    constexpr uint32_t kParamLevel = 3;
    // Written as the name when a rack has no fixed plug-in, together with a failure result.
    constexpr const char* kNoPlugin = "???";

    // The text must not be null, since its length is measured here.
    void setText(KVariant& out, const char* text)
    {
        out.setString(text, static_cast<uint32_t>(std::strlen(text)));
    }

    void setSigned(KVariant& out, int32_t value)
    {
        out = KVariant(value);
    }

    // The definition's default, or the given number for an address without field; always 0.
    int32_t definitionDefault(KVariant& out, const MMSAddress& address, int32_t withoutField)
    {
        // The given number counts only without a field. An insert FX bypass, for example, becomes
        // 1 in that case, and otherwise whatever the definition says.
        MMS::IField* field = address.field();
        if (field == nullptr) {
            setSigned(out, withoutField);
            return 0;
        }
        field->getDefault(&out, address.rootName(), address.idArray(), address.depth());
        return 0;
    }

    // Answers with what the address holds at this moment, so applying it as the default leaves the
    // parameter unchanged.
    int32_t currentValue(KVariant& out, const MMSAddress& address)
    {
        out = address.value();
        return 0;
    }

    int32_t rackOf(const MMSAddress& address)
    {
        return address.getIndex(0);
    }

    uint32_t paramOf(const MMSAddress& address)
    {
        return static_cast<uint32_t>(address.getIndex(kParamLevel));
    }

    // The effect loaded in a rack now, read through a fresh collection.
    std::string loadedPlugin(const char* pluginPath, int32_t rack)
    {
        MMSFUNC::FieldCollectionForPZ collection;
        MMSAddress name(&collection, MMSFUNC::FieldCollectionForPZ::kFxRow, nullptr, pluginPath);
        // Depth 0 is taken as a path that did not resolve. That, or a rack the address refuses,
        // gives an empty name rather than an error.
        if (name.depth() == 0 || name.setIndex(0, rack) != 0)
            return std::string();
        int32_t result = 0;
        const KVariant value = name.value(&result);
        const char* text = result == 0 ? value.getString() : nullptr;
        // The return type copies the text before value is destroyed; handing out the bare pointer
        // would leave it dangling.
        return text != nullptr ? text : "";
    }

    int32_t effectParamDefault(const char* effectName, uint32_t n)
    {
        const FXAPI::FxParamInfo* info = FXAPI::getFxParamInfo(effectName, n);
        // An unknown effect or parameter number counts as 0, so the callers need no error path for
        // it.
        return info != nullptr ? info->defaultValue : 0;
    }

    // The fixed plug-in of a rack; null beyond the racks that have one.
    const char* fixedFxPlugin(int32_t rack)
    {
        static constexpr const char* kPlugins[] = { "RevHDHall", "MonoDelay" };
        // The limit must match the number of names above. Rack 0 gives "RevHDHall", rack 1
        // "MonoDelay", and rack 2 or -1 null.
        return rack >= 0 && rack < 2 ? kPlugins[rack] : nullptr;
    }

    constexpr int32_t kInsFxRacks = 8;
    constexpr const char* kReverbStage = "ReverbStage";

    const char* fixedInsFxPlugin(int32_t rack)
    {
        if (rack < 0 || rack >= kInsFxRacks)
            return nullptr;
        // Racks 0 and 1 get the reverb, 2 to 7 the delay; 8 was already turned away above.
        return rack < 2 ? kReverbStage : "StereoDelay";
    }

    int32_t fixedPluginName(KVariant& out, const char* plugin)
    {
        // The output is written in both cases, so after a failure it holds the placeholder and not
        // an old value.
        setText(out, plugin != nullptr ? plugin : kNoPlugin);
        return plugin != nullptr ? 0 : kFailed;
    }

    // Null stands for the start-up choice, so the selectors need no dynamic initialisation.
    std::atomic<const IFxDefaultStrategy*> g_FxStrategy { nullptr };
    std::atomic<const IInsFxDefaultStrategy*> g_InsFxStrategy { nullptr };

} // namespace

int32_t IInsFxDefaultStrategy::getParamDefault(const char* effectName, uint32_t n)
{
    const FXAPI::FxParamInfo* info = FXAPI::getFxParamInfo(effectName, n);
    // Must come before the comparison below, which reads the name from the entry.
    if (info == nullptr)
        return 0;
    // The one exception to the parameter table: "Density" of this reverb defaults to 78 for insert
    // FX. It is matched by name, so it does not depend on the parameter's number. System FX use
    // effectParamDefault and keep the table's value.
    if (std::strcmp(effectName, kReverbStage) == 0 && std::strcmp(info->name, "Density") == 0)
        return 78;
    return info->defaultValue;
}

// ---- system FX, fixed plug-ins --------------------------------------------------------------------

const FxStrategyForChDefault& FxStrategyForChDefault::instance()
{
    // Created on the first call and kept until the program ends, which is what lets the selectors
    // store its address.
    static const FxStrategyForChDefault strategy;
    return strategy;
}

int32_t FxStrategyForChDefault::bypass(KVariant& out, const MMSAddress& address) const
{
    return definitionDefault(out, address, 0);
}

int32_t FxStrategyForChDefault::mixBalance(KVariant& out, const MMSAddress& address) const
{
    return definitionDefault(out, address, 100);
}

int32_t FxStrategyForChDefault::pluginName(KVariant& out, const MMSAddress& address) const
{
    return fixedPluginName(out, fixedFxPlugin(rackOf(address)));
}

int32_t FxStrategyForChDefault::libraryName(KVariant& out, const MMSAddress& address) const
{
    // The library entry carries the plug-in's own name, including the placeholder and the failure
    // for a rack without one.
    return pluginName(out, address);
}

int32_t FxStrategyForChDefault::bankValue(KVariant& out, const MMSAddress& address) const
{
    const char* plugin = fixedFxPlugin(rackOf(address));
    // A rack without a fixed plug-in still gets a defined number, 0, but the result tells the
    // caller not to rely on it.
    if (plugin == nullptr) {
        setSigned(out, 0);
        return kFailed;
    }
    // Both parts come from the address: rack 1 with parameter index 4 yields the table default of
    // parameter 4 of "MonoDelay".
    setSigned(out, effectParamDefault(plugin, paramOf(address)));
    return 0;
}

// ---- loaded plug-ins ----------------------------------------------------------------------------

template <typename Strategy>
int32_t KeepLoadedFxStrategy<Strategy>::bypass(KVariant& out, const MMSAddress& address) const
{
    // The same code serves system and insert FX because it depends on the address alone.
    return currentValue(out, address);
}

template <typename Strategy>
int32_t KeepLoadedFxStrategy<Strategy>::mixBalance(KVariant& out, const MMSAddress& address) const
{
    return currentValue(out, address);
}

template <typename Strategy>
int32_t KeepLoadedFxStrategy<Strategy>::pluginName(KVariant& out, const MMSAddress& address) const
{
    return currentValue(out, address);
}

template <typename Strategy>
int32_t KeepLoadedFxStrategy<Strategy>::libraryName(KVariant& out, const MMSAddress& address) const
{
    return this->pluginName(out, address);
}

// The template bodies are visible only here, so both variants are instantiated explicitly; without
// these lines other sources using them would fail to link. They must stay below the member
// definitions.
template class KeepLoadedFxStrategy<IFxDefaultStrategy>;
template class KeepLoadedFxStrategy<IInsFxDefaultStrategy>;

const FxStrategyForFxDefault& FxStrategyForFxDefault::instance()
{
    static const FxStrategyForFxDefault strategy;
    return strategy;
}

int32_t FxStrategyForFxDefault::bankValue(KVariant& out, const MMSAddress& address) const
{
    // The name is read again on each call, so a newly loaded effect counts at once. Unlike the
    // fixed strategy this one does not fail; if nothing is found for the effect, the value is 0.
    const std::string plugin = loadedPlugin("FX/Param/PluginName", rackOf(address));
    setSigned(out, effectParamDefault(plugin.c_str(), paramOf(address)));
    return 0;
}

// ---- insert FX, fixed plug-ins -------------------------------------------------------------------

const InsFxStrategyForChDefault& InsFxStrategyForChDefault::instance()
{
    static const InsFxStrategyForChDefault strategy;
    return strategy;
}

int32_t InsFxStrategyForChDefault::bypass(KVariant& out, const MMSAddress& address) const
{
    // Without a field, insert FX start bypassed (1), whereas system FX use 0.
    return definitionDefault(out, address, 1);
}

int32_t InsFxStrategyForChDefault::mixBalance(KVariant& out, const MMSAddress& address) const
{
    const char* plugin = fixedInsFxPlugin(rackOf(address));
    if (plugin == nullptr) {
        setSigned(out, 0);
        return kFailed;
    }
    // Decided by the effect and not by the field definition: racks 0 and 1 get 28 for the reverb,
    // racks 2 to 7 get 100 for the delay.
    setSigned(out, std::strcmp(plugin, kReverbStage) == 0 ? 28 : 100);
    return 0;
}

int32_t InsFxStrategyForChDefault::pluginName(KVariant& out, const MMSAddress& address) const
{
    return fixedPluginName(out, fixedInsFxPlugin(rackOf(address)));
}

int32_t InsFxStrategyForChDefault::libraryName(KVariant& out, const MMSAddress& address) const
{
    return pluginName(out, address);
}

int32_t InsFxStrategyForChDefault::bankValue(KVariant& out, const MMSAddress& address) const
{
    const char* plugin = fixedInsFxPlugin(rackOf(address));
    if (plugin == nullptr) {
        setSigned(out, 0);
        return kFailed;
    }
    // Goes through getParamDefault so that the special reverb value applies: on rack 0 the
    // parameter "Density" gives 78.
    setSigned(out, getParamDefault(plugin, paramOf(address)));
    return 0;
}

// ---- insert FX, loaded plug-ins ------------------------------------------------------------------

const InsFxStrategyForFxDefault& InsFxStrategyForFxDefault::instance()
{
    static const InsFxStrategyForFxDefault strategy;
    return strategy;
}

int32_t InsFxStrategyForFxDefault::bankValue(KVariant& out, const MMSAddress& address) const
{
    // loadedPlugin uses the same field row for both families; only this path separates the insert
    // racks from the system ones.
    const std::string plugin = loadedPlugin("InsFX/Param/PluginName", rackOf(address));
    setSigned(out, getParamDefault(plugin.c_str(), paramOf(address)));
    return 0;
}

// ---- selectors -----------------------------------------------------------------------------------

const IFxDefaultStrategy& currentFxDefaultStrategy()
{
    // Loaded once into a local, so the null test and the use see the same pointer even if another
    // thread switches in between.
    const IFxDefaultStrategy* selected = g_FxStrategy.load();
    return selected != nullptr ? *selected : FxStrategyForChDefault::instance();
}

const IInsFxDefaultStrategy& currentInsFxDefaultStrategy()
{
    const IInsFxDefaultStrategy* selected = g_InsFxStrategy.load();
    // The returned reference stays valid after a switch, because the strategies are static
    // objects.
    return selected != nullptr ? *selected : InsFxStrategyForChDefault::instance();
}

void selectFxDefaultStrategy(bool keepCurrent)
{
    // The switch affects later calls of currentFxDefaultStrategy; a caller that already holds a
    // reference goes on with the old strategy.
    if (keepCurrent)
        g_FxStrategy.store(&FxStrategyForFxDefault::instance());
    else
        g_FxStrategy.store(&FxStrategyForChDefault::instance());
}

void selectInsFxDefaultStrategy(bool keepCurrent)
{
    // Independent of the system FX choice, so a caller wanting both families in the same mode must
    // call both selectors.
    if (keepCurrent)
        g_InsFxStrategy.store(&InsFxStrategyForFxDefault::instance());
    else
        g_InsFxStrategy.store(&InsFxStrategyForChDefault::instance());
}

} // namespace ZEPHRA
