/*
 * Shows the strips of the selected fader bank and rebuilds them when the bank changes. The base
 * registers for bank changes, keeps the current bank and turns strip indexes into entries; the
 * derived view decides which entries go into which unit. Opening and a bank change take the same
 * path: the bank is stored, then the virtual rebuildStrips reads it. A resize only lays the units
 * out again and keeps their strips.
 */
#include "editor/View_EditorChStrip.h"

#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "ZephraCoreServices/ZephraChStripCollection.h"
#include "ZephraGUI/ZephraGUISystem.h"
#include "editor/Widget_EditorChStrip.h"
#include "klib/Report.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

namespace ZEPHRA {

namespace {

    // The last eight strips of every bank are the master strip's.
    constexpr uint32_t kMasterStrips = 8;

} // namespace

View_EditorAbstractChStrip::View_EditorAbstractChStrip(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : ZephraView(viewInfo, parent)
    , m_stripUnit(nullptr, false)
{
    if (viewInfo != nullptr)
        setGeometry(guiSystem().layer(viewInfo->layerName()).rect());
    // With another GUI system the cast gives null and the collection stays null, which eventOpen
    // turns into a failure.
    if (auto* system = dynamic_cast<ZephraGUISystem*>(&guiSystem()))
        m_collection = system->chStripCollection();
    if (FaderBank::DCAChList::getInstance().addFaderBankChangedCallback(this) < 0)
        K_DBGBRK();
    // The unit is a member with a Qt parent. Members are destroyed before the QWidget base deletes
    // its children, and the unit leaves the child list then, so it is not deleted twice.
    m_stripUnit.setParent(this);
    m_stripUnit.show();
}

View_EditorAbstractChStrip::~View_EditorAbstractChStrip()
{
    // Without this a later bank change would call a destroyed view.
    FaderBank::DCAChList::getInstance().removeFaderBankChangedCallback(this);
}

int32_t View_EditorAbstractChStrip::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = ZephraView::eventOpen(rect, properties);
    if (result < 0)
        return result;
    // Comes before the rebuild, which lays the units out from the view's width and height.
    setGeometry(rect);
    if (m_collection == nullptr)
        return UIWidgets::kResultFailed;
    // Reads the bank afresh and builds at once, without waiting for a change. The result of the
    // build is not passed on.
    onFaderBankChanged(m_collection->getSelectedBank());
    return UIWidgets::kResultOk;
}

int32_t View_EditorAbstractChStrip::eventRefresh()
{
    const int32_t result = ZephraView::eventRefresh();
    if (result < 0)
        return result;
    // The search goes through all descendants, so strips inside nested units are found too.
    for (Widget_EditorChStrip* strip : findChildren<Widget_EditorChStrip*>())
        strip->refresh();
    return UIWidgets::kResultOk;
}

int32_t View_EditorAbstractChStrip::rebuildStrips()
{
    return UIWidgets::kResultOk;
}

void View_EditorAbstractChStrip::onFaderBankChanged(int32_t bank)
{
    // Stored first because the rebuild reads it; it stays stored when the rebuild fails.
    m_currentBank = bank;
    rebuildStrips();
}

ChStripEntry View_EditorAbstractChStrip::entryAt(uint32_t index) const
{
    // Uses the collection unchecked: callers make sure it is not null first, as rebuildStrips
    // does.
    return ChStripEntry { m_collection->getBankStripChInfo(m_currentBank, index),
        static_cast<uint8_t>(ZephraChStripCollection::makeStripFocusId(static_cast<int32_t>(index))) };
}

std::vector<ChStripEntry> View_EditorAbstractChStrip::entriesOf(uint32_t first, uint32_t count) const
{
    std::vector<ChStripEntry> entries;
    entries.reserve(count);
    // The second argument is a count, not a last index: first 8, count 3 gives strips 8, 9 and 10.
    for (uint32_t index = first; index < first + count; ++index)
        entries.push_back(entryAt(index));
    return entries;
}

void View_EditorAbstractChStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
}

View_EditorChStrip::View_EditorChStrip(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_EditorAbstractChStrip(viewInfo, parent)
    , m_groupUnit(nullptr, false)
{
    setObjectName(QStringLiteral("View_EditorChStrip"));
    stripUnit().setShadesVisible(true);
    m_groupUnit.setParent(this);
    m_groupUnit.setShadesVisible(false);
    m_groupUnit.hide();
}

int32_t View_EditorChStrip::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = View_EditorAbstractChStrip::eventOpen(rect, properties);
    return result < 0 ? result : UIWidgets::kResultOk;
}

int32_t View_EditorChStrip::rebuildStrips()
{
    if (collection() == nullptr)
        return UIWidgets::kResultFailed;
    const uint32_t count = collection()->getStripCount(currentBank());
    int leftWidth = width();
    // Signed, so that a bank of fewer than eight strips gives a negative count, turned into 0
    // below, instead of wrapping to a huge one.
    int32_t leftCount = static_cast<int32_t>(count) - static_cast<int32_t>(kMasterStrips);
    const bool group = currentBank() == kGroupBank;
    if (group) {
        // Checked before any unit is touched, so a failure leaves the old strips as they were.
        if (count < 2 * kMasterStrips)
            return UIWidgets::kResultFailed;
        leftWidth = width() - kGroupUnitWidth;
        // With 24 strips in the group bank, 0 to 7 go to the left unit, 8 to 15 to the group unit,
        // and 16 to 23 are left to the master strip.
        leftCount = static_cast<int32_t>(count - 2 * kMasterStrips);
        m_groupUnit.setGeometry(leftWidth, 0, kGroupUnitWidth, height());
        m_groupUnit.setStrips(entriesOf(count - 2 * kMasterStrips, kMasterStrips));
    }
    stripUnit().setGeometry(0, 0, leftWidth, height());
    stripUnit().setStrips(entriesOf(0, leftCount > 0 ? static_cast<uint32_t>(leftCount) : 0));
    m_groupUnit.setVisible(group);
    return UIWidgets::kResultOk;
}

void View_EditorChStrip::resizeEvent(QResizeEvent* event)
{
    ZephraView::resizeEvent(event);
    // The same split as in rebuildStrips, and the two must agree: at width 1600 the left unit gets
    // 1184 and the group unit starts there.
    if (currentBank() == kGroupBank) {
        stripUnit().resize(width() - kGroupUnitWidth, height());
        m_groupUnit.setGeometry(width() - kGroupUnitWidth, 0, kGroupUnitWidth, height());
    } else {
        stripUnit().resize(width(), height());
    }
}

} // namespace ZEPHRA
