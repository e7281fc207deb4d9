/*
 * Builds one effect's parameter page from record tables and keeps it in step with the model and
 * the page shown. The constructor makes the children first and then looks them up by object name,
 * so a missing child leaves a null pointer that the methods test before use. Model changes arrive
 * in modelValueChanged, which picks the refresh by slot number and rereads the value through that
 * slot. Paging runs from a tab's release through setPage to the scroll offset, from which
 * currentPage and updatePage derive the page.
 */
#include "ZephraGUI/Common/widget_Fx.h"

#include "ZephraGUI/Common/widget_FocusableLabel.h"
#include "ZephraGUI/Common/widget_FxLayout.h"
#include "ZephraGUI/Common/widget_FxPages.h"
#include "ZephraGUI/Common/widget_GUISystemLookup.h"
#include "ZephraGUI/ZephraGUIUtil.h"
#include "ZephraGUI/ZephraWidgetFactory.h"

#include "ZephraCore/ZephraMixerType.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraCoreServices/ZephraUserLevelFacade.h"

#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"
#include "UI/GUIWidget/gui_PASlider2.h"

#include "expression/EnumExpressions.h"
#include "klib/KVariant.h"
#include "klib/Report.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace ZEPHRA {

using UIWidgets::kResultFailed;
using UIWidgets::kResultOk;

namespace {
    // Slots of this widget's own bindings, matched again in modelValueChanged. The note bases and
    // delay labels handled below are read through slot 0 of those widgets instead, so the numbers
    // do not clash.
    constexpr uint32_t kBypassSlot = 1;
    constexpr uint32_t kSyncSlot = 2;
    constexpr uint32_t kTapIntervalSlot = 3;
    constexpr int32_t kPageWidth = FxLayout::kPageWidth;
    constexpr int32_t kPageHeight = FxPageTable::kPageHeight;
    // The right class of effect changes on a channel.
    constexpr int32_t kFxRightClass = 3;

    // The unit word of a delay label's object name, as the entry page expects it.
    QString delayUnitOf(const QString& objectName)
    {
        // The first word found wins, wherever it stands in the name and in either case: a name
        // with both "Feet" and "ms" gives "feet".
        for (const char* unit : { "frame", "meter", "feet", "ms" }) {
            if (objectName.contains(QLatin1String(unit), Qt::CaseInsensitive))
                return QLatin1String(unit);
        }
        return QString();
    }
} // namespace

Widget_Fx::Widget_Fx(QWidget* parent, uint32_t effectType, int32_t x, int32_t y, int32_t width, int32_t height,
    EffectType::KindEnum kind, uint32_t effectId, const ZephraChInfo& channel)
    : PAWidget(parent)
    , m_effectType(effectType)
    , m_kind(kind)
    , m_effectId(effectId)
    , m_channel(channel)
{
    setDebuggable(false);
    // Paints nothing itself: the host shows where no child covers it.
    setOpaquePaintEvent(false);
    setGeometry(x, y, width, height);
    setTag(kTag);

    // The background goes in before the layout because Qt stacks later siblings above earlier
    // ones; built afterwards it would cover the controls.
    ZephraWidgetFactory factory;
    if (factory.build(this, FxLayout::backgroundTable()) != kResultOk)
        reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__, "[W] Widget_Fx: the background was not built");
    m_pageCount = buildLayout();
    m_scrollArea = findChild<UIWidgets::PAScrollArea*>(QStringLiteral("BASE_MAIN_CONTENT"));
    createPageTabs(m_pageCount);

    // Without a picture for the type the icon keeps the one from its record, and presses on it are
    // not passed on to the type button.
    if (auto* icon = findChild<UIWidgets::PALabel*>(QStringLiteral("BaseMainSelectEffect"))) {
        if (const char* path = ZephraGUIUtil::effectTypeIconPath(static_cast<int32_t>(effectType), 0)) {
            (void)icon->setBackground(KVariant(static_cast<int32_t>(0)), UIWidgets::BackgroundImage, path);
            connect(icon, &PAWidget::delegateMouseEvent, this, &Widget_Fx::mouseEventEffectTypeLabel);
        }
    }

    // A name that finds nothing yet binds once the host resolves its aliases.
    (void)setParameterName(QStringLiteral("/FX/#SEL_FX/Bypass:0"), kBypassSlot, false);
    // Both refuse while their parameters are unbound; a later change notice runs them again.
    (void)updateBackground();
    // The labels must be looked up before updateTempoLabels below. A type without the group leaves
    // slot 2 unbound, and that call then just answers kResultFailed.
    if (FxLayout::hasTempoGroup(effectType)) {
        connectNoteBases();
        setUpTempoLabels();
    }
    (void)updateTempoLabels();

    // Mute safe is the other family's.
    if (isThisConsoleMixerType(readCurrentMixerType())) {
        if (auto* muteSafe = findChild<UIWidgets::PAButton*>(QStringLiteral("MSafe")))
            muteSafe->hide();
    }
}

