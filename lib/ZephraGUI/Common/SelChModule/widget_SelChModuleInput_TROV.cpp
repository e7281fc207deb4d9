/*
 * Keeps the input panel in step with the selected channel and paints the patch names over it. A
 * new channel, or a change of its relation parameter, leads to updatePair, which works out the one
 * or two channels to show, hands them to the children, binds their source parameters and, while
 * the owner view is on top, settles the gain focus. The focus lies either on the patch area or on
 * a child: m_patchFocusFlag remembers which was chosen last, the mouse slots set and clear it, and
 * restoreFocus acts on it. The names are read from the bound slots at paint time, so a changed
 * value needs only a repaint.
 */
#include "ZephraGUI/Common/SelChModule/widget_SelChModuleInput_TROV.h"

#include "ZephraGUI/Common/SelChModule/widget_SelChModuleConstants.h"
#include "ZephraGUI/Common/widget_FocusableLabel.h"
#include "ZephraGUI/Common/widget_InputBase.h"
#include "ZephraGUI/ZephraGUIUtil.h"

#include "ModelFramework/TempModelData.h"
#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_TextPainting.h"
#include "ZephraCore/PatchInfo.h"
#include "ZephraCore/ZephraProductInfo.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace ZEPHRA {

namespace {
    constexpr QRect kPatchFocusArea(164, 0, 63, 89);
    const char* const kPatchSelected = ":/SelChView/Input/patch_selected";
    const char* const kRelation = "#SEL_CH/Signal:0/Relation:0";
    const char* const kSourceTail = "/Patch:0/Source:0";
    constexpr int32_t kMixerTypeWithDante = 6;
    constexpr uint32_t kPlainWrite = 0;

    // The kinds whose pairing is optional: two of them make a pair only while the link control
    // reports them linked.
    bool isInputChannel(int32_t kind)
    {
        return kind == ZephraChInfo::kInput || kind == ZephraChInfo::kInput2;
    }

    // The kinds that come in pairs by number alone, with no link asked for.
    bool isFixedPair(int32_t kind)
    {
        return kind == ZephraChInfo::kStereoInput || kind == ZephraChInfo::kFxReturn;
    }

    // A negative number stands for "no channel" and gives a default entry, which updatePair uses
    // to hide the child on that side.
    ZephraChInfo entryOf(int32_t kind, int32_t number)
    {
        return number < 0 ? ZephraChInfo() : ZephraChInfo(kind, number);
    }
} // namespace

Widget_SelChModuleInput_TROV::NameLook Widget_SelChModuleInput_TROV::nameLook(
    const PatchInfo& source, int32_t mixerType)
{
    // Both conditions must hold: a Dante source on mixer type 6 is drawn like the rest.
    if (source.getValue().getKind() == PatchValue::kDanteInput && mixerType != kMixerTypeWithDante)
        return NameLook { QColor(Qt::gray), true };
    return NameLook { QColor(Qt::white), false };
}

// Children and label are made with the panel as parent, so Qt deletes them with it. The link
// control is given the address of m_fields, which the class declares before it; keep that order,
// so that the fields are built first and destroyed last.
Widget_SelChModuleInput_TROV::Widget_SelChModuleInput_TROV(QWidget* parent)
    : Widget_SelChModuleAbstract(parent)
{
    setObjectName(QStringLiteral("Widget_SelChModuleInput_TROV"));
    setModuleId(kModuleId);
    setModuleViewName(QStringLiteral("View_SelChInput"));
    setOpaquePaintEvent(false);
    (void)m_linkControl.initialize(&m_fields);
    for (int32_t index = 0; index < 2; ++index) {
        auto* child = new Widget_InputBase_TROV(this, index);
        child->setGeometry(SelChInputConstants::kInputAreas[index]);
        m_children[size_t(index)] = child;
    }

    m_patchFocus = new Widget_FocusableLabel(this);
    // The area only frames the names the panel draws: it shows no value of its own.
    (void)m_patchFocus->setParameterName(QStringLiteral(""), 0, false);
    (void)m_patchFocus->setShowParameterValue(false);
    m_patchFocus->setGeometry(kPatchFocusArea);
    m_patchFocus->setOpaquePaintEvent(false);
    (void)m_patchFocus->setStateStyle(0, QStringLiteral("transparent"), QStringLiteral("transparent"),
        UIWidgets::BackgroundColour, QString::fromLatin1(kPatchSelected), QString::fromLatin1(kPatchSelected),
        UIWidgets::BackgroundImage);
    connect(m_patchFocus, &UIWidgets::PAWidget::delegateMouseEvent, this,
        &Widget_SelChModuleInput_TROV::onPatchFocuslMouse);
    (void)setParameterName(QString::fromLatin1(kRelation), SlotRelation, false);
}

