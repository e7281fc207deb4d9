/*
 * Draws the console's tool bar and turns its service selection into opened views. The constructor
 * builds the buttons, binds model parameters to consecutive slots and attaches a painter to the
 * buttons; later model changes arrive in modelValueChanged, which opens or closes a service view,
 * refreshes the scene text or re-reads the meter sources. Opening the view starts a meter timer
 * and, where CPU load is enabled, a load timer; closing stops them. Painting is split in two: the
 * bar draws the background, the selected tab and the recorder pictures, while the buttons draw
 * their own content on top through the connected painters. Both layers depend on the cached
 * service number, so services() is the shared source for them.
 */
#include "ZephraGUI/Main/view_ToolBar.h"

#include "MMSFunc/mmsf_ISceneList.h"
#include "ModelFramework/TempModelData.h"
#include "RecPlay/Core/RecPlayData.h"
#include "RecPlay/Core/RecPlayHost.h"
#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_TextPainting.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "UI/GUIWidget/gui_MeterClock.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraCoreServices/ZephraSceneList.h"
#include "ZephraCoreServices/ZephraSceneListFacade.h"
#include "ZephraCoreServices/ZephraUserLevelFacade.h"
#include "ZephraGUI/Common/widget_FocusPulse.h"
#include "ZephraGUI/Service/RecorderItemCacheList.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "klib/Report.h"
#include "wmsg/ShowWarning.h"
#include "ZephraGUI/ZephraGUIUtil.h"

#include <QByteArray>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QRegularExpression>
#include <QTimerEvent>

#include <algorithm>

namespace ZEPHRA {

namespace {
    using namespace ToolBarLayout;

    // The order is the contract: entry i is bound to slot kServicesSlot + i in the constructor, so
    // it has to match the slot constants that modelValueChanged switches on. Inserting a path in
    // the middle shifts the slots after it.
    const char* const kSlotPaths[] = {
        "/ConsoleStatus/GUI:0/View_ToolBar:0/Tab:0/Services:0",
        "/Setup/Scene:0/LastScene:0",
        "/ConsoleSetup/Scene:0/SelectedScene:0",
        "/Setup/Scene:0/EditFlag:0",
        "/Setup/Meter:0/Input:0/Point:0",
        "/Setup/Meter:0/Output:0/Point:0",
        "/Status/USBStorage:0/ConnectStatus:0",
    };
    // These three are not bound to slots. They are looked up through a temporary binding at the
    // moment they are needed, so a change in them does not reach modelValueChanged.
    const char* const kConsoleLockPath = "/Volatile/ConsoleLock:0/Lock:0";
    const char* const kCurrentUserPath = "/StaticSetup/UserAccount:0/CurrentUserIndex:0/";
    const char* const kCpuLoadPath = "/Status/CPULoad:0/Total:0";
    const QString kServiceLayer = QStringLiteral("LayerService");
    const QString kBackground = QStringLiteral(":/ToolBar/toolbar_bg");

    // Service selection to view; null where a value has none.
    const char* const kServiceViews[] = { nullptr, "View_ServiceScene", "View_ServiceMeter", nullptr,
        "View_ServiceRecorder", "View_ServiceMonitor", "View_SettingMenu", "View_SettingLogin" };
    // Has to equal the number of entries in kServiceViews, because it is the upper bound checked
    // before that table is indexed.
    constexpr int32_t kServiceCount = 8;

    const QColor kSeparatorColour(QStringLiteral("#787878"));
    // In the coordinates of the meter button, not of the bar; paintMeter fills them as one pixel
    // wide lines.
    const QRect kSeparators[] = { QRect(0, 1, 1, 44), QRect(177, 5, 1, 40), QRect(294, 1, 1, 44) };
    const QPoint kBackgroundAt(600, 0);

