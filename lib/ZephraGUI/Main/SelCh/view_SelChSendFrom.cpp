/*
 * Builds one strip for each source channel once, then shows or hides strips and controls as the
 * selected bus changes. Control addresses carry two placeholders, one for the strip's channel and
 * one for the selected bus, which are filled in when a widget's address is evaluated. Model
 * changes arrive by slot number: selection and bus type redo the page, send values scroll the row
 * to the focused control, and link relations redo the pan look. The set-all commands write through
 * the controls visible on the page, so they rely on the last relayout matching the selected bus.
 */
#include "ZephraGUI/Main/SelCh/view_SelChSendFrom.h"

#include "ModelFramework/IModelData.h"
#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_PAWidget.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"
#include "ZephraCoreServices/ZephraCopyBuffer.h"
#include "ZephraCoreServices/ZephraUserLevelFacade.h"
#include "ZephraGUI/Common/SelChModule/view_SelChSendLayout.h"
#include "klib/KVariant.h"
#include "wmsg/ShowWarning.h"

#include <new>
#include <string>
#include <vector>

namespace ZEPHRA {

namespace {
    using UIWidgets::kResultFailed;
    using UIWidgets::kResultOk;

    // Rights class checked once on the selected bus before a set-all command writes anything; the
    // next one is checked for each source.
    constexpr int32_t kBusRightClass = 9;
    constexpr int32_t kSourceRightClass = 5;
    // A paste() result that counts as success but gets its own message.
    constexpr int32_t kPastePartly = 3;
    // The 32 rows of kSendSlots take slots 1 to 32, so the relations start at 33. Adding or
    // removing a row means moving the four constants below, or slots would overlap or be misread.
    constexpr uint32_t kFirstSendSlot = 1;
    constexpr uint32_t kFirstRelationSlot = 33;
    constexpr uint32_t kLastRelationSlot = 35;
    constexpr uint32_t kBusTypeSlot = 36;
    constexpr uint32_t kCurrentUserSlot = 37;

    // Matched as a beginning, because addStrip() appends an underscore and the channel label to
    // slider names.
    const char* const kSliderPrefix = "ChSlider";
    const char* const kPanPrefix = "ChPan";
    // Also looked up as a whole name in relayoutPage(), so the switches must keep exactly this
    // object name.
    const char* const kPrePrefix = "ChPrePos";

