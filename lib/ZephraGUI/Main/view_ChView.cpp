/*
 * Drives a view of the selected channel whose controls depend on the channel's kind. The
 * constructor builds the widgets from a table and binds the model slots; after that,
 * modelValueChanged sends each slot change to the updates it needs, from a new patch label up to a
 * full rebuild. Addresses carry tokens such as #SEL_CH that evaluateParameterAddress fills in, so
 * a new channel has to be rebound before its values are read. The stereo pair, the level paths and
 * the built kind are shared state, set by some update methods and read by others, which fixes
 * their order.
 */
#include "ZephraGUI/Main/view_ChView.h"

#include "ModelFramework/IModelData.h"
#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_ViewHolder.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "UI/GUIWidget/gui_MeterClock.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "ZephraCore/PatchInfo.h"
#include "ZephraCore/ZephraMeterPool.h"
#include "ZephraGUI/Common/widget_AbstractModuleThumb.h"
#include "ZephraGUI/Common/widget_ChNamePlate.h"
#include "ZephraGUI/Common/widget_FaderOnButton.h"
#include "ZephraGUI/Common/widget_Meter.h"
#include "ZephraGUI/Common/widget_Slider.h"
#include "ZephraGUI/Main/view_ChViewLayout.h"
#include "ZephraGUI/ZephraChInfoMetaType.h"
#include "ZephraGUI/ZephraGUISystem.h"
#include "ZephraGUI/ZephraGUIUtil.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "klib/Report.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>

namespace ZEPHRA {

using namespace ChViewLayout;

namespace {
    using UIWidgets::kResultFailed;
    using UIWidgets::kResultOk;

    constexpr int32_t kCentred = 132;
    constexpr int32_t kBoldFont = 13;
    // Patch points of this kind exist on mixer type 6 only.
    constexpr int32_t kNetworkPatchKind = 12;
    constexpr int32_t kNetworkMixerType = 6;
    constexpr int32_t kChannelMeterPoint = 20;
    const QPoint kStepImage(15, 21);
    // The GUI module number of the CH VIEW itself.
    constexpr int32_t kChViewModule = 17;
    const QPoint kJumpImage(9, 13);

    // No token contains another once the "#" is counted: "#FADER_SEL_CH" holds "SEL_CH" but not
    // "#SEL_CH". Replacing one therefore leaves the others whole, and a new token has to keep to
    // this.
    const QString kChannelToken = QStringLiteral("#SEL_CH");
    const QString kPanToken = QStringLiteral("#PAN");
    const QString kCategoryToken = QStringLiteral("#SEL_CAT_CH");
    const QString kFaderToken = QStringLiteral("#FADER_SEL_CH");

    const std::vector<UIWidgets::FaceStyle>& faderOnFaces()
    {
        // Made on the first call and kept from then on, so the reference handed to
        // Widget_FaderOnButton does not dangle when the constructor returns. The off face comes
        // first, the on face second.
        static const std::vector<UIWidgets::FaceStyle> faces {
            { kBoldFont, QColor(QStringLiteral("#a6a6a6")), nullptr, nullptr, UIWidgets::BackgroundNinePatch,
                ":/Common/Button/bt_off", ":/Common/Button/bt_off_handled" },
            { kBoldFont, QColor(QStringLiteral("#181818")), nullptr, nullptr, UIWidgets::BackgroundNinePatch,
                ":/Common/Button/bt_on", ":/Common/Button/bt_on_handled" },
        };
        return faces;
    }

    // The recall-safe faces: off, on for everything, on for chosen targets.
    const UIWidgets::FaceStyle kRecallSafeFaces[] = {
        { kBoldFont, QColor(QStringLiteral("#a6a6a6")), ":/Common/Icon/icon_recallsafe",
            ":/Common/Icon/icon_recallsafe", UIWidgets::BackgroundNinePatch, ":/Common/Button/bt_off",
            ":/Common/Button/bt_off_handled" },
        { kBoldFont, QColor(Qt::white), ":/Common/Icon/icon_recallsafe", ":/Common/Icon/icon_recallsafe",
            UIWidgets::BackgroundNinePatch, ":/Common/Button/bt_lightgreen", ":/Common/Button/bt_lightgreen_handled" },
        { kBoldFont, QColor(Qt::white), ":/Common/Icon/icon_recallsafe", ":/Common/Icon/icon_recallsafe",
            UIWidgets::BackgroundNinePatch, ":/Common/Button/bt_cyan", ":/Common/Button/bt_cyan" },
    };

    // An unbound slot counts as off. The null test comes first, so parameterInt is not asked about
    // a slot without model data.
    bool isOn(const UIWidgets::PAWidget& widget, uint32_t slot)
    {
        return widget.modelData(slot) != nullptr && widget.parameterInt(slot) != 0;
    }

