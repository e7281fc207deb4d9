/*
 * Builds a fixed table of tagged buttons and works from tag arithmetic after that. A press is
 * turned from its tag into a row and the even bus of that row, the request goes out through the
 * link control or a parameter write, and the lit state comes back through modelValueChanged or a
 * refresh. Row n stands for buses 2n and 2n + 1, and the even bus speaks for both. The tag tables,
 * the layout rows, the ranges in connectButtons and the slot list all describe the same numbering,
 * so a change to one has to be carried into the others.
 */
#include "ZephraGUI/Setting/view_SettingBus.h"

#include "ModelFramework/IModelData.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PAWidgetProperties.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/ZephraGUIUtil.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "ZephraGUI/ZephraWidgetRecord.h"
#include "klib/Report.h"

#include <QPainter>

#include <vector>

namespace ZEPHRA {

namespace {
    constexpr int32_t kMixKind = ZephraChInfo::kMix;
    constexpr int32_t kStMixKind = ZephraChInfo::kStereoMix;
    constexpr int32_t kMatrixKind = ZephraChInfo::kMatrix;
    // Marks a table cell that has no button. Real tags start at 2, so inRange and buttonOfTag can
    // treat 0 as no match.
    constexpr int32_t kNoTag = 0;
    // Compared when the Pre parameter is read and sent when it is written. A number other than
    // this one and kPreFaderValue lights neither button.
    constexpr int32_t kPreEQValue = 50;
    constexpr int32_t kPreFaderValue = 100;
    // Both texts are written to the BusType parameter as they stand, and sendPointState compares
    // with FIXED, so the spelling is model data and not a caption.
    const char* const kVari = "VARI";
    const char* const kFixedType = "FIXED";

    // Tag ranges of the pairing and pan-link buttons of a bus kind (row n: first + n).
    struct PairingRange {
        int32_t kind;
        int32_t firstStereo;
        int32_t firstMono;
        int32_t firstLink;
        // Length of each run of tags above. A tag gives row = tag - first, and the row gives bus 2
        // * row: Mono tag 7 minus 6 is row 1, so bus 2, shown as MIX 3/4.
        int32_t rows;
    };
    // The runs must not overlap, because the handlers stop at the first one that holds the tag.
    // Stereo mixes have pan-link tags only, 18 to 23. The table allows more rows than the layout
    // has buttons for, such as mix row 3 with Stereo tag 5; buttonOfTag gives null there and the
    // refreshes pass over it.
    const PairingRange kPairing[] = {
        { kMixKind, 2, 6, 14, 4 },
        { kStMixKind, kNoTag, kNoTag, 18, 6 },
        { kMatrixKind, 10, 12, 24, 2 },
    };

    // Send-point columns (Pre EQ, Pre Fader, Fixed) of a bus kind.
    struct SendPointRange {
        int32_t kind;
        const char* sendPoint;
        // Null for a kind without a bus type. Such a kind is never Fixed, and the Pre value alone
        // decides its state.
        const char* busType;
        // The array index is the column and equals kPreEQ, kPreFader and kFixed, so a column
        // number can be compared with a state directly.
        int32_t firstTag[3];
        int32_t rows[3];
    };
    // %0 takes the even bus number. The matrix tags sit in the gaps between the mix runs: 26 to 29
    // are mix, 30 is matrix, 32 to 35 are mix, 36 and 37 are matrix, 38 to 41 are mix.
    const SendPointRange kSendPoints[] = {
        { kMixKind, "/Mixing/Mix:%0/SendPoint:0/Pre:0", "/Mixing/Mix:%0/BusType:0", { 26, 32, 38 }, { 4, 4, 4 } },
        { kMatrixKind, "/Mixing/Matrix:%0/SendPoint:0/Pre:0", nullptr, { 30, 36, kNoTag }, { 1, 2, 0 } },
    };

