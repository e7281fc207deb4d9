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
#include "ZephraCore/ZephraMeterPool.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraCoreServices/ZephraSceneList.h"
#include "ZephraCoreServices/ZephraSceneListFacade.h"
#include "ZephraCoreServices/ZephraUserLevelFacade.h"
#include "ZephraGUI/Common/widget_FocusPulse.h"
#include "ZephraGUI/Common/widget_Meter.h"
#include "ZephraGUI/Service/RecorderItemCacheList.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "klib/Report.h"
#include "meterpool/MeterGroup.h"
#include "wmsg/ShowWarning.h"
#include "ZephraGUI/ZephraGUIUtil.h"

#include <QByteArray>
#include <QFontMetrics>
#include <QPainter>
#include <QRegion>
#include <QRegularExpression>
#include <QTimerEvent>

#include <algorithm>

namespace ZEPHRA {

namespace {
    using namespace ToolBarLayout;

    const char* const kSlotPaths[] = {
        "/ConsoleStatus/GUI:0/View_ToolBar:0/Tab:0/Services:0",
        "/Setup/Scene:0/LastScene:0",
        "/ConsoleSetup/Scene:0/SelectedScene:0",
        "/Setup/Scene:0/EditFlag:0",
        "/Setup/Meter:0/Input:0/Point:0",
        "/Setup/Meter:0/Output:0/Point:0",
        "/Status/USBStorage:0/ConnectStatus:0",
    };
    const char* const kConsoleLockPath = "/Volatile/ConsoleLock:0/Lock:0";
    const char* const kCurrentUserPath = "/StaticSetup/UserAccount:0/CurrentUserIndex:0/";
    const char* const kCpuLoadPath = "/Status/CPULoad:0/Total:0";
    const QString kServiceLayer = QStringLiteral("LayerService");
    const QString kBackground = QStringLiteral(":/ToolBar/toolbar_bg");

    // Service selection to view; null where a value has none.
    const char* const kServiceViews[] = { nullptr, "View_ServiceScene", "View_ServiceMeter", nullptr,
        "View_ServiceRecorder", "View_ServiceMonitor", "View_SettingMenu", "View_SettingLogin" };
    constexpr int32_t kServiceCount = 8;

    // Meter images: lit, over, unlit, over unlit; mono then stereo of each.
    enum MeterImage { kLit, kLitStereo, kOver, kOverStereo, kUnlit, kUnlitStereo, kOverOff, kOverOffStereo };
    const char* const kMeterImagePaths[] = { ":/ToolBar/toolbar_meter_mono", ":/ToolBar/toolbar_meter_stereo",
        ":/ToolBar/toolbar_meter_over_mono", ":/ToolBar/toolbar_meter_over_stereo",
        ":/ToolBar/toolbar_meter_mono_off", ":/ToolBar/toolbar_meter_stereo_off",
        ":/ToolBar/toolbar_meter_over_mono_off", ":/ToolBar/toolbar_meter_over_stereo_off" };
    constexpr int32_t kMeterPixels = 32;
    constexpr int32_t kMeterTop = 12;
    constexpr int32_t kMeterBottom = 44;
    constexpr int32_t kOverTop = 5;
    constexpr int32_t kOverHeight = 4;
    constexpr uint8_t kOverLevel = 127;
    const QColor kSeparatorColour(QStringLiteral("#787878"));
    const QRect kSeparators[] = { QRect(0, 1, 1, 44), QRect(177, 5, 1, 40), QRect(294, 1, 1, 44) };
    // Meter point settings 0..2 to tap points.
    const int32_t kInputPoints[] = { 2, 19, 20 };
    const int32_t kOutputPoints[] = { 4, 19, 20 };
    constexpr int32_t kPointSettings = 3;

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

    // The lit height of a level: the table's entry, its last one past its end, 0 without a table.
    // Beside the lit height (at most kMeterPixels) in a meter's picture byte.
    constexpr int32_t kOverBit = 0x40;

    int32_t meterWidth(bool stereo)
    {
        return stereo ? 4 : 5;
    }

    int32_t litHeight(const std::vector<uint16_t>& table, uint8_t level)
    {
        if (table.empty())
            return 0;
        const size_t index = std::min(static_cast<size_t>(level), table.size() - 1);
        return std::min<int32_t>(table[index], kMeterPixels);
    }

    std::vector<uint16_t> levelTableOf(int32_t meterType)
    {
        const MeterStyle& style = Widget_Meter::meterStyle(meterType);
        if (style.levelTable == nullptr)
            return {};
        return std::vector<uint16_t>(style.levelTable, style.levelTable + style.tableLength);
    }

