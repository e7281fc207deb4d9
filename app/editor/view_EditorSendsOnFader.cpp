/*
 * Builds a panel with a scrolling column of ten channel plates, one for each bus in a fixed table,
 * all tied to one console parameter that holds the number of the target bus. The constructor makes
 * the widgets from a shared static layout, stacks the plates and then binds the view itself to the
 * same parameter. When that parameter changes, the view looks its value up in the same table and
 * may move the console's selected channel to the matching bus.
 */
#include "editor/view_EditorSendsOnFader.h"

#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Common/widget_ScrollBar.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "editor/EditorConnectionLayout.h"
#include "editor/widget_EditorChNamePlate.h"
#include "klib/KVariant.h"
#include "klib/Report.h"

#include <QPaintEvent>
#include <QPainter>

#include <new>

namespace ZEPHRA {

namespace {

    using UIWidgets::BackgroundImage;

    const char* const kTargetBusPath = "/ConsoleSetup/Common:0/SendsOnFader:0/TargetBus:0";
    const char* const kPlateOff = ":/Editor/SendsOnFader/sendsonfader_btn_off";
    const char* const kPlateOn = ":/Editor/SendsOnFader/sendsonfader_btn_on";
    const char* const kPlatePressed = ":/Editor/SendsOnFader/sendsonfader_btn_on_handled";
    constexpr int32_t kTargetSlot = 0;
    constexpr int32_t kPlateHoldMs = 300;
    constexpr int32_t kPlateGap = 2;

    struct SendBus {
        int32_t kind;
        int32_t number;
        int32_t target;
    };

    // Row order is the order of the plates from top to bottom and is independent of the target
    // values: the first plate has target 15, the third has target 1. Targets must be unique, since
    // the lookup stops at the first match, and must not be 0, which stands for no target.
    const SendBus kSendBuses[] = { { ZephraChInfo::kFxBus, 0, 15 }, { ZephraChInfo::kFxBus, 1, 16 },
        { ZephraChInfo::kMix, 0, 1 }, { ZephraChInfo::kMix, 1, 2 }, { ZephraChInfo::kMix, 2, 3 },
        { ZephraChInfo::kMix, 3, 4 }, { ZephraChInfo::kMix, 4, 5 }, { ZephraChInfo::kMix, 5, 6 },
        { ZephraChInfo::kMatrix, 0, 17 }, { ZephraChInfo::kMatrix, 1, 18 } };

    // The records in rows hold the addresses of scrollArea and scrollBar in the same object, so a
    // copy would still point into the original.
    struct SendsOnFaderLayout {
        UIWidgets::PAScrollAreaProperty scrollArea { UIWidgets::PAScrollArea::kVertical, View_EditorSendsOnFader::kPlatePitch,
            200 };
        Widget_ScrollBarProperty scrollBar { nullptr, UIWidgets::PAScrollArea::kVertical, KVariant(),
            UIWidgets::BackgroundColour, nullptr, KVariant(), UIWidgets::BackgroundColour, nullptr, -1, 0, 1, 1.0f,
            KVariant(), 0, "white", nullptr, nullptr, BackgroundImage, ":/Editor/SendsOnFader/sendsonfader_scrollbar",
            ":/Editor/SendsOnFader/sendsonfader_scrollbar", 0 };
        ZephraWidgetRecord rows[3];
        ZephraWidgetRecord content[2];

        SendsOnFaderLayout()
            : rows { layoutRecord(ZephraWidgetFactory::ConsoleScrollArea, "ScrollArea", 0, 48, 144, 416, true, &scrollArea),
                layoutRecord(ZephraWidgetFactory::ConsoleScrollBar, "ScrollBar", 147, 48, 4, 416, true, &scrollBar), {} }
            , content { layoutRecord(ZephraWidgetFactory::TypeBase, "ContentsArea", 0, 0, 0, 0, false, nullptr), {} }
        {
        }
    };

    const SendsOnFaderLayout& sendsOnFaderLayout()
    {
        // Built on the first call and then shared by every view, which keeps the addresses inside
        // the records valid between calls.
        static const SendsOnFaderLayout layout;
        return layout;
    }