    // The position in this list is the slot number that modelValueChanged switches on, so an entry
    // cannot be moved or inserted without changing the cases there. The paths carry no bus number;
    // evenBusOf takes it from the change.
    const char* const kSlots[] = {
        "/Mixing/Mix/Signal/PanLink",
        "/Mixing/StMix/Signal/PanLink",
        "/Mixing/Matrix/Signal/PanLink",
        "/Mixing/Mix/Signal/Relation",
        "/Mixing/Matrix/Signal/Relation",
        "/Mixing/Mix/BusType",
        "/Mixing/Mix/SendPoint/Pre",
        "/Mixing/Matrix/SendPoint/Pre",
    };

    // Null means the kind has no row here, and the callers return on it. Otherwise the pointer
    // goes into the static table and stays valid.
    const PairingRange* pairingOfKind(int32_t kind)
    {
        for (const PairingRange& range : kPairing) {
            if (range.kind == kind)
                return &range;
        }
        return nullptr;
    }

    const SendPointRange* sendPointsOfKind(int32_t kind)
    {
        for (const SendPointRange& range : kSendPoints) {
            if (range.kind == kind)
                return &range;
        }
        return nullptr;
    }

    // Half-open test: with first 14 and 4 rows, tags 14 to 17 pass and 18 does not. A run starting
    // at kNoTag matches nothing, so an absent column cannot claim a button.
    bool inRange(int32_t tag, int32_t first, int32_t rows)
    {
        return first != kNoTag && tag >= first && tag < first + rows;
    }

    // Bus 2 turns "/Mixing/Mix:%0/BusType:0" into "/Mixing/Mix:2/BusType:0".
    QString busPath(const char* pattern, int32_t bus)
    {
        return QString::fromLatin1(pattern).replace(QStringLiteral("%0"), QString::number(bus));
    }

    // The even bus the change is about; -1 for the odd side of a pair or an unreadable change.
    int32_t evenBusOf(ModelFramework::IModelData* modelData)
    {
        std::vector<uint32_t> indexes;
        // The first index is the bus. A change for bus 3 gives -1 and one for bus 2 gives 2, so a
        // pair is updated once, by its even side. The test for an empty list has to stand before
        // indexes[0] is read.
        if (modelData == nullptr || modelData->getIndexes(indexes) < 0 || indexes.empty() || indexes[0] % 2 != 0)
            return -1;
        return static_cast<int32_t>(indexes[0]);
    }

    // Layout.
    struct ButtonImages {
        const char* off;
        const char* onHandled;
        const char* on;
    };
    // Left, centre and right pictures let neighbouring choices join into one strip; layoutTable
    // picks them by the place of the button in its row.
    const ButtonImages kLeft { ":/Common/Button/bt_l_off", ":/Common/Button/bt_l_on_handled",
        ":/Common/Button/bt_l_on" };
    const ButtonImages kCentre { ":/Common/Button/bt_c_off", ":/Common/Button/bt_c_on_handled",
        ":/Common/Button/bt_c_on" };
    const ButtonImages kRight { ":/Common/Button/bt_r_off", ":/Common/Button/bt_r_on_handled",
        ":/Common/Button/bt_r_on" };

    // The two entries are states 0 and 1, the values the refreshes pass to setState. Both use the
    // same onHandled picture, unlike linkBlock, which has one for each state.
    UIWidgets::PAButtonProperty choiceBlock(const char* caption, const ButtonImages& images)
    {
        return UIWidgets::PAButtonProperty { 0, false, caption, 0x84, 2,
            { { KVariant(int32_t { 0 }), 13, "#a6a6a6", nullptr, nullptr, UIWidgets::BackgroundNinePatch, images.off,
                  images.onHandled },
                { KVariant(int32_t { 1 }), 13, "#181818", nullptr, nullptr, UIWidgets::BackgroundNinePatch, images.on,
                    images.onHandled } },
            0 };
    }

    UIWidgets::PAButtonProperty linkBlock()
    {
        return UIWidgets::PAButtonProperty { 0, false, "LINK", 0x84, 2,
            { { KVariant(int32_t { 0 }), 13, "#a6a6a6", nullptr, nullptr, UIWidgets::BackgroundNinePatch,
                  ":/Common/Button/bt_off", ":/Common/Button/bt_off_handled" },
                { KVariant(int32_t { 1 }), 13, "#181818", nullptr, nullptr, UIWidgets::BackgroundNinePatch,
                    ":/Common/Button/bt_on", ":/Common/Button/bt_on_handled" } },
            0 };
    }

