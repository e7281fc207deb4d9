/*
 * Lays out the strip unit to the right of a meter scale and the cue button, and picks the strips
 * it shows. The constructor records where the table put scale and button; resizeEvent works from
 * those records when the height changes. rebuildStrips reads the current bank from its end and
 * passes the chosen entries to the strip unit. The cue button writes through the parameter slot
 * that the constructor binds.
 */
#include "editor/View_EditorMasterStrip.h"

#include "ModelFramework/IModelData.h"
#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PAWidgetProperties.h"
#include "ZephraCoreServices/ZephraChStripCollection.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "editor/EditorConnectionLayout.h"
#include "editor/Widget_EditorChStripMeter.h"
#include "klib/KVariant.h"
#include "klib/Report.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

namespace ZEPHRA {

namespace {

    const char* const kTargetBusPath = "/ConsoleSetup/Common:0/SendsOnFader:0/TargetBus:0";
    const char* const kActiveCuePath = "/Volatile/Cue:0/ActiveCategory:0";
    const char* const kScaleColour = "#D8D8D8";
    const int kScaleMarks[] = { 6, 12, 20, 30, 60 };
    constexpr int kAlignCentred = 132;
    // The height the table's positions are meant for; resizeEvent moves and stretches by the
    // difference from it.
    constexpr int kLayerHeight = 302;
    constexpr uint32_t kMasterStrips = 8;

    struct MasterStripLayout {
        UIWidgets::PALabelProperty over { false, 0, kScaleColour, kAlignCentred, "OVER", KVariant(),
            UIWidgets::BackgroundColour, "transparent" };
        UIWidgets::PABaseProperty scale { KVariant(), UIWidgets::BackgroundColour, "transparent" };
        UIWidgets::PAButtonProperty clear { 2, false, nullptr, kAlignCentred, 1,
            { { KVariant(static_cast<int32_t>(0)), 2, "white", nullptr, nullptr, UIWidgets::BackgroundImage,
                  ":/Editor/ChStrip/Cue/chstrip_bt_clearcue", ":/Editor/ChStrip/Cue/chstrip_bt_clearcue_handled" },
                {} },
            0 };
        ZephraWidgetRecord rows[4];

        MasterStripLayout()
            : rows { layoutRecord(ZephraWidgetFactory::TypeLabel, "LabelOver", 2, 65, 48, 10, false, &over),
                layoutRecord(ZephraWidgetFactory::TypeBase, "BaseMeterScale", 2, 76, 50, 141, false, &scale),
                layoutRecord(ZephraWidgetFactory::TypeButton, "CLEAR", 2, 220, 50, 27, true, &clear), {} }
        {
        }
    };

