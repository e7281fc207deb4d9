/*
 * Shows where the selected channel's output is patched, with one base for a mix or matrix and two
 * for a stereo pair, plus a pan or balance section for a mix. The constructor builds the widgets
 * from the layout table, wires them and registers five parameter slots. layoutBases then writes a
 * channel id into each used base's tag, and the painting, icon, address and jump code reads the
 * channel back from there, so the tags must be set before anything is bound or drawn.
 * modelValueChanged picks what to redo by slot.
 */
#include "ZephraGUI/Main/SelCh/view_SelChOutput.h"

#include "ZephraGUI/Main/SelCh/view_SelChSafeKeys.h"

#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_PAWidget.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_TextPainting.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "ZephraCore/ZephraPortInfo.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraGUI/Common/SelChModule/view_SelChOutputLayout.h"
#include "ZephraGUI/Common/widget_Slider.h"
#include "ZephraGUI/ZephraChInfoMetaType.h"
#include "ZephraGUI/ZephraGUIUtil.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "klib/KVariant.h"
#include "klib/Report.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace ZEPHRA {

namespace {
    using UIWidgets::kResultFailed;
    using UIWidgets::kResultOk;
    using Layout = SelChOutputLayout;

    constexpr uint32_t kFirstPatchSlot = 1;
    constexpr uint32_t kLastPatchSlot = 4;
    constexpr uint32_t kRelationSlot = 5;
    constexpr int32_t kPortLabelFont = 12;
    constexpr int32_t kIconFont = 13;
    const QPoint kMonoPlace(163, 30);
    const QPoint kPairLeftPlace(34, 30);
    const QPoint kPairRightPlace(294, 30);

    // The order sets the slot numbers: the constructor counts up from kFirstPatchSlot, so the four
    // patch sources get 1 to 4 and the relation gets 5. An entry added or moved here must be
    // matched in the slot constants above.
    const char* const kPatchSlots[] = { "/Processing/Omni/OutputPort/Patch/Source",
        "/Processing/USBToHost/OutputPort/Patch/Source", "/Processing/Dante/OutputPort/Patch/Source",
        "/Setup/Recorder/Record/OutputPort/Patch/Source", "#SEL_CH/Signal:0/Relation:0" };

    // Reverses the cast in layoutBases, which stores toId() as an int; going back to uint32_t
    // restores the same bits. A null parent, or one that is not a PAWidget, gives a default
    // channel.
    ZephraChInfo channelOfTag(const QWidget* base)
    {
        const auto* widget = qobject_cast<const UIWidgets::PAWidget*>(base);
        return widget != nullptr ? ZephraChInfo(static_cast<uint32_t>(widget->tag())) : ZephraChInfo();
    }

    // Dante outputs this mixer type cannot use are shown struck out.
    bool danteUnusable()
    {
        const int32_t type = ZephraProductInfo::getInstance().getMixerType(ZephraProductInfo::kCurrentType);
        return type == 0 || type == 5;
    }
} // namespace

