#pragma once

#include "ZephraCore/ZephraChInfo.h"

#include <cstdint>

namespace ModelFramework {
class IModelDataCollection;
}

namespace FaderBank {

// Which channel sits on which strip of one fader bank (or of the selected bank of a surface),
// and which bank is selected.
class IChStripCollection {
public:
    // None beyond the strip list.
    virtual ZEPHRA::ZephraChInfo getStripChInfo(uint32_t index) const = 0;
    virtual bool isDCAMemberStrip(uint32_t index) const = 0;
    virtual uint32_t getStripCount() const = 0;
    virtual int32_t selectBank(int32_t bank) = 0;
    virtual int32_t getSelectedBank() const = 0;
    virtual int32_t setModelDataCollection(ModelFramework::IModelDataCollection* collection) = 0;
    virtual int32_t refreshStrips() = 0;
    virtual ~IChStripCollection() = default;
};

// The base of a surface's set of banks: every question has an empty answer until the
// collection overrides it.
class AbstractChStripCollection : public IChStripCollection {
public:
    ZEPHRA::ZephraChInfo getStripChInfo(uint32_t index) const override;
    bool isDCAMemberStrip(uint32_t index) const override;
    uint32_t getStripCount() const override;
    int32_t selectBank(int32_t bank) override;
    int32_t getSelectedBank() const override;
    int32_t setModelDataCollection(ModelFramework::IModelDataCollection* collection) override;
    // The channel on a strip of any bank; none here.
    virtual ZEPHRA::ZephraChInfo getBankStripChInfo(int32_t bank, uint32_t index) const;
};

} // namespace FaderBank