Widget_Fx::~Widget_Fx() = default;

// The records point into the local layout object, which has to live through the build call and is
// gone on return. A failed build is only reported: the page count comes from the layout itself, so
// the tabs are still created.
int32_t Widget_Fx::buildLayout()
{
    const FxLayout layout(m_effectType);
    ZephraWidgetFactory factory;
    if (factory.build(this, layout.records()) != kResultOk)
        reportErrorAt(
            KLIB::sourceBaseName(__FILE__), __LINE__, "[W] Widget_Fx: the page of type %u is incomplete", m_effectType);
    return layout.pageCount();
}

void Widget_Fx::createPageTabs(int32_t pageCount)
{
    if (pageCount < 2)
        return;
    QStringList labels;
    for (int32_t page = 0; page < pageCount; ++page)
        labels.append(pageTabLabel(page));
    const FxPageTabs tabs(labels);
    ZephraWidgetFactory factory;
    if (factory.build(this, tabs.records()) != kResultOk)
        reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__, "[W] Widget_Fx: the page tabs are incomplete");
    // A label is both caption and object name of its tab. Only direct children are searched, so a
    // control inside the page with the same name is not taken. A tab that was not built is
    // skipped, which is why updatePage compares tags rather than positions in m_pageTabs.
    for (const QString& label : labels) {
        auto* tab = findChild<UIWidgets::PAButton*>(label, Qt::FindDirectChildrenOnly);
        if (tab == nullptr)
            continue;
        connect(tab, &UIWidgets::PAButton::released, this, &Widget_Fx::releaseJumpButton);
        m_pageTabs.push_back(tab);
    }
    if (!m_pageTabs.empty())
        (void)m_pageTabs.front()->setState(1, false);
}

void Widget_Fx::connectNoteBases()
{
    for (const std::string& name : FxPageTable::noteBaseNames(m_effectType)) {
        if (auto* base = findChild<UIWidgets::PAWidget*>(QString::fromStdString(name)))
            connect(base, &PAWidget::delegatePaintEvent, this, &Widget_Fx::paintBaseNote);
    }
}

void Widget_Fx::setUpTempoLabels()
{
    (void)setParameterName(QStringLiteral("$SyncOn"), kSyncSlot, false);
    m_labelBPM = findChild<UIWidgets::PALabel*>(QStringLiteral("LabelBPM"));
    m_labelBPMValue = findChild<UIWidgets::PALabel*>(QStringLiteral("LabelBPMValue"));
    // The tap interval is bound only if there is a label to show it; the text is worked out in
    // paintLabelBPMVAlue when the label paints.
    if (m_labelBPMValue != nullptr) {
        (void)setParameterName(QStringLiteral("/ConsoleSetup/Tap:0/Interval:0"), kTapIntervalSlot, false);
        connect(m_labelBPMValue, &PAWidget::delegatePaintEvent, this, &Widget_Fx::paintLabelBPMVAlue);
    }
    // The editor shows the tempo elsewhere.
    if (ZephraProductInfo::getInstance().getApplicationType() == ZephraProductInfo::kEditor) {
        for (UIWidgets::PALabel* label : { m_labelBPM, m_labelBPMValue }) {
            if (label != nullptr)
                label->hide();
        }
    }
}

int32_t Widget_Fx::effectTypeOfName(const QString& text)
{
    uint32_t index = 0;
    if (ZephraGUIUtil::effectTypeExpression().findText(text.toUtf8().constData(), index) < 0)
        return kUnknownEffectType;
    return static_cast<int32_t>(index);
}