    int32_t readInt(UIWidgets::PAWidget& widget, const char* path)
    {
        ModelFramework::TempModelData data;
        if (widget.bindTempModelData(data, QString::fromLatin1(path)) != UIWidgets::kResultOk || data.get() == nullptr)
            return 0;
        int32_t error = 0;
        return data.getValue(0, nullptr, &error).toInt();
    }
} // namespace

View_ToolBar::View_ToolBar(UIWidgets::ViewInfo* viewInfo, QWidget* parent, const QString& cpuStatPath)
    : UIWidgets::View(viewInfo, parent)
    , m_blink(2000, this)
{
    setObjectName(QStringLiteral("View_ToolBar"));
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
    for (uint32_t i = 0; i < sizeof kSlotPaths / sizeof kSlotPaths[0]; ++i)
        setParameterName(QString::fromLatin1(kSlotPaths[i]), kServicesSlot + i, false);

    m_levelTables[0] = levelTableOf(1);
    m_levelTables[1] = levelTableOf(2);
    for (int32_t group = 0; group < kMeterGroupCount; ++group) {
        m_meterPositions[static_cast<size_t>(group)] = ToolBarLayout::meterPositions(group);
        m_meterBlocks[static_cast<size_t>(group)] = ZephraMeterPool::kNoCategory;
    }
    UIWidgets::ResourceCache::instance().registerPixmap(kBackground, true);
    for (size_t i = 0; i < m_meterImages.size(); ++i) {
        m_meterImages[i] = QString::fromLatin1(kMeterImagePaths[i]);
        UIWidgets::ResourceCache::instance().registerPixmap(m_meterImages[i], true);
    }
    if (isEditor()) {
        if (auto* access = findChild<UIWidgets::PAButton*>(QStringLiteral("Access")))
            access->setClickable(false);
    }
    connect(this, &View_ToolBar::updated, this, QOverload<>::of(&QWidget::update));
}

View_ToolBar::~View_ToolBar()
{
    ZephraSceneFacade::instance().removeCallback(this);
    m_recorder.getHost()->removeCallback(this);
}

bool View_ToolBar::isEditor()
{
    return ZephraProductInfo::getInstance().getApplicationType() == ZephraProductInfo::kEditor;
}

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
        if (name == QLatin1String("CpuMeter")) {
            m_cpuButton = button;
            if (m_sampler != nullptr)
                connect(button, &UIWidgets::PAWidget::delegatePaintEvent, this, &View_ToolBar::paintCpuMeter);
            else
                button->hide();
            continue;
        }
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
    return parameterInt(kServicesSlot);
}

int32_t View_ToolBar::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    if (m_meterTimer == 0)
        m_meterTimer = UIWidgets::MeterClock::instance().startMeterTimer(this, kMeterTickMs);
    if (m_sampler != nullptr) {
        if (m_loadTimer == 0)
            m_loadTimer = startTimer(kLoadTickMs, Qt::CoarseTimer);
        m_lastLoad = CpuLoadSampler::kNoLoad;
    }
    if (isEditor()) {
        for (const char* name : { "Recorder", "AccountAndMessage" }) {
            if (auto* button = findChild<UIWidgets::PAButton*>(QString::fromLatin1(name)))
                button->setEnabled(false);
        }
    }
    return UIWidgets::View::eventOpen(rect, properties);
}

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
        if (modelData == nullptr) {
            result = UIWidgets::kResultFailed;
        } else {
            uint8_t origin = 0;
            int32_t error = 0;
            const int32_t service = modelData->getValue(0, &origin, &error).toInt();
            if (origin != kQuietOrigin)
                result = openService(service);
        }
        update();
        return result;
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
            m_blink.setCurrentTime(0);
        }
    } else {
        m_sceneText = selected;
        if (m_blink.state() != QTimeLine::Running)
            m_blink.start();
    }
    scene->update();
    return UIWidgets::kResultOk;
}

int32_t View_ToolBar::refreshMeterSources()
{
    const int32_t input = parameterInt(kInputPointSlot);
    const int32_t output = parameterInt(kOutputPointSlot);
    int32_t result = UIWidgets::kResultOk;
    for (int32_t group = 0; group < kMeterGroupCount; ++group) {
        const MeterSource& source = meterSource(group);
        const int32_t setting = source.outputSide ? output : input;
        int32_t point = source.fixedPoint;
        if (point < 0) {
            if (setting < 0 || setting >= kPointSettings) {
                result = UIWidgets::kResultFailed;
                continue;
            }
            point = source.outputSide ? kOutputPoints[setting] : kInputPoints[setting];
        }
        m_meterBlocks[static_cast<size_t>(group)] = ZephraMeterPool::getMeterIndex(source.poolGroup, point);
    }
    return result;
}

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