    UIWidgets::PALabelProperty labelBlock(const char* text, int32_t font, int32_t alignment)
    {
        return UIWidgets::PALabelProperty { false, font, "#bebebe", alignment, text, KVariant(int32_t { 0 }),
            UIWidgets::BackgroundColour, "#242424" };
    }

    // One row of the screen. Its tags repeat the runs in kPairing and kSendPoints and must agree
    // with them, because the handlers work out the row from the tag alone. MIX 5/6 has Stereo tag
    // 4, which is 2 + 2, so it is row 2.
    struct Row {
        const char* label;
        int32_t y;
        int32_t stereo;
        int32_t mono;
        int32_t preEQ;
        int32_t preFader;
        int32_t fixed;
        int32_t link;
        int32_t linkWidth;
    };
    const Row kRows[] = {
        { "MIX 1/2", 145, 2, 6, 26, 32, 38, 14, 78 },
        { "MIX 3/4", 198, 3, 7, 27, 33, 39, 15, 75 },
        { "MIX 5/6", 251, 4, 8, 28, 34, 40, 16, 75 },
        { "MTRX 1/2", 304, 10, 12, 30, 36, kNoTag, 24, 75 },
    };
    constexpr int32_t kRowHeight = 42;

    // The records hold pointers to the property blocks and the factory gets a bare pointer to the
    // records, so everything is static and made once, on the first call. The blocks stand before
    // the table because its initializer takes their addresses.
    const ZephraWidgetRecord* layoutTable()
    {
        static const UIWidgets::PALabelProperty headers[] = {
            labelBlock("Signal Type", 12, 0x84),
            labelBlock("Pre Fader Send Point / Bus Type", 12, 0x84),
            labelBlock("Pan Link", 12, 0x84),
            labelBlock("Vari", 6, 0x84),
        };
        // Finished and const before the table points at its elements. Growing it later could move
        // them and leave the records with dangling pointers.
        static const std::vector<UIWidgets::PALabelProperty> rowLabels = [] {
            std::vector<UIWidgets::PALabelProperty> made;
            for (const Row& row : kRows)
                made.push_back(labelBlock(row.label, 12, 0x81));
            return made;
        }();
        static const UIWidgets::PAButtonProperty stereo = choiceBlock("Stereo", kLeft);
        static const UIWidgets::PAButtonProperty mono = choiceBlock("Mono x2", kRight);
        static const UIWidgets::PAButtonProperty preEQ = choiceBlock("Pre EQ", kLeft);
        static const UIWidgets::PAButtonProperty preFader = choiceBlock("Pre Fader", kCentre);
        static const UIWidgets::PAButtonProperty preFaderLast = choiceBlock("Pre Fader", kRight);
        static const UIWidgets::PAButtonProperty fixed = choiceBlock("Fixed", kRight);
        static const UIWidgets::PAButtonProperty link = linkBlock();
        static const std::vector<ZephraWidgetRecord> table = [] {
            const auto label = [](const char* name, int32_t x, int32_t y, int32_t width, int32_t height,
                                   const UIWidgets::PALabelProperty* block) {
                return ZephraWidgetRecord { ZephraWidgetFactory::TypeLabel, name, 0, x, y, width, height, nullptr,
                    nullptr, nullptr, 0, 0, 0, nullptr, nullptr, block, nullptr };
            };
            const auto button = [](const char* name, int32_t tag, int32_t x, int32_t y, int32_t width,
                                    const UIWidgets::PAButtonProperty* block) {
                return ZephraWidgetRecord { ZephraWidgetFactory::TypeButton, name, tag, x, y, width, kRowHeight,
                    nullptr, nullptr, nullptr, 1, 0, 0, nullptr, nullptr, block, nullptr };
            };
            std::vector<ZephraWidgetRecord> made {
                label("Signal Type", 139, 89, 190, 37, &headers[0]),
                label("Pre Fader Send Point / Bus Type", 363, 90, 310, 34, &headers[1]),
                label("Pan Link", 686, 90, 78, 34, &headers[2]),
                label("VariPreEQ", 355, 121, 102, 15, &headers[3]),
                label("VariPreFader", 457, 121, 102, 15, &headers[3]),
            };
            // Walks rowLabels in step with kRows; the labels were made from the same array, so the
            // index cannot run past them.
            size_t index = 0;
            for (const Row& row : kRows) {
                // A row without a Fixed tag is the matrix row. Its strip ends at Pre Fader, so
                // that button takes the right-hand picture and no Fixed button is added.
                const bool matrix = row.fixed == kNoTag;
                made.push_back(label(row.label, 30, row.y, 90, kRowHeight, &rowLabels[index++]));
                made.push_back(button("Stereo", row.stereo, 136, row.y, 94, &stereo));
                made.push_back(button("Mono x2", row.mono, 230, row.y, 94, &mono));
                made.push_back(button("Pre EQ", row.preEQ, 355, row.y, 102, &preEQ));
                made.push_back(button("Pre Fader", row.preFader, 457, row.y, 102, matrix ? &preFaderLast : &preFader));
                if (!matrix)
                    made.push_back(button("Fixed", row.fixed, 559, row.y, 102, &fixed));
                made.push_back(button("LINK", row.link, 688, row.y, row.linkWidth, &link));
            }
            // The empty record ends the table, as data() passes no length along.
            made.push_back(ZephraWidgetRecord {});
            return made;
        }();
        return table.data();
    }
} // namespace

View_SettingBus::View_SettingBus(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractSetting(viewInfo, parent)
{
    setObjectName(QStringLiteral("View_SettingBus"));
    // m_fields is declared before m_linkControl, so it is constructed first and destroyed last,
    // and the pointer holds for the whole life of the control.
    m_linkControl.initialize(&m_fields);
    for (uint32_t slot = 0; slot < std::size(kSlots); ++slot)
        setParameterName(QString::fromLatin1(kSlots[slot]), slot, false);
    setTitle(QStringLiteral(":/Setting/Background/stt_ttl_bussetup"));
    ZephraWidgetFactory factory;
    if (factory.build(this, layoutTable()) != UIWidgets::kResultOk)
        K_DBGBRK();
    // Has to follow the build, because it searches for the button children made there.
    connectButtons();
}

UIWidgets::PAButton* View_SettingBus::buttonOfTag(int32_t tag) const
{
    if (tag == kNoTag)
        return nullptr;
    // Null when no child has the tag or the child is not a PAButton, so the callers test the
    // result before using it.
    return qobject_cast<UIWidgets::PAButton*>(findChildByTag(tag, -1));
}

// The tag alone picks the handler, so a new button outside these ranges would stay unconnected.
// The pan-link buttons are toggles and do not get confirmStateChange, which is there for the
// choices that must not be switched off by a second press.
void View_SettingBus::connectButtons()
{
    for (UIWidgets::PAButton* button : findChildren<UIWidgets::PAButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        const int32_t tag = button->tag();
        if (tag >= 1 && tag <= 13) {
            connect(button, &UIWidgets::PAButton::released, this, &View_SettingBus::releasedButtonStLink);
            connect(button, &UIWidgets::PAButton::confirmStateChange, this, &View_SettingBus::confirmStateChange);
        } else if (tag >= 14 && tag <= 25) {
            connect(button, &UIWidgets::PAButton::released, this, &View_SettingBus::releasedButtonPanLink);
        } else if (tag >= 26 && tag <= 41) {
            connect(button, &UIWidgets::PAButton::released, this, &View_SettingBus::releasedButtonSendPointBusType);
            connect(button, &UIWidgets::PAButton::confirmStateChange, this, &View_SettingBus::confirmStateChange);
        }
    }
}

void View_SettingBus::confirmStateChange(UIWidgets::PAButton* button, bool& returnConsumed)
{
    // A lit choice stays lit.
    if (button != nullptr && button->state() == 1)
        returnConsumed = false;
}

// The bus type is read first because Fixed wins over the Pre value: FIXED with Pre 50 gives
// kFixed, not kPreEQ. VARI with 100 gives kPreFader. VARI with some other number gives
// kNoSendPoint, which equals no column and so leaves the whole row dark.
int32_t View_SettingBus::sendPointState(int32_t kind, int32_t row) const
{
    const SendPointRange* range = sendPointsOfKind(kind);
    if (range == nullptr)
        return kNoSendPoint;
    const int32_t bus = 2 * row;
    if (range->busType != nullptr) {
        const KVariant type = valueOf(busPath(range->busType, bus));
        if (ZephraGUIUtil::textOfValue(type) == QLatin1String(kFixedType))
            return kFixed;
    }
    switch (valueOf(busPath(range->sendPoint, bus)).getInteger()) {
    case kPreEQValue:
        return kPreEQ;
    case kPreFaderValue:
        return kPreFader;
    default:
        return kNoSendPoint;
    }
}

// Asks the link control only when the pairing has to change: Stereo on a pair that is already
// linked leaves result at 0 and sends nothing. After a success no button is set here; that is done
// by onRelationChanged when the model reports the new pairing.
void View_SettingBus::releasedButtonStLink(UIWidgets::PAButton* button)
{
    if (button == nullptr)
        return;
    const int32_t tag = button->tag();
    for (const PairingRange& range : kPairing) {
        const bool stereo = inRange(tag, range.firstStereo, range.rows);
        if (!stereo && !inRange(tag, range.firstMono, range.rows))
            continue;
        // Tag 11 lies in the matrix Stereo run that starts at 10, so it is row 1 and the channels
        // are 2 and 3.
        const int32_t row = tag - (stereo ? range.firstStereo : range.firstMono);
        const ZephraChInfo first(range.kind, 2 * row);
        const ZephraChInfo second(range.kind, 2 * row + 1);
        if (!first.isValid())
            return;
        const bool paired = m_linkControl.isLinked(first);
        int32_t result = 0;
        if (stereo && !paired)
            result = m_linkControl.linkStereo(first, second);
        else if (!stereo && paired)
            result = m_linkControl.unlinkStereo(first);
        if (result < 0) {
            // A negative result means a change was asked for, so the pressed button names the
            // state the pair is not in. Stereo with paired false gives 0, and Mono with paired
            // true gives 0 as well, so the button goes dark again.
            button->setState(stereo == paired ? 1 : 0, false);
            button->update();
        }
        return;
    }
}

void View_SettingBus::releasedButtonPanLink(UIWidgets::PAButton* button)
{
    if (button == nullptr)
        return;
    const int32_t tag = button->tag();
    for (const PairingRange& range : kPairing) {
        if (!inRange(tag, range.firstLink, range.rows))
            continue;
        const ZephraChInfo channel(range.kind, 2 * (tag - range.firstLink));
        if (!channel.isValid())
            return;
        // The direction comes from the model and not from the look of the button, which may
        // already differ from it after the press.
        const int32_t result = m_linkControl.isPanLinkOn(channel) ? m_linkControl.turnPanLinkOff(channel)
                                                                  : m_linkControl.turnPanLinkOn(channel);
        if (result != 0) {
            // Asks the model again after the refusal, so the button shows what really holds and
            // not an assumed old state.
            button->setState(m_linkControl.isPanLinkOn(channel) ? 1 : 0, false);
            button->update();
        }
        return;
    }
}

// One press can take two writes. Tag 33 is Pre Fader, row 1, bus 2: VARI goes to the bus type of
// mix 2 first, then 100 to its send point. Fixed writes the bus type alone and leaves the Pre
// value as it was. A matrix has no bus type and gets the Pre value only.
void View_SettingBus::releasedButtonSendPointBusType(UIWidgets::PAButton* button)
{
    if (button == nullptr)
        return;
    const int32_t tag = button->tag();
    for (const SendPointRange& range : kSendPoints) {
        for (int32_t column = 0; column < 3; ++column) {
            if (!inRange(tag, range.firstTag[column], range.rows[column]))
                continue;
            const int32_t row = tag - range.firstTag[column];
            const int32_t bus = 2 * row;
            bool written = true;
            if (range.busType != nullptr)
                written = setValueOf(busPath(range.busType, bus),
                              KVariant(column == kFixed ? kFixedType : kVari, KVariant::kMaxStringSize))
                    >= 0;
            // The Pre value follows only an accepted bus type. Otherwise a pair that is still
            // Fixed would have its Pre value changed without the screen showing it.
            if (column != kFixed && written)
                written = setValueOf(busPath(range.sendPoint, bus),
                              KVariant(int32_t { column == kPreEQ ? kPreEQValue : kPreFaderValue }))
                    >= 0;
            // A refused write leaves the row showing the model's choice alone.
            if (!written)
                refreshSendPointRow(range.kind, row);
            return;
        }
    }
}

int32_t View_SettingBus::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    View_AbstractSetting::eventOpen(rect, properties);
    setGeometry(rect);
    return UIWidgets::kResultOk;
}

// Reads the whole screen from the model again, so it does not depend on which changes were
// reported before. The stereo mixes are left out when the unit has none.
int32_t View_SettingBus::eventRefresh()
{
    View_AbstractSetting::eventRefresh();
    refreshPairingRows();
    refreshPanLinkButtons(kMixKind);
    if (ZephraChInfo::getStMixChCount(false) != 0)
        refreshPanLinkButtons(kStMixKind);
    refreshPanLinkButtons(kMatrixKind);
    refreshSendPointButtons();
    return UIWidgets::kResultOk;
}

// Sets the two buttons of a row as opposites from one isLinked answer, so they cannot both be lit.
// Kinds without a Stereo run must be skipped: kNoTag + 2 would be tag 2, the Stereo button of MIX
// 1/2.
void View_SettingBus::refreshPairingRows()
{
    for (const PairingRange& range : kPairing) {
        if (range.firstStereo == kNoTag)
            continue;
        for (int32_t row = 0; row < range.rows; ++row) {
            const ZephraChInfo channel(range.kind, 2 * row);
            if (!channel.isValid())
                continue;
            const bool paired = m_linkControl.isLinked(channel);
            if (UIWidgets::PAButton* stereo = buttonOfTag(range.firstStereo + row))
                stereo->setState(paired ? 1 : 0, false);
            if (UIWidgets::PAButton* mono = buttonOfTag(range.firstMono + row))
                mono->setState(paired ? 0 : 1, false);
        }
    }
}

// Three independent conditions meet here: the bus type decides whether the button is visible, the
// pairing whether it is enabled, and the pan link whether it is lit. An unlinked pair therefore
// keeps its button in view but disabled.
void View_SettingBus::refreshPanLinkButtons(int32_t kind)
{
    const PairingRange* range = pairingOfKind(kind);
    if (range == nullptr)
        return;
    for (int32_t row = 0; row < range->rows; ++row) {
        UIWidgets::PAButton* link = buttonOfTag(range->firstLink + row);
        const ZephraChInfo channel(kind, 2 * row);
        if (link == nullptr || !channel.isValid())
            continue;
        // A Fixed mix pair has no pan link.
        link->setVisible(sendPointState(kind, row) != kFixed);
        link->setEnabled(m_linkControl.isLinked(channel));
        link->setState(m_linkControl.isPanLinkOn(channel) ? 1 : 0, true);
        link->update();
    }
}

void View_SettingBus::refreshSendPointButtons()
{
    for (const SendPointRange& range : kSendPoints) {
        const int32_t rows = range.kind == kMixKind ? 4 : 1;
        for (int32_t row = 0; row < rows; ++row)
            refreshSendPointRow(range.kind, row);
    }
}

// Lights the column whose number equals the state and darkens the others. The row count is checked
// for each column, because the matrix has two Pre Fader rows but one Pre EQ row; row 1 would
// otherwise look for tag 31, which lies outside its run.
void View_SettingBus::refreshSendPointRow(int32_t kind, int32_t row)
{
    const SendPointRange* range = sendPointsOfKind(kind);
    if (range == nullptr)
        return;
    const int32_t state = sendPointState(kind, row);
    for (int32_t column = 0; column < 3; ++column) {
        if (row >= range->rows[column])
            continue;
        if (UIWidgets::PAButton* button = buttonOfTag(range->firstTag[column] + row)) {
            button->setState(column == state ? 1 : 0, false);
            button->update();
        }
    }
}

int32_t View_SettingBus::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    UIWidgets::PAWidget::modelValueChanged(slot, modelData);
    switch (slot) {
    case 0:
        onPanLinkChanged(kMixKind, modelData);
        break;
    case 1:
        onPanLinkChanged(kStMixKind, modelData);
        break;
    case 2:
        onPanLinkChanged(kMatrixKind, modelData);
        break;
    case 3:
        onRelationChanged(kMixKind, modelData);
        break;
    case 4:
        onRelationChanged(kMatrixKind, modelData);
        break;
    case 5:
    case 6:
        onSendPointChanged(kMixKind, modelData);
        // A change to or from Fixed hides or shows the pan link, so a mix change refreshes those
        // buttons too. A matrix has no bus type and does not need this.
        refreshPanLinkButtons(kMixKind);
        break;
    case 7:
        onSendPointChanged(kMatrixKind, modelData);
        break;
    default:
        break;
    }
    return UIWidgets::kResultOk;
}