    constexpr uint32_t kLabelFont = 2;
    constexpr uint32_t kSceneFont = 15;
    constexpr uint32_t kTitleFont = 12;
    constexpr int32_t kTitleSpacing = 20;
    constexpr int32_t kSceneInset = 10;
    constexpr int32_t kTitleLeft = 78;
    constexpr int32_t kTitleGap = 6;
    const QColor kSceneColourOn(QStringLiteral("#e8e8e8"));
    const QColor kSceneColourOff(QStringLiteral("#b4b4b4"));
    const QString kNoScene = QStringLiteral("???");
    // The first two numbers coincide with the service values 1 and 2, since the bar uses the
    // service number itself as the index of the tab picture to draw.
    constexpr int32_t kImageSceneOn = 1;
    constexpr int32_t kImageMeterOn = 2;
    constexpr int32_t kImageEdit = 8;
    constexpr int32_t kImageLock = 9;
    constexpr int32_t kImageUsb = 10;
    constexpr int32_t kImageTablet = 11;
    constexpr int32_t kImagePlay = 12;
    constexpr int32_t kImageRec = 13;

    constexpr double kDisabledCover = 0.7;
    constexpr double kLoadOpacity = 0.5;
    constexpr uint32_t kLoadFont = 2;
    constexpr int kCentred = 132;

    // Recorder states of the device services.
    constexpr int32_t kRecorderReady = 2;
    constexpr int32_t kModeUsbStorage = 2;
    constexpr int32_t kModeTablet = 3;
    constexpr int32_t kTabletConnected = 2;
    constexpr int32_t kPlaying = 1;
    constexpr int32_t kRecording = 2;