View_SelChOutput::View_SelChOutput(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractSelCh(viewInfo, parent)
{
    setObjectName(QStringLiteral("View_SelChOutput"));
    setModule(kModule);
    ZephraWidgetFactory factory;
    if (factory.build(this, Layout::table()) != kResultOk)
        K_DBGBRK();
    m_mono = findChild<UIWidgets::PAWidget*>(QStringLiteral("BASE_MONO"));
    m_right = findChild<UIWidgets::PAWidget*>(QStringLiteral("BASE_ST_R"));
    m_sub = findChild<UIWidgets::PAWidget*>(QStringLiteral("BASE_SUB"));
    // m_sub only has to exist, as it has no port widgets to wire. A missing piece ends the
    // constructor before the slots are registered, and layoutBases checks the three pointers again
    // before using them.
    if (!connectBase(m_mono) || !connectBase(m_right) || m_sub == nullptr) {
        K_DBGBRK();
        return;
    }
    for (UIWidgets::PAWidget* base : { m_mono, m_right, m_sub })
        if (auto* panel = qobject_cast<UIWidgets::PABase*>(base))
            (void)panel->setBackground(KVariant(), UIWidgets::BackgroundNone, nullptr);
    auto* safe = findChild<UIWidgets::PAButton*>(QStringLiteral("assign_recallsafe_button"));
    auto* setting = findChild<UIWidgets::PAButton*>(QStringLiteral("assign_setting_recallsafe_button"));
    if (safe == nullptr || setting == nullptr) {
        K_DBGBRK();
        return;
    }
    connect(safe, &UIWidgets::PAWidget::delegatePaintEvent, this, &View_SelChOutput::paintRecallMuteSafeButton);
    connect(setting, &UIWidgets::PAButton::released, this, &View_SelChOutput::releasedSettinRecallSafeButton);
    connect(setting, &UIWidgets::PAWidget::delegatePaintEvent, this, &View_SelChOutput::paintRecallSafeButton);
    // Registered on the page itself, so "#SEL_CH" in the relation path is left to the base class
    // and stands outside the per-base replacement in evaluateParameterAddress.
    uint32_t slot = kFirstPatchSlot;
    for (const char* path : kPatchSlots)
        (void)setParameterName(QString::fromLatin1(path), slot++, false);
}

View_SelChOutput::~View_SelChOutput() = default;

// Looks up all five children and checks them before the first connect, so an incomplete base gets
// no connections at all. Both BASE_MONO and BASE_ST_R share the same handlers, which tell the
// sides apart by the sender's parent.
bool View_SelChOutput::connectBase(UIWidgets::PAWidget* base)
{
    if (base == nullptr)
        return false;
    UIWidgets::PAWidget* name = base->findChildByTag(Layout::kPortNameTag, -1);
    auto* jump = qobject_cast<UIWidgets::PAButton*>(base->findChildByTag(Layout::kJumpTag, -1));
    UIWidgets::PAWidget* patch = base->findChildByTag(Layout::kPatchTag, -1);
    UIWidgets::PAWidget* port = base->findChildByTag(Layout::kPortTag, -1);
    UIWidgets::PAWidget* icon = base->findChildByTag(Layout::kPortIconTag, -1);
    if (name == nullptr || jump == nullptr || patch == nullptr || port == nullptr || icon == nullptr)
        return false;
    connect(name, &UIWidgets::PAWidget::delegatePaintEvent, this, &View_SelChOutput::paintEventLabelCh);
    connect(jump, &UIWidgets::PAButton::released, this, &View_SelChOutput::releasedJumpButton);
    connect(patch, &UIWidgets::PAWidget::delegatePaintEvent, this, &View_SelChOutput::paintEventOmniOutLabel);
    // The label, the port area and the icon all send their mouse events to the handler that passes
    // them on to the jump key.
    for (UIWidgets::PAWidget* area : { patch, port, icon })
        connect(area, &UIWidgets::PAWidget::delegateMouseEvent, this, &View_SelChOutput::mouseEventOmniOut);
    return true;
}

View_SelChOutput::LayoutCode View_SelChOutput::layoutCodeOf(int32_t kind)
{
    switch (kind) {
    case ZephraChInfo::kMix:
        return SingleWithSub;
    case ZephraChInfo::kStereo:
        return PairedBases;
    case ZephraChInfo::kMatrix:
        return SingleBase;
    // Every other kind ends up in layoutBases as a page with all three bases hidden and a failed
    // result.
    default:
        return NoLayout;
    }
}

int32_t View_SelChOutput::title(QString& text) const
{
    text = QStringLiteral("OUTPUT");
    return kResultOk;
}

void View_SelChOutput::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
}

bool View_SelChOutput::evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter)
{
    // A child's "#SEL_CH" becomes the address of the channel in its parent's tag, so each side of
    // a stereo pair works on its own channel and not on the selected one. Addresses of the page
    // itself, and children whose parent has no valid tag, keep the placeholder for the base class.
    if (parameter.contains(QLatin1String("#SEL_CH")) && &widget != this && channel().isValid()) {
        const ZephraChInfo own = channelOfTag(widget.parentWidget());
        if (own.isValid())
            parameter.replace(
                QLatin1String("#SEL_CH"), QString::fromStdString(own.getName(ZephraChInfo::kNameAddress)));
    }
    // Always the selected channel, not a base's. It has to be replaced before the base class gets
    // the address.
    if (parameter.contains(QLatin1String("#SEL_RECALL_SAFE")))
        parameter.replace(QLatin1String("#SEL_RECALL_SAFE"), SelChSafeKeys::recallSafeAddress(channel()));
    return View_AbstractSelCh::evaluateParameterAddress(widget, parameter);
}