    // The sends of every source kind, bound without indexes: a change names its source by the
    // element's first index.
    struct SendSlot {
        const char* path;
        // Compared with the kind of the strip that has the focus.
        int32_t sourceKind;
        // Beginning of the focused control's name for which a change scrolls the row.
        const char* prefix;
    };
    // Row i is bound to slot kFirstSendSlot + i, and modelValueChanged() reverses that. Slot 20,
    // for example, is row 19, the pan from input channels to mixes.
    const SendSlot kSendSlots[] = {
        { "/Mixing/InputChannel/ToMix/Level", ZephraChInfo::kInput, kSliderPrefix },
        { "/Mixing/InputChannel/ToStMix/Level", ZephraChInfo::kInput, kSliderPrefix },
        { "/Mixing/InputChannel/ToFX/Level", ZephraChInfo::kInput, kSliderPrefix },
        { "/Mixing/InputChannel/ToMono/Level", ZephraChInfo::kInput, kSliderPrefix },
        { "/Mixing/InputChannel/ToMatrix/Level", ZephraChInfo::kInput, kSliderPrefix },
        { "/Mixing/FxRtnChannel/ToMix/Level", ZephraChInfo::kFxReturn, kSliderPrefix },
        { "/Mixing/FxRtnChannel/ToStMix/Level", ZephraChInfo::kFxReturn, kSliderPrefix },
        { "/Mixing/FxRtnChannel/ToFX/Level", ZephraChInfo::kFxReturn, kSliderPrefix },
        { "/Mixing/FxRtnChannel/ToMono/Level", ZephraChInfo::kFxReturn, kSliderPrefix },
        { "/Mixing/FxRtnChannel/ToMatrix/Level", ZephraChInfo::kFxReturn, kSliderPrefix },
        { "/Mixing/StInChannel/ToMix/Level", ZephraChInfo::kStereoInput, kSliderPrefix },
        { "/Mixing/StInChannel/ToStMix/Level", ZephraChInfo::kStereoInput, kSliderPrefix },
        { "/Mixing/StInChannel/ToFX/Level", ZephraChInfo::kStereoInput, kSliderPrefix },
        { "/Mixing/StInChannel/ToMono/Level", ZephraChInfo::kStereoInput, kSliderPrefix },
        { "/Mixing/StInChannel/ToMatrix/Level", ZephraChInfo::kStereoInput, kSliderPrefix },
        { "/Mixing/Mix/ToMatrix/Level", ZephraChInfo::kMix, kSliderPrefix },
        { "/Mixing/StMix/ToMatrix/Level", ZephraChInfo::kStereoMix, kSliderPrefix },
        { "/Mixing/Mono/ToMatrix/Level", ZephraChInfo::kMono, kSliderPrefix },
        { "/Mixing/Stereo/ToMatrix/Level", ZephraChInfo::kStereo, kSliderPrefix },
        { "/Mixing/InputChannel/ToMix/Pan", ZephraChInfo::kInput, kPanPrefix },
        { "/Mixing/InputChannel/ToStMix/Pan", ZephraChInfo::kInput, kPanPrefix },
        { "/Mixing/InputChannel/ToMono/Pan", ZephraChInfo::kInput, kPanPrefix },
        { "/Mixing/InputChannel/ToMatrix/Pan", ZephraChInfo::kInput, kPanPrefix },
        { "/Mixing/FxRtnChannel/ToMix/Pan", ZephraChInfo::kFxReturn, kPanPrefix },
        { "/Mixing/FxRtnChannel/ToStMix/Pan", ZephraChInfo::kFxReturn, kPanPrefix },
        { "/Mixing/FxRtnChannel/ToMatrix/Pan", ZephraChInfo::kFxReturn, kPanPrefix },
        { "/Mixing/StInChannel/ToMix/Pan", ZephraChInfo::kStereoInput, kPanPrefix },
        { "/Mixing/StInChannel/ToStMix/Pan", ZephraChInfo::kStereoInput, kPanPrefix },
        { "/Mixing/StInChannel/ToMatrix/Pan", ZephraChInfo::kStereoInput, kPanPrefix },
        { "/Mixing/Mix/ToMatrix/Pan", ZephraChInfo::kMix, kPanPrefix },
        { "/Mixing/StMix/ToMatrix/Pan", ZephraChInfo::kStereoMix, kPanPrefix },
        { "/Mixing/Stereo/ToMatrix/Pan", ZephraChInfo::kStereo, kPanPrefix },
    };
    constexpr uint32_t kSendSlotCount = sizeof(kSendSlots) / sizeof(kSendSlots[0]);

    // Bound in this order from slot 33: the three relations take 33 to 35, the bus type 36 and the
    // current user 37, as the slot constants expect.
    const char* const kStateSlots[] = { "/Mixing/InputChannel/Signal/Relation", "/Mixing/Mix/Signal/Relation",
        "/Mixing/Matrix/Signal/Relation", "/Mixing/Mix/BusType", "/StaticSetup/UserAccount/CurrentUserIndex" };

    // In creation order; kinds without channels on this console add none.
    const int32_t kSourceKinds[] = { ZephraChInfo::kInput, ZephraChInfo::kInput2, ZephraChInfo::kStereoInput,
        ZephraChInfo::kFxReturn, ZephraChInfo::kMix, ZephraChInfo::kStereoMix, ZephraChInfo::kStereo,
        ZephraChInfo::kMono };

    const char* const kIconSetAll = ":/Common/ContextMenu/icon_setall";
    const char* const kIconClearAll = ":/Common/ContextMenu/icon_clearall";
    const char* const kIconNominal = ":/Common/ContextMenu/icon_allnominal";
    const char* const kIconDupStereo = ":/Common/ContextMenu/icon_copyfaderlevel";
    const char* const kIconCopy = ":/Common/ContextMenu/icon_copy";
    const char* const kIconPaste = ":/Common/ContextMenu/icon_paste";