Widget_SelChModuleInput_TROV::~Widget_SelChModuleInput_TROV() = default;

int32_t Widget_SelChModuleInput_TROV::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    // The base handles the value first and its result is returned unchanged. A relation change can
    // make or dissolve a pair, so the pair is recomputed; the repaint follows for every slot
    // because the source names are painted by the panel, not by a child.
    const int32_t result = Widget_SelChModuleAbstract::modelValueChanged(slot, modelData);
    if (slot == SlotRelation)
        (void)updatePair();
    update();
    return result;
}

int32_t Widget_SelChModuleInput_TROV::setChInfo(const ZephraChInfo& channel)
{
    (void)Widget_SelChModuleAbstract::setChInfo(channel);
    (void)rebindParameters(true);
    (void)updatePair();
    update();
    return UIWidgets::kResultOk;
}

int32_t Widget_SelChModuleInput_TROV::updatePair()
{
    // A channel without the input module leaves here before anything is touched, so entries,
    // children and bindings stay those of the previous channel.
    const ZephraChInfo& channel = chInfo();
    if (!ZephraGUIUtil::hasChannelFeature(channel, kModuleId))
        return UIWidgets::kResultFailed;
    const int32_t kind = channel.getKind();
    const int32_t number = channel.getNumber();
    // Starts as a lone channel. For a linked input the lower number goes left: channel 7 with
    // partner 6 gives 6 and 7. If the partner cannot be got, the channel stays alone.
    std::array<int32_t, 2> numbers { number, -1 };
    if (isInputChannel(kind) && m_linkControl.isLinked(channel)) {
        ZephraChInfo partner;
        if (m_linkControl.getPartner(channel, partner) >= 0)
            numbers = { std::min(number, partner.getNumber()), std::max(number, partner.getNumber()) };
    } else if (isFixedPair(kind)) {
        // Clearing the lowest bit finds the left side from either half: 4 and 5 both give 4 and 5.
        numbers = { number & ~1, (number & ~1) + 1 };
    }
    for (size_t index = 0; index < 2; ++index) {
        m_pair[index] = entryOf(kind, numbers[index]);
        (void)m_children[index]->setChInfo(m_pair[index]);
        m_children[index]->setVisible(m_pair[index].isValid());
    }
    // Comes after the loop because the parameter names are built from the new entries. They use
    // each entry's own address instead of "#SEL_CH", since one of the two is not the selected
    // channel.
    bindSources();
    if (isOwnerViewTop())
        focusMatchingChild();
    return UIWidgets::kResultOk;
}

void Widget_SelChModuleInput_TROV::bindSources()
{
    // An unset entry's name is the invalid-kind text: the slot binds nothing.
    const QString tail = QString::fromLatin1(kSourceTail);
    (void)setParameterName(QString::fromStdString(m_pair[0].getName(ZephraChInfo::kNameAddress)) + tail,
        SlotLeftSource, true);
    (void)setParameterName(QString::fromStdString(m_pair[1].getName(ZephraChInfo::kNameAddress)) + tail,
        SlotRightSource, true);
}