    // A failed binding gives 0, so a caller cannot tell it from a stored 0. The binding is
    // temporary and ends with the call, and a conversion error is not looked at.
    int32_t readInt(UIWidgets::PAWidget& widget, const char* path)
    {
        ModelFramework::TempModelData data;
        if (widget.bindTempModelData(data, QString::fromLatin1(path)) != UIWidgets::kResultOk || data.get() == nullptr)
            return 0;
        int32_t error = 0;
        return data.getValue(0, nullptr, &error).toInt();
    }
} // namespace

// The order of the steps matters: the buttons have to exist before connectButtons walks the
// children, and the sampler has to be decided by then, because its presence settles whether the
// CPU button is painted or hidden.
View_ToolBar::View_ToolBar(UIWidgets::ViewInfo* viewInfo, QWidget* parent, const QString& cpuStatPath)
    : UIWidgets::View(viewInfo, parent)
    , m_blink(2000, this)
{
    setObjectName(QStringLiteral("View_ToolBar"));
    // Without view info there is no layer to take the size from, and the widget keeps its default
    // size.
    if (viewInfo != nullptr)
        setFixedSize(guiSystem().layer(viewInfo->layerName()).rect().size());
    setUpFocusPulse(m_blink, nullptr);

    ZephraWidgetFactory factory;
    if (factory.build(this, ToolBarLayout::buttons()) != UIWidgets::kResultOk)
        K_DBGBRK();
    if (ZephraProductInfo::getInstance().isCpuLoadEnabled())
        m_sampler = std::make_unique<CpuLoadSampler>(cpuStatPath);
    connectButtons();

    if (m_recorder.getHost()->addCallback(this) != 0)
        K_DBGBRK();
    ZephraSceneFacade::instance().addCallback(this);
    // Slots are numbered upward from kServicesSlot, which ties them to the order of the path
    // table.
    for (uint32_t i = 0; i < sizeof kSlotPaths / sizeof kSlotPaths[0]; ++i)
        setParameterName(QString::fromLatin1(kSlotPaths[i]), kServicesSlot + i, false);

    UIWidgets::ResourceCache& cache = UIWidgets::ResourceCache::instance();
    cache.registerPixmap(kBackground, true);
    m_background = cache.pixmap(kBackground);
    // The pictures the bar draws as they are named: the tabs' and the recorder's.
    for (const int32_t index : { 1, 2, 3, 4, 5, 6, 7, kImageUsb, kImageTablet, kImagePlay, kImageRec }) {
        const Image* entry = image(index);
        // A picture that is not loaded stays a null pixmap. Its area is then empty, so drawPicture
        // skips it without a separate test.
        if (entry != nullptr && entry->path != nullptr)
            m_pictures[static_cast<size_t>(index)] = cache.pixmap(QString::fromLatin1(entry->path));
    }
    if (isEditor()) {
        if (auto* access = findChild<UIWidgets::PAButton*>(QStringLiteral("Access")))
            access->setClickable(false);
    }
    connect(this, &View_ToolBar::updated, this, QOverload<>::of(&QWidget::update));
}

// The constructor handed this object to both the scene facade and the recorder host; it has to be
// withdrawn from both here, or they would be left with a pointer to a destroyed view.
View_ToolBar::~View_ToolBar()
{
    ZephraSceneFacade::instance().removeCallback(this);
    m_recorder.getHost()->removeCallback(this);
}

bool View_ToolBar::isEditor()
{
    return ZephraProductInfo::getInstance().getApplicationType() == ZephraProductInfo::kEditor;
}

// Sorts the direct child buttons into three groups: the CPU button, buttons with a painter of
// their own, and the rest. The rest get the disabled cover and also repaint the bar when their
// state changes. The confirmation handler is connected before this split, so it applies to all
// three groups.
void View_ToolBar::connectButtons()
{
    using Painter = void (View_ToolBar::*)(UIWidgets::PAWidget&, QPaintEvent&, bool&);
    const struct {
        const char* name;
        Painter painter;
    } painters[] = { { "Scene", &View_ToolBar::paintScene }, { "Meter", &View_ToolBar::paintMeter },
        { "Access", &View_ToolBar::paintAccess }, { "Oscillator", &View_ToolBar::paintOscillator },
        { "DAWRemote", &View_ToolBar::paintDAWRemote }, { "Cue", &View_ToolBar::paintCue } };
    for (UIWidgets::PAButton* button : findChildren<UIWidgets::PAButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        connect(button, &UIWidgets::PAButton::confirmStateChange, this, &View_ToolBar::confirmStateChangeEvent);
        const QString name = button->objectName();
        // The CPU button is usable only with a sampler. Without one it is hidden rather than left
        // showing an old value.
        if (name == QLatin1String("CpuMeter")) {
            m_cpuButton = button;
            if (m_sampler != nullptr)
                connect(button, &UIWidgets::PAWidget::delegatePaintEvent, this, &View_ToolBar::paintCpuMeter);
            else
                button->hide();
            continue;
        }
        // Matching is by object name, so renaming a button in the layout silently moves it to the
        // group with the plain cover.
        const auto own = std::find_if(std::begin(painters), std::end(painters),
            [&name](const auto& row) { return name == QLatin1String(row.name); });
        if (own != std::end(painters)) {
            connect(button, &UIWidgets::PAWidget::delegatePaintEvent, this, own->painter);
            continue;
        }
        connect(button, &UIWidgets::PAWidget::delegatePaintEvent, this, &View_ToolBar::paintIgnore);
        connect(button, &UIWidgets::PAButton::stateChanged, this, &View_ToolBar::stateChanged);
    }
    m_meterButton = findChild<UIWidgets::PAButton*>(QStringLiteral("Meter"));
    // The scene button is the connection's context object, so the lambda with its raw pointer is
    // dropped when the button is destroyed. The blink asks for a repaint on the next frame instead
    // of painting at once.
    if (auto* scene = findChild<UIWidgets::PAButton*>(QStringLiteral("Scene")))
        connect(&m_blink, &QTimeLine::valueChanged, scene,
            [scene](qreal) { UIWidgets::MeterClock::instance().updateOnNextFrame(scene); });
}

void View_ToolBar::repaintButton(const char* name)
{
    if (auto* button = findChild<UIWidgets::PAButton*>(QString::fromLatin1(name)))
        button->update();
}

int32_t View_ToolBar::services() const
{
    // Read on every meter tick and frame: the parameter is read again only when it was told to
    // have changed (or bound anew).
    ModelFramework::IModelData* data = modelData(kServicesSlot);
    // Two things make the cache stale: modelValueChanged clearing the known flag, and the slot now
    // holding a different data object, which catches a rebinding even when no change was reported.
    if (!m_servicesKnown || data != m_servicesData) {
        m_services = parameterInt(kServicesSlot);
        m_servicesData = data;
        m_servicesKnown = true;
    }
    return m_services;
}

int32_t View_ToolBar::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    // A timer id of 0 means not running. Testing it keeps a second open without a close from
    // starting another timer whose id would be lost.
    if (m_meterTimer == 0)
        m_meterTimer = UIWidgets::MeterClock::instance().startMeterTimer(this, kMeterTickMs);
    if (m_sampler != nullptr) {
        if (m_loadTimer == 0)
            m_loadTimer = startTimer(kLoadTickMs, Qt::CoarseTimer);
        // Forgets the load of the previous opening, so an equal first reading is not mistaken for
        // an unchanged display.
        m_lastLoad = CpuLoadSampler::kNoLoad;
    }
    if (isEditor()) {
        // Disabled buttons are darkened by paintIgnore, so in the editor these two appear dimmed
        // as well as inactive.
        for (const char* name : { "Recorder", "AccountAndMessage" }) {
            if (auto* button = findChild<UIWidgets::PAButton*>(QString::fromLatin1(name)))
                button->setEnabled(false);
        }
    }
    return UIWidgets::View::eventOpen(rect, properties);
}