    using Record = ZephraContextMenuRecord;
    // A record's position is its MenuPlace, and the empty records count too: Copy is at 6 and
    // Paste at 7. Inserting a record shifts the places updateMenu() uses.
    const Record kMenu[] = {
        { Record::Item, "All Pre", 1, 1, kIconSetAll, SLOT(menuAllPre()) },
        { Record::Item, "All Post", 1, 1, kIconClearAll, SLOT(menuAllPost()) },
        { Record::Empty, nullptr, 0, 0, nullptr, nullptr },
        { Record::Item, "All Nominal", 1, 1, kIconNominal, SLOT(menuAllNominal()) },
        { Record::SmallItem, "Dup. STEREO", 1, 1, kIconDupStereo, SLOT(menuCopyFader()) },
        { Record::Empty, nullptr, 0, 0, nullptr, nullptr },
        { Record::Item, "Copy", 1, 1, kIconCopy, SLOT(menuCopy()) },
        { Record::Item, "Paste", 0, 1, kIconPaste, SLOT(menuPaste()) },
        { Record::End, nullptr, 0, 0, nullptr, nullptr },
    };

    // Gives 0 when the console has no channel 0 of this kind, so the strip loop simply skips the
    // kind.
    int32_t countOf(int32_t kind)
    {
        const ZephraChInfo first(kind, 0);
        return first.isValid() ? first.getChCount() : 0;
    }

    KVariant labelOf(const ZephraChInfo& channel)
    {
        const std::string label = channel.getName(ZephraChInfo::kNameLabel);
        return KVariant(label.c_str(), static_cast<uint32_t>(label.size()));
    }

    QString addressOf(const ZephraChInfo& channel)
    {
        return QString::fromStdString(channel.getName(ZephraChInfo::kNameAddress));
    }

