/*
 * Answers questions about fader strips by looking up the bank object for an id and passing the
 * call on. addBank fills the map and leaves no null pointer in it, so loops over the banks call
 * through without a check, while lookups by id go through bankOf and deal with a missing bank. The
 * selected bank is not cached here: selectBank writes it to the model and refreshStrips reads it
 * back, so a value set elsewhere in the model counts at the next refresh.
 */
#include "ZephraCoreServices/ZephraChStripCollection.h"

#include "FaderBank/faderbank_BankNumbers.h"
#include "FaderBank/faderbank_DCAChList.h"
#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "klib/KVariant.h"

namespace ZEPHRA {

namespace {

    constexpr int32_t kBadArgument = static_cast<int32_t>(0x80000001u);

} // namespace

ZephraChStripCollection::ZephraChStripCollection()
{
    const MMSFUNC::FieldCollectionForPZ collection;
    m_selectedBank.setPathInCollection(
        &collection, MMSFUNC::FieldCollectionForPZ::kConsoleSetupRow, "ConsoleSetup", "FaderBank/SelectedBank");
}

ZephraChStripCollection::~ZephraChStripCollection()
{
    for (auto& entry : m_banks)
        delete entry.second;
}

int32_t ZephraChStripCollection::addBank(int32_t bankId, FaderBank::IChStripCollection* bank)
{
    if (bank == nullptr)
        return kBadArgument;
    // Indexing creates a null slot for a new id, and deleting null does nothing, so a first
    // registration and a replacement share this path.
    FaderBank::IChStripCollection*& slot = m_banks[bankId];
    // Without this test, adding the same bank again would leave the slot pointing at a deleted
    // object.
    if (slot != bank)
        delete slot;
    slot = bank;
    return 0;
}

uint32_t ZephraChStripCollection::getStripCount(int32_t bankId) const
{
    const FaderBank::IChStripCollection* bank = bankOf(bankId);
    return bank != nullptr ? bank->getStripCount() : kUnregisteredStripCount;
}

int32_t ZephraChStripCollection::getStripIndexByFocusId(int32_t, char) const
{
    return -1;
}

int32_t ZephraChStripCollection::selectBank(int32_t bank)
{
    const uint32_t value = static_cast<uint32_t>(FaderBank::selectedBankValueFromBank(bank));
    m_selectedBank.setValue(KVariant(value), 0);
    return 0;
}

int32_t ZephraChStripCollection::getSelectedBank() const
{
    KVariant value;
    if (m_selectedBank.getValue(value) != 0)
        return 0;
    return FaderBank::bankFromSelectedBankValue(value.toInt());
}

int32_t ZephraChStripCollection::setModelDataCollection(ModelFramework::IModelDataCollection* collection)
{
    for (auto& entry : m_banks)
        entry.second->setModelDataCollection(collection);
    return 0;
}

int32_t ZephraChStripCollection::refreshStrips()
{
    FaderBank::IChStripCollection* bank = bankOf(getSelectedBank());
    if (bank != nullptr)
        bank->refreshStrips();
    return 0;
}

ZephraChInfo ZephraChStripCollection::getBankStripChInfo(int32_t bankId, uint32_t strip) const
{
    const FaderBank::IChStripCollection* bank = bankOf(bankId);
    if (bank != nullptr)
        return bank->getStripChInfo(strip);
    ZephraChInfo none;
    none.clear();
    return none;
}

char ZephraChStripCollection::makeStripFocusId(int32_t stripIndex)
{
    if (stripIndex < 0 || stripIndex >= kStripFocusCount)
        return 0;
    return static_cast<char>(kFirstStripFocusId + stripIndex);
}

int32_t ZephraChStripCollection::stripIndexFromFocusId(char focusId)
{
    // Narrowing to eight bits gives the same answer whether char is signed or not: 0x90 yields 47
    // either way, and 0x60 wraps to 255, which the range test turns into -1.
    const uint8_t strip = static_cast<uint8_t>(focusId - kFirstStripFocusId);
    return strip < kStripFocusCount ? strip : -1;
}

int32_t ZephraChStripCollection::getDCAMembers(const ZephraChInfo& dca, std::vector<ZephraChInfo>& members)
{
    members = FaderBank::DCAChList::getInstance().getMemberList(static_cast<uint32_t>(dca.getNumber()));
    return 0;
}

FaderBank::IChStripCollection* ZephraChStripCollection::bankOf(int32_t bankId) const
{
    const auto found = m_banks.find(bankId);
    return found == m_banks.end() ? nullptr : found->second;
}

} // namespace ZEPHRA