// Resetting the ids to 0 is what allows the next eventOpen to start the timers again; it also
// keeps timerEvent from matching an old id.
int32_t View_ToolBar::eventClose()
{
    UIWidgets::MeterClock::instance().stopMeterTimer(m_meterTimer);
    m_meterTimer = 0;
    if (m_loadTimer != 0)
        killTimer(m_loadTimer);
    m_loadTimer = 0;
    return UIWidgets::View::eventClose();
}

int32_t View_ToolBar::eventRefresh()
{
    refreshSceneText();
    refreshMeterSources();
    return UIWidgets::kResultOk;
}

// After a recall the selected scene is set back to the last scene, which makes the two equal and
// so ends the blinking. The base class sees every notification first, and its result is returned
// in both cases.
int32_t View_ToolBar::eventNotify(const QVariantMap& properties)
{
    const int32_t result = UIWidgets::View::eventNotify(properties);
    if (properties.value(QStringLiteral("_NotificationType")).toString() != QLatin1String("_Recalled"))
        return result;
    if (ModelFramework::IModelData* selected = modelData(kSelectedSceneSlot))
        selected->setValue(parameterValue(kLastSceneSlot), 0);
    refreshSceneText();
    return result;
}

// Value 0 closes whatever is on the service layer. Other values are looked up in kServiceViews: 2
// opens View_ServiceMeter, while 3 has no view and fails, as do -1 and 8, which lie outside the
// table.
int32_t View_ToolBar::openService(int32_t service)
{
    if (service == 0)
        return guiSystem().closeView(kServiceLayer, QString(), true);
    if (service < 0 || service >= kServiceCount || kServiceViews[service] == nullptr)
        return UIWidgets::kResultFailed;
    return guiSystem().openView(QString::fromLatin1(kServiceViews[service]), QVariantMap(), true);
}

int32_t View_ToolBar::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    UIWidgets::View::modelValueChanged(slot, modelData);
    int32_t result = UIWidgets::kResultOk;
    switch (slot) {
    case kServicesSlot:
        // Cleared before anything else in this case, so that the repaint requested below reads the
        // new service instead of the cached one.
        m_servicesKnown = false;
        if (modelData == nullptr) {
            result = UIWidgets::kResultFailed;
        } else {
            uint8_t origin = 0;
            int32_t error = 0;
            const int32_t service = modelData->getValue(0, &origin, &error).toInt();
            // A write marked with the quiet origin changes which tab is lit but leaves the views
            // as they are; other writes also open or close a view.
            if (origin != kQuietOrigin)
                result = openService(service);
        }
        update();
        return result;
    // A newly loaded scene also becomes the selected one, so a selection still pending is dropped
    // and the number stops blinking.
    case kLastSceneSlot:
        if (ModelFramework::IModelData* selected = this->modelData(kSelectedSceneSlot))
            selected->setValue(parameterValue(kLastSceneSlot), 0);
        return refreshSceneText();
    case kSelectedSceneSlot:
    case kEditFlagSlot:
        return refreshSceneText();
    case kInputPointSlot:
    case kOutputPointSlot:
        result = refreshMeterSources();
        update();
        return result;
    default:
        update();
        return result;
    }
}