    // One bit for each kind that starts on a fresh page of strips; relayout() tests bit 1u <<
    // kind.
    uint32_t pageBreakKinds()
    {
        return (1u << ZephraChInfo::kStereoInput) | (1u << ZephraChInfo::kMix) | (1u << ZephraChInfo::kStereo);
    }
} // namespace

sendfromNativePABase::sendfromNativePABase(QWidget* parent)
    : UIWidgets::PABase(parent)
{
    (void)setBackground(KVariant(), UIWidgets::BackgroundNone, nullptr);
}

View_SelChSendFrom::View_SelChSendFrom(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_SelChSendPage(viewInfo, parent, { kModule, &View_SelChSendFrom::isVisibleSource, pageBreakKinds(), true },
        SelChSendLayout::sendFromFrame())
{
    setObjectName(QStringLiteral("View_SelChSendFrom"));
    // The other kinds start at offset 0. This value holds until a matrix page is left, when
    // followSelection() replaces it with the offset in use then.
    m_offsets[ZephraChInfo::kMatrix] = kMatrixStartOffset;
    // Strips need the frame's content widget, so without it no strips, menu or slots are set up.
    if (!hasFrame())
        return;
    int32_t x = kRowStart;
    for (int32_t kind : kSourceKinds) {
        for (int32_t number = 0; number < countOf(kind); ++number) {
            // A failed allocation gives null, which addStrip() refuses. The position then does not
            // advance, so no gap is left. These positions are provisional, as relayout() places
            // the visible strips again.
            if (addStrip(new (std::nothrow) sendfromNativePABase(nullptr), ZephraChInfo(kind, number),
                    SelChSendLayout::sendFromCell(), true, x)
                == kResultOk)
                x += kStripPitch;
        }
    }
    // Each send fader gets its source channel's own fader level as slot 1, next to the send level
    // in slot 0. menuCopyFader() reads it from there. The placeholder resolves through the child's
    // tag, which addStrip() set because tagging was requested above.
    for (UIWidgets::PAWidget* strip : strips()) {
        const QString fader = QStringLiteral("#SENDFROM_CH/Fader:0/Level:0");
        for (UIWidgets::PAWidget* child : strip->findChildren<UIWidgets::PAWidget*>())
            if (child->objectName().startsWith(QLatin1String(kSliderPrefix)))
                (void)child->setParameterName(fader, 1, false);
    }
    (void)m_menu.addItems(this, kMenu);
    // Must come after the strips are built, since their name plates are among those collected.
    collectPlates();
    for (uint32_t i = 0; i < kSendSlotCount; ++i)
        (void)setParameterName(QString::fromLatin1(kSendSlots[i].path), kFirstSendSlot + i, false);
    uint32_t slot = kFirstRelationSlot;
    for (const char* path : kStateSlots)
        (void)setParameterName(QString::fromLatin1(path), slot++, false);
}

View_SelChSendFrom::~View_SelChSendFrom() = default;

// Handed to the base class as the visibility rule, so relayout() asks it once for each strip.
// Kinds not named here keep their strips hidden, and any selected kind other than mix, effect bus
// or matrix shows none.
bool View_SelChSendFrom::isVisibleSource(int32_t selectedKind, int32_t sourceKind)
{
    const bool channelSource = sourceKind == ZephraChInfo::kInput || sourceKind == ZephraChInfo::kStereoInput
        || sourceKind == ZephraChInfo::kFxReturn;
    switch (selectedKind) {
    case ZephraChInfo::kMix:
    case ZephraChInfo::kFxBus:
        return channelSource;
    case ZephraChInfo::kMatrix:
        return channelSource || sourceKind == ZephraChInfo::kMix || sourceKind == ZephraChInfo::kStereo;
    default:
        return false;
    }
}

bool View_SelChSendFrom::evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter)
{
    // The channel comes from the widget's tag, so this works for strips and their tagged children.
    if (parameter.contains(QLatin1String("#SENDFROM_CH")))
        parameter.replace(QLatin1String("#SENDFROM_CH"), addressOf(stripChannel(widget)));
    // The node depends on the selected bus: for matrix number 2 the placeholder becomes
    // "ToMatrix:2". For a kind without a node it stays in the text.
    if (parameter.contains(QLatin1String("#SENDFROM_SELCH"))) {
        const char* node = nullptr;
        switch (channel().getKind()) {
        case ZephraChInfo::kMix:
            node = "ToMix:%1";
            break;
        case ZephraChInfo::kMatrix:
            node = "ToMatrix:%1";
            break;
        case ZephraChInfo::kFxBus:
            node = "ToFX:%1";
            break;
        default:
            break;
        }
        if (node != nullptr)
            parameter.replace(
                QLatin1String("#SENDFROM_SELCH"), QString::fromLatin1(node).arg(channel().getNumber()));
    }
    (void)View_AbstractSelCh::evaluateParameterAddress(widget, parameter);
    return true;
}

int32_t View_SelChSendFrom::title(QString& text) const
{
    text = QStringLiteral("SEND FROM");
    return kResultOk;
}

bool View_SelChSendFrom::hasContextMenu() const
{
    return true;
}

// Names the strip whose fader setDefaultFocus() tries first; a matrix starts at the stereo bus
// instead of the first input.
ZephraChInfo View_SelChSendFrom::defaultFocusChannel() const
{
    return channel().getKind() == ZephraChInfo::kMatrix ? ZephraChInfo(ZephraChInfo::kStereo, 0)
                                                        : ZephraChInfo(ZephraChInfo::kInput, 0);
}

// Looks the bus type up at each call, so a change of type takes effect at the next relayout
// without any state to update here.
bool View_SelChSendFrom::isFixedMix(const ZephraChInfo& mix) const
{
    return valueOf(addressOf(mix) + QStringLiteral("/BusType:0")) == SelChSendLayout::fixedBusType();
}

// Order matters: relayout() settles which strips are visible, then the controls inside them are
// set, and the menu comes last.
int32_t View_SelChSendFrom::relayoutPage()
{
    // Fails when the selected channel has no such module. The row is hidden by then, and controls
    // and menu stay as they were.
    if (relayout() < 0)
        return kResultFailed;
    const bool fixed = channel().getKind() == ZephraChInfo::kMix && isFixedMix(channel());
    // On a fixed mix the strips keep their name plates but lose switches, knobs and faders.
    // Otherwise this shows the pan knobs as well, so updatePanLook() has to run afterwards to hide
    // those that do not apply.
    for (UIWidgets::PAWidget* strip : strips())
        showControls(*strip, !fixed);
    // Leaves before the pre switches are shown again below.
    if (fixed)
        return updateMenu();
    for (UIWidgets::PAWidget* strip : strips())
        for (UIWidgets::PAWidget* pre : strip->findChildren<UIWidgets::PAWidget*>(QLatin1String(kPrePrefix)))
            pre->show();
    (void)updatePanLook();
    return updateMenu();
}

// Pan knobs appear when the selected mix or matrix is linked, except on a fixed mix. An effect bus
// leaves `panned` false, so its knobs are hidden.
int32_t View_SelChSendFrom::updatePanLook()
{
    const ZephraChInfo& bus = channel();
    bool panned = false;
    if (bus.getKind() == ZephraChInfo::kMix)
        panned = m_linkControl.isLinked(bus) && !isFixedMix(bus);
    else if (bus.getKind() == ZephraChInfo::kMatrix)
        panned = m_linkControl.isLinked(bus);
    for (UIWidgets::PAWidget* strip : strips()) {
        const ZephraChInfo source = stripChannel(*strip);
        // A source that is itself a linked output bus is displayed as balance rather than pan.
        showPanKnobs(*strip, panned, source.isOutputSide() && m_linkControl.isLinked(source));
    }
    return kResultOk;
}

// The offset is saved before the relayout, which may clamp it to a narrower row, and restored
// afterwards, when the content has the width for the new selection.
int32_t View_SelChSendFrom::followSelection(bool rememberOffset)
{
    // m_appliedKind starts as kKindCount, which fails the range test, so nothing is saved before a
    // first selection has been applied.
    if (rememberOffset && m_appliedKind >= 0 && m_appliedKind < ZephraChInfo::kKindCount && scrollArea() != nullptr)
        m_offsets[static_cast<size_t>(m_appliedKind)] = scrollArea()->offsetValue();
    (void)relayoutPage();
    const int32_t kind = channel().getKind();
    if (kind >= 0 && kind < ZephraChInfo::kKindCount && scrollArea() != nullptr)
        scrollArea()->setOffsetValue(m_offsets[static_cast<size_t>(kind)]);
    (void)applyFocusRule();
    // Set last, because the next call files the current offset under this kind.
    m_appliedKind = kind;
    return kResultOk;
}

// Passing false leaves the stored offsets alone, so a refresh returns to the one last stored for
// the selected kind.
int32_t View_SelChSendFrom::eventRefresh()
{
    const int32_t result = View_SelChSendPage::eventRefresh();
    (void)refreshPlates();
    (void)followSelection(false);
    return result;
}

int32_t View_SelChSendFrom::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    if (View_SelChSendPage::modelValueChanged(slot, modelData) < 0)
        return kResultFailed;
    // A bus type change shows or hides the same controls as a new selection. When the kind stays
    // the same, the offset just saved is the one restored, so the row keeps its place.
    if (slot == kSelectedChannelSlot || slot == kBusTypeSlot)
        return followSelection(true);
    if (slot >= kFirstSendSlot && slot < kFirstSendSlot + kSendSlotCount) {
        std::vector<uint32_t> indexes;
        // Without an index the change cannot be tied to a strip; it is ignored and not reported as
        // a failure.
        if (modelData == nullptr || modelData->getIndexes(indexes) < 0 || indexes.empty())
            return kResultOk;
        // A change in slot 1 whose first index is 4 concerns input channel number 4, and the row
        // follows if that strip's fader has the focus.
        const SendSlot& send = kSendSlots[slot - kFirstSendSlot];
        (void)scrollFollow(send.sourceKind, static_cast<int32_t>(indexes[0]), QLatin1String(send.prefix));
        return kResultOk;
    }
    // A link change can hide the pan knob that has the focus, so the focus is settled again after
    // the new look.
    if (slot >= kFirstRelationSlot && slot <= kLastRelationSlot) {
        (void)updatePanLook();
        (void)applyFocusRule();
        return kResultOk;
    }
    if (slot == kCurrentUserSlot)
        return updateMenu();
    return kResultOk;
}

