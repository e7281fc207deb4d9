#include "ZephraGUI/Main/view_Overview.h"

#include "ModelFramework/IModelData.h"
#include "ModelFramework/TempModelData.h"
#include "UI/GUISystem/gui_HUIButtonEvent.h"
#include "UI/GUISystem/gui_HUIEncoderEvent.h"
#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUIWidget/gui_MeterClock.h"
#include "UI/GUIWidget/gui_PATableCell.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraCoreServices/ZephraChStripCollection.h"
#include "ZephraGUI/Common/widget_ChBar.h"
#include "ZephraGUI/Common/widget_ScrollBar.h"
#include "ZephraGUI/ZephraChInfoMetaType.h"
#include "ZephraGUI/ZephraGUISystem.h"
#include "ZephraGUI/ZephraModuleType.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "ZephraGUI/ZephraWidgetRecord.h"
#include "klib/KVariant.h"
#include "klib/Report.h"

#include <QPainter>
#include <QPaintEvent>

#include <algorithm>
#include <climits>
#include <new>

namespace ZEPHRA {

namespace {
    using UIWidgets::kResultFailed;
    using UIWidgets::kResultOk;

    constexpr uint32_t kModuleSlot = 1;
    constexpr uint32_t kHomeKeySlot = 2;
    constexpr uint32_t kCurrentUserSlot = 3;
    const char* const kModulePath = "/ConsoleStatus/GUI:0/Module:0";
    const char* const kHomeKeyModePath = "/StaticSetup/Preference:0/HomeKey:0/Mode:0";
    const char* const kCurrentUserPath = "/StaticSetup/UserAccount/CurrentUserIndex";
    const char* const kSendsOnFaderPath = "/ConsoleSetup/Common:0/SendsOnFader:0/TargetBus:0";
    const QString kOverviewModeKey = QStringLiteral("_OverviewMode");
    const QString kNotificationType = QStringLiteral("_NotificationType");

    constexpr int kModeAnimationMs = 300;
    constexpr int kPageScrollMs = 300;
    constexpr int kFadeTickMs = 60;
    constexpr int32_t kHomeKeyIndex = 4;
    constexpr int32_t kChViewModule = ModuleChNamePlate;
    constexpr int32_t kFaderModule = ModuleFader;
    constexpr uint8_t kNoMoveOrigin = '&';
    constexpr uint8_t kLastFocusOrigin = 145;
    constexpr uint8_t kFirstStripOrigin = 'a';
    constexpr int32_t kLayoutScrollBarHeight = 4;

    // A channel held in the variant, or its packed id; false when it is neither.
    bool channelOf(const QVariant& value, ZephraChInfo& channel)
    {
        if (value.canConvert<ZephraChInfo>() && value.userType() == qMetaTypeId<ZephraChInfo>()) {
            channel = value.value<ZephraChInfo>();
            return true;
        }
        bool ok = false;
        const uint32_t id = value.toUInt(&ok);
        if (!ok)
            return false;
        channel = ZephraChInfo(id);
        return true;
    }