// Chooses the scene number to show and whether it blinks. With last A01 and selected A02 the text
// is A02 and blinks, as a choice not yet loaded. With selected empty or also A01 it is A01 and
// steady. If both are empty, the placeholder is shown.
int32_t View_ToolBar::refreshSceneText()
{
    auto* scene = findChild<UIWidgets::PAButton*>(QStringLiteral("Scene"));
    if (scene == nullptr)
        return UIWidgets::kResultFailed;
    const QString last = ZephraGUIUtil::textOfValue(parameterValue(kLastSceneSlot));
    const QString selected = ZephraGUIUtil::textOfValue(parameterValue(kSelectedSceneSlot));
    if (selected.isEmpty() || selected == last) {
        m_sceneText = last.isEmpty() ? kNoScene : last;
        if (m_blink.state() == QTimeLine::Running) {
            m_blink.stop();
            // Stopping alone would freeze the pulse where it was and could leave the number
            // dimmed; going back to time 0 restores the start of the pulse.
            m_blink.setCurrentTime(0);
        }
    } else {
        m_sceneText = selected;
        // Started only when idle, so further scene changes during a pending selection do not
        // restart the pulse.
        if (m_blink.state() != QTimeLine::Running)
            m_blink.start();
    }
    scene->update();
    return UIWidgets::kResultOk;
}

// Both points are passed together even when one of them changed, so the meters always get a
// complete pair.
int32_t View_ToolBar::refreshMeterSources()
{
    return m_meters.refreshSources(parameterInt(kInputPointSlot), parameterInt(kOutputPointSlot));
}

// Looks the picture up by path on each call, because the suffix selects a variant such as "_on" or
// "_off"; drawPicture uses the pixmaps held since construction instead. An entry without a path
// draws nothing and still counts as success; only an unknown index fails.
int32_t View_ToolBar::drawImage(QPainter& painter, int32_t index, const QString& suffix) const
{
    const Image* entry = image(index);
    if (entry == nullptr)
        return UIWidgets::kResultFailed;
    if (entry->path != nullptr)
        UIWidgets::paintImage(painter, QPoint(entry->x, entry->y), QString::fromLatin1(entry->path) + suffix);
    return UIWidgets::kResultOk;
}

int32_t View_ToolBar::notifyRecPlay(int32_t type)
{
    // Possibly from the recorder's thread: the signal reaches the repaint queued.
    if (type >= 2 && type <= 5)
        emit updated();
    return 0;
}

void View_ToolBar::sceneStateChanged()
{
    update();
}

void View_ToolBar::stateChanged(UIWidgets::PAButton*)
{
    update();
}

// Vetoes a button press while the console is locked. The flag is written only to refuse, so a
// press that is not locked keeps whatever answer it came with.
void View_ToolBar::confirmStateChangeEvent(UIWidgets::PAButton*, bool& accept)
{
    bool locked = ZephraUserLevelFacade().getStartupLock() != 0;
    // The editor only opens views from the tabs; its writes stay filtered by the model.
    if (!isEditor())
        locked = locked || readInt(*this, kConsoleLockPath) == 1 || readInt(*this, kCurrentUserPath) == 1;
    if (!locked)
        return;
    accept = false;
    showWarning("WMID_LOGIN_ERROR");
}

// Two of the timers belong to this class and are handled here; an id that matches neither goes to
// the base class.
void View_ToolBar::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_meterTimer) {
        tickMeters();
        return;
    }
    if (event->timerId() == m_loadTimer) {
        takeLoadSample();
        return;
    }
    UIWidgets::View::timerEvent(event);
}

// Repaints just the part of the meter button that changed since the last tick. An empty region
// requests no paint at all, which keeps a steady signal cheap.
void View_ToolBar::tickMeters()
{
    if (m_meterButton == nullptr)
        return;
    const QRegion changed = m_meters.takeChanges(services(), m_meterButton->rect());
    if (!changed.isEmpty())
        m_meterButton->update(changed);
}

// Takes a reading, publishes it to the model and repaints the button when the number differs. The
// model holds tenths of a percent: a reading of 45 is stored as 450, and paintCpuMeter divides it
// by 10 again.
void View_ToolBar::takeLoadSample()
{
    if (m_sampler == nullptr)
        return;
    const int32_t previous = m_lastLoad;
    m_lastLoad = m_sampler->sample();
    // A reading of 0 or less is neither published nor painted, so the previous figure stays on
    // screen. It is still remembered, so the next positive reading counts as a change.
    if (m_lastLoad <= 0)
        return;
    ModelFramework::TempModelData total;
    if (bindTempModelData(total, QString::fromLatin1(kCpuLoadPath)) == UIWidgets::kResultOk && total.get() != nullptr)
        total.setValue(KVariant(m_lastLoad * 10), 0);
    if (m_cpuButton != nullptr && m_lastLoad != previous)
        m_cpuButton->update();
}