int32_t View_SelChOutput::layoutBases()
{
    if (m_mono == nullptr || m_right == nullptr || m_sub == nullptr)
        return kResultFailed;
    const ZephraChInfo& selected = channel();
    // An invalid channel is not asked for its kind and is treated like a kind without a layout.
    const LayoutCode code = selected.isValid() ? layoutCodeOf(selected.getKind()) : NoLayout;
    if (code == NoLayout) {
        for (UIWidgets::PAWidget* base : { m_mono, m_right, m_sub })
            base->hide();
        return kResultFailed;
    }
    m_mono->show();
    if (code == PairedBases) {
        // Integer division rounds down to the even number that begins the pair: selecting 4 or 5
        // gives left 4 and right 5, so the picture is the same whichever side is selected.
        const int32_t left = selected.getNumber() / 2 * 2;
        m_mono->move(kPairLeftPlace);
        m_mono->setTag(static_cast<int>(ZephraChInfo(selected.getKind(), left).toId()));
        m_right->move(kPairRightPlace);
        m_right->setTag(static_cast<int>(ZephraChInfo(selected.getKind(), left + 1).toId()));
        m_right->show();
    } else {
        m_mono->move(kMonoPlace);
        m_mono->setTag(static_cast<int>(selected.toId()));
        // Only hidden: its tag still names the channel of the last pair, which is why later code
        // tests visibility before refreshing a base.
        m_right->hide();
    }
    // The sub base needs its tag before the rebinding below, because the pan knob's "#SEL_CH" is
    // resolved from its parent's tag.
    m_sub->setVisible(code == SingleWithSub);
    if (code == SingleWithSub)
        m_sub->setTag(static_cast<int>(selected.toId()));
    (void)rebindPanKnob();
    (void)rebindParameters(true);
    return updatePortIcons();
}

int32_t View_SelChOutput::rebindPanKnob()
{
    auto* knob = m_sub != nullptr ? qobject_cast<Widget_Slider*>(m_sub->findChildByTag(Layout::kPanTag, -1)) : nullptr;
    if (knob == nullptr)
        return kResultFailed;
    // A non-zero relation turns the knob into a balance control. Display mode and address are
    // switched together so that the knob never draws one while editing the other.
    const bool balance = parameterInt(kRelationSlot) != 0;
    knob->balanceDisplay = balance ? 1 : 0;
    return knob->setParameterName(
        balance ? QStringLiteral("#SEL_CH/Output:0/Balance:0") : QStringLiteral("#SEL_CH/ToStereo:0/Pan:0"), 0, true);
}

QString View_SelChOutput::portLabelOf(const ZephraChInfo& channel, bool& struckOut)
{
    struckOut = false;
    ZephraPortInfo port(ZephraPortInfo::kNone, 0, 0);
    bool several = false;
    if (ZephraGUIUtil::outputPortOfChannel(channel, 0, port, several) < 0)
        return QStringLiteral("---");
    // The plus sign marks a channel patched to several ports, of which only one is named.
    const QString name = QString::fromStdString(port.getName(4)) + (several ? QStringLiteral("+") : QString());
    if (port.isValid() && port.getKind() != ZephraPortInfo::kNone)
        return name;
    // A Dante port that fails the validity test above still shows its name, struck out when the
    // mixer type cannot use it. Any other port failing that test shows dashes like an unpatched
    // channel.
    if (port.getKind() == ZephraPortInfo::kDanteOutput) {
        struckOut = danteUnusable();
        return name;
    }
    return QStringLiteral("---");
}

const char* View_SelChOutput::portIconOf(const ZephraChInfo& channel)
{
    ZephraPortInfo port(ZephraPortInfo::kNone, 0, 0);
    // Only the first port decides the picture, even when the channel feeds several. A null result
    // means no picture, and updatePortIcons then adds a state without a background.
    if (ZephraGUIUtil::firstOutputPortOfChannel(channel, 0, port) < 0)
        return nullptr;
    switch (port.getKind()) {
    case ZephraPortInfo::kOmniOutput:
        return ":/Output/output_icon_omni";
    case ZephraPortInfo::kRecorderInput:
        return ":/Output/output_icon_playback";
    case ZephraPortInfo::kUSBOutput:
        return ":/Output/output_icon_usb";
    case ZephraPortInfo::kDanteOutput:
        return ":/Output/output_icon_dante";
    default:
        return nullptr;
    }
}

