/*
 * Works out which channel each fader strip of a bank shows. One static object holds the default
 * strip lists, and every bank class passes its six rows of them to the abstract base. A refresh
 * rebuilds the strips and then lets applySendsOnFaderTarget() adjust them, with the remote bank
 * leaving refreshing to the base. The custom and group banks also keep a DCA number, taken from
 * the last DCA seen as target, and expand it into member channels; they register with the DCA
 * lists while they live, so those lists must outlive them.
 */
#include "editor/ZephraEditorFaderBanks.h"

#include "FaderBank/faderbank_DCAChList.h"
#include "ZephraCore/ZephraMixerType.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "klib/KVariant.h"
#include "klib/Report.h"

#include <string>
#include <vector>

namespace ZEPHRA {

namespace {

    using FaderBank::DefaultStripRow;
    using Strips = std::vector<ZephraChInfo>;

    constexpr int32_t kRows = 6;
    // appendMasterA() adds 2 + 2 + 3 + 1 strips and appendMasterB() 1 + 2 + 4 + 1; both must keep
    // to eight, since the custom and group banks subtract this length to find where the master
    // section starts.
    constexpr uint32_t kMasterSectionLength = 8;
    constexpr int32_t kOutputBank = 3;
    constexpr int32_t kRemoteBank = 6;
    constexpr int32_t kGroupBank = 7;

    const ZephraChInfo kNone(ZephraChInfo::kNone, -1);

    // A step of 2 skips every other number: first 0, count 2, step 2 gives channels 0 and 2.
    void append(Strips& strips, int32_t kind, int32_t first, int32_t count, int32_t step = 1)
    {
        for (int32_t i = 0; i < count; ++i)
            strips.emplace_back(kind, first + i * step);
    }

    void appendNone(Strips& strips, int32_t count)
    {
        strips.insert(strips.end(), static_cast<size_t>(count), kNone);
    }

    // Rows 0 to 3 (the other family) end in section A, rows 4 and 5 in section B.
    void appendMasterA(Strips& strips)
    {
        append(strips, ZephraChInfo::kStereoInput, 0, 2, 2);
        append(strips, ZephraChInfo::kFxReturn, 0, 2, 2);
        appendNone(strips, 3);
        strips.emplace_back(ZephraChInfo::kStereo, 0);
    }

    void appendMasterB(Strips& strips)
    {
        strips.emplace_back(ZephraChInfo::kStereoInput, 0);
        append(strips, ZephraChInfo::kFxReturn, 0, 2, 2);
        appendNone(strips, 4);
        strips.emplace_back(ZephraChInfo::kStereo, 0);
    }

    // The row keeps a bare pointer into the vector, so take it once the list is complete; a later
    // append could move the strips elsewhere.
    DefaultStripRow rowOf(const Strips& strips)
    {
        return { strips.data(), static_cast<int32_t>(strips.size()) };
    }

    // The lists, built once with the program's static data and never changed.
    struct DefaultLists {
        Strips input32;
        Strips input40;
        Strips input16;
        Strips outputA;
        Strips outputB;
        Strips custom32;
        Strips custom24;
        Strips custom16A;
        Strips custom16B;
        Strips group8;
        Strips group24;
        Strips group16;
        Strips groupB;
        Strips remoteA;
        Strips remoteB;
        // These rows point into the vectors above. A copy of the object would go on pointing at
        // the strips of the original.
        DefaultStripRow input[kRows];
        DefaultStripRow output[kRows];
        DefaultStripRow custom[kRows];
        DefaultStripRow group[kRows];
        DefaultStripRow remote[kRows];