// An unknown index gives a null rectangle, which intersects no region. drawPicture relies on this
// to avoid indexing the picture array with it.
QRect View_ToolBar::pictureArea(int32_t index) const
{
    const Image* entry = image(index);
    if (entry == nullptr)
        return QRect();
    return QRect(QPoint(entry->x, entry->y), m_pictures[static_cast<size_t>(index)].size());
}

void View_ToolBar::drawPicture(QPainter& painter, int32_t index, const QRegion& exposed) const
{
    const QRect area = pictureArea(index);
    if (exposed.intersects(area))
        painter.drawPixmap(area.topLeft(), m_pictures[static_cast<size_t>(index)]);
}

void View_ToolBar::paintEvent(QPaintEvent* event)
{
    // A meter frame of a zoomed view repaints a pixel round the meter key as well: only the
    // pictures that reach there are drawn.
    const QRegion& exposed = event->region();
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (exposed.intersects(QRect(kBackgroundAt, m_background.size())))
        painter.drawPixmap(kBackgroundAt, m_background);
    const int32_t service = services();
    // The service value doubles as the picture index. Value 0 means no service is open, so no tab
    // is lit.
    if (service >= 1 && service < kServiceCount)
        drawPicture(painter, service, exposed);
    paintRecorder(painter, exposed);
}

void View_ToolBar::paintRecorder(QPainter& painter, const QRegion& exposed)
{
    const int32_t pictures[] = { kImageUsb, kImageTablet, kImagePlay, kImageRec };
    // Tested against all four possible places before the recorder is asked anything, so a frame
    // that touches none of them costs no state queries.
    const bool reached = std::any_of(std::begin(pictures), std::end(pictures),
        [this, &exposed](int32_t index) { return exposed.intersects(pictureArea(index)); });
    if (!reached || !RecorderItemCacheList::getInstance()->hasUsableMedium())
        return;
    RecPlay::RecPlayData* state = m_recorder.getRecPlayData();
    if (state == nullptr || state->getDeviceKind() != kRecorderReady)
        return;
    const int32_t mode = state->getMode();
    if (mode == kModeUsbStorage) {
        drawPicture(painter, kImageUsb, exposed);
        const int32_t transport = state->getTransport();
        // Play and record exclude each other, and other transport states show the storage picture
        // alone. The tablet mode has no transport picture.
        if (transport == kPlaying)
            drawPicture(painter, kImagePlay, exposed);
        else if (transport == kRecording)
            drawPicture(painter, kImageRec, exposed);
    } else if (mode == kModeTablet && state->getiOSConnectStatus() == kTabletConnected) {
        drawPicture(painter, kImageTablet, exposed);
    }
}

// Covers a disabled button with black at 70 percent opacity; an enabled one gets nothing drawn
// over it.
void View_ToolBar::paintIgnore(UIWidgets::PAWidget& widget, QPaintEvent&, bool&)
{
    if (widget.isEnabled())
        return;
    QPainter painter(&widget);
    painter.setOpacity(kDisabledCover);
    painter.fillRect(widget.rect(), Qt::black);
}

void View_ToolBar::paintIndicator(UIWidgets::PAWidget& widget, bool on, const char* image)
{
    if (!on)
        return;
    QPainter painter(&widget);
    UIWidgets::paintImage(painter, QPoint(0, 0), QString::fromLatin1(image));
}

void View_ToolBar::paintAccess(UIWidgets::PAWidget& widget, QPaintEvent&, bool&)
{
    paintIndicator(widget, !isEditor() && widget.parameterInt(0) >= 3, ":/ToolBar/toolBar_indic_access");
}

void View_ToolBar::paintOscillator(UIWidgets::PAWidget& widget, QPaintEvent&, bool&)
{
    paintIndicator(widget, widget.parameterInt(0) == 1, ":/ToolBar/toolBar_indic_oscillator");
}

void View_ToolBar::paintDAWRemote(UIWidgets::PAWidget& widget, QPaintEvent&, bool&)
{
    paintIndicator(widget, widget.parameterInt(0) == 1, ":/ToolBar/toolBar_indic_daw");
}

void View_ToolBar::paintCue(UIWidgets::PAWidget& widget, QPaintEvent&, bool&)
{
    paintIndicator(widget, isEditor() && widget.parameterInt(0) != 0, ":/ToolBar/toolBar_indic_cue");
}