void View_SettingBus::onPanLinkChanged(int32_t kind, ModelFramework::IModelData* modelData)
{
    const PairingRange* range = pairingOfKind(kind);
    const int32_t bus = evenBusOf(modelData);
    // Also covers a null modelData, for which evenBusOf has given -1, so the getValue call below
    // is reached only with a real change. Dividing by 2 gives the row: bus 4 is row 2.
    if (range == nullptr || bus < 0 || bus / 2 >= range->rows)
        return;
    if (UIWidgets::PAButton* link = buttonOfTag(range->firstLink + bus / 2)) {
        int32_t error = 0;
        link->setState(modelData->getValue(0, nullptr, &error).getInteger() != 0 ? 1 : 0, true);
        link->update();
    }
}

// Uses the value carried by the change to set both choices and to enable or disable the pan link.
// Whether the pan link is lit is left to its own slots.
void View_SettingBus::onRelationChanged(int32_t kind, ModelFramework::IModelData* modelData)
{
    const PairingRange* range = pairingOfKind(kind);
    const int32_t bus = evenBusOf(modelData);
    if (range == nullptr || bus < 0 || bus / 2 >= range->rows || range->firstStereo == kNoTag)
        return;
    const int32_t row = bus / 2;
    int32_t error = 0;
    const bool paired = modelData->getValue(0, nullptr, &error).getInteger() != 0;
    if (UIWidgets::PAButton* stereo = buttonOfTag(range->firstStereo + row))
        stereo->setState(paired ? 1 : 0, false);
    if (UIWidgets::PAButton* mono = buttonOfTag(range->firstMono + row))
        mono->setState(paired ? 0 : 1, false);
    if (UIWidgets::PAButton* link = buttonOfTag(range->firstLink + row))
        link->setEnabled(paired);
}