    // Gives the text that takes the place of #PAN. Only kMix looks at the relation: with it set
    // the result is "Output:0/Balance:0", without it "ToStereo:0/Pan:0". An invalid channel or a
    // kind not listed gives an empty string, so the token simply drops out of the address.
    QString panParameter(const ZephraChInfo& channel, bool stereoRelation)
    {
        if (!channel.isValid())
            return QString();
        const QString pan = QStringLiteral("ToStereo:0/Pan:0");
        const QString balance = QStringLiteral("Output:0/Balance:0");
        switch (channel.getKind()) {
        case ZephraChInfo::kInput:
        case ZephraChInfo::kInput2:
        case ZephraChInfo::kStereoInput:
        case ZephraChInfo::kFxReturn:
            return pan;
        case ZephraChInfo::kMix:
            return stereoRelation ? balance : pan;
        case ZephraChInfo::kStereoMix:
        case ZephraChInfo::kStereo:
        case ZephraChInfo::kMatrix:
            return balance;
        default:
            return QString();
        }
    }

    // The total number of channels: a bound on stepping through all of them once.
    int32_t channelCycleLength()
    {
        int32_t total = 0;
        // Walks the kinds as consecutive integers with both ends included, so the sum depends on
        // kInput and kFxBus staying the first and last of the kinds to be counted.
        for (int32_t kind = ZephraChInfo::kInput; kind <= ZephraChInfo::kFxBus; ++kind)
            total += ZephraChInfo(kind, 0).getChCount();
        return total;
    }
} // namespace

View_ChView::View_ChView(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractMain(viewInfo, parent)
{
    setObjectName(QStringLiteral("View_ChView"));
    setDebuggable(false);
    ZephraWidgetFactory factory;
    if (factory.build(this, viewTable()) != kResultOk)
        K_DBGBRK();
    // These lookups need the table's widgets, so they come after the build. A widget that is not
    // found leaves a null pointer, which is why the methods below test these members before using
    // them.
    m_patchLabel = qobject_cast<UIWidgets::PALabel*>(findChildByTag(TagHeaderHA, -1));
    m_levelLabel = qobject_cast<UIWidgets::PALabel*>(findChildByTag(TagLevelValue, -1));
    m_levelSlider = findChild<Widget_Slider*>(QStringLiteral("chview_slider_level"));
    replaceFaderOnPlace();
    // Uses m_levelSlider, so it has to follow the lookup above; called earlier it would leave the
    // slider's focus, paint and position handlers unconnected.
    connectControls();
    m_links.initialize(&m_fields);
    // Addresses with a token depend on the selected channel and need rebinding when it changes;
    // those without one stay the same for the life of the view. Only FadingSlot passes true for
    // repaint.
    const struct {
        uint32_t slot;
        const char* name;
        bool repaint;
    } bindings[] = {
        { DirectOutPointSlot, "#SEL_CH/DirectOut:0/Point:0", false },
        { PatchSourceSlot, "#SEL_CH/Patch:0/Source:0", false },
        { ModuleSlot, "/ConsoleStatus/GUI:0/Module:0", false },
        { RelationSlot, "#SEL_CH/Signal:0/Relation:0", false },
        { CurrentUserSlot, "/StaticSetup/UserAccount/CurrentUserIndex", false },
        { FadingSlot, "/ConsoleStatus/Fading:0/#FADER_SEL_CH/On:0", true },
        { FaderBankSlot, "/ConsoleSetup/FaderBank:0/SelectedBank:0", false },
    };
    for (const auto& binding : bindings)
        setParameterName(QString::fromLatin1(binding.name), binding.slot, binding.repaint);
}

View_ChView::~View_ChView() = default;

void View_ChView::replaceFaderOnPlace()
{
    // Swaps the table's placeholder for the real button, which takes over its geometry and tag so
    // that later lookups by TagFaderOn find the new widget. The geometry is read before the
    // placeholder is deleted, and until then two widgets carry the tag, so no lookup by it belongs
    // in between. Without a placeholder no button is made.
    UIWidgets::PAWidget* place = findChildByTag(TagFaderOn, -1);
    if (place == nullptr)
        return;
    // Starts with an invalid channel; rebuild and refreshChannelState hand it the real one through
    // setChInfo.
    m_faderOn = new Widget_FaderOnButton(this, ZephraChInfo(), faderOnFaces(), Widget_FaderOnButton::ChannelView, 0);
    m_faderOn->setGeometry(place->geometry());
    m_faderOn->setTag(TagFaderOn);
    delete place;
}

void View_ChView::connectControls()
{
    // Yields null both for a missing tag and for a widget that is not a PAButton; either way the
    // connection is skipped and the rest still get made.
    const auto button = [this](int32_t tag) { return qobject_cast<UIWidgets::PAButton*>(findChildByTag(tag, -1)); };
    if (UIWidgets::PAButton* pencil = button(TagPencil))
        connect(pencil, &UIWidgets::PAButton::released, this, &View_ChView::releasedChAttributeButton);
    if (UIWidgets::PAWidget* plate = findChildByTag(TagNamePlate, -1))
        connect(plate, &UIWidgets::PAWidget::delegateMouseEvent, this, &View_ChView::chNamePlateMouseEvent);
    if (UIWidgets::PAButton* close = button(TagClose))
        connect(close, &UIWidgets::PAButton::released, this, &View_ChView::releasedCloseButton);
    // Both buttons share one release handler and one paint handler, which tell them apart by the
    // object names "ChInc" and "ChDec". Renaming either in the table changes what they do.
    for (int32_t tag : { TagChDec, TagChInc }) {
        if (UIWidgets::PAButton* step = button(tag)) {
            connect(step, &UIWidgets::PAButton::released, this, &View_ChView::releasedChIncDecButton);
            connect(step, &UIWidgets::PAWidget::delegatePaintEvent, this, &View_ChView::paintChInDecButtonEvent);
        }
    }
    if (UIWidgets::PAButton* recallSafe = button(TagRecallSafe))
        connect(recallSafe, &UIWidgets::PAWidget::delegatePaintEvent, this, &View_ChView::recallSafeButtonPaintEvent);
    if (UIWidgets::PAButton* jump = button(TagRecallSafeJump)) {
        connect(jump, &UIWidgets::PAButton::released, this, &View_ChView::releasedSettingRecallsafe);
        connect(jump, &UIWidgets::PAWidget::delegatePaintEvent, this, &View_ChView::paintSettingRecallSafeButtonEvent);
    }
    // The pan and level sliders report focus to the same handler, which remembers the last one
    // focused so that setDefaultFocus can return to it.
    if (Widget_Slider* pan = panSlider())
        connect(pan, &UIWidgets::PAWidget::delegateFocusEvent, this, &View_ChView::focusEventViewWidget);
    if (m_levelSlider != nullptr) {
        connect(m_levelSlider, &UIWidgets::PAWidget::delegateFocusEvent, this, &View_ChView::focusEventViewWidget);
        connect(m_levelSlider, &UIWidgets::PAWidget::delegatePaintEvent, this, &View_ChView::delegateSliderPaintEvent);
        connect(m_levelSlider, &UIWidgets::PASlider2::positionChanged, this, &View_ChView::delegatePositionChanged);
    }
}

void View_ChView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
}

Widget_Slider* View_ChView::panSlider() const
{
    return qobject_cast<Widget_Slider*>(findChildByTag(TagPan, -1));
}

int32_t View_ChView::title(QString& text) const
{
    text = QStringLiteral("CH VIEW");
    return kResultOk;
}

bool View_ChView::evaluateParameterAddress(UIWidgets::PAWidget&, QString& parameter)
{
    const ZephraChInfo& ch = channel();
    parameter.replace(kChannelToken, QString::fromStdString(ch.getName(ZephraChInfo::kNameAddress)));
    // The relation is read only for an address that holds #PAN. Such an address depends on the
    // relation as well as the channel, so modelValueChanged rebinds on RelationSlot too. On a kMix
    // channel with the relation set, "#SEL_CH/#PAN" becomes the channel's address followed by
    // "/Output:0/Balance:0".
    if (parameter.contains(kPanToken))
        parameter.replace(kPanToken, panParameter(ch, parameterInt(RelationSlot) != 0));
    // Both remaining tokens take the address without its root, because they stand in the middle of
    // a path that already has one, as in "/ConsoleStatus/Fading:0/#FADER_SEL_CH/On:0".
    const QString withoutRoot = QString::fromStdString(ch.getName(ZephraChInfo::kNameAddressWithoutRoot));
    parameter.replace(kCategoryToken, withoutRoot);
    parameter.replace(kFaderToken, withoutRoot);
    return true;
}

bool View_ChView::isSlotBound(uint32_t slot) const
{
    return modelData(slot) != nullptr;
}

// ---- Kind-dependent controls ----------------------------------------------------------------

void View_ChView::updateStereoPair()
{
    // Sets m_stereo and the two pair members together. The name plate, the fixed controls, the
    // meters and the pan read m_stereo, so this has to run before they are updated.
    const ZephraChInfo& ch = channel();
    m_stereo = ch.isValid() && m_links.isLinked(ch);
    m_pairLower = ch;
    m_pairHigher = ZephraChInfo();
    if (!m_stereo)
        return;
    ZephraChInfo partner;
    // A link whose partner cannot be found counts as mono: m_stereo goes back to false,
    // m_pairLower stays the selected channel and m_pairHigher stays invalid.
    if (m_links.getPartner(ch, partner) < 0 || !partner.isValid()) {
        m_stereo = false;
        return;
    }
    m_pairHigher = partner;
    // Orders the pair by number, whichever half is selected: with 5 selected and 4 as its partner,
    // m_pairLower becomes 4 and m_pairHigher 5. The left meter relies on this.
    if (partner.getNumber() < ch.getNumber())
        std::swap(m_pairLower, m_pairHigher);
}

void View_ChView::updateNamePlate()
{
    const ZephraChInfo& ch = channel();
    const bool shown = isShown(NamePlateGroup, ch.getKind(), ch.getNumber(), m_stereo);
    // The pencil and the step buttons follow the plate's visibility, so a channel that shows no
    // plate cannot be renamed or stepped from here.
    for (int32_t tag : { TagNamePlate, TagPencil, TagChDec, TagChInc }) {
        if (UIWidgets::PAWidget* widget = findChildByTag(tag, -1))
            widget->setVisible(shown);
    }
    // A hidden plate keeps the channel it had; it gets the current one the next time it is shown.
    if (!shown)
        return;
    if (auto* plate = qobject_cast<Widget_ChNamePlate*>(findChildByTag(TagNamePlate, -1)))
        (void)plate->setChInfo(ch);
}

void View_ChView::updateFixedControls()
{
    const ZephraChInfo& ch = channel();
    const int32_t kind = ch.getKind();
    const int32_t number = ch.getNumber();
    // Each group is shown or hidden as a whole by one isShown answer. A new control that should
    // follow one of these rules only needs its tag added to the list.
    const struct {
        int32_t group;
        std::initializer_list<int32_t> tags;
    } groups[] = {
        { MuteSafeGroup, { TagMuteSafe } },
        { RecallSafeGroup, { TagRecallSafeBase, TagRecallSafe, TagRecallSafeJump } },
        { FaderOnGroup, { TagFaderOn } },
        { LevelGroup, { TagLevelValue, TagLevelSlider } },
    };
    for (const auto& group : groups) {
        const bool shown = isShown(group.group, kind, number, m_stereo);
        for (int32_t tag : group.tags) {
            if (UIWidgets::PAWidget* widget = findChildByTag(tag, -1))
                widget->setVisible(shown);
        }
    }
    // This console has no direct outs.
    for (int32_t tag = TagFirstDirectOut; tag <= TagLastDirectOut; ++tag) {
        if (UIWidgets::PAWidget* widget = findChildByTag(tag, -1))
            widget->hide();
    }
}

void View_ChView::updatePatchLabel()
{
    // With the slot unbound there is no source to name, so the label keeps its last text and
    // colour.
    if (m_patchLabel == nullptr || !isSlotBound(PatchSourceSlot))
        return;
    const PatchInfo patch(static_cast<uint32_t>(parameterInt(PatchSourceSlot)));
    (void)m_patchLabel->setText(QString::fromStdString(patch.getName(PatchInfo::kNameLabel)));
    // A source the console lacks keeps its name but turns gray and struck out: kind 12 on mixer
    // type 5 is drawn that way, on type 6 it is plain white. Colour and strike-out are set in both
    // cases, so the marking goes away once an available source is chosen.
    const bool absent
        = patch.getValue().getKind() == kNetworkPatchKind && ZephraChInfo::getMixerType() != kNetworkMixerType;
    (void)m_patchLabel->setTextColor(absent ? QColor(Qt::gray) : QColor(Qt::white));
    m_patchLabel->setStrikeOut(absent);
    m_patchLabel->update();
}

void View_ChView::updatePan()
{
    Widget_Slider* pan = panSlider();
    if (pan == nullptr)
        return;
    const ZephraChInfo& ch = channel();
    const int32_t kind = ch.getKind();
    pan->setVisible(isShown(PanGroup, kind, ch.getNumber(), m_stereo));
    // Decides only how the slider is drawn; the parameter it moves comes from panParameter. A
    // stereo input, for example, binds the Pan address yet is drawn as a balance.
    bool balance = kind == ZephraChInfo::kStereoInput || kind == ZephraChInfo::kFxReturn
        || kind == ZephraChInfo::kStereoMix || kind == ZephraChInfo::kStereo;
    // For these two kinds the relation decides, so a change in RelationSlot has to come through
    // here again.
    if (kind == ZephraChInfo::kMix || kind == ZephraChInfo::kMatrix)
        balance = parameterInt(RelationSlot) != 0;
    pan->balanceDisplay = balance ? 1 : 0;
    pan->update();
}

int32_t View_ChView::meterPosition() const
{
    const ZephraChInfo& ch = channel();
    // kInput2 channels come after the ordinary inputs in the meter order: with 32 inputs, kInput2
    // number 3 has position 35, while kInput number 3 has position 3.
    return ch.getNumber() + (ch.getKind() == ZephraChInfo::kInput2 ? ZephraChInfo::getInputChCount() : 0);
}

void View_ChView::updateChannelMeters()
{
    const ZephraChInfo& ch = channel();
    const int32_t group = meterGroupOfKind(ch.getKind());
    const bool shown = isShown(ChannelMeterGroup, ch.getKind(), ch.getNumber(), m_stereo);
    const auto meter = [this](int32_t tag) { return qobject_cast<Widget_Meter*>(findChildByTag(tag, -1)); };
    // Points a meter at one channel and shows it, or hides it when the kind has no meter group or
    // the source is invalid. The group is captured from the selected channel and used for both
    // halves of a pair.
    const auto aim = [group](Widget_Meter* target, const ZephraChInfo& source) {
        if (target == nullptr)
            return;
        const bool metered = group != kNoMeterGroup && source.isValid();
        if (metered) {
            // Worked out from the source and not through meterPosition(), which knows only the
            // selected channel, while the source may be its partner.
            int32_t position = source.getNumber();
            if (source.getKind() == ZephraChInfo::kInput2)
                position += ZephraChInfo::getInputChCount();
            (void)target->setMeterPoint(
                group, kChannelMeterPoint, ZephraMeterPool::getMeterIndex(group, kChannelMeterPoint), position);
        }
        target->setVisible(metered);
    };
    // All three are hidden first, so a change between mono and stereo leaves no meter behind from
    // the other layout; aim then shows just those in use.
    for (int32_t tag : { TagMeterMono, TagMeterRight, TagMeterLeft }) {
        if (Widget_Meter* hidden = meter(tag))
            hidden->hide();
    }
    for (int32_t tag : { TagMeterScale, TagMeterLabel }) {
        if (UIWidgets::PAWidget* widget = findChildByTag(tag, -1))
            widget->setVisible(shown);
    }
    if (!shown)
        return;
    // The lower number of the pair goes to the left meter and the higher to the right, whichever
    // of them is selected.
    if (m_stereo) {
        aim(meter(TagMeterLeft), m_pairLower);
        aim(meter(TagMeterRight), m_pairHigher);
    } else {
        aim(meter(TagMeterMono), ch);
    }
    // The label sits 9 pixels further left for a pair than for a single meter.
    if (UIWidgets::PAWidget* label = findChildByTag(TagMeterLabel, -1))
        label->move(m_stereo ? 550 : 559, 174);
}

void View_ChView::updateLevelPaths()
{
    const ZephraChInfo& ch = channel();
    // A monitor channel has one fixed level address and no fading one. The empty fading path keeps
    // updateLevelBinding and delegatePositionChanged from using the path of the channel selected
    // before.
    if (ch.getKind() == ZephraChInfo::kMonitor) {
        m_faderLevelPath = QStringLiteral("/Setup/Monitor:0/Level:0/Level:0");
        m_fadingLevelPath.clear();
        return;
    }
    m_faderLevelPath
        = QString::fromStdString(ch.getName(ZephraChInfo::kNameAddress)) + QStringLiteral("/Fader:0/Level:0");
    m_fadingLevelPath = QStringLiteral("/ConsoleStatus/Fading:0/")
        + QString::fromStdString(ch.getName(ZephraChInfo::kNameAddressWithoutRoot)) + QStringLiteral("/Level:0");
}

void View_ChView::updateLevelBinding()
{
    // Chooses between the paths set by updateLevelPaths, which therefore has to run first after a
    // channel change. The fading level is used only while a fade is on, for a channel other than a
    // monitor and with a path to bind. The outcome is kept in m_fadingBound, since the slider's
    // handlers need to know which address it moves.
    m_fadingBound
        = channel().getKind() != ZephraChInfo::kMonitor && isOn(*this, FadingSlot) && !m_fadingLevelPath.isEmpty();
    // The slider and the value label take the same path, so the number shown belongs to the level
    // being moved.
    const QString& path = m_fadingBound ? m_fadingLevelPath : m_faderLevelPath;
    if (m_levelSlider != nullptr)
        (void)m_levelSlider->setParameterName(path, 0, true);
    if (m_levelLabel != nullptr)
        (void)m_levelLabel->setParameterName(path, 0, true);
}

// ---- Rebuild and refresh --------------------------------------------------------------------

int32_t View_ChView::rebuild()
{
    const ZephraChInfo& ch = channel();
    const int32_t kind = ch.getKind();
    // Kept so that followSelectedChannel can tell whether the next channel fits the widgets that
    // stand now.
    m_builtKind = kind;
    // Comes first because the steps after it read m_stereo.
    updateStereoPair();
    updateNamePlate();
    updatePatchLabel();
    updateFixedControls();
    updateChannelMeters();
    updatePan();
    // Hides the whole range of headers, so a kind with fewer modules, or with no main row at all,
    // shows none left from the kind before.
    for (int32_t tag = TagFirstHeader; tag <= TagHeaderDelay; ++tag) {
        if (UIWidgets::PAWidget* header = findChildByTag(tag, -1))
            header->hide();
    }
    // The old thumbs and their meters go whether or not the new kind has a row; a kind without a
    // table entry ends up with an empty area and not with another kind's modules.
    clearThumbMeters();
    clearMainRow();
    // Only buildThumbMeters can change this result; a kind without a main row reports success.
    int32_t result = kResultOk;
    if (const std::vector<int32_t>* row = mainRow(kind)) {
        buildMainRow(*row);
        placeHeaders();
        result = buildThumbMeters();
    }
    clearSideColumn();
    if (const std::vector<int32_t>* column = sideColumn(kind))
        buildSideColumn(*column);
    if (m_faderOn != nullptr)
        (void)m_faderOn->setChInfo(ch);
    // The widgets made here draw no debugging name.
    setDebuggable(false);
    return result;
}

void View_ChView::refreshChannelState()
{
    // The light path for a channel of the kind already built: the widgets stay and are aimed at
    // the new channel. The pair is worked out first, as the name plate, pan and meters depend on
    // it.
    updateStereoPair();
    updateNamePlate();
    updatePan();
    updatePatchLabel();
    updateChannelMeters();
    // The thumbs survive a change of channel here, so they have to be bound again or they would go
    // on showing the previous one.
    rebindThumbs();
    refreshThumbMeterPositions();
    if (m_faderOn != nullptr)
        (void)m_faderOn->setChInfo(channel());
}

int32_t View_ChView::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = View_AbstractMain::eventOpen(rect, properties);
    if (result < 0)
        return result;
    QString mainName;
    const ZephraView* mainView = layerMainView(mainName);
    // Saved before the line below overwrites the slot, because eventClose falls back on it when
    // the main view has no module of its own.
    m_moduleAtOpen = isSlotBound(ModuleSlot) ? parameterInt(ModuleSlot) : ZephraGUIUtil::kNoModule;
    if (isSlotBound(ModuleSlot) && mainView != nullptr && mainView->moduleNumber() != ZephraGUIUtil::kNoModule)
        (void)setParameterValue(KVariant(mainView->moduleNumber()), ModuleSlot);
    rebuildContextMenu();
    // Zero means that no timer is running. The test keeps a second open without a close between
    // from starting another timer and losing the id of the first.
    if (m_meterTimer == 0)
        m_meterTimer = UIWidgets::MeterClock::instance().startMeterTimer(this, kMeterTickMs);
    return result;
}

