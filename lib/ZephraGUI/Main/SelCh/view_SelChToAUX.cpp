/*
 * Builds the "SEND TO" page and keeps it in step with the model. The strips for the mix and matrix
 * buses are created once in the constructor; later work shows, hides and adjusts them. Changes
 * come in through modelValueChanged, where the slot number picks the reaction: a new channel,
 * link, relation or bus type lays the page out again, while a changed level or pan asks for a
 * scroll to its strip. Layout has to run before applyFocusRule, because the focus depends on which
 * strips show. The side keys write the selected channel, and the page then follows that parameter.
 */
#include "ZephraGUI/Main/SelCh/view_SelChToAUX.h"

#include "ModelFramework/IModelData.h"
#include "UI/GUISystem/gui_PAWidget.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraGUI/Common/SelChModule/view_SelChSendLayout.h"
#include "ZephraGUI/Common/widget_ChNamePlate.h"
#include "klib/KVariant.h"

#include <QPainter>

#include <new>
#include <vector>

namespace ZEPHRA {

namespace {
    using UIWidgets::kResultFailed;
    using UIWidgets::kResultOk;

    // Slots 1 to 6 carry the six kStateSlots entries in order and the sends start right after. A
    // further state path has to move kLastStateSlot and kFirstSendSlot too, or its slot would be
    // taken for a send.
    constexpr uint32_t kFirstStateSlot = 1;
    constexpr uint32_t kLastStateSlot = 6;
    constexpr uint32_t kFirstSendSlot = 7;

    const char* const kSliderPrefix = "ChSlider";
    const char* const kPanPrefix = "ChPan";
    const char* const kStripBackground = ":/Send/send_bg";

    // A change on one of these leads to a full relayout, since link state and bus type decide
    // which controls a strip shows.
    const char* const kStateSlots[] = { "/Mixing/Mix/Signal/PanLink", "/Mixing/StMix/Signal/PanLink",
        "/Mixing/Matrix/Signal/PanLink", "/Mixing/Mix/Signal/Relation", "/Mixing/Matrix/Signal/Relation",
        "/Mixing/Mix/BusType" };

    // The selected channel's sends, bound without indexes: a change names its bus by the
    // element's second index.
    struct SendSlot {
        const char* path;
        // The model element gives just a bus number, so the kind of bus has to come from this
        // table.
        int32_t destinationKind;
        // What the focused control's name must begin with for the page to follow: a level change
        // follows sliders, a pan change follows pan knobs.
        const char* prefix;
    };
    // The position is the slot minus kFirstSendSlot: a change on slot 9 is entry 2, the input
    // channel's level to a matrix. Entries can be added freely, as the binding loop and the range
    // check both use kSendSlotCount.
    const SendSlot kSendSlots[] = {
        { "/Mixing/InputChannel/ToMix/Level", ZephraChInfo::kMix, kSliderPrefix },
        { "/Mixing/InputChannel/ToStMix/Level", ZephraChInfo::kStereoMix, kSliderPrefix },
        { "/Mixing/InputChannel/ToMatrix/Level", ZephraChInfo::kMatrix, kSliderPrefix },
        { "/Mixing/InputChannel/ToMono/Level", ZephraChInfo::kMono, kSliderPrefix },
        { "/Mixing/StInChannel/ToMix/Level", ZephraChInfo::kMix, kSliderPrefix },
        { "/Mixing/StInChannel/ToStMix/Level", ZephraChInfo::kStereoMix, kSliderPrefix },
        { "/Mixing/StInChannel/ToMatrix/Level", ZephraChInfo::kMatrix, kSliderPrefix },
        { "/Mixing/StInChannel/ToMono/Level", ZephraChInfo::kMono, kSliderPrefix },
        { "/Mixing/FxRtnChannel/ToMix/Level", ZephraChInfo::kMix, kSliderPrefix },
        { "/Mixing/FxRtnChannel/ToStMix/Level", ZephraChInfo::kStereoMix, kSliderPrefix },
        { "/Mixing/FxRtnChannel/ToMatrix/Level", ZephraChInfo::kMatrix, kSliderPrefix },
        { "/Mixing/FxRtnChannel/ToMono/Level", ZephraChInfo::kMono, kSliderPrefix },
        { "/Mixing/Mix/ToMatrix/Level", ZephraChInfo::kMatrix, kSliderPrefix },
        { "/Mixing/Stereo/ToMatrix/Level", ZephraChInfo::kMatrix, kSliderPrefix },
        { "/Mixing/InputChannel/ToMix/Pan", ZephraChInfo::kMix, kPanPrefix },
        { "/Mixing/InputChannel/ToStMix/Pan", ZephraChInfo::kStereoMix, kPanPrefix },
        { "/Mixing/InputChannel/ToMatrix/Pan", ZephraChInfo::kMatrix, kPanPrefix },
        { "/Mixing/StInChannel/ToMix/Pan", ZephraChInfo::kMix, kPanPrefix },
        { "/Mixing/StInChannel/ToStMix/Pan", ZephraChInfo::kStereoMix, kPanPrefix },
        { "/Mixing/StInChannel/ToMatrix/Pan", ZephraChInfo::kMatrix, kPanPrefix },
        { "/Mixing/FxRtnChannel/ToMix/Pan", ZephraChInfo::kMix, kPanPrefix },
        { "/Mixing/FxRtnChannel/ToStMix/Pan", ZephraChInfo::kStereoMix, kPanPrefix },
        { "/Mixing/FxRtnChannel/ToMatrix/Pan", ZephraChInfo::kMatrix, kPanPrefix },
        { "/Mixing/Mix/ToMatrix/Pan", ZephraChInfo::kMatrix, kPanPrefix },
        { "/Mixing/Stereo/ToMatrix/Pan", ZephraChInfo::kMatrix, kPanPrefix },
    };
    constexpr uint32_t kSendSlotCount = sizeof(kSendSlots) / sizeof(kSendSlots[0]);

