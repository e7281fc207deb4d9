#pragma once

#include "FaderBank/faderbank_DCAChList.h"
#include "FaderBank/faderbank_IChStripCollection.h"
#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "ModelFramework/IModelDataObserver.h"
#include "ZephraCore/ZephraChInfo.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace MMSFUNC {
class IStereoLinkControl;
}
namespace ModelFramework {
class IModelData;
class IModelDataCollection;
}

namespace FaderBank {

// One row of a default strip table: the strips of a bank on one mixer-type row.
struct DefaultStripRow {
    const ZEPHRA::ZephraChInfo* strips = nullptr;
    int32_t count = 0;
};

// The common base of every fader bank: the strips of the bank from its default strip table,
// the selected bank and the selection memorised per bank, the side of a stereo pair that
// follows the selected channel, and the sends-on-fader target on the last strip. Once bound to
// the GUI model it follows the selected bank, the selected channel and the target bus while its
// bank is the selected one. GUI thread only.
//
// Writes made on the bank's own behalf carry the origin 0x11; the bank ignores their echo.
class AbstractFaderBank : public ModelFramework::IModelDataObserver,
                          public IChStripCollection,
                          public DCAChList::IDataChangeCallback {
public:
    static constexpr uint32_t kOwnOrigin = 0x11;

    // The table is not owned and may be null. With deferFill the subclass fills the strips
    // itself (refreshStrips) at the end of its constructor.
    AbstractFaderBank(int32_t bankNumber, const DefaultStripRow* table, int32_t rowCount, bool deferFill);
    ~AbstractFaderBank() override;
    AbstractFaderBank(const AbstractFaderBank&) = delete;
    AbstractFaderBank& operator=(const AbstractFaderBank&) = delete;

    void onModelDataChanged(ModelFramework::IModelData* modelData, int32_t reason) override;
    // True when a strip took the channel's side of its stereo pair.
    virtual bool updatePairSide(const ZEPHRA::ZephraChInfo& channel);
    virtual int32_t applySendsOnFaderTarget(int32_t bus);
    // The row of the current mixer type, or null.
    virtual const DefaultStripRow* getDefaultStripTable() const;
    virtual ZEPHRA::ZephraChInfo getDefaultStripChInfo(uint32_t index) const;

    ZEPHRA::ZephraChInfo getStripChInfo(uint32_t index) const override;
    bool isDCAMemberStrip(uint32_t index) const override;
    uint32_t getStripCount() const override;
    int32_t selectBank(int32_t bank) override;
    int32_t getSelectedBank() const override;
    int32_t setModelDataCollection(ModelFramework::IModelDataCollection* collection) override;
    int32_t refreshStrips() override;

    int32_t onDCAChListChanged() override;

    // The first strip showing the channel, or -1.
    int32_t findStrip(const ZEPHRA::ZephraChInfo& channel) const;
    int32_t getBankNumber() const { return m_bankNumber; }
    ZEPHRA::ZephraChInfo getFocusChannel() const;
    ZEPHRA::ZephraChInfo readMemorizedChannel(int32_t bank) const;
    bool isMemorizeSelOn() const;
    static uint32_t getMixerTypeRow();
    int32_t getSendsOnFaderTargetBus() const;
    // The target bus's channel while sends on fader is on (target not 0), else the selected
    // channel; none while unbound.
    ZEPHRA::ZephraChInfo getSendsOnFaderTargetCh() const;

protected:
    std::vector<ZEPHRA::ZephraChInfo>& strips() { return m_strips; }
    ModelFramework::IModelDataCollection* modelDataCollection() const { return m_collection; }

private:
    bool isRowInTable(uint32_t row) const;
    void fillFromDefaults();
    // Binds and observes one parameter; logs the failure text and answers null.
    ModelFramework::IModelData* bindObserved(const char* path, const char* failureText);
    void unbind(ModelFramework::IModelData*& modelData);
    // Fetched afresh, without a hold: the caller releases it. Null without collection.
    ModelFramework::IModelData* fetchSelectedBankData() const;
    bool isActive() const;
    void onSelectedBankChanged();
    void onSelectedChannelChanged();
    void onTargetBusChanged();
    void memorizeSelection(uint32_t channelId);
    void requestNotify() const;

    std::vector<ZEPHRA::ZephraChInfo> m_strips;
    int32_t m_bankNumber;
    MMSFUNC::FieldCollectionForPZ m_fieldCollection;
    std::unique_ptr<MMSFUNC::IStereoLinkControl> m_linkControl;
    uint8_t m_bound = 0;
    ModelFramework::IModelDataCollection* m_collection = nullptr;
    ModelFramework::IModelData* m_selectedBankData = nullptr;
    ModelFramework::IModelData* m_selectedChData = nullptr;
    ModelFramework::IModelData* m_targetBusData = nullptr;
    mutable MMSFUNC::MMSAddress m_memorizedChAddress;
    MMSFUNC::MMSAddress m_memorizeSelAddress;
    const DefaultStripRow* m_table;
    int32_t m_rowCount;
};

} // namespace FaderBank