int32_t View_ChView::eventRefresh()
{
    // The base class's result is what the caller gets; the result of rebuild is not passed on.
    const int32_t result = View_AbstractMain::eventRefresh();
    (void)rebuild();
    rebindThumbs();
    if (m_faderOn != nullptr)
        (void)m_faderOn->setChInfo(channel());
    (void)setDefaultFocus();
    (void)refreshMenu(false);
    // The paths come before the binding, which picks one of them.
    updateLevelPaths();
    updateLevelBinding();
    return result;
}

const ZephraView* View_ChView::layerMainView(QString& name) const
{
    // The name is handed out even when the result is null, which happens when no view is current,
    // the view has no holder, or its instance is not a ZephraView. Callers therefore have to test
    // the pointer and not the name.
    name = guiSystem().layer(QStringLiteral("LayerMain")).currentView();
    UIWidgets::ViewHolder* holder = name.isEmpty() ? nullptr : guiSystem().holder(name);
    return holder != nullptr ? qobject_cast<const ZephraView*>(holder->instance()) : nullptr;
}

int32_t View_ChView::eventClose()
{
    QString mainName;
    const ZephraView* mainView = layerMainView(mainName);
    if (isSlotBound(ModuleSlot) && mainView != nullptr) {
        // Back on the selected-channel screen, the CH VIEW's own module shows.
        int32_t module = mainName == QLatin1String("View_SelChView") ? kChViewModule : mainView->moduleNumber();
        // A main view without a module number gives way to the module that was set when this view
        // opened. If that is kNoModule as well, the slot is left alone and the navigation view is
        // not refreshed.
        if (module == ZephraGUIUtil::kNoModule)
            module = m_moduleAtOpen;
        if (module != ZephraGUIUtil::kNoModule) {
            (void)setParameterValue(KVariant(module), ModuleSlot);
            (void)guiSystem().refreshView(QStringLiteral("View_SelChNavigation"), false);
        }
        (void)guiSystem().refreshView(mainName, false);
    }
    // Resetting the id matters as much as stopping the timer: eventOpen starts a new one only when
    // it finds zero here.
    if (m_meterTimer != 0) {
        UIWidgets::MeterClock::instance().stopMeterTimer(m_meterTimer);
        m_meterTimer = 0;
    }
    return View_AbstractMain::eventClose();
}

