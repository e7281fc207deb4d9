/*
 * Shared behaviour of the patch screens that show one channel: a centre plate with step buttons, a
 * grid of sources and optional side plates. A derived screen calls buildFrame first, then
 * placeGrid and addSidePlate, and supplies the rules isOwnSide, isStepTarget and firstChannel. The
 * shown channel lives in m_channel and is kept in step with the console's selected channel: user
 * steps are written to that parameter, and its changes come back through modelValueChanged. While
 * the view is open, a meter timer refreshes the grid and the visible side plates.
 */
#include "ZephraGUI/Setting/view_AbstractSettingChPatch.h"

#include "ModelFramework/IModelData.h"
#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_MeterClock.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"
#include "UI/GUIWidget/gui_PAWidgetProperties.h"
#include "ZephraCore/ZephraMixerType.h"
#include "ZephraGUI/Common/widget_AbstractPlate.h"
#include "ZephraGUI/Common/widget_ChNamePlate.h"
#include "ZephraGUI/Setting/widget_SettingPatchScrollAreaCore.h"
#include "ZephraGUI/ZephraGUIUtil.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "klib/KVariant.h"
#include "klib/Report.h"

#include <QTimerEvent>

#include <vector>

namespace ZEPHRA {

namespace {
    constexpr int32_t kMeterInterval = 60;
    constexpr int32_t kPushButton = 2;
    // Identities of a numbered kind fit six bits: more steps than that went round every channel.
    constexpr int32_t kMaxSteps = ZephraChInfo::kKindCount * 64;
    const QPoint kGridAt(74, 192);

    // The index is the parameter slot: buildFrame reads the entries from kSelectedChannelSlot to
    // kBankSlot, so order and slot constants must change together. Entry 0 is null and is not set
    // there.
    const char* const kParameters[] = {
        nullptr,
        "/ConsoleSetup/Common:0/SelectedCH:0",
        "/StaticSetup/UserAccount:0/CurrentUserIndex:0",
        "/ConsoleSetup/FaderBank:0/SelectedBank:0",
    };

    UIWidgets::PAButtonProperty stepButton(const char* image, const char* handled)
    {
        return UIWidgets::PAButtonProperty { kPushButton, false, "", 0, 1,
            { UIWidgets::PAButtonStateProperty { KVariant(int32_t { 0 }), 13, "#FFFFFF", nullptr, nullptr,
                  UIWidgets::BackgroundImage, image, handled },
                {} },
            0 };
    }

    const UIWidgets::PAButtonProperty& decBlock()
    {
        // The record table holds only a pointer to this block, so it is static rather than a
        // temporary.
        static const UIWidgets::PAButtonProperty block
            = stepButton(":/ChView/ChView_rew_bt_off", ":/ChView/ChView_rew_bt_off_handled");
        return block;
    }

    const UIWidgets::PAButtonProperty& incBlock()
    {
        static const UIWidgets::PAButtonProperty block
            = stepButton(":/ChView/ChView_fwd_bt_off", ":/ChView/ChView_fwd_bt_off_handled");
        return block;
    }

    const Widget_ChNamePlateProperty& centerBlock()
    {
        static const Widget_ChNamePlateProperty block { 0, 0, 1, 0, 0, 0, ":/Common/ChNamePlate/cnp_normal", 0 };
        return block;
    }