    // Asks channel 0 of the kind for the count; a kind without a valid channel 0 counts as empty,
    // so addGroup builds no strip for it.
    int32_t countOf(int32_t kind)
    {
        const ZephraChInfo first(kind, 0);
        return first.isValid() ? first.getChCount() : 0;
    }

    // With the matrix bit set, the matrix strips start on a page of their own instead of filling
    // up the last mix page.
    uint32_t pageBreakKinds()
    {
        return (1u << ZephraChInfo::kStereoInput) | (1u << ZephraChInfo::kMix) | (1u << ZephraChInfo::kStereo)
            | (1u << ZephraChInfo::kMatrix);
    }

    // Kinds whose channels pair up by number: the even one is the left side, the odd one after it
    // the right.
    bool isPairedKind(int32_t kind)
    {
        return kind == ZephraChInfo::kStereoInput || kind == ZephraChInfo::kFxReturn;
    }
} // namespace

View_SelChToAUX::View_SelChToAUX(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_SelChSendPage(viewInfo, parent,
        { kModule, &View_SelChToAUX::isVisibleDestination, pageBreakKinds(), false }, SelChSendLayout::sendToFrame())
{
    setObjectName(QStringLiteral("View_SelChToAUX"));
    m_left = qobject_cast<UIWidgets::PAButton*>(findChildByTag(SelChSendLayout::kSideTags[0], -1));
    m_right = qobject_cast<UIWidgets::PAButton*>(findChildByTag(SelChSendLayout::kSideTags[1], -1));
    for (UIWidgets::PAButton* side : { m_left, m_right })
        if (side != nullptr)
            connect(side, &UIWidgets::PAButton::released, this, &View_SelChToAUX::releaseButtonSelLR);
    // Without the frame there is nowhere to put strips, so no strip is built and no slot is bound.
    if (!hasFrame())
        return;
    int32_t x = kRowStart;
    // Each group starts where the one before it ended, so the order here is the order on screen.
    for (int32_t kind : { ZephraChInfo::kMix, ZephraChInfo::kMatrix })
        x = addGroup(kind, x);
    // Room for the complete row; relayout() sizes the content again for the strips that show.
    content()->resize(x, kStripHeight);
    for (uint32_t i = 0; i < sizeof(kStateSlots) / sizeof(kStateSlots[0]); ++i)
        (void)setParameterName(QString::fromLatin1(kStateSlots[i]), kFirstStateSlot + i, false);
    for (uint32_t i = 0; i < kSendSlotCount; ++i)
        (void)setParameterName(QString::fromLatin1(kSendSlots[i].path), kFirstSendSlot + i, false);
    collectPlates();
    (void)UIWidgets::ResourceCache::instance().registerPixmap(QString::fromLatin1(kStripBackground), true);
}

View_SelChToAUX::~View_SelChToAUX() = default;

// Lays the strips 80 apart and widens a short group to a full page. Six strips from 30 stand at 30
// to 430 and leave x at 510; two missing strips add 160 and the gap 10, so the next group starts
// at 680, exactly one page width (650) further.
int32_t View_SelChToAUX::addGroup(int32_t kind, int32_t x)
{
    const int32_t count = countOf(kind);
    for (int32_t number = 0; number < count; ++number) {
        // A failed allocation is passed on as null; addStrip refuses it, and the loop goes on
        // without advancing x, so the row gets no hole.
        auto* strip = new (std::nothrow) toauxNativePABase(nullptr);
        if (addStrip(strip, ZephraChInfo(kind, number), SelChSendLayout::sendToCell(), false, x) != kResultOk)
            continue;
        connect(strip, &UIWidgets::PAWidget::delegatePaintEvent, this, &View_SelChToAUX::paintBaseCh);
        // Rounds the outer ends of each page of plates. In a group of 12, strip 0 gets the left
        // corner and strips 7 and 11 the right one; a single strip gets both, mask 12. The page
        // rules turn cornersByRow off, so these masks stay.
        int32_t corners = 0;
        if (number == 0)
            corners |= kCornerBottomLeft;
        if (number == count - 1 || number % kStripsPerPage == kStripsPerPage - 1)
            corners |= kCornerBottomRight;
        if (auto* plate = strip->findChild<Widget_ChNamePlate*>())
            (void)plate->setCornerMask(corners);
        x += kStripPitch;
    }
    if (count < kStripsPerPage)
        x += (kStripsPerPage - count) * kStripPitch;
    return x + kPageGap;
}

// Inputs and effect returns send to mixes and matrices, mix and stereo channels to matrices alone.
// A selected channel of another kind shows no strip. The base calls this through the pointer in
// its page rules.
bool View_SelChToAUX::isVisibleDestination(int32_t selectedKind, int32_t destinationKind)
{
    switch (selectedKind) {
    case ZephraChInfo::kInput:
    case ZephraChInfo::kStereoInput:
    case ZephraChInfo::kFxReturn:
        return destinationKind == ZephraChInfo::kMix || destinationKind == ZephraChInfo::kMatrix;
    case ZephraChInfo::kMix:
    case ZephraChInfo::kStereo:
        return destinationKind == ZephraChInfo::kMatrix;
    default:
        return false;
    }
}

// Fills in both ends of a send: "#SENDTO_CH" becomes the selected channel's address,
// "#SENDTO_SELCH" the bus of the strip. A control in the strip of matrix 2 gets "ToMatrix:2".
bool View_SelChToAUX::evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter)
{
    if (parameter.contains(QLatin1String("#SENDTO_CH")))
        parameter.replace(
            QLatin1String("#SENDTO_CH"), QString::fromStdString(channel().getName(ZephraChInfo::kNameAddress)));
    if (parameter.contains(QLatin1String("#SENDTO_SELCH"))) {
        // The bus is read from the direct parent because addGroup adds the strips without tagging
        // their controls.
        auto* strip = qobject_cast<UIWidgets::PAWidget*>(widget.parentWidget());
        const ZephraChInfo bus = strip != nullptr ? stripChannel(*strip) : ZephraChInfo();
        const char* node = nullptr;
        if (bus.isValid() && bus.getKind() == ZephraChInfo::kMix)
            node = "ToMix:%1";
        else if (bus.isValid() && bus.getKind() == ZephraChInfo::kMatrix)
            node = "ToMatrix:%1";
        // For a bus that is neither mix nor matrix the placeholder stays in the address.
        if (node != nullptr)
            parameter.replace(QLatin1String("#SENDTO_SELCH"), QString::fromLatin1(node).arg(bus.getNumber()));
    }
    (void)View_AbstractSelCh::evaluateParameterAddress(widget, parameter);
    return true;
}

int32_t View_SelChToAUX::title(QString& text) const
{
    text = QStringLiteral("SEND TO");
    return kResultOk;
}

ZephraChInfo View_SelChToAUX::defaultFocusChannel() const
{
    return ZephraChInfo(ZephraChInfo::kMix, 0);
}

// Reads the value by address at each layout; the bound bus type slot serves just to trigger that
// layout.
bool View_SelChToAUX::isFixedMix(const ZephraChInfo& mix) const
{
    // Unreadable counts as not fixed.
    return valueOf(QString::fromStdString(mix.getName(ZephraChInfo::kNameAddress)) + QStringLiteral("/BusType:0"))
        == SelChSendLayout::fixedBusType();
}

// Runs the base layout first, as the loop below works on the strips it left showing. A negative
// result means the row is hidden or missing, and there is nothing to adjust.
int32_t View_SelChToAUX::relayoutPage()
{
    if (relayout() < 0)
        return kResultFailed;
    const ZephraChInfo& selected = channel();
    // The balance look needs a linked selected channel on the output side; a linked input does not
    // get it.
    const bool balance = selected.isOutputSide() && m_linkControl.isLinked(selected);
    for (UIWidgets::PAWidget* strip : strips()) {
        // The container paints the strip's background itself.
        if (auto* inner = strip->findChild<UIWidgets::PAWidget*>(QStringLiteral("ChBase")))
            inner->hide();
        // isHidden() tells whether the strip itself was hidden. isVisible() would also be false
        // while the page is not on screen yet, and the strips would be skipped.
        if (strip->isHidden())
            continue;
        const ZephraChInfo bus = stripChannel(*strip);
        if (bus.getKind() == ZephraChInfo::kMix) {
            const bool fixed = isFixedMix(bus);
            showControls(*strip, !fixed);
            // Leaves before the pan knobs and "ChPrePos" below, which would bring back controls
            // just hidden.
            if (fixed)
                continue;
            showPanKnobs(*strip, m_linkControl.isLinked(bus), balance);
        } else {
            showPanKnobs(*strip, bus.getKind() == ZephraChInfo::kMatrix && m_linkControl.isLinked(bus), balance);
        }
        for (UIWidgets::PAWidget* pre : strip->findChildren<UIWidgets::PAWidget*>(QStringLiteral("ChPrePos")))
            pre->show();
    }
    return kResultOk;
}

// Lights the key of the side that is selected: channel 4 lights "L", channel 5 lights "R". For
// kinds without pairs both keys are hidden and their state is cleared.
int32_t View_SelChToAUX::updateSideKeys()
{
    const ZephraChInfo& selected = channel();
    const bool paired = isPairedKind(selected.getKind());
    const bool even = selected.getNumber() % 2 == 0;
    if (m_left != nullptr) {
        m_left->setVisible(paired);
        (void)m_left->setState(paired && even ? 1 : 0, true);
    }
    if (m_right != nullptr) {
        m_right->setVisible(paired);
        (void)m_right->setState(paired && !even ? 1 : 0, true);
    }
    return kResultOk;
}

void View_SelChToAUX::releaseButtonSelLR(UIWidgets::PAButton* pButton)
{
    const ZephraChInfo& selected = channel();
    if (pButton == nullptr || !isPairedKind(selected.getKind()))
        return;
    const bool even = selected.getNumber() % 2 == 0;
    // Stays -1 when the key of the side already selected is released, which ends the call below.
    // "L" on channel 5 gives 4, "R" on channel 4 gives 5.
    int32_t number = -1;
    if (pButton->tag() == SelChSendLayout::kSideTags[0] && !even)
        number = selected.getNumber() - 1;
    else if (pButton->tag() == SelChSendLayout::kSideTags[1] && even)
        number = selected.getNumber() + 1;
    const ZephraChInfo side(selected.getKind(), number);
    if (number < 0 || !side.isValid())
        return;
    (void)setParameterValue(KVariant(side.toId()), kSelectedChannelSlot);
}

void View_SelChToAUX::paintBaseCh(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    QPainter painter(&widget);
    painter.drawPixmap(0, 0, UIWidgets::ResourceCache::instance().pixmap(QString::fromLatin1(kStripBackground)));
    returnConsumed = true;
}

int32_t View_SelChToAUX::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    // The keys are set here from the current channel; the strips wait for eventRefresh.
    const int32_t result = View_SelChSendPage::eventOpen(rect, properties);
    (void)updateSideKeys();
    return result;
}