void View_ChView::timerEvent(QTimerEvent* event)
{
    // Only the meter timer's ticks are handled here; other timers on this object still reach the
    // base class.
    if (event->timerId() != m_meterTimer) {
        View_AbstractMain::timerEvent(event);
        return;
    }
    // The lists as they are: a tick allocates nothing.
    for (const QList<Widget_AbstractModuleThumb*>* thumbs : { &m_mainThumbs, &m_sideThumbs }) {
        for (Widget_AbstractModuleThumb* thumb : *thumbs)
            (void)thumb->updateOverlay();
    }
}

int32_t View_ChView::setDefaultFocus()
{
    // Checked first, so a view with another one above it does not pull the focus away.
    if (!isTopView())
        return kResultFailed;
    // Focus goes to the first candidate that can take it: the selected module, then the slider
    // focused last if it is still visible, then the level slider. The result is kResultOk even
    // when none of them could.
    if (selectModule())
        return kResultOk;
    if (!m_focusWidget.isNull() && m_focusWidget->isVisible()) {
        if (!m_focusWidget->hasFocus())
            m_focusWidget->setFocus(Qt::OtherFocusReason);
    } else if (m_levelSlider != nullptr && m_levelSlider->isVisible()) {
        m_levelSlider->setFocus(Qt::OtherFocusReason);
        m_levelSlider->update();
    }
    return kResultOk;
}