int32_t View_SelChOutput::updatePortIcons()
{
    // Runs over both bases, including a hidden right one. A missing icon or failed lookup on the
    // first base ends the loop, so the second then keeps its previous icon.
    for (UIWidgets::PAWidget* base : { m_mono, m_right }) {
        auto* icon = base != nullptr ? qobject_cast<UIWidgets::PAButton*>(base->findChildByTag(Layout::kPortIconTag, -1))
                                     : nullptr;
        if (icon == nullptr)
            return kResultFailed;
        const ZephraChInfo own = channelOfTag(base);
        ZephraPortInfo port(ZephraPortInfo::kNone, 0, 0);
        // A base without a valid channel is not a failure; it skips the lookup and gets an empty
        // icon.
        if (own.isValid() && ZephraGUIUtil::firstOutputPortOfChannel(own, 0, port) < 0)
            return kResultFailed;
        const char* picture = own.isValid() ? portIconOf(own) : nullptr;
        // The states are cleared first so that the button holds just the one added below, with
        // value 0, and not one for each past refresh.
        icon->clearStates();
        (void)icon->addState(KVariant(static_cast<int32_t>(0)), kIconFont, "#a6a6a6", nullptr, nullptr,
            picture != nullptr ? UIWidgets::BackgroundImage : UIWidgets::BackgroundNone, picture, picture);
        icon->update();
    }
    return kResultOk;
}

int32_t View_SelChOutput::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = View_AbstractSelCh::eventOpen(rect, properties);
    (void)updatePortIcons();
    return result;
}

int32_t View_SelChOutput::eventRefresh()
{
    // The base class refreshes first; the bases are then laid out again, so that tags and icons
    // follow the current channel before focus is settled.
    const int32_t result = View_AbstractSelCh::eventRefresh();
    (void)layoutBases();
    (void)updatePortIcons();
    // QWidget::focusWidget() gives the child of this page that last took focus, even while the
    // page is inactive. If that child is now hidden, as the pan knob is for a matrix, focus goes
    // through the default path.
    auto* focused = qobject_cast<UIWidgets::PAWidget*>(QWidget::focusWidget());
    if (focused != nullptr && focused->isVisibleTo(this))
        focused->setFocus(Qt::OtherFocusReason);
    else
        (void)setDefaultFocus();
    return result;
}

int32_t View_SelChOutput::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    // A failure in the base class stops the page's own reaction as well.
    if (View_AbstractSelCh::modelValueChanged(slot, modelData) < 0)
        return kResultFailed;
    if (slot == kSelectedChannelSlot) {
        (void)layoutBases();
        (void)focusPanKnob();
    } else if (slot >= kFirstPatchSlot && slot <= kLastPatchSlot) {
        // isVisibleTo(this) looks at hiding up to the page only, so a shown base counts even while
        // the page itself is not on screen.
        for (UIWidgets::PAWidget* base : { m_mono, m_right })
            if (base != nullptr && base->isVisibleTo(this))
                if (UIWidgets::PAWidget* port = base->findChildByTag(Layout::kPortTag, -1))
                    port->update();
        (void)updatePortIcons();
    } else if (slot == kRelationSlot) {
        (void)rebindPanKnob();
    }
    return kResultOk;
}

int32_t View_SelChOutput::focusPanKnob()
{
    // A page covered by another view must not pull the focus away from it.
    if (!isTopView())
        return kResultFailed;
    UIWidgets::PAWidget* knob = m_sub != nullptr ? m_sub->findChildByTag(Layout::kPanTag, -1) : nullptr;
    if (knob == nullptr)
        return kResultFailed;
    // For stereo and matrix the sub base is hidden, so the knob gives up focus instead of taking
    // keys unseen. That still counts as success.
    if (knob->isVisibleTo(this) && knob->isEnabled())
        knob->setFocus(Qt::OtherFocusReason);
    else
        knob->clearFocus();
    return kResultOk;
}

int32_t View_SelChOutput::setDefaultFocus()
{
    return focusPanKnob();
}

int32_t View_SelChOutput::setFocusIfTop(QWidget*)
{
    // The widget asked for is ignored; this page sends focus to the pan knob in every case.
    return focusPanKnob();
}

