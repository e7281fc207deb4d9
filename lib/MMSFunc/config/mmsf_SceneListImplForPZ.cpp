/*
 * Maps a console scene bank to its columns in the scene list and scene status fields, and
 * translates between scene keys and numbers. The address setters differ only in row and path: each
 * goes through pointAtColumn, which fixes the bank and leaves the scene number open for the
 * caller. The fading columns are kept as members, so setFadingAddresses has to run for a bank
 * before refreshFading fills them from the scene items. bindSceneListImplementation hands the
 * creating function to the product bindings.
 */
#include "MMSFunc/config/mmsf_SceneListImplForPZ.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_ProductBindings.h"
#include "MMSFunc/mmsf_Result.h"
#include "MMSFunc/mmsf_SceneItem.h"
#include "klib/KVariant.h"
#include "mms/WriteFlags.h"

#include <cstdio>
#include <cstring>

namespace MMSFUNC {

namespace {

    // numberFromKey stops after this many digits; keyOfNumber pads to the same width.
    constexpr uint32_t kKeyDigits = 2;
    constexpr size_t kBankNameLength = 10;

    // Points the address at a column of the bank: level 0 = bank, level 1 = scene number.
    int32_t pointAtColumn(MMSAddress& address, int32_t bank, FieldCollection* collection, int32_t row, const char* path)
    {
        if (address.setPathInCollection(collection, row, nullptr, path) < 0)
            return kResultFailed;
        return address.setIndex(0, bank) < 0 ? kResultFailed : kResultOk;
    }

    int32_t pointAtStatus(MMSAddress& address, int32_t bank, FieldCollection* collection, const char* path)
    {
        return pointAtColumn(address, bank, collection, FieldCollectionForPZ::kSceneStatusRow, path);
    }

    // Returns a copy with level 1 opened to all scene numbers, so the base address keeps its own
    // indices and can be used again.
    MMSAddress wholeColumn(const MMSAddress& base)
    {
        MMSAddress column = base;
        column.setWildcard(1);
        return column;
    }