        DefaultLists()
        {
            append(input32, ZephraChInfo::kInput, 0, 32);
            appendMasterA(input32);
            append(input40, ZephraChInfo::kInput, 0, 32);
            append(input40, ZephraChInfo::kInput2, 0, 8);
            appendMasterA(input40);
            append(input16, ZephraChInfo::kInput, 0, 16);
            appendMasterB(input16);

            append(outputA, ZephraChInfo::kMix, 0, 8);
            append(outputA, ZephraChInfo::kStereoMix, 0, 6, 2);
            outputA.emplace_back(ZephraChInfo::kMonitor, 0);
            outputA.emplace_back(ZephraChInfo::kMono, 0);
            append(outputA, ZephraChInfo::kMatrix, 0, 4);
            appendNone(outputA, 4);
            appendMasterA(outputA);
            append(outputB, ZephraChInfo::kMix, 0, 6);
            append(outputB, ZephraChInfo::kMatrix, 0, 2);
            append(outputB, ZephraChInfo::kFxBus, 0, 2);
            outputB.emplace_back(ZephraChInfo::kMonitor, 0);
            outputB.emplace_back(ZephraChInfo::kStereo, 0);
            appendNone(outputB, 4);
            appendMasterB(outputB);

            appendNone(custom32, 32);
            appendMasterA(custom32);
            appendNone(custom24, 24);
            appendMasterA(custom24);
            appendNone(custom16A, 16);
            appendMasterA(custom16A);
            appendNone(custom16B, 16);
            appendMasterB(custom16B);

            // The blanks are places for DCA members, followed by eight DCA strips and the master
            // section: group24 comes to 24 + 8 + 8 = 40.
            for (Strips* strips : { &group8, &group24, &group16 }) {
                appendNone(*strips, strips == &group8 ? 8 : strips == &group24 ? 24 : 16);
                append(*strips, ZephraChInfo::kDCA, 0, 8);
                appendMasterA(*strips);
            }
            appendNone(groupB, 8);
            appendMasterB(groupB);

            appendNone(remoteA, 32);
            appendNone(remoteB, 32);

            const DefaultStripRow inputRows[kRows]
                = { rowOf(input32), rowOf(input40), rowOf(input40), rowOf(input32), rowOf(input16), rowOf(input16) };
            const DefaultStripRow outputRows[kRows]
                = { rowOf(outputA), rowOf(outputA), rowOf(outputA), rowOf(outputA), rowOf(outputB), rowOf(outputB) };
            const DefaultStripRow customRows[kRows] = { rowOf(custom32), rowOf(custom32), rowOf(custom24),
                rowOf(custom16A), rowOf(custom16B), rowOf(custom16B) };
            const DefaultStripRow groupRows[kRows]
                = { rowOf(group8), rowOf(group24), rowOf(group16), rowOf(group8), rowOf(groupB), rowOf(groupB) };
            const DefaultStripRow remoteRows[kRows]
                = { rowOf(remoteA), rowOf(remoteA), rowOf(remoteA), rowOf(remoteA), rowOf(remoteB), rowOf(remoteB) };
            for (int32_t row = 0; row < kRows; ++row) {
                input[row] = inputRows[row];
                output[row] = outputRows[row];
                custom[row] = customRows[row];
                group[row] = groupRows[row];
                remote[row] = remoteRows[row];
            }
        }
    };

    // Statics of one file are initialised in the order they are defined, so kNone has to stay
    // above this object, whose constructor copies it.
    const DefaultLists g_lists;

    int32_t currentMixerType()
    {
        return readCurrentMixerType();
    }

    bool isOtherFamily(int32_t mixerType)
    {
        return mixerType >= 1 && mixerType <= 4;
    }

    // The other family names its custom banks after the mixer type.
    std::string customSourcePath()
    {
        const int32_t mixerType = currentMixerType();
        const ZephraProductInfo& product = ZephraProductInfo::getInstance();
        const std::string suffix
            = isOtherFamily(mixerType) ? product.getMixerTypeName(ZephraProductInfo::kCurrentType) : std::string();
        return "FaderBank/CustomBank" + suffix + "/ChStrip/Source";
    }

    // A DCA chosen as selected channel or sends-on-fader target becomes the bank's DCA.
    void followSelectedDCA(const FaderBank::AbstractFaderBank& bank, int32_t& dcaNumber)
    {
        // Any other kind leaves the number as it is, so a bank keeps its last DCA while other
        // channels are selected.
        const ZephraChInfo channel = bank.getSendsOnFaderTargetCh();
        if (channel.getKind() == ZephraChInfo::kDCA)
            dcaNumber = channel.getNumber();
    }

    std::vector<ZephraChInfo> membersOf(const FaderBank::DCAChList& lists, int32_t dcaNumber)
    {
        // Tested before the cast, which would turn -1, no DCA seen yet, into a huge list number.
        if (dcaNumber < 0)
            return {};
        return lists.getMemberList(static_cast<uint32_t>(dcaNumber));
    }

} // namespace

// ---- input, output, remote ---------------------------------------------------------------------

ZephraEditorFaderBankInput::ZephraEditorFaderBankInput(int32_t bankNumber)
    : AbstractFaderBank(bankNumber, g_lists.input, kRows, false)
{
}

int32_t ZephraEditorFaderBankInput::refreshStrips()
{
    AbstractFaderBank::refreshStrips();
    return applySendsOnFaderTarget(getSendsOnFaderTargetBus());
}

ZephraEditorFaderBankOutput::ZephraEditorFaderBankOutput()
    : AbstractFaderBank(kOutputBank, g_lists.output, kRows, false)
{
}

int32_t ZephraEditorFaderBankOutput::refreshStrips()
{
    AbstractFaderBank::refreshStrips();
    return applySendsOnFaderTarget(getSendsOnFaderTargetBus());
}

ZephraEditorFaderBankRemote::ZephraEditorFaderBankRemote()
    : AbstractFaderBank(kRemoteBank, g_lists.remote, kRows, false)
{
}

// ---- custom ------------------------------------------------------------------------------------

ZephraEditorFaderBankCustom::ZephraEditorFaderBankCustom(int32_t bankNumber)
    : ZephraEditorFaderBankCustom(bankNumber, FaderBank::DCAChList::getInstance())
{
}

ZephraEditorFaderBankCustom::ZephraEditorFaderBankCustom(int32_t bankNumber, FaderBank::DCAChList& dcaLists)
    : AbstractFaderBank(bankNumber, g_lists.custom, kRows, true)
    , m_dcaLists(dcaLists)
{
    // The path is chosen once, for the mixer type current at construction. If it cannot be set,
    // the failure is reported and the bank is still built.
    const std::string path = customSourcePath();
    if (m_source.setPathInCollection(&m_fields, MMSFUNC::FieldCollectionForPZ::kConsoleSetupRow, nullptr, path.c_str())
        != 0)
        reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__,
            "[E] ZephraEditorFaderBankCustom - no custom bank sources at %s.\n", path.c_str());
    if (m_dcaLists.addDataChangeCallback(this) != 0)
        K_DBGBRK();
    reloadSources();
}