void View_ToolBar::tickMeters()
{
    // Offline, in silence and between two lit pixels nothing moves: the tick then paints
    // nothing; otherwise the meters that changed.
    meterPicture(m_meterReading, m_meterPlaces);
    if (m_meterButton == nullptr || m_meterReading == m_meterPicture)
        return;
    QRegion changed;
    const bool sameLayout = m_meterReading.size() == m_meterPicture.size();
    for (size_t i = 0; i < m_meterReading.size(); ++i) {
        if (sameLayout && m_meterReading[i] == m_meterPicture[i])
            continue;
        const QRect& place = m_meterPlaces[i];
        if (!sameLayout || place.isEmpty()) {
            changed = m_meterButton->rect();
            break;
        }
        changed += place;
    }
    m_meterPicture.swap(m_meterReading);
    m_meterButton->update(changed);
}

void View_ToolBar::takeLoadSample()
{
    if (m_sampler == nullptr)
        return;
    const int32_t previous = m_lastLoad;
    m_lastLoad = m_sampler->sample();
    if (m_lastLoad <= 0)
        return;
    ModelFramework::TempModelData total;
    if (bindTempModelData(total, QString::fromLatin1(kCpuLoadPath)) == UIWidgets::kResultOk && total.get() != nullptr)
        total.setValue(KVariant(m_lastLoad * 10), 0);
    if (m_cpuButton != nullptr && m_lastLoad != previous)
        m_cpuButton->update();
}

void View_ToolBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    UIWidgets::paintImage(painter, QPoint(600, 0), kBackground);
    const int32_t service = services();
    if (service >= 1 && service < kServiceCount)
        drawImage(painter, service);
    paintRecorder(painter);
}

void View_ToolBar::paintRecorder(QPainter& painter)
{
    if (!RecorderItemCacheList::getInstance()->hasUsableMedium())
        return;
    RecPlay::RecPlayData* state = m_recorder.getRecPlayData();
    if (state == nullptr || state->getDeviceKind() != kRecorderReady)
        return;
    const int32_t mode = state->getMode();
    if (mode == kModeUsbStorage) {
        drawImage(painter, kImageUsb);
        const int32_t transport = state->getTransport();
        if (transport == kPlaying)
            drawImage(painter, kImagePlay);
        else if (transport == kRecording)
            drawImage(painter, kImageRec);
    } else if (mode == kModeTablet && state->getiOSConnectStatus() == kTabletConnected) {
        drawImage(painter, kImageTablet);
    }
}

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

void View_ToolBar::paintMeter(UIWidgets::PAWidget& widget, QPaintEvent&, bool&)
{
    QPainter painter(&widget);
    painter.fillRect(widget.rect(), Qt::black);
    if (services() == 2)
        drawImage(painter, kImageMeterOn);
    for (int32_t group = 0; group < kMeterGroupCount; ++group) {
        if (meterSource(group).drawn)
            paintMeterGroup(painter, group);
    }
    for (const QRect& line : kSeparators)
        painter.fillRect(line, kSeparatorColour);
}

void View_ToolBar::meterPicture(std::vector<uint8_t>& picture, std::vector<QRect>& places) const
{
    picture.clear();
    places.clear();
    const auto add = [&picture, &places](int32_t byte, const QRect& place) {
        picture.push_back(static_cast<uint8_t>(byte));
        places.push_back(place);
    };
    add(services(), QRect());
    for (int32_t group = 0; group < kMeterGroupCount; ++group) {
        const MeterSource& source = meterSource(group);
        add(source.drawn ? (source.stereo ? 2 : 1) : 0, QRect());
        const METERPOOL::MeterGroup* block
            = ZephraMeterPool::getInstance().group(static_cast<uint32_t>(m_meterBlocks[static_cast<size_t>(group)]));
        if (!source.drawn || block == nullptr)
            continue;
        const std::vector<uint16_t>& table = m_levelTables[source.stereo ? 1 : 0];
        const int32_t width = meterWidth(source.stereo);
        const std::vector<int32_t>& positions = m_meterPositions[static_cast<size_t>(group)];
        for (size_t i = 0; i < positions.size(); ++i) {
            const uint8_t level = block->level(static_cast<uint32_t>(i));
            const int32_t lit = litHeight(table, level);
            add(lit | (level >= kOverLevel ? kOverBit : 0),
                QRect(positions[i], kOverTop, width, kMeterBottom + 1 - kOverTop));
        }
    }
}