QString Widget_Fx::pageTabLabel(int32_t index)
{
    return QStringLiteral("%1").arg(index + 1);
}

int32_t Widget_Fx::currentPage() const
{
    if (m_scrollArea == nullptr)
        return 0;
    // Half a page is added so that the division rounds to the nearer page: offset 249 gives 499 /
    // 500 = 0, offset 250 gives 500 / 500 = 1.
    return (m_scrollArea->offsetValue() + kPageWidth / 2) / kPageWidth;
}

int32_t Widget_Fx::setPage(int32_t page)
{
    if (m_scrollArea == nullptr)
        return kResultFailed;
    // updatePage reads the offset back, so the lit tab follows where the scroll area ended up
    // rather than the number asked for.
    m_scrollArea->setOffsetValue(page * kPageWidth);
    return updatePage();
}

int32_t Widget_Fx::updatePage()
{
    if (m_scrollArea == nullptr)
        return kResultFailed;
    const int32_t page = currentPage();
    for (UIWidgets::PAButton* tab : m_pageTabs) {
        (void)tab->setState(tab->tag() == page ? 1 : 0, false);
        tab->update();
    }
    return kResultOk;
}

bool Widget_Fx::containsFocus() const
{
    // The focus widget is null while nothing in the application has the focus. isAncestorOf
    // answers false for the widget itself, so that case is tested apart.
    const QWidget* focused = QApplication::focusWidget();
    return focused != nullptr && (focused == this || isAncestorOf(focused));
}

int32_t Widget_Fx::focusFirstSliderOfPage()
{
    if (m_scrollArea == nullptr)
        return kResultFailed;
    const int32_t offset = m_scrollArea->offsetValue();
    // Starts at the far corner of the shown page so that a slider on it can replace this point. A
    // slider takes over when it is neither right of nor below the best so far: after one at (620,
    // 200), one at (520, 200) is chosen.
    QPoint best(offset + kPageWidth, kPageHeight);
    UIWidgets::PASlider2* chosen = nullptr;
    for (UIWidgets::PASlider2* slider : findChildren<UIWidgets::PASlider2*>()) {
        if (!slider->isVisible() || !slider->isEnabled())
            continue;
        const QPoint place = slider->pos();
        // Sliders scrolled out of view can still count as visible to Qt, so the horizontal range
        // decides: at offset 500, places 500 to 999 belong to the page. Positions are relative to
        // the slider's parent, which fits sliders that sit on the content panel itself.
        if (place.x() < offset || place.x() >= offset + kPageWidth || place.x() > best.x() || place.y() > best.y())
            continue;
        best = place;
        chosen = slider;
    }
    if (chosen == nullptr)
        return kResultFailed;
    chosen->setFocus(Qt::OtherFocusReason);
    return kResultOk;
}

int32_t Widget_Fx::updateBackground()
{
    auto* panel = findChild<UIWidgets::PABase*>(QStringLiteral("BackGround"), Qt::FindDirectChildrenOnly);
    if (panel == nullptr)
        return kResultFailed;
    // An unknown type has no effect to show, bypassed or not.
    if (m_effectType >= FxLayout::kTypeCount) {
        (void)panel->setBackground(
            KVariant(static_cast<int32_t>(0)), UIWidgets::BackgroundImage, ":/FX/FX_bg_not_available");
        panel->show();
        return kResultFailed;
    }
    // Tested after the type, so that the picture for an unknown type shows even while the bypass
    // parameter is unbound.
    if (modelData(kBypassSlot) == nullptr)
        return kResultFailed;
    (void)panel->setBackground(KVariant(static_cast<int32_t>(0)), UIWidgets::BackgroundImage,
        FxLayout::effectBackground(m_effectType, parameterValue(kBypassSlot).toInt() != 0));
    // Hidden and shown again so that it repaints at once.
    panel->hide();
    panel->show();
    return kResultOk;
}

int32_t Widget_Fx::updateTempoLabels()
{
    if (modelData(kSyncSlot) == nullptr)
        return kResultFailed;
    const bool enabled = parameterValue(kSyncSlot).toInt() != 0;
    for (UIWidgets::PALabel* label : { m_labelBPM, m_labelBPMValue }) {
        if (label != nullptr)
            label->setEnabled(enabled);
    }
    return kResultOk;
}