    const UIWidgets::PALabelProperty& arrowBlock()
    {
        static const UIWidgets::PALabelProperty block { false, 11, "#FFFFFF", 0x84, "", KVariant(int32_t { 0 }),
            UIWidgets::BackgroundImage, ":/Service/Recorder/rec_icon_bt_play" };
        return block;
    }
} // namespace

View_AbstractSettingChPatch::View_AbstractSettingChPatch(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractSetting(viewInfo, parent)
    , m_mixerType(readCurrentMixerType())
{
}

// Builds in order: the common frame, the screen's own records, parameters, panels and signals. It
// stops at the first failure without removing what was already built, so the caller has to check
// the result.
int32_t View_AbstractSettingChPatch::buildFrame(const Frame& frame, const ZephraWidgetRecord* own)
{
    const ZephraWidgetRecord table[] = {
        { ZephraWidgetFactory::ConsoleChNamePlate, "CenterPlate", frame.centerTag, 356, 63, 88, 76, nullptr, nullptr,
            nullptr, 0, 0, 0, nullptr, nullptr, &centerBlock(), nullptr },
        { ZephraWidgetFactory::TypeButton, "ChDec", frame.decTag, 342, 141, 28, 32, nullptr, nullptr, nullptr, 1, 0, 0,
            nullptr, nullptr, &decBlock(), nullptr },
        { ZephraWidgetFactory::TypeButton, "ChInc", frame.incTag, 430, 141, 32, 32, nullptr, nullptr, nullptr, 1, 0, 0,
            nullptr, nullptr, &incBlock(), nullptr },
        { ZephraWidgetFactory::TypeLabel, "", frame.arrowTag, frame.arrowX, 92, 20, 20, nullptr, nullptr, nullptr, 0,
            0, 0, nullptr, nullptr, &arrowBlock(), nullptr },
        ZephraWidgetRecord {},
    };
    ZephraWidgetFactory factory;
    if (factory.build(this, table) != UIWidgets::kResultOk)
        return UIWidgets::kResultFailed;
    // A null table is allowed and means that the screen adds no records of its own.
    if (own != nullptr && factory.build(this, own) != UIWidgets::kResultOk)
        return UIWidgets::kResultFailed;
    for (uint32_t slot = kSelectedChannelSlot; slot <= kBankSlot; ++slot)
        setParameterName(QString::fromLatin1(kParameters[slot]), slot, false);
    ZephraGUIUtil::createBackgroundPanel(this, QRect(11, 180, 778, 2), ":/Setting/CustomFaderBank/stt_bg_under");
    ZephraGUIUtil::createBackgroundPanel(this, QRect(15, 182, 770, 12), ":/Setting/RecallSafe/rcs_list_shade_top");

    m_centerPlate = findChild<Widget_ChNamePlate*>(QStringLiteral("CenterPlate"));
    if (m_centerPlate == nullptr)
        return UIWidgets::kResultFailed;
    // The buttons are found by the object names given in the table above, and releasedIncDecButton
    // tells them apart by the same names, so a renamed button must be changed in all three places.
    for (const char* name : { "ChDec", "ChInc" }) {
        auto* button = findChild<UIWidgets::PAButton*>(QString::fromLatin1(name));
        if (button == nullptr)
            return UIWidgets::kResultFailed;
        connect(button, &UIWidgets::PAButton::released, this, &View_AbstractSettingChPatch::releasedIncDecButton);
    }
    // Without model data the channel keeps its initial value; the plate gets a channel in either
    // case.
    if (modelData(kSelectedChannelSlot) != nullptr)
        m_channel = ZephraChInfo(static_cast<uint32_t>(parameterInt(kSelectedChannelSlot)));
    m_centerPlate->setChInfo(m_channel);
    return UIWidgets::kResultOk;
}

int32_t View_AbstractSettingChPatch::placeGrid(Widget_SettingPatchScrollAreaCore* grid)
{
    if (grid == nullptr)
        return UIWidgets::kResultFailed;
    // The pointer is kept because the timer and setDefaultFocus work on the grid; until it is set,
    // the timer skips the grid and setDefaultFocus fails.
    m_grid = grid;
    grid->move(kGridAt);
    Widget_SettingPatchScrollAreaCore::connectPlates(grid, this);
    grid->show();
    return UIWidgets::kResultOk;
}

void View_AbstractSettingChPatch::addSidePlate(Widget_AbstractPlate* plate)
{
    if (plate == nullptr)
        return;
    // The timer follows each listed pointer without a null check, so a plate must stay alive while
    // the timer runs.
    m_sidePlates.append(plate);
    // The lit side plate stands for the current patch: switching it off would write -1.
    connect(plate, &UIWidgets::PAButton::confirmStateChange, this, [](UIWidgets::PAButton* button, bool& accepted) {
        if (button != nullptr && button->isOn())
            accepted = false;
    });
}

QString View_AbstractSettingChPatch::channelLabel() const
{
    // The plate is asked first because it holds what the user sees; m_channel can already be ahead
    // of it when a selection leads to another screen.
    const ZephraChInfo& shown = m_centerPlate != nullptr ? m_centerPlate->chInfo() : m_channel;
    return QString::fromStdString(shown.getName(ZephraChInfo::kNameLabel));
}

int32_t View_AbstractSettingChPatch::openPatchConfirmation(
    const QString& mode, QVariantMap properties, const QString& title, const QString& message)
{
    // The three keys are inserted last, so they replace entries of the same name. The map is a
    // copy, and the caller's own stays unchanged.
    properties.insert(QStringLiteral("_ConfirmMode"), mode);
    properties.insert(QStringLiteral("_Title"), title);
    properties.insert(QStringLiteral("_Message"), message);
    return guiSystem().openView(QStringLiteral("View_ConfirmChangePatchSelect"), properties, true);
}

int32_t View_AbstractSettingChPatch::confirmDefaultPatch(const QString& side)
{
    if (m_centerPlate == nullptr) {
        K_DBGBRK();
        return UIWidgets::kResultFailed;
    }
    // With the side "Input" and the label "CH 1", the mode is "DefaultInputPatch" and the message
    // "Reset CH 1 Input Patch to Default?". Label and side are filled in by one call, so a percent
    // sign in a label is not taken for a marker.
    return openPatchConfirmation(QStringLiteral("Default%0Patch").arg(side),
        { { QStringLiteral("_MMSAddress"), QString(QLatin1String("")) },
            { QStringLiteral("_ChInfo"), m_centerPlate->chInfo().toId() } },
        QStringLiteral("Reset %0 Patch to Default?").arg(side),
        QStringLiteral("Reset %0 %1 Patch to Default?").arg(channelLabel(), side));
}

int32_t View_AbstractSettingChPatch::handOver(
    const QString& viewName, const QString& returnView, const ZephraChInfo& channel)
{
    // The channel travels as its id under the key that takeChannelOnOpen reads, so another screen
    // of this kind opens on the same channel.
    return guiSystem().openView(viewName,
        { { QStringLiteral("_SelectedChannel"), channel.toId() }, { QStringLiteral("_RightButton"), returnView } },
        true);
}

void View_AbstractSettingChPatch::showCenterPlate()
{
    if (m_centerPlate == nullptr)
        return;
    m_centerPlate->setChInfo(m_channel);
    m_centerPlate->invalidate();
}

void View_AbstractSettingChPatch::stepToOwnSide()
{
    // Walks forward until the screen accepts the channel. The step limit ends a walk that goes
    // round without finding one, and a channel that no longer moves ends it at once.
    for (int32_t steps = 0; !isOwnSide(m_channel) && steps < kMaxSteps; ++steps) {
        const ZephraChInfo before = m_channel;
        m_channel.increment();
        if (m_channel == before)
            break;
    }
    // A channel that steps nowhere (none) would leave the screen without a channel to show.
    if (!isOwnSide(m_channel))
        m_channel = firstChannel();
}

void View_AbstractSettingChPatch::writeChannel()
{
    const uint32_t id = m_channel.toId();
    // Equal ids are not written: followSelectedChannel calls this in answer to a change of the
    // same parameter, and a repeated write could report that change again.
    if (modelData(kSelectedChannelSlot) != nullptr && static_cast<uint32_t>(parameterInt(kSelectedChannelSlot)) != id)
        setParameterValue(KVariant(id), kSelectedChannelSlot);
}

void View_AbstractSettingChPatch::takeChannelOnOpen(const QVariantMap& properties)
{
    const QString key = QStringLiteral("_SelectedChannel");
    // The channel handed over comes first, then the console's selection, then the screen's first
    // channel. Only a valid channel reaches the stepping below.
    m_channel = properties.contains(key) ? ZephraChInfo(properties.value(key).toUInt()) : ZephraChInfo();
    if (!m_channel.isValid() && modelData(kSelectedChannelSlot) != nullptr)
        m_channel = ZephraChInfo(static_cast<uint32_t>(parameterInt(kSelectedChannelSlot)));
    // An unreadable selection is never written back as the invalid id.
    if (!m_channel.isValid())
        m_channel = firstChannel();
    stepToOwnSide();
    writeChannel();
}

void View_AbstractSettingChPatch::followSelectedChannel(ModelFramework::IModelData* data)
{
    if (data == nullptr)
        return;
    int32_t error = 0;
    // Read with an error code, so that a failed read leaves the shown channel alone instead of
    // passing for a channel id.
    const KVariant value = data->getValue(0, nullptr, &error);
    if (error < 0 || !value.isValid())
        return;
    // In the remote bank the selection is ignored; modelValueChanged closes the view when that
    // bank is chosen.
    if (modelData(kBankSlot) != nullptr && parameterInt(kBankSlot) == kRemoteBank)
        return;
    // The member is set before the cases are told apart. The two cases that return early leave the
    // screen without calling showChannel, so the centre plate still shows the previous channel.
    m_channel = ZephraChInfo(static_cast<uint32_t>(value.getInteger()));
    if (!m_channel.isValid()) {
        m_channel = firstChannel();
        writeChannel();
    } else if (m_channel.getKind() == ZephraChInfo::kFxBus) {
        // An effect bus has no patch screen: back along the return path.
        if (UIWidgets::PAButton* button = closeButton()) {
            button->pressExternal();
            button->releaseExternal();
        }
        return;
    } else if (!isOwnSide(m_channel) && (m_channel.isInputSide() || m_channel.isOutputSide())) {
        openOtherSide(m_channel);
        return;
    } else {
        // A channel of the own side passes both calls unchanged: there is nothing to step over,
        // and the id equals the stored one.
        stepToOwnSide();
        writeChannel();
    }
    showChannel();
}

int32_t View_AbstractSettingChPatch::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    // The service view handles the change first; its result is not used.
    View_AbstractService::modelValueChanged(slot, modelData);
    switch (slot) {
    case kSelectedChannelSlot:
        followSelectedChannel(modelData);
        break;
    case kUserSlot:
        // Another user can have other rights, so the menu is updated when the current user
        // changes.
        updateMenu();
        break;
    case kBankSlot:
        if (parameterInt(kBankSlot) == kRemoteBank)
            guiSystem().closeView(ownLayerName(), objectName(), true);
        break;
    default:
        break;
    }
    return UIWidgets::kResultOk;
}

void View_AbstractSettingChPatch::releasedIncDecButton(UIWidgets::PAButton* pButton)
{
    if (pButton == nullptr)
        return;
    const bool back = pButton->objectName() == QLatin1String("ChDec");
    if (!back && pButton->objectName() != QLatin1String("ChInc"))
        return;
    // Channels that isStepTarget rejects are skipped. The walk also ends when a step no longer
    // changes the channel, as at the end of a range, or when the step limit is reached.
    for (int32_t steps = 0; steps < kMaxSteps; ++steps) {
        const ZephraChInfo before = m_channel;
        back ? m_channel.decrement() : m_channel.increment();
        if (m_channel == before || isStepTarget(m_channel))
            break;
    }
    // Nothing is redrawn here: the display follows when the changed selection arrives in
    // followSelectedChannel.
    writeChannel();
}

int32_t View_AbstractSettingChPatch::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    View_AbstractSetting::eventOpen(rect, properties);
    setGeometry(rect);
    // The channel is settled before the timer starts, so the first tick already finds a valid one.
    takeChannelOnOpen(properties);
    // Zero means that no timer runs. The test keeps a second open without a close from starting
    // another timer and losing the id of the first.
    if (m_timer == 0)
        m_timer = UIWidgets::MeterClock::instance().startMeterTimer(this, kMeterInterval);
    return UIWidgets::kResultOk;
}