// Shows the load read back from the model instead of m_lastLoad. Integer division comes before the
// colour choice: a stored 599 gives 59 and stays white, 600 gives 60 and turns yellow, 900 gives
// 90 and turns red. If the value cannot be bound, -1 is shown in white.
void View_ToolBar::paintCpuMeter(UIWidgets::PAWidget& widget, QPaintEvent&, bool&)
{
    int32_t load = -1;
    QColor colour(Qt::white);
    ModelFramework::TempModelData total;
    if (bindTempModelData(total, QString::fromLatin1(kCpuLoadPath)) == UIWidgets::kResultOk && total.get() != nullptr) {
        int32_t error = 0;
        load = total.getValue(0, nullptr, &error).toInt() / 10;
        colour = load < 60 ? QColor(Qt::white) : load < 90 ? QColor(Qt::yellow) : QColor(Qt::red);
    }
    QPainter painter(&widget);
    painter.setOpacity(kLoadOpacity);
    UIWidgets::paintImage(painter, QPoint(0, 0), QStringLiteral(":/ToolBar/toolBar_base_gray"));
    UIWidgets::paintText(painter, widget.rect(), QStringLiteral("CPU: %1").arg(load, 3), kLoadFont, colour, kCentred,
        -1, nullptr, false);
}

// The layers go from back to front: black, the lit tab picture, the meters, then the separators,
// which have to come last to stay visible over the meters.
void View_ToolBar::paintMeter(UIWidgets::PAWidget& widget, QPaintEvent& event, bool&)
{
    // A meter frame exposes the meters that changed: only they are drawn over the ground.
    const QRegion& exposed = event.region();
    QPainter painter(&widget);
    painter.fillRect(widget.rect(), Qt::black);
    if (services() == 2)
        drawPicture(painter, kImageMeterOn, exposed);
    m_meters.paint(painter, exposed);
    for (const QRect& line : kSeparators)
        painter.fillRect(line, kSeparatorColour);
}

// Returns the title unchanged if it fits, otherwise split into two lines. If "Grand Hall Evening"
// is elided to "Grand Hall E…", the break position is 12 and the last space before it is at 10,
// giving "Grand Hall" and "Evening". Without a space, "Introduction" elided to "Introd…" breaks at
// 6 into "Introd" and "uction".
QString View_ToolBar::titleLines(const QString& title, int32_t width)
{
    const QFontMetrics metrics(UIWidgets::ResourceCache::instance().font(kTitleFont));
    const QString elided = metrics.elidedText(title, Qt::ElideRight, width);
    if (elided == title)
        return title;
    // The elided text ends in the ellipsis; the line breaks where it would have gone, or at the
    // last space before, so that no word is split. A second line too long ends in "..".
    int breakAt = std::max(0, elided.size() - 1);
    const int space = breakAt > 0 ? title.lastIndexOf(QLatin1Char(' '), breakAt) : -1;
    // The space itself is skipped so that the second line does not start with it. A space at
    // position 0 does not count, as breaking there would leave the first line empty.
    const int restFrom = space > 0 ? space + 1 : breakAt;
    if (space > 0)
        breakAt = space;
    return title.left(breakAt) + QLatin1Char('\n')
        + UIWidgets::elideText(title.mid(restFrom), kTitleFont, width, QStringLiteral(".."));
}

// Finds a scene's title and protection by its name. A letter and exactly two digits are required:
// A05 is looked up in list 0, B12 in list 1, and A5 or C01 is refused. The outputs are left
// untouched when it returns false.
bool View_ToolBar::sceneInfo(const QString& name, QString& title, bool& protect) const
{
    static const QRegularExpression bankA(QStringLiteral("^A\\d{2}$"));
    static const QRegularExpression bankB(QStringLiteral("^B\\d{2}$"));
    const int32_t bank = bankA.match(name).hasMatch() ? 0 : bankB.match(name).hasMatch() ? 1 : -1;
    if (bank < 0)
        return false;
    ZephraSceneList* list = ZephraSceneListFacade().getSceneList(bank);
    if (list == nullptr)
        return false;
    // Kept in a named variable because the lookup receives a pointer into its buffer.
    const QByteArray key = name.toLatin1();
    const MMSFUNC::ListItemHandle handle = list->getHandleByKey(key.constData());
    if (!handle.isValid())
        return false;
    KVariant value;
    if (list->getInfo(handle, "Info/Title", nullptr, 0, value, 0) == 0)
        title = ZephraGUIUtil::textOfValue(value);
    // A failed query counts as not protected. The title, in contrast, keeps the caller's value if
    // its query fails.
    protect = list->getInfo(handle, "Info/Protect", nullptr, 0, value, 0) == 0 && value.toInt() != 0;
    return true;
}