ZephraEditorFaderBankCustom::~ZephraEditorFaderBankCustom()
{
    m_dcaLists.removeDataChangeCallback(this);
}

int32_t ZephraEditorFaderBankCustom::refreshStrips()
{
    return reloadSources();
}

// Rebuilds the list in one pass: the leading strips come from the model's sources, the last eight
// from the default list. The DCA is updated first because its members fill the sources of kind
// kRollOut.
int32_t ZephraEditorFaderBankCustom::reloadSources()
{
    followSelectedDCA(*this, m_dcaNumber);
    const std::vector<ZephraChInfo> members = membersOf(m_dcaLists, m_dcaNumber);
    size_t nextMember = 0;

    const int32_t mixerType = currentMixerType();
    const uint32_t count = getStripCount();
    // Unsigned, so a list shorter than eight must give 0 here instead of wrapping round.
    const uint32_t sourceCount = count >= kMasterSectionLength ? count - kMasterSectionLength : 0;
    uint32_t rowLength = 0;
    // Types 5 and 6 split the sources into two rows: with 24 strips, 16 are sources in rows of 8,
    // and strip 11 reads row 1, place 3. With 40 strips of the other family, strip 11 reads row 0,
    // place 11.
    if (isOtherFamily(mixerType))
        rowLength = sourceCount;
    else if (mixerType == 5 || mixerType == 6)
        rowLength = sourceCount / 2;

    std::vector<ZephraChInfo>& list = strips();
    list.clear();
    for (uint32_t i = 0; i < count; ++i) {
        if (i >= sourceCount) {
            list.push_back(getDefaultStripChInfo(i));
            continue;
        }
        // A mixer type outside 1 to 6 has no row length; its source strips are left out, which
        // also keeps a zero divisor from the division below.
        if (rowLength == 0)
            continue;
        // If the address or the read fails, this default channel is pushed, so the strips after it
        // keep their places.
        ZephraChInfo channel;
        if (m_source.setIndices(0, static_cast<int32_t>(i / rowLength), static_cast<int32_t>(i % rowLength), 0, 0)
            == 0) {
            int32_t result = 0;
            const KVariant value = m_source.value(&result);
            if (result >= 0)
                channel = ZephraChInfo(static_cast<uint32_t>(value.getInteger()));
        }
        // Members are handed out in list order, one per such source: with 3 members and 5 such
        // sources, the last two become blank.
        if (channel.getKind() == ZephraChInfo::kRollOut)
            channel = nextMember < members.size() ? members[nextMember++] : kNone;
        list.push_back(channel);
    }
    return applySendsOnFaderTarget(getSendsOnFaderTargetBus());
}

// ---- group -------------------------------------------------------------------------------------

ZephraEditorFaderBankGroup::ZephraEditorFaderBankGroup()
    : ZephraEditorFaderBankGroup(FaderBank::DCAChList::getInstance())
{
}

ZephraEditorFaderBankGroup::ZephraEditorFaderBankGroup(FaderBank::DCAChList& dcaLists)
    : AbstractFaderBank(kGroupBank, g_lists.group, kRows, true)
    , m_dcaLists(dcaLists)
{
    if (m_dcaLists.addDataChangeCallback(this) != 0)
        K_DBGBRK();
    refreshStrips();
}

ZephraEditorFaderBankGroup::~ZephraEditorFaderBankGroup()
{
    m_dcaLists.removeDataChangeCallback(this);
}

int32_t ZephraEditorFaderBankGroup::refreshStrips()
{
    // The number is updated before the refresh, since getDefaultStripChInfo() looks up members by
    // it.
    followSelectedDCA(*this, m_dcaNumber);
    AbstractFaderBank::refreshStrips();
    return applySendsOnFaderTarget(getSendsOnFaderTargetBus());
}

ZephraChInfo ZephraEditorFaderBankGroup::getDefaultStripChInfo(uint32_t index) const
{
    // Signed arithmetic lets a short list go below zero, and then every index takes the default
    // path. With 40 strips and eight DCAs, 40 - 8 - 8 = 24, so indexes 0 to 23 show members.
    const int64_t memberStrips = static_cast<int64_t>(getStripCount()) - ZephraChInfo::getDCAChCount()
        - static_cast<int64_t>(kMasterSectionLength);
    if (static_cast<int64_t>(index) >= memberStrips)
        return AbstractFaderBank::getDefaultStripChInfo(index);
    const std::vector<ZephraChInfo> members = membersOf(m_dcaLists, m_dcaNumber);
    // Strips past the last member stay blank.
    return index < members.size() ? members[index] : kNone;
}

} // namespace ZEPHRA