// Names and colours first, then the layout, then the focus, which needs the final visibility of
// the strips.
int32_t View_SelChToAUX::eventRefresh()
{
    const int32_t result = View_SelChSendPage::eventRefresh();
    (void)refreshPlates();
    (void)relayoutPage();
    (void)applyFocusRule();
    return result;
}

int32_t View_SelChToAUX::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    if (View_SelChSendPage::modelValueChanged(slot, modelData) < 0)
        return kResultFailed;
    if (slot == kSelectedChannelSlot) {
        (void)relayoutPage();
        (void)updateSideKeys();
        (void)applyFocusRule();
        return kResultOk;
    }
    if (slot >= kFirstStateSlot && slot <= kLastStateSlot) {
        (void)relayoutPage();
        (void)applyFocusRule();
        return kResultOk;
    }
    if (slot >= kFirstSendSlot && slot < kFirstSendSlot + kSendSlotCount) {
        std::vector<uint32_t> indexes;
        // A send element carries the source channel and then the bus; with fewer than two indexes
        // there is no bus to follow.
        if (modelData == nullptr || modelData->getIndexes(indexes) < 0 || indexes.size() < 2)
            return kResultOk;
        // Slot 21 with indexes 3 and 5 is an input's pan to mix 5, so the page follows if a
        // "ChPan" control of that strip has the focus. The result is dropped, since focus
        // elsewhere is an ordinary case.
        const SendSlot& send = kSendSlots[slot - kFirstSendSlot];
        (void)scrollFollow(send.destinationKind, static_cast<int32_t>(indexes[1]), QLatin1String(send.prefix));
    }
    return kResultOk;
}

} // namespace ZEPHRA