    const MasterStripLayout& masterStripLayout()
    {
        static const MasterStripLayout layout;
        return layout;
    }

} // namespace

View_EditorMasterStrip::View_EditorMasterStrip(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_EditorAbstractChStrip(viewInfo, parent)
{
    setObjectName(QStringLiteral("View_EditorMasterStrip"));
    ZephraWidgetFactory factory;
    if (factory.build(this, masterStripLayout().rows) != UIWidgets::kResultOk)
        K_DBGBRK();
    m_meterScale = findChild<UIWidgets::PAWidget*>(QStringLiteral("BaseMeterScale"), Qt::FindDirectChildrenOnly);
    if (m_meterScale != nullptr) {
        // Taken before a resize can change it, so it stays the reference for later sizes.
        m_meterScaleGeometry = m_meterScale->geometry();
        connect(m_meterScale, &UIWidgets::PAWidget::delegatePaintEvent, this,
            &View_EditorMasterStrip::paintMeterScaleEvent);
    }
    m_clearButton = findChild<UIWidgets::PAButton*>(QStringLiteral("CLEAR"), Qt::FindDirectChildrenOnly);
    int unitX = 0;
    if (m_clearButton != nullptr) {
        m_clearGeometry = m_clearButton->geometry();
        connect(m_clearButton, &UIWidgets::PAButton::released, this, &View_EditorMasterStrip::releasedCueClearButton);
        // The button covers x 2 to 51, so right() is 51 and the strip unit starts at 53. Without
        // the button it starts at 0.
        unitX = m_clearGeometry.right() + 2;
    }
    stripUnit().setGeometry(unitX, 0, width() - unitX, height());
    stripUnit().setMasterMode(1);
    setParameterName(QLatin1String(kTargetBusPath), kTargetSlot, false);
    setParameterName(QLatin1String(kActiveCuePath), kActiveCueSlot, false);
}

int32_t View_EditorMasterStrip::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = View_EditorAbstractChStrip::eventOpen(rect, properties);
    return result < 0 ? result : UIWidgets::kResultOk;
}

int32_t View_EditorMasterStrip::rebuildStrips()
{
    if (collection() == nullptr)
        return UIWidgets::kResultFailed;
    const uint32_t count = collection()->getStripCount(currentBank());
    // Also keeps count - kMasterStrips from wrapping around, as both are unsigned.
    if (count < kMasterStrips)
        return UIWidgets::kResultFailed;
    std::vector<ChStripEntry> entries;
    // Walks back from the end over at most eight strips and stops at four. With 20 strips it reads
    // from 19 down to 12 at the furthest; if 18 has no channel, it takes 19, 17, 16 and 15.
    for (uint32_t index = count; index > count - kMasterStrips && entries.size() < kShownStrips; --index) {
        const ChStripEntry entry = entryAt(index - 1);
        // Entries of kind kNone are passed over. The rest go in at the front, which turns the
        // backward walk into rising order: 15, 16, 17, 19.
        if (entry.channel.getKind() != ZephraChInfo::kNone)
            entries.insert(entries.begin(), entry);
    }
    // Fills up to four with empty channels, whose focus ids are made from the last indexes
    // downwards. Two found of 20 gives fillers for 19 and 18. The index can't run below 0, as
    // count is at least 8.
    for (uint32_t index = count - 1; entries.size() < kShownStrips; --index)
        entries.push_back(ChStripEntry { ZephraChInfo(ZephraChInfo::kNone, -1),
            static_cast<uint8_t>(ZephraChStripCollection::makeStripFocusId(static_cast<int32_t>(index))) });
    return stripUnit().setStrips(entries);
}

int View_EditorMasterStrip::markOffset(int height, int mark)
{
    return meterScaleOffset(height, mark);
}

void View_EditorMasterStrip::releasedCueClearButton(UIWidgets::PAButton*)
{
    ModelFramework::IModelData* activeCue = modelData(kActiveCueSlot);
    if (activeCue != nullptr)
        activeCue->setValue(KVariant(static_cast<int32_t>(0)), 0);
}

void View_EditorMasterStrip::paintMeterScaleEvent(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    returnConsumed = true;
    QPainter painter(&widget);
    const QRect viewport = painter.viewport();
    // A widget 141 pixels high gives a scale of 131, leaving the height of one label over.
    const int scaleHeight = viewport.height() - 10;
    const QColor colour { QLatin1String(kScaleColour) };
    painter.setPen(QPen(colour, 1));
    painter.setFont(UIWidgets::ResourceCache::instance().font(0));
    for (int mark : kScaleMarks) {
        const int y = markOffset(scaleHeight, mark);
        // For a width of 50 the centre is 24, so the label spans x 14 to 33, with ticks from 11 to
        // 14 and 33 to 36.
        const QRect label(viewport.center().x() - 10, y - 5, 20, 10);
        painter.drawLine(label.left() - 3, y, label.left(), y);
        painter.drawText(label, Qt::AlignCenter, QString::number(mark));
        painter.drawLine(label.right(), y, label.right() + 3, y);
    }
}

void View_EditorMasterStrip::resizeEvent(QResizeEvent* event)
{
    ZephraView::resizeEvent(event);
    // May be negative. At a height of 402 it is 100: the scale becomes 241 high and CLEAR moves to
    // y 320. Starting from the stored geometry keeps repeated resizes from adding up.
    const int grow = height() - kLayerHeight;
    if (m_meterScale != nullptr)
        m_meterScale->resize(m_meterScaleGeometry.width(), m_meterScaleGeometry.height() + grow);
    if (m_clearButton != nullptr)
        m_clearButton->move(m_clearGeometry.x(), m_clearGeometry.y() + grow);
    stripUnit().resize(260, height());
}

} // namespace ZEPHRA