// ---- Model changes --------------------------------------------------------------------------

void View_ChView::followSelectedChannel()
{
    const ZephraChInfo& ch = channel();
    // An invalid channel has no address to bind, so the bindings and level paths stay as they
    // were. For a valid one the rebinding comes first, because the updates below read the relation
    // and the patch source through these slots.
    if (ch.isValid() && ch.getNumber() >= 0) {
        (void)rebindParameters(true);
        updateLevelPaths();
        updateLevelBinding();
    }
    // Going from one kInput channel to another only refreshes, going from kInput to kMix rebuilds,
    // and a stereo input is rebuilt even when the kind stays the same.
    if (ch.getKind() != m_builtKind || ch.getKind() == ZephraChInfo::kStereoInput)
        (void)rebuild();
    else
        refreshChannelState();
}

int32_t View_ChView::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    const int32_t result = View_AbstractMain::modelValueChanged(slot, modelData);
    // Anything other than kResultOk from the base class, positive codes included, ends the
    // handling here.
    if (result != kResultOk)
        return result;
    switch (slot) {
    case kSelectedChannelSlot: {
        // Runs before the focus and the menu are dealt with, as both depend on the channel and its
        // widgets being up to date.
        followSelectedChannel();
        if (zephraGUISystem() == nullptr)
            return kResultFailed;
        (void)setDefaultFocus();
        // The menu has one set of items for channels with sends and one for those without, so it
        // is rebuilt only when the new channel differs in this. An open context menu is closed
        // first, since it still shows the old set.
        const bool rebuilt = m_menuWithSends != channelHasSendModule(channel());
        if (rebuilt) {
            (void)guiSystem().closeView(QStringLiteral("LayerContextMenu"), QString(), false);
            rebuildContextMenu();
        }
        (void)refreshMenu(rebuilt);
        break;
    }
    case PatchSourceSlot:
        updatePatchLabel();
        break;
    case ModuleSlot:
        (void)setDefaultFocus();
        break;
    case RelationSlot:
        (void)rebindParameters(true);
        // The rebinding above gives #PAN its new meaning; after it the pair is worked out again,
        // before the meters and the pan that read it.
        updateStereoPair();
        updateChannelMeters();
        updatePan();
        (void)setDefaultFocus();
        break;
    case CurrentUserSlot:
        (void)refreshMenu(false);
        break;
    case FadingSlot:
        updateLevelBinding();
        break;
    case FaderBankSlot:
        // Choosing this one fader bank closes the view; other banks leave it open.
        if (parameterInt(FaderBankSlot) == kClosingBank && viewInfo() != nullptr)
            (void)guiSystem().closeView(viewInfo()->layerName(), viewInfo()->viewName(), true);
        break;
    default:
        break;
    }
    return result;
}

