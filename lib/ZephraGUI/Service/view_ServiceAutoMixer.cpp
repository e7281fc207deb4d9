/*
 * Builds the automixer screen: a row of channel strips on a black panel, painted legends beside it
 * and two group bypass buttons. The constructor creates the strips and buttons, and later calls
 * work on the two parallel lists it filled, one of strips and one of their weight labels. The
 * bypass buttons are bound to model parameters but leave their drawing to paintGroupButton(). A
 * strip's request for its weight keyboard goes to openKeyboard(), which passes the address of the
 * value to edit.
 */
#include "ZephraGUI/Service/view_ServiceAutoMixer.h"

#include "ModelFramework/TempModelData.h"
#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_NinePatch.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_TextPainting.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Common/widget_FocusableLabel.h"
#include "ZephraGUI/Service/widget_AutoMixerChBase.h"

#include <QPainter>

namespace ZEPHRA {

namespace {
    // The black panel in paintEvent() starts at (90, 66), so the first strip sits 4 px inside its
    // left edge and 10 px below its top.
    constexpr int32_t kFirstStripX = 94;
    constexpr int32_t kStripY = 76;
    constexpr int32_t kStripGap = 2;
    constexpr int32_t kFont = 13;
    // 14-px bold: the legends' two-line texts step 14 px and "Automix" must fit its 60 px.
    constexpr int32_t kLegendFont = 7;
    constexpr int32_t kButtonMargin = 25;
    // Smaller than the 52 by 52 button: centred, it leaves 4 px free at the left and right and 9
    // px above and below.
    const QSize kButtonFace(44, 34);
    const QColor kLegend(0xb4b4b4);