int32_t View_AbstractSettingChPatch::eventRefresh()
{
    View_AbstractSetting::eventRefresh();
    showChannel();
    return UIWidgets::kResultOk;
}

int32_t View_AbstractSettingChPatch::eventClose()
{
    if (m_timer != 0) {
        // The timer is stopped and its id cleared before the base closes, so a later open starts a
        // new one and a second close does nothing here.
        UIWidgets::MeterClock::instance().stopMeterTimer(m_timer);
        m_timer = 0;
    }
    return View_AbstractSetting::eventClose();
}

void View_AbstractSettingChPatch::timerEvent(QTimerEvent* event)
{
    // Only the meter timer is handled here; ticks of other timers belong to the base class.
    if (event == nullptr || event->timerId() != m_timer)
        return View_AbstractSetting::timerEvent(event);
    if (m_grid != nullptr)
        m_grid->updateMeters();
    for (Widget_AbstractPlate* plate : m_sidePlates) {
        // Hidden plates are skipped, as their meters cannot be seen.
        if (plate->isVisible())
            plate->updateMeterIndicator();
    }
}

bool View_AbstractSettingChPatch::hasContextMenu() const
{
    return true;
}

int32_t View_AbstractSettingChPatch::setDefaultFocus()
{
    // A view below another one must not take the focus, and without a grid there is nothing to
    // give it to; both cases report failure.
    if (!isTopView() || m_grid == nullptr || m_grid->scrollArea() == nullptr)
        return UIWidgets::kResultFailed;
    m_grid->scrollArea()->setFocus(Qt::OtherFocusReason);
    return UIWidgets::kResultOk;
}

} // namespace ZEPHRA
