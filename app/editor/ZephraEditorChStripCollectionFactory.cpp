/*
 * Builds the collection from a table that pairs a bank id with a function making that bank, then
 * hands the collection to the caller.
 */
#include "editor/ZephraEditorChStripCollectionFactory.h"

#include "editor/ZephraEditorFaderBanks.h"
#include "klib/Report.h"

#include <functional>
#include <new>

namespace ZEPHRA {

ZephraChStripCollection* ZephraEditorChStripCollectionFactory::createChStripCollection()
{
    auto* collection = new (std::nothrow) ZephraChStripCollection;
    if (collection == nullptr)
        return nullptr;
    // The order here is the order of addition: group 7 goes in after output 3 and before custom 4.
    const std::pair<int32_t, std::function<FaderBank::IChStripCollection*()>> banks[] = {
        { 0, [] { return new (std::nothrow) ZephraEditorFaderBankInput(0); } },
        { 1, [] { return new (std::nothrow) ZephraEditorFaderBankInput(1); } },
        { 2, [] { return new (std::nothrow) ZephraEditorFaderBankInput(2); } },
        { 3, [] { return new (std::nothrow) ZephraEditorFaderBankOutput; } },
        { 7, [] { return new (std::nothrow) ZephraEditorFaderBankGroup; } },
        { 4, [] { return new (std::nothrow) ZephraEditorFaderBankCustom(4); } },
        { 5, [] { return new (std::nothrow) ZephraEditorFaderBankCustom(5); } },
        { 6, [] { return new (std::nothrow) ZephraEditorFaderBankRemote; } },
    };
    for (const auto& bank : banks) {
        FaderBank::IChStripCollection* made = bank.second();
        // The null test comes first, so addBank() is not called without a bank; after a failure
        // the loop goes on to the next id.
        if (made == nullptr || collection->addBank(bank.first, made) != 0)
            K_DBGBRK();
    }
    return collection;
}

} // namespace ZEPHRA