// Rereads the row instead of using the reported value, because bus type and Pre value decide the
// state together and a change carries just one of them. Rows past the table are dropped in
// refreshSendPointRow.
void View_SettingBus::onSendPointChanged(int32_t kind, ModelFramework::IModelData* modelData)
{
    const int32_t bus = evenBusOf(modelData);
    if (bus >= 0)
        refreshSendPointRow(kind, bus / 2);
}

int32_t View_SettingBus::title(QString& text) const
{
    text = QStringLiteral("BUS SETUP");
    return UIWidgets::kResultOk;
}

// The screen sets no focus of its own and reports that with kResultFailed.
int32_t View_SettingBus::setDefaultFocus()
{
    return UIWidgets::kResultFailed;
}

void View_SettingBus::paintEvent(QPaintEvent* event)
{
    View_AbstractService::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QColor(QStringLiteral("#808080")));
    // The upright line stands between the row labels, which end at x 120, and the Stereo buttons,
    // which start at 136. The level lines lie 6 pixels above each row: 139 for the row at 145, 298
    // for the one at 304. Moving a row in kRows means moving its line here.
    painter.drawLine(125, 99, 125, 351);
    for (int32_t y : { 139, 192, 245, 298 })
        painter.drawLine(30, y, 774, y);
}

} // namespace ZEPHRA
