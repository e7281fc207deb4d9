/*
 * Declares the console's implementation of the scene-list interface, which answers where a bank's
 * columns lie and how keys and numbers correspond. The caller passes in the addresses to be set,
 * except for the two fading addresses, which the object keeps between calls.
 */
#pragma once

#include "MMSFunc/mmsf_ISceneListImpl.h"
#include "MMSFunc/mmsf_MMSAddress.h"

namespace MMSFUNC {

// Taken by reference only, so this declaration is enough here.
struct ProductBindings;

// The console's scene banks: bank 0 is "BankA", keys "%c%02d" ("A00".."B99"), the table of
// contents in the "SceneList" and "SceneStatus" fields, and the banks' fading columns.
class SceneListImplForPZ : public ISceneListImpl {
public:
    SceneListImplForPZ();
    ~SceneListImplForPZ() override;

    int32_t bankIndex(int32_t* bank, const char* bankName) override;
    int32_t setFileNameAddress(MMSAddress& address, int32_t bank, FieldCollection* collection) override;
    int32_t setDataTypeAddress(MMSAddress& address, int32_t bank, FieldCollection* collection) override;
    int32_t setProtectAddress(MMSAddress& address, int32_t bank, FieldCollection* collection) override;
    int32_t setTitleAddress(MMSAddress& address, int32_t bank, FieldCollection* collection) override;
    int32_t setCommentAddress(MMSAddress& address, int32_t bank, FieldCollection* collection) override;
    int32_t setYearAddress(MMSAddress& address, int32_t bank, FieldCollection* collection) override;
    int32_t setMonthAddress(MMSAddress& address, int32_t bank, FieldCollection* collection) override;
    int32_t setDayAddress(MMSAddress& address, int32_t bank, FieldCollection* collection) override;
    int32_t setHourAddress(MMSAddress& address, int32_t bank, FieldCollection* collection) override;
    int32_t setMinuteAddress(MMSAddress& address, int32_t bank, FieldCollection* collection) override;
    int32_t setSecondAddress(MMSAddress& address, int32_t bank, FieldCollection* collection) override;
    // Has to come before refreshFading, which gets no bank of its own.
    int32_t setFadingAddresses(int32_t bank, FieldCollection* collection) override;
    // Negative when the key holds no number, so check the sign before using the result as an
    // index.
    int32_t numberFromKey(const char* key) override;
    std::string keyOfNumber(int32_t number, int32_t bank) override;
    int32_t refreshFading(uint32_t count, const std::vector<std::unique_ptr<SceneItem>>& items) override;

private:
    // Both addresses are set together and belong to the same bank.
    MMSAddress m_fadingOnAddress;
    MMSAddress m_fadeTimeAddress;
};

// Puts the creator of the console's scene-list implementation into the bindings.
void bindSceneListImplementation(ProductBindings& bindings);

} // namespace MMSFUNC
