#pragma once

#include <cstdint>

class KVariant;

namespace MMSFUNC {
class MMSAddress;
}

namespace ZEPHRA {

// What the initial value of an effect-rack parameter is. Every operation takes the fully indexed
// address of one element (level 0 is the rack) and answers 0, or 0x80000000 with a marker value
// left in the output. The implementations are process-wide singletons without data, never
// deleted; the library name always follows the plug-in name.
class IFxDefaultStrategy {
public:
    virtual int32_t bypass(KVariant& out, const MMSFUNC::MMSAddress& address) const = 0;
    virtual int32_t mixBalance(KVariant& out, const MMSFUNC::MMSAddress& address) const = 0;
    virtual int32_t pluginName(KVariant& out, const MMSFUNC::MMSAddress& address) const = 0;
    virtual int32_t libraryName(KVariant& out, const MMSFUNC::MMSAddress& address) const = 0;
    // Level 3 is the parameter number.
    virtual int32_t bankValue(KVariant& out, const MMSFUNC::MMSAddress& address) const = 0;

protected:
    ~IFxDefaultStrategy() = default;
};

// The same for the insert-effect racks.
class IInsFxDefaultStrategy {
public:
    virtual int32_t bypass(KVariant& out, const MMSFUNC::MMSAddress& address) const = 0;
    virtual int32_t mixBalance(KVariant& out, const MMSFUNC::MMSAddress& address) const = 0;
    virtual int32_t pluginName(KVariant& out, const MMSFUNC::MMSAddress& address) const = 0;
    virtual int32_t libraryName(KVariant& out, const MMSFUNC::MMSAddress& address) const = 0;
    virtual int32_t bankValue(KVariant& out, const MMSFUNC::MMSAddress& address) const = 0;

    // The default of parameter n of an effect, 0 when either is unknown; "ReverbStage" starts
    // its "Density" at 78 instead.
    static int32_t getParamDefault(const char* effectName, uint32_t n);

protected:
    ~IInsFxDefaultStrategy() = default;
};

// Every rack starts with its fixed plug-in and that plug-in's defaults.
class FxStrategyForChDefault : public IFxDefaultStrategy {
public:
    static const FxStrategyForChDefault& instance();
    int32_t bypass(KVariant& out, const MMSFUNC::MMSAddress& address) const override;
    int32_t mixBalance(KVariant& out, const MMSFUNC::MMSAddress& address) const override;
    int32_t pluginName(KVariant& out, const MMSFUNC::MMSAddress& address) const override;
    int32_t libraryName(KVariant& out, const MMSFUNC::MMSAddress& address) const override;
    int32_t bankValue(KVariant& out, const MMSFUNC::MMSAddress& address) const override;
};

// The loaded effect stays: bypass, mix balance and names keep the element's present value.
template <typename Strategy>
class KeepLoadedFxStrategy : public Strategy {
public:
    int32_t bypass(KVariant& out, const MMSFUNC::MMSAddress& address) const override;
    int32_t mixBalance(KVariant& out, const MMSFUNC::MMSAddress& address) const override;
    int32_t pluginName(KVariant& out, const MMSFUNC::MMSAddress& address) const override;
    int32_t libraryName(KVariant& out, const MMSFUNC::MMSAddress& address) const override;
};

// Only the parameters go back to the loaded effect's defaults.
class FxStrategyForFxDefault : public KeepLoadedFxStrategy<IFxDefaultStrategy> {
public:
    static const FxStrategyForFxDefault& instance();
    int32_t bankValue(KVariant& out, const MMSFUNC::MMSAddress& address) const override;
};

class InsFxStrategyForChDefault : public IInsFxDefaultStrategy {
public:
    static const InsFxStrategyForChDefault& instance();
    int32_t bypass(KVariant& out, const MMSFUNC::MMSAddress& address) const override;
    int32_t mixBalance(KVariant& out, const MMSFUNC::MMSAddress& address) const override;
    int32_t pluginName(KVariant& out, const MMSFUNC::MMSAddress& address) const override;
    int32_t libraryName(KVariant& out, const MMSFUNC::MMSAddress& address) const override;
    int32_t bankValue(KVariant& out, const MMSFUNC::MMSAddress& address) const override;
};

class InsFxStrategyForFxDefault : public KeepLoadedFxStrategy<IInsFxDefaultStrategy> {
public:
    static const InsFxStrategyForFxDefault& instance();
    int32_t bankValue(KVariant& out, const MMSFUNC::MMSAddress& address) const override;
};

// The strategies in force; the GUI thread and memory initialisation switch them while the FX
// rows of the initial-value tables read them.
const IFxDefaultStrategy& currentFxDefaultStrategy();
const IInsFxDefaultStrategy& currentInsFxDefaultStrategy();
// keepCurrent selects the ...ForFxDefault strategy, otherwise the ...ForChDefault one.
void selectFxDefaultStrategy(bool keepCurrent);
void selectInsFxDefaultStrategy(bool keepCurrent);

} // namespace ZEPHRA