// ---- Controls -------------------------------------------------------------------------------

void View_ChView::releasedCloseButton()
{
    (void)guiSystem().closeView(QStringLiteral("LayerChView"), QStringLiteral("View_ChView"), true);
}

void View_ChView::releasedChAttributeButton()
{
    (void)guiSystem().openView(QStringLiteral("View_KeyboardChAttribute"), QVariantMap(), false);
}

// The plate acts as the pencil: its mouse events go on to the pencil instead.
void View_ChView::chNamePlateMouseEvent(UIWidgets::PAWidget&, QMouseEvent& event, bool& returnConsumed)
{
    // Without a pencil there is nothing to forward to, so the event is reported as not consumed.
    UIWidgets::PAWidget* pencil = findChildByTag(TagPencil, -1);
    if (pencil == nullptr) {
        returnConsumed = false;
        return;
    }
    // A copy is sent, marked as synthesized, with its positions unchanged and thus still relative
    // to the plate. sendEvent delivers it at once and takes no ownership, so it can live on the
    // stack.
    QMouseEvent copy(event.type(), event.localPos(), event.windowPos(), event.screenPos(), event.button(),
        event.buttons(), event.modifiers(), Qt::MouseEventSynthesizedByApplication);
    (void)QCoreApplication::sendEvent(pencil, &copy);
    returnConsumed = true;
}