bool View_SelChSendFrom::canPasteSends() const
{
    const ZephraChInfo& bus = channel();
    if (!bus.isValid())
        return false;
    const int32_t mask = bus.getModuleMask();
    // -1 is tested apart because it has every bit set and would otherwise pass as having the
    // module. The page's own bit is 1u << 2, which is 4.
    if (mask == -1 || (static_cast<uint32_t>(mask) & (1u << kModule)) == 0)
        return false;
    // The buffer must hold a send set, not another kind of copy, and must also accept this bus.
    return ZephraCopyBuffer::getCopiedKind(nullptr) == kCopyKind && ZephraCopyBuffer::canPaste(bus);
}

// The notification comes after the enabled states are set, so an open menu is redrawn with the new
// ones.
int32_t View_SelChSendFrom::updateMenu()
{
    if (ZephraContextMenuItem* paste = m_menu.item(MenuPaste))
        paste->enabled = canPasteSends() ? 1 : 0;
    for (int place : { MenuAllPre, MenuAllPost, MenuAllNominal, MenuDupStereo })
        if (ZephraContextMenuItem* item = m_menu.item(place))
            item->enabled = 1;
    (void)notifyMenuConditionChanged();
    return kResultOk;
}

// Expects `write` to take one control and write its slot 0. Rights are checked first on the bus,
// where a refusal stops the whole command, and then on each source, where it skips that source's
// controls.
template <typename Write>
void View_SelChSendFrom::setAllSends(const char* prefix, Write write)
{
    const ZephraUserLevelFacade rights;
    if (!rights.isChPermitted(channel(), kBusRightClass)) {
        (void)rights.notifyPermissionDenied();
        return;
    }
    bool refused = false;
    for (UIWidgets::PAWidget* strip : strips()) {
        // Hidden strips belong to sources that do not send to this bus. Testing against the page
        // keeps the answer independent of whether the page itself is on screen.
        if (!strip->isVisibleTo(this))
            continue;
        const ZephraChInfo source = stripChannel(*strip);
        for (UIWidgets::PAWidget* control : strip->findChildren<UIWidgets::PAWidget*>()) {
            // Hidden controls are left alone too, so on a fixed mix nothing is written.
            if (!control->objectName().startsWith(QLatin1String(prefix)) || !control->isVisibleTo(this))
                continue;
            // A refused source does not stop the others; it is remembered for one message after
            // the loop.
            if (source.isValid() && !rights.isChPermitted(source, kSourceRightClass)) {
                refused = true;
                continue;
            }
            (void)write(*control);
        }
    }
    if (refused)
        (void)rights.notifyPermissionDenied();
    else
        (void)showWarning("WMID_MENU_GENERIC_DONE");
}