    const ZephraWidgetRecord* layoutTable()
    {
        static const KVariant zero(static_cast<int32_t>(0));
        static const Widget_ScrollBarProperty bar { nullptr, UIWidgets::PAScrollArea::kHorizontal, zero,
            UIWidgets::BackgroundColour, nullptr, zero, UIWidgets::BackgroundColour, nullptr, kLayoutScrollBarHeight, 0,
            0, 1.0F, zero, 0, "white", nullptr, nullptr, UIWidgets::BackgroundColour, "#484848", "#484848", 0 };
        static const ZephraWidgetRecord table[] = {
            { ZephraWidgetFactory::ConsoleScrollBar, "ScrollBar", 0, 0, 430, View_Overview::kPageWidth,
                kLayoutScrollBarHeight, nullptr, nullptr, nullptr, 1, 0, 0, nullptr, nullptr, &bar, nullptr },
            ZephraWidgetRecord {},
        };
        return table;
    }
} // namespace

// ---- Holder ---------------------------------------------------------------------------------

View_Overview::ViewHolder_Overview::ViewHolder_Overview(
    QObject* parent, const char* layerName, const char* viewName, bool keepInstance)
    : UIWidgets::ViewHolder(parent, layerName, viewName, keepInstance)
{
}

bool View_Overview::ViewHolder_Overview::canOpen(const QVariantMap& properties)
{
    if (isBookmarkOpening(properties))
        return true;
    int32_t mode = 0;
    // Mode 3: the Home key shows the selected channel instead.
    return !readStoredHomeKeyMode(guiSystem(), mode) || mode != 3;
}

UIWidgets::View* View_Overview::ViewHolder_Overview::createView(QWidget* parent)
{
    return new (std::nothrow) View_Overview(&viewInfo(), parent);
}

// ---- Construction ---------------------------------------------------------------------------

View_Overview::View_Overview(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractMain(viewInfo, parent)
    , m_fade(kFadeMs, this)
{
    setObjectName(QStringLiteral("View_Overview"));
    setOverviewMode(ModuleArea);

    m_linkControl.initialize(&m_fields);
    if (m_moduleAddress.setPathInCollection(
            &m_fields, MMSFUNC::FieldCollectionForPZ::kConsoleStatusRow, nullptr, "GUI/Module")
            != 0
        || m_moduleAddress.setIndices(0, 1, 0, 0, 0) != 0)
        m_moduleAddress.clear();

    m_base = new UIWidgets::PAWidget(this);
    m_base->setObjectName(QStringLiteral("OverviewBase"));
    m_base->setGeometry(rect());
    m_base->setClickable(false);
    m_base->setDebuggable(false);
    // The screen behind the strips, and all of it while the row has none.
    connect(m_base, &UIWidgets::PAWidget::delegatePaintEvent, this,
        [](UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed) {
            QPainter painter(&widget);
            painter.fillRect(widget.rect(), Qt::black);
            returnConsumed = true;
        });
    ZephraWidgetFactory factory;
    if (factory.build(this, layoutTable()) != kResultOk)
        K_DBGBRK();
    m_scrollBar = findChild<Widget_ScrollBar*>(QStringLiteral("ScrollBar"), Qt::FindDirectChildrenOnly);
    if (ZephraGUISystem* console = zephraGUISystem())
        m_collection = console->chStripCollection();
    if (m_collection != nullptr)
        m_bank = m_collection->getSelectedBank();
    if (FaderBank::DCAChList::getInstance().addFaderBankChangedCallback(this) != 0)
        K_DBGBRK();

    setParameterName(QString::fromLatin1(kModulePath), kModuleSlot, false);
    setParameterName(QString::fromLatin1(kHomeKeyModePath), kHomeKeySlot, false);
    setParameterName(QString::fromLatin1(kCurrentUserPath), kCurrentUserSlot, false);

    m_floating = new UIWidgets::PAWidget(this);
    m_floating->setObjectName(QStringLiteral("FloatingWidget"));
    m_floating->setGeometry(rect());
    m_floating->setAttribute(Qt::WA_OpaquePaintEvent, false);
    // Only a look: a click during the fade reaches the control it is aimed at.
    m_floating->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_floating->hide();
    connect(m_floating, &UIWidgets::PAWidget::delegatePaintEvent, this, &View_Overview::paintFloated);
    m_fade.setUpdateInterval(kFadeTickMs);
    m_fade.setLoopCount(1);
    m_fade.setEasingCurve(QEasingCurve::Linear);
    connect(&m_fade, &QTimeLine::valueChanged, m_floating, qOverload<>(&QWidget::update));
    connect(&m_fade, &QTimeLine::finished, this, &View_Overview::opened);

    buildChannelList();
    prebuildBars();
}

View_Overview::~View_Overview()
{
    FaderBank::DCAChList::getInstance().removeFaderBankChangedCallback(this);
    // The cached cells have no parent.
    for (auto& spare : m_spareCells)
        delete spare.second;
    m_spareCells.clear();
}

// ---- Modes ----------------------------------------------------------------------------------

View_Overview::OverviewMode View_Overview::overviewMode() const
{
    if (viewInfo() == nullptr)
        return ModuleArea;
    bool ok = false;
    const int32_t mode = viewInfo()->properties().value(kOverviewModeKey).toInt(&ok);
    return ok && mode == FaderSection ? FaderSection : ModuleArea;
}

void View_Overview::setOverviewMode(OverviewMode mode)
{
    if (viewInfo() != nullptr)
        viewInfo()->setProperty(kOverviewModeKey, QVariant::fromValue(mode));
}

int32_t View_Overview::effectiveHomeKeyMode() const
{
    int32_t mode = parameterInt(kHomeKeySlot);
    if (mode > 6)
        return 0;
    const bool editor = ZephraProductInfo::getInstance().getApplicationType() == ZephraProductInfo::kEditor;
    if (editor && (mode == 1 || mode == 2 || mode == 5 || mode == 6))
        return 0;
    return mode;
}

bool View_Overview::isSendsOnFaderOn() const
{
    return valueOf(QString::fromLatin1(kSendsOnFaderPath)).getInteger() != 0;
}

void View_Overview::switchSendsOnFaderOff()
{
    if (!isSendsOnFaderOn())
        return;
    ModelFramework::TempModelData target;
    if (bindTempModelData(target, QString::fromLatin1(kSendsOnFaderPath)) == kResultOk && target.get() != nullptr)
        target.setValue(KVariant(static_cast<int32_t>(0)), 0);
}

int32_t View_Overview::switchMode(OverviewMode mode, int32_t target)
{
    setOverviewMode(mode);
    stopBarScrolling();
    switchSendsOnFaderOff();
    scrollVertical(target, false, false, kRowScrollMs);
    updateStripModes();
    updateModuleParameter();
    updateFocus(m_focusedStrip);
    return kResultOk;
}

int32_t View_Overview::applyHomeKeyMode()
{
    switch (effectiveHomeKeyMode()) {
    case 1:
    case 5:
        if (overviewMode() == FaderSection)
            return kResultOk;
        if (m_visibleFirstBar == nullptr)
            return kResultFailed;
        return switchMode(FaderSection, faderSectionOffset());
    case 2:
    case 6:
        if (m_firstRefresh == 0 || overviewMode() != FaderSection)
            return kResultOk;
        if (m_visibleFirstBar == nullptr)
            return kResultFailed;
        return switchMode(ModuleArea, faderSectionOffset());
    case 3:
        return guiSystem().openView(QStringLiteral("View_SelChView"), QVariantMap(), true);
    default:
        if (overviewMode() == ModuleArea)
            return kResultOk;
        return switchMode(ModuleArea, 0);
    }
}

int32_t View_Overview::toggleOverviewMode()
{
    stopBarScrolling();
    switchSendsOnFaderOff();
    int32_t target = 0;
    if (overviewMode() == FaderSection) {
        setOverviewMode(ModuleArea);
        target = std::min(m_rememberedOffset, lowestModuleOffset());
    } else {
        setOverviewMode(FaderSection);
        target = m_visibleFirstBar != nullptr ? faderSectionOffset() : visibleOffset();
    }
    m_animating = 1;
    return scrollVertical(target, true, true, kModeAnimationMs);
}

void View_Overview::chBarAnimationFinished(Widget_ChBar& chBar)
{
    m_animating = 0;
    disconnect(&chBar, &Widget_ChBar::animationFinished, this, &View_Overview::chBarAnimationFinished);
    if (overviewMode() == FaderSection)
        scrollVertical(visibleOffset(), false, false, kRowScrollMs);
    else
        scrollVertical(m_rememberedOffset, false, false, kRowScrollMs);
    updateStripModes();
    updateModuleParameter();
    updateFocus(m_focusedStrip);
}

int32_t View_Overview::updateModuleParameter()
{
    int32_t error = 0;
    if (overviewMode() == FaderSection) {
        const int32_t module = parameterInt(kModuleSlot);
        const KVariant value(static_cast<uint32_t>(module == kChViewModule ? kChViewModule : kFaderModule));
        return m_moduleAddress.setValue(value, 0) == 0 ? kResultOk : kResultFailed;
    }
    const int32_t alternate = static_cast<int32_t>(m_moduleAddress.value(&error).getInteger());
    if (error != 0 || alternate != kChViewModule)
        return kResultOk;
    ModelFramework::IModelData* module = modelData(kModuleSlot);
    if (module == nullptr)
        return kResultFailed;
    const bool focused = m_focusedStrip >= 0 && m_focusedStrip < m_strips.size() && m_strips.at(m_focusedStrip) != nullptr;
    const uint8_t origin = focused ? m_strips.at(m_focusedStrip)->focusId : kFirstStripOrigin;
    return module->setValue(KVariant(static_cast<uint32_t>(kChViewModule)), origin) < 0 ? kResultFailed : kResultOk;
}

// ---- Open, refresh, close -------------------------------------------------------------------

int32_t View_Overview::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = View_AbstractMain::eventOpen(rect, properties);
    m_openedByBookmark = isBookmarkOpening(properties) ? 1 : 0;
    m_homeKeyMode = effectiveHomeKeyMode();
    m_rememberedOffset = 0;
    const int32_t strip = stripOfViewChannel(true);
    ZephraChInfo given;
    if (strip >= 0 && channelOf(properties.value(QStringLiteral("_ChInfo")), given)
        && m_strips.at(strip)->chInfo() == given) {
        bool ok = false;
        const int32_t offset = properties.value(QStringLiteral("_ScrollVertical")).toInt(&ok);
        if (ok)
            m_rememberedOffset = offset;
    }
    guiSystem().closeView(QStringLiteral("LayerNavigation"), QString(), false);
    m_metering = 1;
    stopMeters();
    startMeters();

    if (m_floating == nullptr)
        return result;
    if (m_openedByBookmark != 0) {
        bool ok = false;
        const int32_t mode = properties.value(kOverviewModeKey).toInt(&ok);
        if (ok && (mode == ModuleArea || mode == FaderSection)) {
            setOverviewMode(static_cast<OverviewMode>(mode));
            m_floating->hide();
            return result;
        }
    }
    m_fade.stop();
    m_floating->raise();
    m_floating->show();
    m_fade.start();
    return kOpenDeferred;
}

bool View_Overview::isFading() const
{
    return m_fade.state() == QTimeLine::Running;
}

void View_Overview::paintFloated(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    QPainter painter(&widget);
    painter.setOpacity(1.0 - m_fade.currentValue());
    painter.fillRect(widget.rect(), Qt::black);
    returnConsumed = true;
}

int32_t View_Overview::eventOpened()
{
    if (m_floating != nullptr)
        m_floating->hide();
    return kResultOk;
}

int32_t View_Overview::eventRefresh()
{
    const int32_t result = View_AbstractMain::eventRefresh();
    rebuildStrips(true);
    if (m_openedByBookmark != 0) {
        if (effectiveHomeKeyMode() != m_homeKeyMode) {
            m_openedByBookmark = 0;
            applyHomeKeyMode();
        }
    } else {
        applyHomeKeyMode();
    }
    m_firstRefresh = 0;
    rebuildContextMenu();
    refreshMenu(false);
    return result;
}

int32_t View_Overview::eventClose()
{
    m_metering = 0;
    stopMeters();
    for (Widget_ChBar* bar : qAsConst(m_strips)) {
        if (bar != nullptr)
            bar->resetThumbs();
    }
    return View_AbstractMain::eventClose();
}

int32_t View_Overview::title(QString& text) const
{
    text = QStringLiteral("OVERVIEW");
    return kResultOk;
}

int32_t View_Overview::bookmarkProperties(QVariantMap& properties) const
{
    properties.insert(kOverviewModeKey, QVariant::fromValue(overviewMode()));
    return kResultOk;
}

int32_t View_Overview::setDefaultFocus()
{
    return updateFocus(m_focusedStrip);
}

int32_t View_Overview::setFocusIfTop(QWidget*)
{
    return updateFocus(m_focusedStrip);
}

// ---- Menu -----------------------------------------------------------------------------------

void View_Overview::rebuildContextMenu()
{
    m_menu.clear();
    const bool withSends = channelHasSendModule(channel());
    m_menu.addItems(this, channelMenuTable(withSends));
    m_menuWithSends = withSends ? 1 : 0;
}

void View_Overview::menuCopy()
{
    copyChannel(CopyChannel);
}

void View_Overview::menuCopyWithSend()
{
    copyChannel(CopyChannelWithSends);
}

void View_Overview::menuPaste()
{
    if (pasteChannel() >= 0)
        recomputeChannelStrips(channel());
}

void View_Overview::menuDefault()
{
    confirmChannelDefault(QStringLiteral("View_Overview"));
}

// ---- Model and notifications ----------------------------------------------------------------

int32_t View_Overview::stripOfOrigin(uint8_t origin)
{
    if (origin >= kLastFocusOrigin)
        return -1;
    return ZephraChStripCollection::stripIndexFromFocusId(static_cast<char>(origin));
}

int32_t View_Overview::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    const int32_t result = View_AbstractMain::modelValueChanged(slot, modelData);
    uint8_t origin = 0;
    if (modelData != nullptr) {
        int32_t error = 0;
        modelData->getValue(0, &origin, &error);
    }
    switch (slot) {
    case kSelectedChannelSlot: {
        const bool rebuilt = m_menuWithSends != (channelHasSendModule(channel()) ? 1 : 0);
        if (rebuilt) {
            if (zephraGUISystem() != nullptr)
                guiSystem().closeView(QStringLiteral("LayerContextMenu"), QString(), false);
            rebuildContextMenu();
        }
        refreshMenu(rebuilt);
        if (origin != kNoMoveOrigin)
            scrollToStrip(stripOfOrigin(origin));
        break;
    }
    case kModuleSlot:
        if (origin == kNoMoveOrigin)
            break;
        for (Widget_ChBar* bar : qAsConst(m_strips)) {
            if (bar != nullptr && bar->chInfo() == channel())
                bar->refreshThumbs();
        }
        updateFocus(stripOfOrigin(origin));
        break;
    case kHomeKeySlot:
        applyHomeKeyMode();
        break;
    case kCurrentUserSlot:
        refreshMenu(false);
        break;
    default:
        break;
    }
    return result;
}