void Widget_SelChModuleInput_TROV::focusMatchingChild()
{
    // The child showing the panel's channel takes the gain focus and the other loses it, so
    // selecting the right half of a pair moves the focus to the right. Without a match the choice
    // is left to restoreFocus.
    bool matched = false;
    if (chInfo().isValid()) {
        for (size_t index = 0; index < 2; ++index) {
            const bool match = m_pair[index] == chInfo();
            (void)m_children[index]->setGainFocus(match);
            matched = matched || match;
        }
    }
    if (!matched)
        (void)restoreFocus();
}

void Widget_SelChModuleInput_TROV::clearChildFocus()
{
    for (Widget_InputBase_TROV* child : m_children)
        (void)child->setGainFocus(false);
}

int32_t Widget_SelChModuleInput_TROV::restoreFocus()
{
    if (!isOwnerViewTop())
        return UIWidgets::kResultOk;
    // The two focuses exclude each other: the label takes Qt's focus and both children drop their
    // gain focus.
    if (m_patchFocus != nullptr && m_patchFocusFlag) {
        m_patchFocus->setFocus(Qt::OtherFocusReason);
        clearChildFocus();
        return UIWidgets::kResultOk;
    }
    bool kept = false;
    for (size_t index = 0; index < 2; ++index) {
        Widget_InputBase_TROV* child = m_children[index];
        // A child whose entry became unset is hidden, so it may not keep the gain focus; when no
        // child keeps it, the left one gets it.
        const bool keep = child->isGainFocused() && m_pair[index].isValid();
        if (!keep)
            (void)child->setGainFocus(false);
        kept = kept || keep;
    }
    if (!kept)
        (void)m_children[0]->setGainFocus(true);
    return UIWidgets::kResultOk;
}

void Widget_SelChModuleInput_TROV::onPatchFocuslMouse(PAWidget&, QMouseEvent& event, bool& returnConsumed)
{
    if (m_patchFocus == nullptr)
        return;
    // Events other than a press are handed back as not consumed.
    if (event.type() != QEvent::MouseButtonPress) {
        returnConsumed = false;
        return;
    }
    if (m_patchFocus->hasFocus()) {
        (void)openModuleView();
        return;
    }
    // The flag is set before restoreFocus, which reads it to put the focus on the label. That
    // focus is what makes the next press open the view.
    m_patchFocusFlag = true;
    ModelFramework::TempModelData module;
    if (bindTempModelData(module, QString::fromLatin1(kOpenModule)) >= 0)
        (void)module.setValue(KVariant(kModuleId), kPlainWrite);
    (void)restoreFocus();
}

void Widget_SelChModuleInput_TROV::onHAGainMouse(UIWidgets::PAButton* pButton)
{
    // Only changes what the next restoreFocus will choose; the focus itself is not moved here.
    if (pButton != nullptr)
        m_patchFocusFlag = false;
}

void Widget_SelChModuleInput_TROV::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int32_t mixerType = ZephraProductInfo::getInstance().getMixerType(ZephraProductInfo::kCurrentType);
    const auto paintName = [&](uint32_t slot, const QRect& area, int flags) {
        // The slot's integer is the packed patch source, from which both the label text and the
        // look are taken.
        const PatchInfo source(static_cast<uint32_t>(parameterInt(slot)));
        const NameLook look = nameLook(source, mixerType);
        (void)UIWidgets::paintText(painter, area, QString::fromStdString(source.getName(PatchInfo::kNameLabel)),
            SelChInputConstants::kNameFontKey, look.colour, flags, -1, nullptr, look.struckOut);
    };
    const QRect& names = SelChInputConstants::kNameTextTROV;
    // A linked channel gets two lines, the left source in the upper half of the name area and the
    // right one directly below; otherwise the left source has the whole area.
    if (m_linkControl.isLinked(chInfo())) {
        const QRect upper(names.topLeft(), QSize(names.width(), names.height() / 2));
        paintName(SlotLeftSource, upper, SelChInputConstants::kTwoLineAlignment);
        paintName(SlotRightSource, upper.translated(0, upper.height()), SelChInputConstants::kTwoLineAlignment);
    } else {
        paintName(SlotLeftSource, names, SelChInputConstants::kOneLineAlignment);
    }
}

} // namespace ZEPHRA