void View_SelChSendFrom::menuAllPre()
{
    // Slot 0 of the switch takes 1 for pre and 0 for post.
    setAllSends(kPrePrefix, [](UIWidgets::PAWidget& pre) {
        return pre.setParameterValue(KVariant(static_cast<int32_t>(1)), 0);
    });
}

void View_SelChSendFrom::menuAllPost()
{
    setAllSends(kPrePrefix, [](UIWidgets::PAWidget& pre) {
        return pre.setParameterValue(KVariant(static_cast<int32_t>(0)), 0);
    });
}

void View_SelChSendFrom::menuAllNominal()
{
    // The nominal value comes from each send's own model element. When there is no element or it
    // reports an error, that send keeps its level.
    setAllSends(kSliderPrefix, [](UIWidgets::PAWidget& fader) {
        ModelFramework::IModelData* level = fader.modelData(0);
        if (level == nullptr)
            return kResultFailed;
        int32_t error = 0;
        const KVariant nominal = level->getNominal(&error);
        return error < 0 ? kResultFailed : fader.setParameterValue(nominal, 0);
    });
}

void View_SelChSendFrom::menuCopyFader()
{
    // Copies slot 1, the source's own fader level bound in the constructor, into slot 0, the send
    // level. An invalid value is not written.
    setAllSends(kSliderPrefix, [](UIWidgets::PAWidget& fader) {
        const KVariant own = fader.parameterValue(1);
        return own.isValid() ? fader.setParameterValue(own, 0) : kResultFailed;
    });
}

void View_SelChSendFrom::menuCopy()
{
    // After a successful copy the menu is updated, since Paste may now be possible on this very
    // bus.
    if (ZephraCopyBuffer::copy(kCopyKind, channel()) < 0) {
        (void)showWarning("WMID_OPERATION_FAILED");
        return;
    }
    const KVariant label = labelOf(channel());
    (void)showWarningWithArgs("WMID_MENU_COPY", &label);
    (void)updateMenu();
}

void View_SelChSendFrom::menuPaste()
{
    // Checked again here because the buffer or the selection may have changed since Paste was
    // enabled.
    const int32_t result = canPasteSends() ? ZephraCopyBuffer::paste(channel()) : kResultFailed;
    if (result < 0) {
        (void)showWarning("WMID_OPERATION_FAILED");
        return;
    }
    // Must follow the test for negative results: a partial paste is 3, and anything else that is
    // not negative counts as complete.
    if (result == kPastePartly) {
        (void)showWarning("WMID_MENU_CH_PASTE_PARTIALLY");
    } else {
        const KVariant label = labelOf(channel());
        (void)showWarningWithArgs("WMID_MENU_PASTE", &label);
    }
    (void)updateMenu();
}

} // namespace ZEPHRA
