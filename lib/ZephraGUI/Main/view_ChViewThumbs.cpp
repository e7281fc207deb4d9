#include "ZephraGUI/Main/view_ChView.h"

#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_NinePatch.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "ZephraCore/ZephraMeterPool.h"
#include "ZephraGUI/Common/widget_Meter.h"
#include "ZephraGUI/Common/widget_ModuleThumbAUX.h"
#include "ZephraGUI/Common/widget_ModuleThumbAssign.h"
#include "ZephraGUI/Common/widget_ModuleThumbComp.h"
#include "ZephraGUI/Common/widget_ModuleThumbDelay.h"
#include "ZephraGUI/Common/widget_ModuleThumbEQ.h"
#include "ZephraGUI/Common/widget_ModuleThumbFX.h"
#include "ZephraGUI/Common/widget_ModuleThumbGEQ.h"
#include "ZephraGUI/Common/widget_ModuleThumbGateDuck.h"
#include "ZephraGUI/Common/widget_ModuleThumbInput.h"
#include "ZephraGUI/Common/widget_ModuleThumbOutput.h"
#include "ZephraGUI/Main/view_ChViewLayout.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "ZephraGUI/ZephraWidgetRecord.h"

#include <QPainter>

namespace ZEPHRA {

using namespace ChViewLayout;

namespace {
    using UIWidgets::kResultFailed;
    using UIWidgets::kResultOk;

    constexpr int kRowLeft = 30;
    constexpr int kRowTop = 200;
    constexpr int kContainerHeight = 140;
    constexpr int kThumbTop = 40;
    constexpr int kThumbHeight = 100;
    constexpr int kGapWidth = 60;
    constexpr int kRowCentre = 250;
    constexpr int kColumnLeft = 680;
    constexpr int kColumnTop = 65;
    constexpr int kColumnCentre = 177;
    constexpr int kColumnGap = 70;
    constexpr int kColumnSpacing = 10;
    constexpr int kMeterBaseTop = 222;
    constexpr int kMeterTop = 240;
    // Effect buses have a meter group of their own, by plain channel number.
    constexpr int32_t kFxBusMeterGroup = 16;
    constexpr int32_t kStereoEqMeterGroup = 6;
    constexpr int32_t kStereoEqMeterPoint = 4;
    constexpr int32_t kFirstCorner = 1;
    constexpr int32_t kLastCorner = 2;
    constexpr int kFrameMargin = 15;
    const QRect kFrameStrip(0, 82, 0, 18);

    const char* cornerImage(int32_t corners)
    {
        switch (corners) {
        case kFirstCorner:
            return ":/ChView/ChView_thumbnail_l_bg";
        case kLastCorner:
            return ":/ChView/ChView_thumbnail_r_bg";
        case kFirstCorner | kLastCorner:
            return ":/ChView/ChView_thumbnail_lr_bg";
        default:
            return ":/ChView/ChView_thumbnail_c_bg";
        }
    }

    void paintUnscaled(UIWidgets::PAWidget& widget, const char* path, bool& returnConsumed)
    {
        QPainter painter(&widget);
        (void)UIWidgets::paintImage(painter, QPoint(0, 0), QString::fromLatin1(path));
        returnConsumed = true;
    }