ZephraChInfo View_ChView::steppedChannel(const ZephraChInfo& from, bool next)
{
    ZephraChInfo stepped = from;
    const int32_t cycle = channelCycleLength();
    // Monitor channels are stepped over. The count rises only on landing on one, so the loop ends
    // even if no other kind turns up: with a cycle length of 3 it stops after at most 4 steps, and
    // the result is then still a monitor channel.
    int32_t steps = 0;
    do {
        if (next)
            (void)stepped.increment();
        else
            (void)stepped.decrement();
    } while (stepped.getKind() == ZephraChInfo::kMonitor && ++steps <= cycle);
    return stepped;
}

void View_ChView::releasedChIncDecButton()
{
    const QObject* source = sender();
    if (source == nullptr || !channel().isValid())
        return;
    // Any sender not named "ChInc" steps backwards. The target is only written to the model;
    // nothing in the view is refreshed here.
    const ZephraChInfo target = steppedChannel(channel(), source->objectName() == QLatin1String("ChInc"));
    (void)setValueOf(QStringLiteral("/ConsoleSetup/Common:0/SelectedCH:0"), KVariant(target.toId()));
}

void View_ChView::paintChInDecButtonEvent(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    QString path = widget.objectName() == QLatin1String("ChDec") ? QStringLiteral(":/ChView/ChView_rew_bt_off")
                                                                 : QStringLiteral(":/ChView/ChView_fwd_bt_off");
    // The pressed image has the same name with a suffix, so a pressed "ChDec" draws
    // ":/ChView/ChView_rew_bt_off_handled".
    const auto* button = qobject_cast<UIWidgets::PAButton*>(&widget);
    if (button != nullptr && button->isPressed())
        path += QStringLiteral("_handled");
    QPainter painter(&widget);
    (void)UIWidgets::paintImage(painter, kStepImage, path);
    returnConsumed = true;
}

int32_t View_ChView::recallSafeFace(const UIWidgets::PAWidget& button)
{
    // The index follows the order of kRecallSafeFaces: slot 0 off gives 0 whatever slot 1 holds,
    // slot 0 alone gives 1, and both on give 2.
    if (!isOn(button, 0))
        return 0;
    return isOn(button, 1) ? 2 : 1;
}