void View_SelChOutput::paintEventLabelCh(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    // The text is set at paint time from the parent's tag, so a changed tag shows at the next
    // repaint. The event stays unconsumed to leave the drawing to the label.
    returnConsumed = false;
    if (auto* label = qobject_cast<UIWidgets::PALabel*>(&widget))
        (void)label->setText(
            QString::fromStdString(channelOfTag(widget.parentWidget()).getName(ZephraChInfo::kNameLabel)));
}

void View_SelChOutput::paintEventOmniOutLabel(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    returnConsumed = false;
    auto* label = qobject_cast<UIWidgets::PALabel*>(&widget);
    if (label == nullptr)
        return;
    bool struckOut = false;
    const QString text = portLabelOf(channelOfTag(widget.parentWidget()), struckOut);
    // The usual case only sets colour and text and lets the label draw itself. The struck-out case
    // is painted here in full and consumes the event, so the label does not draw its plain text as
    // well.
    if (!struckOut) {
        (void)label->setTextColor(QColor(QStringLiteral("#1b1b1b")));
        (void)label->setText(text);
        return;
    }
    QPainter painter(label);
    (void)UIWidgets::paintText(painter, label->rect(), text, kPortLabelFont, QColor(Qt::gray), Qt::AlignCenter, 0,
        nullptr, true);
    returnConsumed = true;
}

void View_SelChOutput::mouseEventOmniOut(UIWidgets::PAWidget& widget, QMouseEvent& event, bool& returnConsumed)
{
    returnConsumed = false;
    UIWidgets::PAWidget* base = qobject_cast<UIWidgets::PAWidget*>(widget.parentWidget());
    UIWidgets::PAWidget* jump = base != nullptr ? base->findChildByTag(Layout::kJumpTag, -1) : nullptr;
    if (jump == nullptr)
        return;
    // The whole patch area acts as the jump key.
    QMouseEvent forwarded(event.type(), jump->rect().center(), event.button(), event.buttons(), event.modifiers());
    // sendEvent delivers before it returns, so the event may live on the stack.
    QApplication::sendEvent(jump, &forwarded);
    returnConsumed = true;
}

void View_SelChOutput::releasedJumpButton(UIWidgets::PAButton* pButton)
{
    if (pButton == nullptr || pButton->tag() != Layout::kJumpTag)
        return;
    // Taken from the base that holds the key, so the right key of a stereo pair opens the patch
    // page for the right channel. The port lookup serves only as a check: if it fails, nothing
    // opens.
    const ZephraChInfo own = channelOfTag(pButton->parentWidget());
    ZephraPortInfo port(ZephraPortInfo::kNone, 0, 0);
    if (ZephraGUIUtil::firstOutputPortOfChannel(own, 0, port) < 0)
        return;
    (void)guiSystem().openView(QStringLiteral("View_SettingPatchOutput"),
        { { QStringLiteral("_RightButton"), QStringLiteral("View_SelChOutput") }, { QStringLiteral("_SelectTab"), 1 },
            { QStringLiteral("_SelectedChannel"), own.toId() } },
        true);
}

void View_SelChOutput::releasedSettinRecallSafeButton(UIWidgets::PAButton* pButton)
{
    // Unlike the jump key, this one passes the selected channel; the parent is checked but its tag
    // is not read.
    if (pButton == nullptr || qobject_cast<UIWidgets::PAWidget*>(pButton->parentWidget()) == nullptr)
        return;
    (void)guiSystem().openView(
        QStringLiteral("View_SettingRecallSafe"), { { QStringLiteral("_ChInfo"), QVariant::fromValue(channel()) } }, true);
}

void View_SelChOutput::paintRecallSafeButton(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    auto* key = qobject_cast<UIWidgets::PAButton*>(&widget);
    // The event is consumed only when the widget really is a button, since otherwise nothing is
    // drawn here.
    returnConsumed = key != nullptr;
    if (key != nullptr)
        SelChSafeKeys::paintJumpKey(*key, QPoint(11, 9));
}

void View_SelChOutput::paintRecallMuteSafeButton(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    auto* key = qobject_cast<UIWidgets::PAButton*>(&widget);
    returnConsumed = key != nullptr;
    if (key != nullptr)
        SelChSafeKeys::paintSafeSwitch(*key);
}

} // namespace ZEPHRA