    void paintFrameStrip(Widget_AbstractModuleThumb& thumb, QPainter& painter, const char* path)
    {
        (void)UIWidgets::paintHorizontalThreePatchImage(painter,
            QRect(kFrameStrip.x(), kFrameStrip.y(), thumb.width(), kFrameStrip.height()), QString::fromLatin1(path),
            kFrameMargin, kFrameMargin);
    }
} // namespace

Widget_AbstractModuleThumb* View_ChView::createThumb(QWidget* parent, int32_t code, int32_t style) const
{
    switch (code) {
    case CodeInput: {
        auto* input = new Widget_ModuleThumbInput_TROV(parent, style);
        input->setObjectName(QStringLiteral("InputHA"));
        return input;
    }
    case CodeSendFrom:
        return new Widget_ModuleThumbSendFrom(parent);
    case CodeEQ:
        return new Widget_ModuleThumbEQ(parent);
    case CodeGEQ:
        return new Widget_ModuleThumbGEQ(parent, 0);
    case CodeGate:
        return new Widget_ModuleThumbGateDuck(parent, style);
    case CodeComp:
        return new Widget_ModuleThumbComp(parent, style, 0);
    case CodeFxBus: {
        const int32_t number = channel().getNumber();
        return new Widget_ModuleThumbFX(
            parent, Widget_ModuleThumbFX::FxBusEffect, QStringLiteral("FX%1").arg(number + 1), number, style);
    }
    case CodeFx1:
        return new Widget_ModuleThumbFX(parent, Widget_ModuleThumbFX::SendToFx1, QStringLiteral("FX1"), 0, style);
    case CodeFx2:
        return new Widget_ModuleThumbFX(parent, Widget_ModuleThumbFX::SendToFx2, QStringLiteral("FX2"), 1, style);
    case CodeAux:
        return new Widget_ModuleThumbAUX(parent);
    case CodeOutput:
        return new Widget_ModuleThumbOutput(parent, false);
    case CodeAssign:
        return new Widget_ModuleThumbAssign(parent, false);
    case CodeDelay:
        return new Widget_ModuleThumbDelay(parent, style);
    default:
        return nullptr;
    }
}

void View_ChView::bindThumb(Widget_AbstractModuleThumb& thumb)
{
    (void)thumb.setThumbChInfo(channel());
    (void)thumb.rebindParameters(true);
    (void)thumb.recompute();
    (void)thumb.invalidate();
}

void View_ChView::setFxHeaderText()
{
    if (auto* header = qobject_cast<UIWidgets::PALabel*>(findChildByTag(TagHeaderFx, -1)))
        (void)header->setText(QStringLiteral("FX%1").arg(channel().getNumber() + 1));
}

void View_ChView::rebindThumbs()
{
    for (Widget_AbstractModuleThumb* thumb : allThumbs())
        bindThumb(*thumb);
    setFxHeaderText();
}

QList<Widget_AbstractModuleThumb*> View_ChView::allThumbs() const
{
    return m_mainThumbs + m_sideThumbs;
}

Widget_AbstractModuleThumb* View_ChView::thumb(int32_t code) const
{
    for (Widget_AbstractModuleThumb* candidate : allThumbs()) {
        if (candidate->tag() == code)
            return candidate;
    }
    return nullptr;
}

// ---- Main row -------------------------------------------------------------------------------

void View_ChView::clearMainRow()
{
    for (Widget_AbstractModuleThumb* thumb : qAsConst(m_mainThumbs))
        disconnect(thumb, nullptr, this, nullptr);
    m_mainThumbs.clear();
    qDeleteAll(m_containers);
    m_containers.clear();
}

void View_ChView::buildMainRow(const std::vector<int32_t>& codes)
{
    int x = 0;
    for (int32_t code : codes) {
        if (code == CodeGap) {
            x += kGapWidth;
            continue;
        }
        auto* container = new UIWidgets::PABase(this);
        container->setTag(m_containers.size());
        Widget_AbstractModuleThumb* thumb = createThumb(container, code, ThumbChView);
        if (thumb == nullptr) {
            delete container;
            continue;
        }
        connect(container, &UIWidgets::PAWidget::delegatePaintEvent, this, &View_ChView::paintThumbnailMain);
        (void)thumb->setThumbStyle(ThumbChView);
        const int width = thumb->width();
        if (code == CodeOutput && codes.size() == 1)
            x = kRowCentre - width / 2;
        container->setGeometry(x + kRowLeft, kRowTop, width, kContainerHeight);
        container->setOpaquePaintEvent(false);
        x += width + 1;
        thumb->setGeometry(0, kThumbTop, width, kThumbHeight);
        thumb->setOpaquePaintEvent(false);
        thumb->setTag(code);
        thumb->setClickable(true);
        (void)thumb->setButtonMode(2);
        m_containers.append(container);
        m_mainThumbs.append(thumb);
    }
    for (int i = 0; i < m_mainThumbs.size(); ++i) {
        Widget_AbstractModuleThumb* thumb = m_mainThumbs.at(i);
        bindThumb(*thumb);
        int32_t corners = 0;
        if (i == 0)
            corners |= kFirstCorner;
        if (i == m_mainThumbs.size() - 1)
            corners |= kLastCorner;
        (void)thumb->setFrameCorners(corners);
        m_containers.at(i)->show();
        connect(thumb, &UIWidgets::PAButton::pressed, this, &View_ChView::pressedThumbneils);
        connect(thumb, &Widget_AbstractModuleThumb::paintFocusFrameEvent, this, &View_ChView::paintFocusFrame);
        connect(thumb, &Widget_AbstractModuleThumb::paintSelectFrameEvent, this, &View_ChView::paintSelectFrame);
        connect(thumb, &Widget_AbstractModuleThumb::refreshFocus, this, &View_ChView::refreshFocus);
    }
}

void View_ChView::placeHeaders()
{
    for (int i = 0; i < m_mainThumbs.size(); ++i) {
        const int32_t tag = headerOfCode(m_mainThumbs.at(i)->tag());
        UIWidgets::PAWidget* header = tag != 0 ? findChildByTag(tag, -1) : nullptr;
        if (header == nullptr)
            continue;
        const QRect container = m_containers.at(i)->geometry();
        const int lift = header->isClickable() ? 3 : 0;
        header->move(container.x() + container.width() / 2 - header->width() / 2, container.y() - lift);
        header->raise();
        header->show();
    }
    setFxHeaderText();
}

// ---- Thumbnail meters -----------------------------------------------------------------------

void View_ChView::clearThumbMeters()
{
    qDeleteAll(m_thumbMeters);
    m_thumbMeters.clear();
    qDeleteAll(m_thumbMeterBases);
    m_thumbMeterBases.clear();
}

// One record of the thumbnail-meter layout, centred on `edge` at `top`, with its tag.
UIWidgets::PAWidget* View_ChView::placeMeterRecord(const ZephraWidgetRecord& layout, int edge, int top, int32_t tag)
{
    ZephraWidgetRecord placed = layout;
    placed.x = edge - layout.width / 2;
    placed.y = top;
    placed.tag = tag;
    ZephraWidgetFactory factory;
    UIWidgets::PAWidget* widget
        = factory.create(this, placed.type, placed.properties, placed.x, placed.y, placed.width, placed.height);
    if (widget != nullptr && ZephraWidgetFactory::applyRecord(widget, placed) != kResultOk) {
        delete widget;
        return nullptr;
    }
    return widget;
}

int32_t View_ChView::addThumbMeter(
    const QRect& container, bool leftEdge, int32_t corners, int32_t group, int32_t point, int32_t position)
{
    const ZephraWidgetRecord* records = thumbnailMeterTable();
    const int edge = leftEdge ? container.x() : container.x() + container.width();
    const int32_t n = m_thumbMeters.size();
    UIWidgets::PAWidget* base = placeMeterRecord(records[0], edge, kMeterBaseTop, TagFirstThumbMeterBase + n);
    auto* meter = qobject_cast<Widget_Meter*>(placeMeterRecord(records[1], edge, kMeterTop, TagFirstThumbMeter + n));
    if (base == nullptr || meter == nullptr) {
        delete base;
        delete meter;
        return kResultFailed;
    }
    if (leftEdge && corners == kFirstCorner)
        connect(base, &UIWidgets::PAWidget::delegatePaintEvent, this, &View_ChView::paintThumbnailMeterBaseLeftEvent);
    else if (!leftEdge && corners == kLastCorner)
        connect(base, &UIWidgets::PAWidget::delegatePaintEvent, this, &View_ChView::paintThumbnailMeterBaseRightEvent);
    else
        connect(base, &UIWidgets::PAWidget::delegatePaintEvent, this, &View_ChView::paintThumbnailMeterBaseEvent);
    (void)meter->setMeterPoint(group, point, ZephraMeterPool::getMeterIndex(group, point), position);
    m_thumbMeterBases.append(base);
    m_thumbMeters.append(meter);
    base->raise();
    meter->raise();
    base->show();
    meter->show();
    return kResultOk;
}

int32_t View_ChView::buildThumbMeters()
{
    const int32_t kind = channel().getKind();
    for (int i = 0; i < m_mainThumbs.size(); ++i) {
        const Widget_AbstractModuleThumb* thumb = m_mainThumbs.at(i);
        const int32_t code = thumb->tag();
        const QRect container = m_containers.at(i)->geometry();
        const int32_t corners = thumb->frameCorners();
        if (code == CodeEQ && kind == ZephraChInfo::kStereo
            && addThumbMeter(container, true, corners, kStereoEqMeterGroup, kStereoEqMeterPoint, meterPosition())
                != kResultOk)
            return kResultFailed;
        int32_t result = kResultOk;
        if (code == CodeFxBus) {
            result = addThumbMeter(container, false, corners, kFxBusMeterGroup, 0, channel().getNumber());
        } else {
            const int32_t point = meterPointOfCode(code, kind);
            if (point != kNoMeter)
                result = addThumbMeter(container, false, corners, meterGroupOfKind(kind), point, meterPosition());
        }
        if (result != kResultOk)
            return result;
    }
    return kResultOk;
}

void View_ChView::refreshThumbMeterPositions()
{
    for (Widget_Meter* meter : qAsConst(m_thumbMeters)) {
        const Widget_Meter::ZephraMeterAccessor& source = meter->accessor();
        const int32_t position = source.meterGroup() == kFxBusMeterGroup ? channel().getNumber() : meterPosition();
        (void)meter->setMeterPoint(source.meterGroup(), source.meterPoint(), source.blockIndex(), position);
    }
}

// ---- Side column ----------------------------------------------------------------------------

void View_ChView::clearSideColumn()
{
    qDeleteAll(m_sideThumbs);
    m_sideThumbs.clear();
    qDeleteAll(m_separators);
    m_separators.clear();
}

void View_ChView::buildSideColumn(const std::vector<int32_t>& codes)
{
    size_t thumbCount = 0;
    for (int32_t code : codes)
        thumbCount += code == CodeGap ? 0 : 1;
    int y = 0;
    for (size_t i = 0; i < codes.size(); ++i) {
        const int32_t code = codes[i];
        Widget_AbstractModuleThumb* thumb = code == CodeGap ? nullptr : createThumb(this, code, ThumbChannelBar);
        if (thumb == nullptr) {
            y += kColumnGap;
        } else {
            if (code == CodeOutput && thumbCount == 1)
                y = kColumnCentre - thumb->height() / 2;
            thumb->move(kColumnLeft, y + kColumnTop);
            y += thumb->height() + kColumnSpacing;
            thumb->setTag(code);
            thumb->setClickable(true);
            (void)thumb->setButtonMode(2);
            thumb->show();
            connect(thumb, &UIWidgets::PAButton::pressed, this, &View_ChView::pressedThumbneils);
            connect(thumb, &Widget_AbstractModuleThumb::paintBackground, this, &View_ChView::paintThumbBackgroundSub);
            m_sideThumbs.append(thumb);
        }
        const bool last = i + 1 == codes.size();
        if (!last && !(code == CodeGap && codes[i + 1] == CodeGap)) {
            auto* separator = new UIWidgets::PABase(this);
            (void)separator->setBackground(KVariant(static_cast<int32_t>(0)), UIWidgets::BackgroundColour, "#808080");
            separator->setGeometry(kColumnLeft + 5, y + kColumnTop - 5, 88, 1);
            separator->raise();
            separator->show();
            m_separators.append(separator);
        }
        if (thumb != nullptr)
            bindThumb(*thumb);
    }
}

// ---- Selection and presses ------------------------------------------------------------------

bool View_ChView::selectModule()
{
    if (!m_focusWidget.isNull() || !isSlotBound(ModuleSlot))
        return false;
    const int32_t module = parameterInt(ModuleSlot);
    if (module >= CodeGap)
        return false;
    const int32_t code = codeOfModule(module);
    bool matched = false;
    for (Widget_AbstractModuleThumb* thumb : allThumbs()) {
        const bool match = thumb->tag() == code;
        if (thumb->isBlinking() != match)
            (void)thumb->setBlinking(match);
        if (match) {
            matched = true;
            if (thumb->acceptsFocus()) {
                if (!thumb->hasThumbFocus())
                    (void)thumb->takeFocus();
            } else if (QWidget* focused = focusWidget()) {
                focused->clearFocus();
            }
        } else if (thumb->hasThumbFocus()) {
            thumb->clearFocus();
        }
        thumb->update();
    }
    if (matched)
        return true;
    if (m_mainThumbs.isEmpty())
        return false;
    (void)setParameterValue(KVariant(moduleOfCode(m_mainThumbs.first()->tag())), ModuleSlot);
    return true;
}

void View_ChView::pressedThumbneils(UIWidgets::PAButton* sender)
{
    auto* thumb = qobject_cast<Widget_AbstractModuleThumb*>(sender);
    if (thumb == nullptr || !isSlotBound(ModuleSlot))
        return;
    m_focusWidget = nullptr;
    const int32_t code = thumb->tag();
    if (code > CodeGap)
        return;
    const int32_t module = moduleOfCode(code);
    if (thumb->isBlinking()) {
        // Taken before the close: the view's state may change under it.
        const QString viewName = thumb->moduleViewName();
        const QVariantMap properties = thumb->moduleOpenProperties(guiSystem());
        (void)guiSystem().closeView(QStringLiteral("LayerChView"), QStringLiteral("View_ChView"), false);
        if (parameterInt(ModuleSlot) != module)
            (void)setParameterValue(KVariant(module), ModuleSlot);
        if (!viewName.isEmpty())
            (void)guiSystem().openView(viewName, properties, true);
        return;
    }
    if (parameterInt(ModuleSlot) != module)
        (void)setParameterValue(KVariant(module), ModuleSlot);
    (void)selectModule();
}

// ---- Painting -------------------------------------------------------------------------------

void View_ChView::paintThumbBackgroundSub(Widget_AbstractModuleThumb& widget, QPainter& painter)
{
    painter.fillRect(widget.rect(), QColor(QStringLiteral("#242424")));
}

void View_ChView::paintFocusFrame(Widget_AbstractModuleThumb& widget, QPainter& painter)
{
    paintFrameStrip(widget, painter, ":/ChView/ChView_focus_pink");
}

void View_ChView::paintSelectFrame(Widget_AbstractModuleThumb& widget, QPainter& painter)
{
    paintFrameStrip(widget, painter, ":/ChView/ChView_focus_white");
}

void View_ChView::paintThumbnailMain(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    const auto* thumb = widget.findChild<Widget_AbstractModuleThumb*>(QString(), Qt::FindDirectChildrenOnly);
    paintUnscaled(widget, cornerImage(thumb != nullptr ? thumb->frameCorners() : 0), returnConsumed);
}

void View_ChView::paintThumbnailMeterBaseEvent(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    paintUnscaled(widget, ":/ChView/ChView_thumbnail_meter_c_bg", returnConsumed);
}

void View_ChView::paintThumbnailMeterBaseRightEvent(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    paintUnscaled(widget, ":/ChView/ChView_thumbnail_meter_r_bg", returnConsumed);
}

void View_ChView::paintThumbnailMeterBaseLeftEvent(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    paintUnscaled(widget, ":/ChView/ChView_thumbnail_meter_l_bg", returnConsumed);
}

} // namespace ZEPHRA