void View_ChView::recallSafeButtonPaintEvent(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    auto* button = qobject_cast<UIWidgets::PAButton*>(&widget);
    // Leaves returnConsumed as the caller set it, since nothing has been painted.
    if (button == nullptr)
        return;
    QPainter painter(button);
    (void)UIWidgets::paintFace(painter, button->rect(), kCentred, button->text(),
        kRecallSafeFaces[recallSafeFace(*button)], button->isPressed(), false, 0);
    returnConsumed = true;
}

void View_ChView::paintSettingRecallSafeButtonEvent(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    const auto* button = qobject_cast<UIWidgets::PAButton*>(&widget);
    // A widget that is not a PAButton still gets an image, the one for the unpressed state.
    const bool pressed = button != nullptr && button->isPressed();
    QPainter painter(&widget);
    (void)UIWidgets::paintImage(painter, kJumpImage,
        pressed ? QStringLiteral(":/Common/Button/bt_jump_off_handled")
                : QStringLiteral(":/Common/Button/bt_jump_off"));
    returnConsumed = true;
}

void View_ChView::releasedSettingRecallsafe()
{
    (void)guiSystem().openView(QStringLiteral("View_SettingRecallSafe"),
        { { QStringLiteral("_ChInfo"), QVariant::fromValue(channel()) } }, true);
}

void View_ChView::delegateSliderPaintEvent(UIWidgets::PAWidget&, QPaintEvent&, bool& returnConsumed)
{
    // Catches a fade that is already on while the slider is still bound to the fader level. It
    // works in this direction only; the way back after a fade is left to the FadingSlot case in
    // modelValueChanged.
    if (!m_fadingBound && isOn(*this, FadingSlot))
        updateLevelBinding();
    // Not consumed, because nothing has been drawn here and the slider still has to paint itself.
    returnConsumed = false;
}

// A move during a fade changes the fading target and the fader level together.
void View_ChView::delegatePositionChanged()
{
    // Outside a fade the slider is bound to the fader level itself, so there is nothing to copy.
    // During one it moves the fading level, whose value is read back and written to the fader's
    // address.
    if (!m_fadingBound || m_fadingLevelPath.isEmpty())
        return;
    (void)setValueOf(m_faderLevelPath, valueOf(m_fadingLevelPath));
}

void View_ChView::focusEventViewWidget(UIWidgets::PAWidget& widget, QFocusEvent& event, bool& returnConsumed)
{
    returnConsumed = false;
    // Losing focus changes nothing, so m_focusWidget keeps the last slider that had it and
    // setDefaultFocus can give the focus back.
    if (!event.gotFocus())
        return;
    m_focusWidget = &widget;
    // The thumbs give up their blinking and their focus, so that a slider and a module do not both
    // look selected.
    for (Widget_AbstractModuleThumb* thumb : allThumbs()) {
        (void)thumb->setBlinking(false);
        (void)thumb->dropFocus();
        thumb->update();
    }
}

void View_ChView::refreshFocus(uint8_t)
{
    (void)setDefaultFocus();
}

// ---- Menu -----------------------------------------------------------------------------------

void View_ChView::rebuildContextMenu()
{
    // Cleared first, or each rebuild would add its items to those already there. The kind of menu
    // built is kept in m_menuWithSends for modelValueChanged to compare with the next channel.
    m_menu.clear();
    m_menuWithSends = channelHasSendModule(channel());
    m_menu.addItems(this, channelMenuTable(m_menuWithSends));
    (void)refreshMenuItems();
}

void View_ChView::menuCopy()
{
    (void)copyChannel(CopyChannel);
}

void View_ChView::menuCopyWithSend()
{
    (void)copyChannel(CopyChannelWithSends);
}

void View_ChView::menuPaste()
{
    // A negative result means that the paste failed, and the view then stays as it is.
    if (pasteChannel() >= 0)
        pasteAndRebuild();
}

void View_ChView::pasteAndRebuild()
{
    (void)rebuild();
    // Follows the rebuild, which may have replaced the thumbs, and comes before the focus is set,
    // the same order as in eventRefresh.
    rebindThumbs();
    (void)setDefaultFocus();
}

void View_ChView::menuDefault()
{
    (void)confirmChannelDefault(QStringLiteral("View_ChView"));
}

int32_t View_ChView::eventNotify(const QVariantMap& properties)
{
    const int32_t result = View_AbstractMain::eventNotify(properties);
    // Other notifications end here with the base class's result. A menu command returns that same
    // result, so a copy or paste that fails is not reported to the sender.
    if (properties.value(QStringLiteral("_NotificationType")).toString() != QLatin1String("_MenuCommand"))
        return result;
    const QString command = properties.value(QStringLiteral("_CommandType")).toString();
    // The general copy command copies without sends; copying with them has a handler of its own,
    // menuCopyWithSend.
    if (command == QLatin1String("_Copy"))
        menuCopy();
    else if (command == QLatin1String("_Paste"))
        menuPaste();
    // "_Cut" has nothing to cut here.
    return result;
}

} // namespace ZEPHRA
