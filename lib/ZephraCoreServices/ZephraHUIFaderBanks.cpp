/*
 * Gives the panel's fader banks their default strips: each constructor passes AbstractFaderBank a
 * bank number and a table of six rows, of which only the last two ever hold strips. The strips
 * come from static arrays that the row helper pairs with their length, so a bank's defaults change
 * by editing its array. Both filled rows of a table share one array, and the classes add nothing
 * beyond construction.
 */
#include "ZephraCoreServices/ZephraHUIFaderBanks.h"

namespace ZEPHRA {

namespace {

    using FaderBank::DefaultStripRow;

    constexpr int32_t kRows = 6;
    constexpr int32_t kInput = ZephraChInfo::kInput;

    // Numbers count from 0, so { kInput, 15 } is input channel 16.
    const ZephraChInfo kInput1Strips[] = { { kInput, 0 }, { kInput, 1 }, { kInput, 2 }, { kInput, 3 }, { kInput, 4 },
        { kInput, 5 }, { kInput, 6 }, { kInput, 7 }, { kInput, 8 }, { kInput, 9 }, { kInput, 10 }, { kInput, 11 },
        { kInput, 12 }, { kInput, 13 }, { kInput, 14 }, { kInput, 15 } };
    const ZephraChInfo kStInStrips[] = { { ZephraChInfo::kStereoInput, 0 }, { ZephraChInfo::kStereoInput, 1 },
        { ZephraChInfo::kFxReturn, 0 }, { ZephraChInfo::kFxReturn, 1 }, { ZephraChInfo::kFxReturn, 2 },
        { ZephraChInfo::kFxReturn, 3 } };
    const ZephraChInfo kOutputStrips[] = { { ZephraChInfo::kMix, 0 }, { ZephraChInfo::kMix, 1 },
        { ZephraChInfo::kMix, 2 }, { ZephraChInfo::kMix, 3 }, { ZephraChInfo::kMix, 4 }, { ZephraChInfo::kMix, 5 },
        { ZephraChInfo::kMatrix, 0 }, { ZephraChInfo::kMatrix, 1 } };
    // The custom banks start as the initial custom-bank strips: inputs 1-8 and 9-16.
    const ZephraChInfo kCustomStrips[] = { { kInput, 0 }, { kInput, 1 }, { kInput, 2 }, { kInput, 3 }, { kInput, 4 },
        { kInput, 5 }, { kInput, 6 }, { kInput, 7 } };
    // Continues where kCustomStrips ends: strip s shows input 8 + s. customBankStrip in
    // ZephraInitialValueTables.cpp computes the same assignment as 8 * bank + strip, so the two
    // have to change together to stay equal.
    const ZephraChInfo kCustom2Strips[] = { { kInput, 8 }, { kInput, 9 }, { kInput, 10 }, { kInput, 11 },
        { kInput, 12 }, { kInput, 13 }, { kInput, 14 }, { kInput, 15 } };

    // Rows 4 (type 0 and TZ8S) and 5 (TZ8) are this console's; a bank without strips has none.
    template <size_t N>
    DefaultStripRow row(const ZephraChInfo (&strips)[N])
    {
        // N is deduced from the array, so the stored count follows its length: 16 for
        // kInput1Strips, 6 for kStInStrips.
        return { strips, static_cast<int32_t>(N) };
    }

    const DefaultStripRow kInput1Table[kRows] = { {}, {}, {}, {}, row(kInput1Strips), row(kInput1Strips) };
    const DefaultStripRow kStInTable[kRows] = { {}, {}, {}, {}, row(kStInStrips), row(kStInStrips) };
    const DefaultStripRow kOutputTable[kRows] = { {}, {}, {}, {}, row(kOutputStrips), row(kOutputStrips) };
    const DefaultStripRow kCustomTable[kRows] = { {}, {}, {}, {}, row(kCustomStrips), row(kCustomStrips) };
    const DefaultStripRow kCustom2Table[kRows] = { {}, {}, {}, {}, row(kCustom2Strips), row(kCustom2Strips) };
    const DefaultStripRow kNoStrips[kRows] = {};

} // namespace

ZephraHUIFaderBankInput1::ZephraHUIFaderBankInput1()
    : AbstractFaderBank(0, kInput1Table, kRows, false)
{
}

ZephraHUIFaderBankInput2::ZephraHUIFaderBankInput2()
    : AbstractFaderBank(1, kNoStrips, kRows, false)
{
}

ZephraHUIFaderBankStIn::ZephraHUIFaderBankStIn()
    : AbstractFaderBank(2, kStInTable, kRows, false)
{
}

ZephraHUIFaderBankOutput::ZephraHUIFaderBankOutput()
    : AbstractFaderBank(3, kOutputTable, kRows, false)
{
}

ZephraHUIFaderBankCustom::ZephraHUIFaderBankCustom()
    : AbstractFaderBank(4, kCustomTable, kRows, false)
{
}

ZephraHUIFaderBankCustom2::ZephraHUIFaderBankCustom2()
    : AbstractFaderBank(5, kCustom2Table, kRows, false)
{
}

ZephraHUIFaderBankRemote::ZephraHUIFaderBankRemote()
    : AbstractFaderBank(6, kNoStrips, kRows, false)
{
}

// Bank number 3 is also ZephraHUIFaderBankOutput's, so the number alone does not tell the two
// apart.
ZephraHUIFaderBankGroup::ZephraHUIFaderBankGroup()
    : AbstractFaderBank(3, kNoStrips, kRows, false)
{
}

} // namespace ZEPHRA