void View_ToolBar::paintMeterGroup(QPainter& painter, int32_t group)
{
    const std::vector<int32_t>& positions = m_meterPositions[static_cast<size_t>(group)];
    const METERPOOL::MeterGroup* block
        = ZephraMeterPool::getInstance().group(static_cast<uint32_t>(m_meterBlocks[static_cast<size_t>(group)]));
    if (positions.empty() || block == nullptr || !block->hasLevels() || block->count() == 0)
        return;
    const bool stereo = meterSource(group).stereo;
    const int32_t width = meterWidth(stereo);
    const std::vector<uint16_t>& table = m_levelTables[stereo ? 1 : 0];
    UIWidgets::ResourceCache& cache = UIWidgets::ResourceCache::instance();
    const QPixmap unlit = cache.pixmap(m_meterImages[stereo ? kUnlitStereo : kUnlit]);
    const QPixmap lit = cache.pixmap(m_meterImages[stereo ? kLitStereo : kLit]);
    const QPixmap overOff = cache.pixmap(m_meterImages[stereo ? kOverOffStereo : kOverOff]);
    const QPixmap over = cache.pixmap(m_meterImages[stereo ? kOverStereo : kOver]);
    for (size_t i = 0; i < positions.size(); ++i) {
        const int32_t x = positions[i];
        const uint8_t level = block->level(static_cast<uint32_t>(i));
        const int32_t b = litHeight(table, level);
        if (b < kMeterPixels) {
            const QRect target(x, kMeterTop, width, kMeterPixels - b);
            if (unlit.isNull())
                painter.fillRect(target, Qt::gray);
            else
                painter.drawPixmap(target, unlit, QRect(0, 0, width, kMeterPixels - b));
        }
        if (b > 0) {
            const QRect target(x, kMeterBottom - b, width, b + 1);
            if (lit.isNull())
                painter.fillRect(target, Qt::yellow);
            else
                painter.drawPixmap(target, lit, QRect(0, kMeterPixels - b, width, b + 1));
        }
        const bool isOver = level >= kOverLevel;
        const QPixmap& lamp = isOver ? over : overOff;
        const QRect lampArea(x, kOverTop, width, kOverHeight);
        if (lamp.isNull())
            painter.fillRect(lampArea, isOver ? QColor(Qt::magenta) : QColor(Qt::gray));
        else
            painter.drawPixmap(lampArea, lamp, QRect(0, 0, width, kOverHeight));
    }
}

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
    const int restFrom = space > 0 ? space + 1 : breakAt;
    if (space > 0)
        breakAt = space;
    return title.left(breakAt) + QLatin1Char('\n')
        + UIWidgets::elideText(title.mid(restFrom), kTitleFont, width, QStringLiteral(".."));
}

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
    const QByteArray key = name.toLatin1();
    const MMSFUNC::ListItemHandle handle = list->getHandleByKey(key.constData());
    if (!handle.isValid())
        return false;
    KVariant value;
    if (list->getInfo(handle, "Info/Title", nullptr, 0, value, 0) == 0)
        title = ZephraGUIUtil::textOfValue(value);
    protect = list->getInfo(handle, "Info/Protect", nullptr, 0, value, 0) == 0 && value.toInt() != 0;
    return true;
}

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
        const QRect box = area.adjusted(std::max(kTitleLeft, numberRight + kTitleGap), 0, -25, 0);
        const QString lines = titleLines(title, box.width());
        const QColor colour = painter.pen().color();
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
    painter.setOpacity((1.0 - m_blink.currentValue()) * 0.7 + 0.3);
    // The number's glyphs end a pixel above the tab's bottom edge: the large face would reach past it.
    QRect number = text.translated(0, 2);
    const int overflow
        = UIWidgets::textBounds(number, m_sceneText, kSceneFont, Qt::AlignLeft | Qt::AlignTop).bottom() - (area.bottom() - 1);
    if (overflow > 0)
        number.translate(0, -overflow);
    UIWidgets::paintText(painter, number, m_sceneText, kSceneFont, colour, Qt::AlignLeft | Qt::AlignTop, -1, nullptr,
        false);
    painter.setOpacity(before);
    paintSceneTitle(painter, area, suffix);
}

} // namespace ZEPHRA
