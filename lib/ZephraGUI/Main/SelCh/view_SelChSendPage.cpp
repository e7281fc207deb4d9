/*
 * Keeps a horizontal row of channel strips in a scroll area, for pages that supply the frame, the
 * strips and the rules. The constructor finds the scroll area and its content; the derived page
 * then adds strips and collects their name plates, after which relayout() can place them. Each
 * strip carries its channel's id in its tag, which is how the other methods learn the channel.
 * Visible strips keep the order in which they were added.
 */
#include "ZephraGUI/Main/SelCh/view_SelChSendPage.h"

#include "UI/GUISystem/gui_PAWidget.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"
#include "ZephraGUI/Common/widget_ChNamePlate.h"
#include "ZephraGUI/Common/widget_Slider.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "klib/Report.h"

#include <QPainter>

namespace ZEPHRA {

namespace {
    using UIWidgets::kResultFailed;
    using UIWidgets::kResultOk;

    // Compared as beginnings, since slider names carry a channel suffix once the strip is built.
    const char* const kControlPrefixes[] = { "ChPrePos", "ChPan", "ChLevel", "ChSlider" };

    bool isControl(const QString& name)
    {
        for (const char* prefix : kControlPrefixes)
            if (name.startsWith(QLatin1String(prefix)))
                return true;
        return false;
    }