    const struct {
        const char* name;
        QRect geometry;
        const char* parameter;
        const char* text;
    } kBypassButtons[] = {
        { "ButtonGroupBypassA", QRect(736, 158, 52, 52), "/Setup/Automixer:0/Master:0/Bypass:0", "a" },
        { "ButtonGroupBypassB", QRect(736, 258, 52, 52), "/Setup/Automixer:0/Master:1/Bypass:0", "b" },
    };
} // namespace

View_ServiceAutoMixer::View_ServiceAutoMixer(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractService(viewInfo, parent)
{
    // Replaces the name set by the base constructor, so that returnPath() names this view.
    setObjectName(QStringLiteral("View_ServiceAutoMixer"));
    buildStrips();
    buildBypassButtons();
}

View_ServiceAutoMixer::~View_ServiceAutoMixer() = default;

QList<Widget_AutoMixerChBase*> View_ServiceAutoMixer::placeStrips(
    QWidget* parent, const std::function<bool(const ZephraChInfo&)>& hasAutoMixer)
{
    // The list index equals the channel number, since numbering starts at input 0 and advances
    // with each strip placed; setDefaultFocus() relies on this.
    QList<Widget_AutoMixerChBase*> strips;
    ZephraChInfo channel(ZephraChInfo::kInput, 0);
    int32_t x = kFirstStripX;
    for (int32_t i = 0; i < kStripCount; ++i) {
        // A channel without an automixer is not stepped past: all eight or none.
        if (!hasAutoMixer(channel))
            continue;
        auto* strip = new Widget_AutoMixerChBase(parent, channel);
        strip->move(x, kStripY);
        x += Widget_AutoMixerChBase::kWidth + kStripGap;
        strips.append(strip);
        channel.increment();
    }
    return strips;
}

void View_ServiceAutoMixer::buildStrips()
{
    m_strips = placeStrips(this, [](const ZephraChInfo& channel) { return channel.hasAutoMixer(); });
    for (Widget_AutoMixerChBase* strip : m_strips) {
        connect(strip, &Widget_AutoMixerChBase::requestWeightKeyboard, this, &View_ServiceAutoMixer::openKeyboard);
        // Appended in strip order, so a label and its strip share one index.
        m_weightLabels.append(strip->weightLabel());
    }
}

void View_ServiceAutoMixer::buildBypassButtons()
{
    for (const auto& bypass : kBypassButtons) {
        auto* button = new UIWidgets::PAButton(this, 0, QLatin1String(bypass.text), 0);
        button->setObjectName(QLatin1String(bypass.name));
        button->setGeometry(bypass.geometry);
        // The painted face does not fill the button, so the view's background has to show through
        // around it.
        button->setOpaquePaintEvent(false);
        button->setClickable(true);
        // The two states carry the parameter values 0 and 1. They have no background of their own
        // because paintGroupButton() draws the face and the text.
        button->addState(KVariant(int32_t { 0 }), kFont, "#dadada", nullptr, nullptr, UIWidgets::BackgroundNone,
            nullptr, nullptr);
        button->addState(KVariant(int32_t { 1 }), kFont, "#181818", nullptr, nullptr, UIWidgets::BackgroundNone,
            nullptr, nullptr);
        button->setParameterName(QLatin1String(bypass.parameter), 0, false);
        connect(button, &UIWidgets::PAWidget::delegatePaintEvent, this, &View_ServiceAutoMixer::paintGroupButton);
    }
}

// Draws a bypass button in place of the widget's own painting. The result goes back through
// returnConsumed, which reports whether the painting was done here.
void View_ServiceAutoMixer::paintGroupButton(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    auto* button = qobject_cast<UIWidgets::PAButton*>(&widget);
    if (button == nullptr) {
        returnConsumed = false;
        return;
    }
    returnConsumed = true;
    // State -1 counts as off, like 0. A pressed button in state 1 ends up with the image
    // ":/Common/Button/bt_small_on_handled".
    const bool on = button->state() != 0 && button->state() != -1;
    QString image = on ? QStringLiteral(":/Common/Button/bt_small_on") : QStringLiteral(":/Common/Button/bt_small_off");
    if (button->isPressed())
        image += QStringLiteral("_handled");
    QPainter painter(button);
    QRect face(QPoint(0, 0), kButtonFace);
    face.moveCenter(button->rect().center());
    (void)UIWidgets::paintNinePatchImage(painter, face, image, kButtonMargin, kButtonMargin, kButtonMargin,
        kButtonMargin);
    UIWidgets::paintText(painter, button->rect(), button->text(), kFont, QColor(on ? 0x181818 : 0xdadada),
        Qt::AlignCenter, -1, nullptr, false);
}

void View_ServiceAutoMixer::paintEvent(QPaintEvent* event)
{
    // The base paints the service background and must come first, or it would cover everything
    // drawn below. The strips and buttons are child widgets and appear on top of this painting.
    View_AbstractService::paintEvent(event);
    QPainter painter(this);
    UIWidgets::paintImage(painter, QPoint(0, 12), QStringLiteral(":/Service/AutoMixer/automixer_ttl"));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // The panel ends at x 90 + 646 = 736, where the bypass buttons begin.
    painter.drawRoundedRect(QRect(90, 66, 646, 353), 15, 15);
    UIWidgets::paintImage(painter, QPoint(22, 22), QStringLiteral(":/Service/AutoMixer/automixer_vordalogo"));
    // The legends at the left are right-aligned in boxes ending at x 85, which keeps them 5 px
    // clear of the panel.
    const int right = Qt::AlignRight | Qt::AlignVCenter;
    UIWidgets::paintText(painter, QRect(25, 108, 60, 20), QStringLiteral("Level"), kLegendFont, kLegend, right, -1, nullptr,
        false);
    UIWidgets::paintText(painter, QRect(25, 140, 60, 60), QStringLiteral("Automix\nGain"), kLegendFont, kLegend, right, 14,
        nullptr, false);
    UIWidgets::paintText(painter, QRect(25, 275, 60, 20), QStringLiteral("Weight"), kLegendFont, kLegend, right, -1, nullptr,
        false);
    UIWidgets::paintText(painter, QRect(25, 320, 60, 20), QStringLiteral("Group"), kLegendFont, kLegend, right, -1, nullptr,
        false);
    const int left = Qt::AlignLeft | Qt::AlignVCenter;
    for (const QRect& place : { QRect(742, 133, 60, 60), QRect(742, 233, 60, 60) })
        UIWidgets::paintText(painter, place, QStringLiteral("Group\nBypass"), kLegendFont, kLegend, left, 14, nullptr, false);
}

int32_t View_ServiceAutoMixer::eventRefresh()
{
    for (Widget_AutoMixerChBase* strip : m_strips)
        strip->refresh();
    return UIWidgets::kResultOk;
}

int32_t View_ServiceAutoMixer::title(QString& text) const
{
    text = QStringLiteral("AUTOMIXER");
    return UIWidgets::kResultOk;
}

int32_t View_ServiceAutoMixer::setDefaultFocus()
{
    // Only the top view may take the focus. A mixer without automixer strips still reports
    // success, with nothing focused.
    if (!isTopView())
        return UIWidgets::kResultFailed;
    if (m_weightLabels.isEmpty())
        return UIWidgets::kResultOk;
    ModelFramework::TempModelData selected;
    int32_t index = 0;
    if (bindTempModelData(selected, QStringLiteral("/ConsoleSetup/Common:0/SelectedCH:0")) == UIWidgets::kResultOk
        && selected.get() != nullptr) {
        int32_t error = 0;
        // The selected channel arrives as a packed channel id. If it has an automixer, its
        // zero-based number picks the label: number 4 focuses the fifth strip.
        const ZephraChInfo channel(static_cast<uint32_t>(selected.getValue(0, nullptr, &error).toInt()));
        if (channel.hasAutoMixer())
            index = channel.getNumber();
    }
    // Guards the list access: a number beyond the strips present falls back to the first label, as
    // does a selected channel without an automixer.
    if (index < 0 || index >= m_weightLabels.size())
        index = 0;
    m_weightLabels[index]->setFocus(Qt::OtherFocusReason);
    return UIWidgets::kResultOk;
}

void View_ServiceAutoMixer::openKeyboard(Widget_FocusableLabel* pLabel)
{
    if (pLabel == nullptr)
        return;
    // The keyboard learns what to edit from the model path of the label's first slot. A label
    // without model data still opens it, but with no address.
    QVariantMap properties;
    if (pLabel->modelData(0) != nullptr) {
        ModelFramework::IModelData* data = pLabel->modelData(0);
        int32_t error = 0;
        properties.insert(QStringLiteral("_MMSAddress"), QString::fromUtf8(data->getPath(&error)));
    }
    guiSystem().openView(QStringLiteral("View_KeyboardAutoMixerWeight"), properties, true);
}

} // namespace ZEPHRA