int32_t View_Overview::eventNotify(const QVariantMap& properties)
{
    const int32_t result = View_AbstractMain::eventNotify(properties);
    const QString type = properties.value(kNotificationType).toString();
    if (type == QLatin1String("_MenuCommand")) {
        const QString command = properties.value(QStringLiteral("_CommandType")).toString();
        if (command == QLatin1String("_Copy"))
            menuCopy();
        else if (command == QLatin1String("_Paste"))
            menuPaste();
        // "_Cut" has nothing to cut here.
    } else if (type == QLatin1String("_ChangedFocus")) {
        return changedFocus(properties);
    } else if (type == QLatin1String("_ChangedSelectedStrip")) {
        changedSelectedStrip(properties);
    }
    return result;
}

int32_t View_Overview::changedFocus(const QVariantMap& properties)
{
    const QVariant typeValue = properties.value(QStringLiteral("_ModuleType"));
    const int32_t moduleType = typeValue.canConvert<ModuleType>() ? static_cast<int32_t>(typeValue.value<ModuleType>())
                                                                  : 0;
    ZephraChInfo target;
    if (!channelOf(properties.value(QStringLiteral("_ChInfo")), target) || !target.isValid())
        return kResultFailed;
    const auto factor = static_cast<uint8_t>(properties.value(QStringLiteral("_Factor")).toUInt() & 0xffu);
    scrollToStrip(stripOfOrigin(factor));
    for (Widget_ChBar* bar : qAsConst(m_strips)) {
        if (bar != nullptr && isRealChannel(bar->chInfo()))
            bar->markModule(moduleType, factor, bar->chInfo() == target);
    }
    return kResultOk;
}