    // The channel of a target value: a mix, FX bus or matrix on this panel; the invalid channel
    // for any other value but 0.
    bool targetChannel(int32_t target, ZephraChInfo& channel)
    {
        for (const SendBus& bus : kSendBuses) {
            if (bus.target == target) {
                channel = ZephraChInfo(bus.kind, bus.number);
                return true;
            }
        }
        channel = ZephraChInfo();
        // Target 16 has already returned FX bus 1 above. Here 0 gives true with an invalid
        // channel, so callers must test for 0 themselves, while 7 gives false.
        return target == 0;
    }

} // namespace

View_EditorSendsOnFader::View_EditorSendsOnFader(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : ZephraView(viewInfo, parent)
{
    setObjectName(QStringLiteral("View_EditorSendsOnFader"));
    // The layer supplies the size alone; the position is fixed here.
    if (viewInfo != nullptr)
        setGeometry(QRect(QPoint(1120, 4), guiSystem().layer(viewInfo->layerName()).rect().size()));
    setOpaquePaintEvent(false);
    ZephraWidgetFactory factory;
    if (factory.build(this, sendsOnFaderLayout().rows) != UIWidgets::kResultOk)
        K_DBGBRK();
    m_scrollArea = findChild<UIWidgets::PAScrollArea*>(QStringLiteral("ScrollArea"));
    if (m_scrollArea == nullptr) {
        K_DBGBRK();
        return;
    }
    // The content is built in a second pass because its parent, the scroll area, comes out of the
    // first.
    if (factory.build(m_scrollArea, sendsOnFaderLayout().content) != UIWidgets::kResultOk)
        K_DBGBRK();
    auto* content = m_scrollArea->findChild<UIWidgets::PABase*>(QStringLiteral("ContentsArea"));
    if (content == nullptr) {
        K_DBGBRK();
        return;
    }
    m_scrollArea->setContent(content);
    // Plates are stacked by their height plus kPlateGap, so kPlatePitch has to equal that sum for
    // the snap positions to fall on plate tops.
    m_scrollArea->setSnapUnit(kPlatePitch);
    m_scrollArea->setFlickEnabled(true);
    int32_t y = 0;
    for (const SendBus& bus : kSendBuses) {
        Widget_EditorChNamePlate* plate = createTargetPlate(content, ZephraChInfo(bus.kind, bus.number), bus.target);
        // A plate that could not be made leaves no hole, because y advances after a successful
        // placement.
        if (plate == nullptr) {
            K_DBGBRK();
            continue;
        }
        plate->move(0, y);
        y += plate->height() + kPlateGap;
    }
    // Takes off the gap added after the last plate: ten plates 40 high would bring y to 420 and
    // the content to 418.
    content->resize(m_scrollArea->width(), y - kPlateGap);

    auto* scrollBar = findChild<Widget_ScrollBar*>(QStringLiteral("ScrollBar"));
    if (scrollBar == nullptr) {
        K_DBGBRK();
        return;
    }
    scrollBar->setBuddy(m_scrollArea);
    scrollBar->setFocus();
    // The early returns above leave the view without this binding and without the selected channel
    // field.
    setParameterName(QLatin1String(kTargetBusPath), kTargetSlot, true);
    if (m_selectedCh.setPathInCollection(&m_fields, MMSFUNC::FieldCollectionForPZ::kConsoleSetupRow, nullptr,
            "Common/SelectedCH")
        != 0)
        K_DBGBRK();
}

Widget_EditorChNamePlate* View_EditorSendsOnFader::createTargetPlate(
    UIWidgets::PAWidget* content, const ZephraChInfo& channel, int32_t target)
{
    auto* plate = new (std::nothrow) Widget_EditorChNamePlate(content, channel, Widget_EditorChNamePlate::kWideStyle, 0);
    if (plate == nullptr)
        return nullptr;
    plate->setObjectName(QString::fromStdString(channel.getName(ZephraChInfo::kNameLong)));
    plate->setParameterName(QLatin1String(kTargetBusPath), kTargetSlot, false);
    plate->setHoldTime(kPlateHoldMs);
    // The two states are keyed by parameter value: 0 shows the off image and the plate's own
    // target the on image. The plate for mix 0 therefore has states 0 and 1.
    plate->addState(KVariant(static_cast<int32_t>(0)), 0, nullptr, nullptr, nullptr, BackgroundImage, kPlateOff,
        kPlatePressed);
    plate->addState(KVariant(target), 0, nullptr, nullptr, nullptr, BackgroundImage, kPlateOn, kPlatePressed);
    return plate;
}

int32_t View_EditorSendsOnFader::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = ZephraView::eventOpen(rect, properties);
    // Positive results from the base class are flattened to 0; negative ones pass through.
    return result < 0 ? result : 0;
}

int32_t View_EditorSendsOnFader::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    const int32_t result = ZephraView::modelValueChanged(slot, modelData);
    // The new target is read back through the slot, not from modelData, and the outcome of the
    // selection does not affect the returned result.
    if (slot == kTargetSlot)
        selectTargetChannel(parameterInt(kTargetSlot));
    return result;
}

int32_t View_EditorSendsOnFader::selectTargetChannel(int32_t target)
{
    ZephraChInfo channel;
    if (!targetChannel(target, channel)) {
        K_DBGBRK();
        return UIWidgets::kResultFailed;
    }
    // Clearing the target leaves the selected channel where it is.
    if (target == 0)
        return UIWidgets::kResultOk;
    int32_t result = 0;
    const KVariant selected = m_selectedCh.value(&result);
    // The selection follows the target if the selected channel is already on the output side. With
    // target 3, a selected matrix is replaced by mix 2, but a channel that is not on the output
    // side stays selected. A failed read skips the write, and the method still returns kResultOk.
    if (result >= 0 && ZephraChInfo(static_cast<uint32_t>(selected.getInteger())).isOutputSide())
        m_selectedCh.setValue(KVariant(channel.toId()), 0);
    return UIWidgets::kResultOk;
}

void View_EditorSendsOnFader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    UIWidgets::paintBackground(painter, rect(), BackgroundImage, QStringLiteral(":/Editor/SendsOnFader/sendsonfader_bg"));
}

} // namespace ZEPHRA