// Draws nothing for a text that is not a bank name, which includes the placeholder. The lock mark
// needs a scene found in the list, whereas the edit mark depends on the edit flag alone.
void View_ToolBar::paintSceneTitle(QPainter& painter, const QRect& area, const QString& suffix)
{
    static const QRegularExpression bankName(QStringLiteral("^[AB]\\d{2}$"));
    if (!bankName.match(m_sceneText).hasMatch())
        return;
    QString title;
    bool protect = false;
    if (sceneInfo(m_sceneText, title, protect)) {
        painter.setPen(QPen(painter.pen().color(), 1));
        // Right of the scene number, which in its large font may reach past the usual start.
        const int numberRight = kSceneInset
            + QFontMetrics(UIWidgets::ResourceCache::instance().font(kSceneFont)).horizontalAdvance(m_sceneText);
        // The title starts at 78 unless the number needs more room: a number 70 pixels wide ends
        // at 80, so the title moves to 86. The right side keeps 25 pixels free.
        const QRect box = area.adjusted(std::max(kTitleLeft, numberRight + kTitleGap), 0, -25, 0);
        const QString lines = titleLines(title, box.width());
        const QColor colour = painter.pen().color();
        // A line break in the result tells that the title was split; two lines start at the top
        // with fixed spacing, while a single one is centred vertically.
        if (lines.contains(QLatin1Char('\n')))
            UIWidgets::paintText(painter, box, lines, kTitleFont, colour,
                Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere, kTitleSpacing, nullptr, false);
        else
            UIWidgets::paintText(
                painter, box, lines, kTitleFont, colour, Qt::AlignLeft | Qt::AlignVCenter, -1, nullptr, false);
        if (protect)
            drawImage(painter, kImageLock, suffix);
    }
    if (parameterInt(kEditFlagSlot) != 0)
        drawImage(painter, kImageEdit, suffix);
}

void View_ToolBar::paintScene(UIWidgets::PAWidget& widget, QPaintEvent&, bool&)
{
    QPainter painter(&widget);
    const QRect area = widget.rect();
    const bool selected = services() == 1;
    const QColor colour = selected ? kSceneColourOn : kSceneColourOff;
    const QString suffix = selected ? QStringLiteral("_on") : QStringLiteral("_off");
    if (selected)
        drawImage(painter, kImageSceneOn);
    else
        painter.fillRect(area, Qt::black);
    painter.setPen(colour);
    const QRect text = area.adjusted(kSceneInset, 0, 0, 0);
    UIWidgets::paintText(painter, text.translated(0, -2), QStringLiteral("SCENE"), kLabelFont, colour,
        Qt::AlignLeft | Qt::AlignTop, -1, nullptr, false);
    const double before = painter.opacity();
    // Maps the blink value to an opacity between 1.0 and 0.3, so the number never disappears: 0
    // gives 1.0, 0.5 gives 0.65 and 1 gives 0.3.
    painter.setOpacity((1.0 - m_blink.currentValue()) * 0.7 + 0.3);
    // The number's glyphs end a pixel above the tab's bottom edge: the large face would reach past it.
    QRect number = text.translated(0, 2);
    // For a tab 46 pixels high the bottom is 45 and the limit 44; text reaching down to 47
    // overflows by 3 and is moved up by 3. Text that fits is not moved.
    const int overflow
        = UIWidgets::textBounds(number, m_sceneText, kSceneFont, Qt::AlignLeft | Qt::AlignTop).bottom() - (area.bottom() - 1);
    if (overflow > 0)
        number.translate(0, -overflow);
    UIWidgets::paintText(painter, number, m_sceneText, kSceneFont, colour, Qt::AlignLeft | Qt::AlignTop, -1, nullptr,
        false);
    // Restored so that the title and its marks do not pulse along with the number.
    painter.setOpacity(before);
    paintSceneTitle(painter, area, suffix);
}

} // namespace ZEPHRA