int32_t View_Overview::changedSelectedStrip(const QVariantMap& properties)
{
    const auto factor = static_cast<uint8_t>(properties.value(QStringLiteral("_Factor")).toUInt() & 0xffu);
    const int32_t index = stripOfOrigin(factor);
    if (index < 0 || index >= m_strips.size())
        return kResultOk;
    const Widget_ChBar* bar = m_strips.at(index);
    if (bar == nullptr || bar->chInfo().getKind() != ZephraChInfo::kMonitor)
        m_focusedStrip = index;
    return kResultOk;
}

// ---- Panel keys -----------------------------------------------------------------------------

bool View_Overview::panelButtonPressEvent(UIWidgets::HUIButtonEvent* event)
{
    if (event == nullptr || event->panelId().index1() != kHomeKeyIndex || m_visibleFirstBar == nullptr)
        return true;
    const int32_t mode = effectiveHomeKeyMode();
    if (mode == 4 || mode == 5) {
        guiSystem().openView(QStringLiteral("View_SelChView"), QVariantMap(), true);
        return false;
    }
    homeKeyPressed();
    return true;
}

int32_t View_Overview::homeKeyPressed()
{
    switch (effectiveHomeKeyMode()) {
    case 0:
        if (overviewMode() == FaderSection)
            return applyHomeKeyMode();
        if (visibleOffset() != 0) {
            m_rememberedOffset = 0;
            scrollVertical(0, true, true, kRowScrollMs);
            switchSendsOnFaderOff();
        } else if (isSendsOnFaderOn()) {
            switchSendsOnFaderOff();
        } else {
            m_rememberedOffset = lowestModuleOffset();
            scrollVertical(m_rememberedOffset, true, true, kRowScrollMs);
        }
        return kResultOk;
    case 1:
        if (overviewMode() == ModuleArea)
            return applyHomeKeyMode();
        switchSendsOnFaderOff();
        return kResultOk;
    case 2:
        return toggleOverviewMode();
    case 6:
        if (overviewMode() == FaderSection) {
            switchSendsOnFaderOff();
            guiSystem().openView(QStringLiteral("View_SelChView"), QVariantMap(), true);
            setOverviewMode(ModuleArea);
            return kResultOk;
        }
        return toggleOverviewMode();
    default:
        return kResultOk;
    }
}

bool View_Overview::panelEncoderEvent(UIWidgets::HUIEncoderEvent* event)
{
    auto* focus = qobject_cast<UIWidgets::PAWidget*>(focusWidget());
    if (event == nullptr || m_table == nullptr || focus == nullptr || focus == this)
        return true;
    if (overviewMode() == ModuleArea && !m_table->isPressed() && !m_table->isScrolling()) {
        const int32_t strip = m_focusedStrip >= 0 ? m_focusedStrip : stripOfViewChannel(true);
        if (strip >= 0 && strip < m_strips.size()) {
            m_table->setOffsetValueWithAnimated((strip / kStripsPerPage) * kPageWidth, kPageScrollMs);
            const Widget_ChBar* bar = m_strips.at(strip);
            const int32_t offset = bar != nullptr ? bar->offsetToShowSelection() : INT_MAX;
            if (offset != INT_MAX) {
                m_rememberedOffset = offset;
                scrollVertical(offset, true, true, kRowScrollMs);
            }
        }
    }
    return focus->panelEncoderEvent(event);
}

} // namespace ZEPHRA