int32_t Widget_Fx::modelValueChanged(uint32_t slot, ModelFramework::IModelData*)
{
    switch (slot) {
    case kBypassSlot:
        return updateBackground();
    case kSyncSlot:
        return updateTempoLabels();
    case kTapIntervalSlot:
        // Only asks for a repaint; the text is recalculated in paintLabelBPMVAlue.
        if (m_labelBPMValue != nullptr)
            m_labelBPMValue->update();
        return kResultOk;
    default:
        return kResultOk;
    }
}

void Widget_Fx::paintBaseNote(UIWidgets::PAWidget& widget, QPaintEvent&, bool&)
{
    if (widget.modelData(0) == nullptr)
        return;
    // Only the values of the note table have a picture; the event stays consumed either way.
    const char* icon = FxLayout::noteIcon(widget.parameterInt(0));
    if (icon == nullptr)
        return;
    QPainter painter(&widget);
    if (!widget.isEnabled())
        painter.setOpacity(UIWidgets::kDisabledOpacity);
    (void)UIWidgets::paintBackground(painter, painter.viewport(), UIWidgets::BackgroundImage, QLatin1String(icon));
}

void Widget_Fx::mouseEventEffectTypeLabel(UIWidgets::PAWidget&, QMouseEvent& event, bool&)
{
    // Pressing the icon works as pressing the type button.
    if (auto* button = findChild<UIWidgets::PAButton*>(QStringLiteral("ButtonEffectType"), Qt::FindDirectChildrenOnly))
        QApplication::sendEvent(button, &event);
}

void Widget_Fx::paintLabelBPMVAlue(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    auto* label = qobject_cast<UIWidgets::PALabel*>(&widget);
    if (label == nullptr || modelData(kTapIntervalSlot) == nullptr)
        return;
    constexpr uint32_t kMillisecondsPerMinute = 60000;
    // An interval of 0 counts as 1 ms, which avoids a division by zero and shows 60000. The
    // division drops the fraction: 500 ms gives 120, 700 ms gives 85.
    uint32_t interval = static_cast<uint32_t>(parameterValue(kTapIntervalSlot).getInteger());
    if (interval == 0)
        interval = 1;
    (void)label->setText(QStringLiteral("%0").arg(kMillisecondsPerMinute / interval));
    // Hands the event back so that the label draws the text just set.
    returnConsumed = false;
}

void Widget_Fx::releaseJumpButton(UIWidgets::PAButton* pButton)
{
    if (pButton == nullptr)
        return;
    (void)setPage(pButton->tag());
    // Sent after the scroll, so a listener that asks currentPage gets the new page.
    emit pageChanged();
    // Focus moves only if it was already inside this widget, so turning the page does not pull it
    // away from elsewhere. This follows setPage because the slider is chosen by the new offset.
    if (containsFocus())
        (void)focusFirstSliderOfPage();
}

void Widget_Fx::releasedDelayTime(Widget_FocusableLabel* pLabel)
{
    const ZephraUserLevelFacade rights;
    if (!rights.isChPermitted(m_channel, kFxRightClass)) {
        (void)rights.notifyPermissionDenied();
        return;
    }
    UIWidgets::IGUISystem* guiSystem = findGUISystem();
    // The entry page is given the parameter's name from slot 0, so an unbound label opens nothing.
    if (pLabel == nullptr || guiSystem == nullptr || pLabel->modelData(0) == nullptr)
        return;
    const QVariantMap properties { { QStringLiteral("_Title"), QStringLiteral("DelayTime") },
        { QStringLiteral("_Unit"), delayUnitOf(pLabel->objectName()) },
        { QStringLiteral("_MMSAddress"), pLabel->parameterName(0) },
        { QStringLiteral("_FX_KIND"), QVariant::fromValue(m_kind) },
        { QStringLiteral("_FX_ID"), QVariant::fromValue(m_effectId) } };
    // Requests report no outcome.
    (void)guiSystem->openView(QStringLiteral("View_KeyboardDelayTime"), properties, true);
}

} // namespace ZEPHRA