    std::unique_ptr<ISceneListImpl> createSceneListImpl()
    {
        return std::make_unique<SceneListImplForPZ>();
    }

} // namespace

SceneListImplForPZ::SceneListImplForPZ() = default;

SceneListImplForPZ::~SceneListImplForPZ() = default;

// The comparison takes in the terminator, so a longer name that merely begins with "BankA" does
// not match. Any name other than "BankA", and null as well, gives bank 1; the call fails only when
// there is no place for the result.
int32_t SceneListImplForPZ::bankIndex(int32_t* bank, const char* bankName)
{
    if (bank == nullptr)
        return kResultFailed;
    *bank = bankName != nullptr && std::strncmp(bankName, "BankA", kBankNameLength) == 0 ? 0 : 1;
    return kResultOk;
}

int32_t SceneListImplForPZ::setFileNameAddress(MMSAddress& address, int32_t bank, FieldCollection* collection)
{
    pointAtColumn(address, bank, collection, FieldCollectionForPZ::kSceneListRow, "Bank/Info/FileName");
    return kResultOk;
}

int32_t SceneListImplForPZ::setDataTypeAddress(MMSAddress& address, int32_t bank, FieldCollection* collection)
{
    pointAtStatus(address, bank, collection, "Bank/Info/DataType");
    return kResultOk;
}

int32_t SceneListImplForPZ::setProtectAddress(MMSAddress& address, int32_t bank, FieldCollection* collection)
{
    pointAtStatus(address, bank, collection, "Bank/Info/Protect");
    return kResultOk;
}

int32_t SceneListImplForPZ::setTitleAddress(MMSAddress& address, int32_t bank, FieldCollection* collection)
{
    pointAtStatus(address, bank, collection, "Bank/Info/Title");
    return kResultOk;
}

int32_t SceneListImplForPZ::setCommentAddress(MMSAddress& address, int32_t bank, FieldCollection* collection)
{
    pointAtStatus(address, bank, collection, "Bank/Info/Comment");
    return kResultOk;
}

int32_t SceneListImplForPZ::setYearAddress(MMSAddress& address, int32_t bank, FieldCollection* collection)
{
    pointAtStatus(address, bank, collection, "Bank/Info/TimeStamp/Year");
    return kResultOk;
}

int32_t SceneListImplForPZ::setMonthAddress(MMSAddress& address, int32_t bank, FieldCollection* collection)
{
    pointAtStatus(address, bank, collection, "Bank/Info/TimeStamp/Month");
    return kResultOk;
}

int32_t SceneListImplForPZ::setDayAddress(MMSAddress& address, int32_t bank, FieldCollection* collection)
{
    pointAtStatus(address, bank, collection, "Bank/Info/TimeStamp/Day");
    return kResultOk;
}

int32_t SceneListImplForPZ::setHourAddress(MMSAddress& address, int32_t bank, FieldCollection* collection)
{
    pointAtStatus(address, bank, collection, "Bank/Info/TimeStamp/Hour");
    return kResultOk;
}

int32_t SceneListImplForPZ::setMinuteAddress(MMSAddress& address, int32_t bank, FieldCollection* collection)
{
    pointAtStatus(address, bank, collection, "Bank/Info/TimeStamp/Minute");
    return kResultOk;
}

int32_t SceneListImplForPZ::setSecondAddress(MMSAddress& address, int32_t bank, FieldCollection* collection)
{
    pointAtStatus(address, bank, collection, "Bank/Info/TimeStamp/Second");
    return kResultOk;
}

// Selects the bank refreshFading writes to; a call for another bank redirects both addresses.
int32_t SceneListImplForPZ::setFadingAddresses(int32_t bank, FieldCollection* collection)
{
    pointAtStatus(m_fadeTimeAddress, bank, collection, "Bank/Info/Fading/FadeTime");
    pointAtStatus(m_fadingOnAddress, bank, collection, "Bank/Info/Fading/On");
    return kResultOk;
}

// Skips the bank letter without looking at it and reads at most two digits: "A07" gives 7, "B5"
// gives 5, and "A123" gives 12. A key with no digit right after its first character, such as "A"
// or "Ax", fails.
int32_t SceneListImplForPZ::numberFromKey(const char* key)
{
    if (key == nullptr || key[0] == '\0')
        return kResultFailed;
    uint32_t number = 0;
    uint32_t digits = 0;
    for (const char* c = key + 1; *c != '\0' && digits < kKeyDigits; ++c, ++digits) {
        if (*c < '0' || *c > '9')
            break;
        number = number * 10 + static_cast<uint32_t>(*c - '0');
    }
    return digits == 0 ? kResultFailed : static_cast<int32_t>(number);
}

// Number 7 in bank 1 gives "B07". Two digits are a minimum width, so 100 would give "A100", which
// numberFromKey reads as 10: numbers have to stay within 0 to 99.
std::string SceneListImplForPZ::keyOfNumber(int32_t number, int32_t bank)
{
    char key[10] = {};
    std::snprintf(key, sizeof(key), "%c%02d", 'A' + bank, number);
    return key;
}

// Rewrites both fading columns as a whole. Numbers without an item get 0, which also clears what a
// removed scene left there.
int32_t SceneListImplForPZ::refreshFading(uint32_t count, const std::vector<std::unique_ptr<SceneItem>>& items)
{
    std::vector<KVariant> fadeTimes(count, KVariant(static_cast<uint32_t>(0)));
    std::vector<KVariant> fadingOn(count, KVariant(static_cast<uint32_t>(0)));
    for (const auto& item : items) {
        if (!item)
            continue;
        // The key decides the position, not the order of the items. A key without a number, or
        // with one at or beyond count, is skipped because it would index outside the vectors.
        const int32_t number = numberFromKey(item->key().c_str());
        if (number < 0 || static_cast<uint32_t>(number) >= count)
            continue;
        KVariant value;
        // A value that cannot be read leaves the 0 set above.
        if (item->getValue("Fading/FadeTime", nullptr, 0, value, 0) == kResultOk)
            fadeTimes[static_cast<size_t>(number)] = value;
        if (item->getValue("Fading/On", nullptr, 0, value, 0) == kResultOk)
            fadingOn[static_cast<size_t>(number)] = value;
    }
    // Read from the bank's own files, as the rows of the bank contents: the link does not carry it.
    wholeColumn(m_fadeTimeAddress).setValues(fadeTimes, 0, 1, 0, MMS::kWriteFlagUnlinked);
    wholeColumn(m_fadingOnAddress).setValues(fadingOn, 0, 1, 0, MMS::kWriteFlagUnlinked);
    return kResultOk;
}

// Stores a function pointer; nothing is created until the bindings' user calls it.
void bindSceneListImplementation(ProductBindings& bindings)
{
    bindings.createSceneListImpl = &createSceneListImpl;
}

} // namespace MMSFUNC
