#pragma once

#include "FaderBank/faderbank_IChStripCollection.h"
#include "MMSFunc/mmsf_MMSAddress.h"

#include <cstdint>
#include <map>
#include <vector>

namespace ZEPHRA {

// The fader banks of the console surface as the GUI sees them: one bank object per bank id,
// the selected bank ("FaderBank/SelectedBank" of "ConsoleSetup", kept in the model only) and the
// channel on any strip of any bank. Owns its banks. GUI thread only; the selected bank is read
// and written under the model's own lock.
class ZephraChStripCollection : public FaderBank::AbstractChStripCollection {
public:
    static constexpr int32_t kStripFocusCount = 48;
    static constexpr char kFirstStripFocusId = 0x61;
    // What getStripCount answers for a bank id without a bank.
    static constexpr uint32_t kUnregisteredStripCount = 9;

    ZephraChStripCollection();
    // Deletes every bank.
    ~ZephraChStripCollection() override;
    ZephraChStripCollection(const ZephraChStripCollection&) = delete;
    ZephraChStripCollection& operator=(const ZephraChStripCollection&) = delete;

    // Takes the bank; a bank already under the id is deleted (unless it is the same one). 0, or
    // 0x80000001 for a null bank.
    int32_t addBank(int32_t bankId, FaderBank::IChStripCollection* bank);
    using FaderBank::AbstractChStripCollection::getStripCount;
    uint32_t getStripCount(int32_t bankId) const;
    // Focus ids from 0x91 up name no strip of any bank: -1.
    int32_t getStripIndexByFocusId(int32_t bankId, char focusId) const;

    // Banks 0 to 8; any other value of the model or id reads and writes as 0.
    int32_t selectBank(int32_t bank) override;
    int32_t getSelectedBank() const override;
    // Every bank in id order; 0.
    int32_t setModelDataCollection(ModelFramework::IModelDataCollection* collection) override;
    // The selected bank's strips, when it has a bank; 0.
    int32_t refreshStrips() override;
    // None (ZephraChInfo::clear) without a bank under the id.
    ZephraChInfo getBankStripChInfo(int32_t bankId, uint32_t strip) const override;

    // Strips 0 to 47 have the focus ids 0x61 .. 0x90; any other index the character 0.
    static char makeStripFocusId(int32_t stripIndex);
    // The strip of a focus id, -1 for a character that is none.
    static int32_t stripIndexFromFocusId(char focusId);
    // The members of the DCA numbered by the channel, from the fader banks' DCA member lists; 0.
    static int32_t getDCAMembers(const ZephraChInfo& dca, std::vector<ZephraChInfo>& members);

private:
    FaderBank::IChStripCollection* bankOf(int32_t bankId) const;

    std::map<int32_t, FaderBank::IChStripCollection*> m_banks;
    MMSFUNC::MMSAddress m_selectedBank;
};

// The base of the factories that build the collection with its banks.
class ZephraChStripCollectionFactory {
public:
    virtual ~ZephraChStripCollectionFactory() = default;
    // A new collection, owned by the caller.
    virtual ZephraChStripCollection* createChStripCollection() = 0;
};

} // namespace ZEPHRA
