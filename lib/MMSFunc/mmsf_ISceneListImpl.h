#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace MMSFUNC {

class FieldCollection;
class MMSAddress;
class SceneItem;

// What a scene list needs of its product: the bank index of a list, the key text of a scene
// number, where the bank's table of contents lives in the model, and the fading columns.
class ISceneListImpl {
public:
    virtual ~ISceneListImpl() = default;

    virtual int32_t bankIndex(int32_t* bank, const char* bankName) = 0;
    // Each points the address at its column of the bank (level 0 = bank, level 1 = number).
    virtual int32_t setFileNameAddress(MMSAddress& address, int32_t bank, FieldCollection* collection) = 0;
    virtual int32_t setDataTypeAddress(MMSAddress& address, int32_t bank, FieldCollection* collection) = 0;
    virtual int32_t setProtectAddress(MMSAddress& address, int32_t bank, FieldCollection* collection) = 0;
    virtual int32_t setTitleAddress(MMSAddress& address, int32_t bank, FieldCollection* collection) = 0;
    virtual int32_t setCommentAddress(MMSAddress& address, int32_t bank, FieldCollection* collection) = 0;
    virtual int32_t setYearAddress(MMSAddress& address, int32_t bank, FieldCollection* collection) = 0;
    virtual int32_t setMonthAddress(MMSAddress& address, int32_t bank, FieldCollection* collection) = 0;
    virtual int32_t setDayAddress(MMSAddress& address, int32_t bank, FieldCollection* collection) = 0;
    virtual int32_t setHourAddress(MMSAddress& address, int32_t bank, FieldCollection* collection) = 0;
    virtual int32_t setMinuteAddress(MMSAddress& address, int32_t bank, FieldCollection* collection) = 0;
    virtual int32_t setSecondAddress(MMSAddress& address, int32_t bank, FieldCollection* collection) = 0;
    virtual int32_t setFadingAddresses(int32_t bank, FieldCollection* collection) = 0;
    // The scene number of a key; 0x80000000 when it has none.
    virtual int32_t numberFromKey(const char* key) = 0;
    virtual std::string keyOfNumber(int32_t number, int32_t bank) = 0;
    // Publishes the fading settings of the bank's scenes (count positions).
    virtual int32_t refreshFading(uint32_t count, const std::vector<std::unique_ptr<SceneItem>>& items) = 0;
};

} // namespace MMSFUNC