    QString labelOf(const ZephraChInfo& channel)
    {
        return QString::fromStdString(channel.getName(ZephraChInfo::kNameLabel));
    }
} // namespace

View_SelChSendPage::View_SelChSendPage(
    UIWidgets::ViewInfo* viewInfo, QWidget* parent, const PageRules& rules, const ZephraWidgetRecord* frame)
    : View_AbstractSelCh(viewInfo, parent)
    , m_rules(rules)
{
    setModule(rules.module);
    ZephraWidgetFactory factory;
    if (factory.build(this, frame) != kResultOk)
        K_DBGBRK();
    m_scrollArea = findChild<UIWidgets::PAScrollArea*>(QStringLiteral("SCROLL_AREA"));
    m_content = m_scrollArea != nullptr ? m_scrollArea->content() : nullptr;
    // Content with an unexpected name is treated as missing. The null pointer then makes
    // addStrip() and relayout() refuse to work.
    if (m_content == nullptr || m_content->objectName() != QLatin1String("BASE_CONTENT")) {
        K_DBGBRK();
        m_content = nullptr;
    }
    (void)m_linkControl.initialize(&m_fields);
}

View_SelChSendPage::~View_SelChSendPage() = default;

// Rounds the used width up to whole pages and adds a margin of 50. Exactly kPageWidth used gives
// one page, one pixel more gives two, and an empty row gives just 50.
int32_t View_SelChSendPage::contentWidthFor(int32_t x)
{
    const int32_t used = x - kRowStart;
    const int32_t pages = used <= 0 ? 0 : (used + kPageWidth - 1) / kPageWidth;
    return pages * kPageWidth + 50;
}

// Reverses the cast addStrip() made when it stored the id as a signed tag.
ZephraChInfo View_SelChSendPage::stripChannel(const UIWidgets::PAWidget& strip)
{
    return ZephraChInfo(static_cast<uint32_t>(strip.tag()));
}

// Climbs from any widget to the direct child of the content that holds it. Gives null for null,
// for the content itself and for widgets outside it.
UIWidgets::PAWidget* View_SelChSendPage::stripOf(QWidget* widget) const
{
    for (QWidget* each = widget; each != nullptr && each != m_content; each = each->parentWidget()) {
        if (each->parentWidget() == m_content)
            return qobject_cast<UIWidgets::PAWidget*>(each);
    }
    return nullptr;
}

// On success the content becomes the strip's Qt parent and so deletes it. The strip stays out of
// sight until relayout() shows it.
int32_t View_SelChSendPage::addStrip(UIWidgets::PAWidget* container, const ZephraChInfo& channel,
    const ZephraWidgetRecord* cell, bool tagChildren, int32_t x)
{
    if (container == nullptr || m_content == nullptr)
        return kResultFailed;
    container->setGeometry(0, 0, kStripWidth, kStripHeight);
    container->setObjectName(QString::fromStdString(channel.getName(ZephraChInfo::kNameLong)));
    container->setTag(static_cast<int>(channel.toId()));
    ZephraWidgetFactory factory;
    if (factory.build(container, cell) != kResultOk)
        K_DBGBRK();
    // Tagged children let an address be resolved from the control itself, without searching for
    // its strip.
    if (tagChildren)
        for (UIWidgets::PAWidget* child : container->findChildren<UIWidgets::PAWidget*>())
            child->setTag(static_cast<int>(channel.toId()));
    const QString suffix = QLatin1Char('_') + labelOf(channel);
    for (Widget_Slider* slider : container->findChildren<Widget_Slider*>()) {
        // A press on the knob only focuses it: the row scrolls under the finger.
        if (slider->objectName() == QLatin1String("ChPan"))
            slider->setDragEnabled(false);
        // Renamed after the test for "ChPan", which compares the whole name. The suffix makes a
        // fader "ChSlider_" plus the label, the name setDefaultFocus() searches for.
        slider->setObjectName(slider->objectName() + suffix);
    }
    if (auto* plate = container->findChild<Widget_ChNamePlate*>()) {
        (void)plate->setChInfo(channel);
        (void)plate->setState(1, true);
    }
    container->setParent(m_content);
    container->move(x, 0);
    m_strips.append(container);
    return kResultOk;
}

void View_SelChSendPage::collectPlates()
{
    // Cleared first, so a second call does not list plates twice.
    m_plates.clear();
    collectChNamePlates(m_plates, this);
}

// Fails and hides the row when the selected channel lacks this module; otherwise shows the
// matching strips, packs them page by page and resizes the content.
int32_t View_SelChSendPage::relayout()
{
    if (m_scrollArea == nullptr || m_content == nullptr)
        return kResultFailed;
    const ZephraChInfo& selected = channel();
    const int32_t mask = selected.isValid() ? selected.getModuleMask() : -1;
    // -1 also stands for an invalid selection here; it needs its own test because all its bits are
    // set.
    if (mask == -1 || (static_cast<uint32_t>(mask) & (1u << m_rules.module)) == 0) {
        m_scrollArea->hide();
        return kResultFailed;
    }
    m_scrollArea->show();

    const int32_t selectedKind = selected.getKind();
    int32_t x = kRowStart;
    int32_t count = 0;
    int32_t previousKind = -1;
    int32_t plateCounter = 0;
    Widget_ChNamePlate* lastPlate = nullptr;
    for (UIWidgets::PAWidget* strip : m_strips) {
        const int32_t kind = stripChannel(*strip).getKind();
        const bool visible = selectedKind >= 0 && m_rules.visible(selectedKind, kind);
        strip->setVisible(visible);
        if (!visible)
            continue;
        Widget_ChNamePlate* plate = strip->findChild<Widget_ChNamePlate*>();
        // A kind marked for a page break starts a new page unless the current one is just full or
        // the row is still empty. If a page held 8 strips, a break after 3 would raise count from
        // 3 to 8 and put x at the start of the second page.
        if (kind != previousKind && count % kStripsPerPage != 0 && (m_rules.pageBreakKinds & (1u << kind)) != 0) {
            count = (count / kStripsPerPage + 1) * kStripsPerPage;
            x = kPageWidth * (count / kStripsPerPage) + kRowStart;
            plateCounter = count;
            // The last plate before the break ends its group, so it gets the right corner although
            // its page is not full.
            if (m_rules.cornersByRow && lastPlate != nullptr)
                (void)lastPlate->setCornerMask(lastPlate->cornerMask() | kCornerBottomRight);
        }
        previousKind = kind;
        strip->move(x, strip->y());
        x += kStripPitch;
        // A full page is followed by the gap that leads to the next one.
        if (++count % kStripsPerPage == 0)
            x += kPageGap;
        if (m_rules.cornersByRow && plate != nullptr) {
            // The first place on a page gets the left corner, the last the right and the others
            // none. This also clears masks left from an earlier layout.
            const int32_t place = plateCounter++ % kStripsPerPage;
            (void)plate->setCornerMask(
                place == 0 ? kCornerBottomLeft : (place == kStripsPerPage - 1 ? kCornerBottomRight : 0));
            lastPlate = plate;
        }
    }
    // The row's final plate closes its group even in the middle of a page; if it already has the
    // corner, nothing changes.
    if (m_rules.cornersByRow && lastPlate != nullptr)
        (void)lastPlate->setCornerMask(lastPlate->cornerMask() | kCornerBottomRight);

    const int32_t width = contentWidthFor(x);
    m_content->resize(width, kStripHeight);
    // A narrower row could leave the window beyond its end, so the offset is pulled back to the
    // right edge.
    if (m_scrollArea->offsetValue() + kWindowWidth > width)
        m_scrollArea->setOffsetValue(width - kWindowWidth);
    m_scrollArea->update();
    return kResultOk;
}

// Scrolls only when the changed send is the one in focus; changes made elsewhere do not move the
// row.
int32_t View_SelChSendPage::scrollFollow(int32_t kind, int32_t number, const QString& prefix)
{
    auto* focused = qobject_cast<UIWidgets::PAWidget*>(QWidget::focusWidget());
    UIWidgets::PAWidget* strip = focused != nullptr ? stripOf(focused) : nullptr;
    // A strip is found only for a non-null focus widget, so reading its name last is valid.
    if (strip == nullptr || m_scrollArea == nullptr || !focused->objectName().startsWith(prefix))
        return kResultFailed;
    const ZephraChInfo stripChannelInfo = stripChannel(*strip);
    if (stripChannelInfo.getKind() != kind || stripChannelInfo.getNumber() != number)
        return kResultFailed;
    // The integer division rounds down to the page start: with pages 100 wide, a strip at 250
    // scrolls to 200.
    m_scrollArea->setOffsetValueWithAnimated(strip->x() / kPageWidth * kPageWidth, kFollowMs, true);
    return kResultOk;
}

// Keeps the focus where it was while that control is still visible, and otherwise falls back to
// the default fader.
int32_t View_SelChSendPage::applyFocusRule()
{
    auto* focused = qobject_cast<UIWidgets::PAWidget*>(QWidget::focusWidget());
    if (focused != nullptr && focused->isVisibleTo(this)) {
        focused->setFocus(Qt::OtherFocusReason);
        return kResultOk;
    }
    return setDefaultFocus();
}

int32_t View_SelChSendPage::refreshPlates()
{
    for (Widget_ChNamePlate* plate : m_plates)
        (void)plate->refreshName();
    // A second pass, so redrawing starts once every name is up to date.
    for (Widget_ChNamePlate* plate : m_plates)
        (void)plate->invalidate();
    return kResultOk;
}

void View_SelChSendPage::showControls(UIWidgets::PAWidget& strip, bool visible)
{
    for (UIWidgets::PAWidget* child : strip.findChildren<UIWidgets::PAWidget*>())
        if (isControl(child->objectName()))
            child->setVisible(visible);
}

void View_SelChSendPage::showPanKnobs(UIWidgets::PAWidget& strip, bool visible, bool balance)
{
    for (Widget_Slider* knob : strip.findChildren<Widget_Slider*>()) {
        if (!knob->objectName().startsWith(QLatin1String("ChPan")))
            continue;
        knob->setVisible(visible);
        knob->balanceDisplay = balance ? 1 : 0;
        // A visible knob is redrawn because setting balanceDisplay is a plain assignment, and
        // setVisible() has no effect on a knob already shown.
        if (visible)
            knob->update();
    }
}

int32_t View_SelChSendPage::setDefaultFocus()
{
    if (m_content == nullptr || !isTopView())
        return kResultFailed;
    // Relies on the naming in addStrip(). If that fader is absent or hidden, the general view rule
    // chooses the focus.
    const QString name = QStringLiteral("ChSlider_") + labelOf(defaultFocusChannel());
    auto* fader = m_content->findChild<UIWidgets::PAWidget*>(name);
    if (fader != nullptr && fader->isVisibleTo(this)) {
        fader->setFocus(Qt::OtherFocusReason);
        return kResultOk;
    }
    return ZephraView::setDefaultFocus();
}

int32_t View_SelChSendPage::setFocusIfTop(QWidget* widget)
{
    if (!isTopView())
        return kResultFailed;
    // A missing or hidden target is replaced by the default focus.
    if (widget != nullptr && widget->isVisibleTo(this)) {
        widget->setFocus(Qt::OtherFocusReason);
        return kResultOk;
    }
    return setDefaultFocus();
}

void View_SelChSendPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
}

} // namespace ZEPHRA
