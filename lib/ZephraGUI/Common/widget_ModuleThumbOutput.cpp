/*
 * Builds the output tile from a static widget table and paints the label of the channel's output
 * port between the button rows. A new channel arrives through setThumbChInfo, which adjusts the
 * buttons and rebinds; the rebind runs names through evaluateParameterAddress, where the channel
 * and recall-safe tokens become real addresses. The port label is not stored: paintContent asks
 * outputPortText for it on each paint. The recall-safe button has three faces, which its two-state
 * block cannot express, so a slot of this class paints it.
 */
#include "ZephraGUI/Common/widget_ModuleThumbOutput.h"

#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PAWidgetFactory.h"
#include "ZephraCore/ZephraPortInfo.h"
#include "ZephraGUI/ZephraGUIUtil.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "ZephraGUI/ZephraWidgetRecord.h"
#include "klib/Report.h"

#include <QPainter>

namespace ZEPHRA {

namespace {
    using UIWidgets::BackgroundImage;

    constexpr int kThumbWidth = 97;
    constexpr int kThumbHeight = 62;
    constexpr int32_t kCentred = 132;
    constexpr int32_t kToggle = 0;
    constexpr int32_t kPortFont = 2;
    // The port kind of "no port".
    constexpr int32_t kNoPortKind = 11;
    constexpr int32_t kDanteOutputKind = 9;
    constexpr int32_t kDanteMixerType = 6;
    constexpr int32_t kPortLabelName = 4;

    const char* const kStereoButton = "BUTTON_ST";
    const char* const kMonoButton = "BUTTON_SUB";
    const char* const kSafeButton = "assign_recallsafe_button";
    const char* const kSafeOff = ":/ModuleThumb/Assign/assign_recallsafe_off";
    const char* const kSafeOn = ":/ModuleThumb/Assign/assign_recallsafe_on";
    const char* const kSafeAllOn = ":/ModuleThumb/Assign/assign_recallsafe_all_on";

    const QString kChannelToken = QStringLiteral("#SEL_CH");
    const QString kRecallSafeToken = QStringLiteral("#SEL_RECALL_SAFE");

    // A button that shows its slot 0 with an image per value and never looks pressed.
    UIWidgets::PAButtonProperty imageButton(const char* off, const char* on)
    {
        return UIWidgets::PAButtonProperty { kToggle, true, nullptr, kCentred, 2,
            { { KVariant(static_cast<int32_t>(0)), 0, "white", nullptr, nullptr, BackgroundImage, off, off },
                { KVariant(static_cast<int32_t>(1)), 0, "white", nullptr, nullptr, BackgroundImage, on, on } },
            0 };
    }

    ZephraWidgetRecord button(const char* name, int32_t x, int32_t y, const char* slot0, const char* slot1,
        const UIWidgets::PAButtonProperty* block)
    {
        return ZephraWidgetRecord { UIWidgets::PAWidgetFactory::TypeButton, name, 0, x, y, 40, 16, slot0, slot1,
            nullptr, 0, 0, 0, nullptr, nullptr, block, nullptr };
    }

    // The property blocks are static because the records hold their addresses, and the blocks must
    // be set up before the table that points at them. The factory is given no count, so the empty
    // record has to stay last.
    const ZephraWidgetRecord* layoutTable()
    {
        static const UIWidgets::PAButtonProperty safe = imageButton(kSafeOff, kSafeOn);
        static const UIWidgets::PAButtonProperty stereo
            = imageButton(":/ModuleThumb/Assign/assign_st_off", ":/ModuleThumb/Assign/assign_st_on");
        static const UIWidgets::PAButtonProperty mono
            = imageButton(":/ModuleThumb/Assign/assign_sub_off", ":/ModuleThumb/Assign/assign_sub_on");
        static const ZephraWidgetRecord table[] = {
            button(kStereoButton, 6, 5, "#SEL_CH/ToStereo:0/Assign:0", nullptr, &stereo),
            button(kMonoButton, 49, 5, "#SEL_CH/ToMono:0/On:0", nullptr, &mono),
            button(kSafeButton, 6, 42, "#SEL_RECALL_SAFE/SafeOn:0", "#SEL_RECALL_SAFE/Target:0", &safe),
            ZephraWidgetRecord {},
        };
        return table;
    }

    // Picks one of three faces from SafeOn in slot 0 and Target in slot 1. SafeOn 0 or unbound
    // gives the off image whatever Target says; SafeOn 1 with Target 1 gives the on image; SafeOn
    // 1 with Target 0 or unbound gives the all-on image.
    const char* safeFaceImage(const UIWidgets::PAButton& button)
    {
        if (button.modelData(0) == nullptr || button.parameterInt(0) == 0)
            return kSafeOff;
        return button.modelData(1) != nullptr && button.parameterInt(1) != 0 ? kSafeOn : kSafeAllOn;
    }
} // namespace

Widget_ModuleThumbOutput::Widget_ModuleThumbOutput(QWidget* parent, bool safeButton)
    : Widget_AbstractModuleThumb(parent, 0)
{
    setObjectName(QStringLiteral("Output"));
    resize(kThumbWidth, kThumbHeight);
    ZephraWidgetFactory factory;
    // The buttons exist only after build, so the findChild calls must follow it. They search by
    // the names used in the table, and a name that is not found leaves a null pointer, which is
    // why setThumbChInfo tests both members.
    if (factory.build(this, layoutTable()) != UIWidgets::kResultOk)
        K_DBGBRK();
    m_stereoButton = findChild<UIWidgets::PAButton*>(QString::fromLatin1(kStereoButton));
    m_monoButton = findChild<UIWidgets::PAButton*>(QString::fromLatin1(kMonoButton));
    // The table always contains the recall-safe button; a thumb that does not want it hides it.
    // The wanted one is painted by paintRecallMuteSafeButton in place of its two table images.
    if (auto* safe = findChild<UIWidgets::PAButton*>(QString::fromLatin1(kSafeButton))) {
        if (safeButton)
            connect(safe, &UIWidgets::PAWidget::delegatePaintEvent, this,
                &Widget_ModuleThumbOutput::paintRecallMuteSafeButton);
        else
            safe->hide();
    }
    const char* const triggers[] = { "/Processing/Omni/OutputPort/Patch/Source",
        "/Processing/USBToHost/OutputPort/Patch/Source", "/Processing/Dante/OutputPort/Patch/Source",
        "/Setup/Recorder/Record/OutputPort/Patch/Source", "/Mixing/StMix/ToStereo/Assign", "/Mixing/StMix/ToMono/On" };
    // Slots 2 to 7 take the six paths in order. They are patch sources and mix assignments that
    // bear on the output port; their values are not read in this class, since outputPortText works
    // the port out from the channel.
    uint32_t slot = 2;
    for (const char* trigger : triggers)
        setParameterName(QString::fromLatin1(trigger), slot++, false);
    setModuleViewName(QStringLiteral("View_SelChOutput"));
}

int32_t Widget_ModuleThumbOutput::setThumbChInfo(const ZephraChInfo& channel)
{
    (void)Widget_AbstractModuleThumb::setThumbChInfo(channel);
    // The stereo button is shown just for mix channels, while the mono button is hidden for every
    // channel.
    if (m_stereoButton != nullptr)
        m_stereoButton->setVisible(channel.getKind() == ZephraChInfo::kMix);
    if (m_monoButton != nullptr)
        m_monoButton->hide();
    // The bound addresses contain the channel, so the rebind has to come after the base class has
    // been given the new one.
    return rebindParameters(true);
}

bool Widget_ModuleThumbOutput::evaluateParameterAddress(UIWidgets::PAWidget&, QString& parameter)
{
    // Without a valid channel there is no address to insert, so the name keeps its tokens and the
    // result is true. With one, "#SEL_RECALL_SAFE/SafeOn:0" becomes "/Setup/RecallSafe:0/PZ:0/",
    // then the channel's address without its root, then "/SafeOn:0", and the result is false.
    if (!chInfo().isValid())
        return true;
    parameter.replace(kChannelToken, QString::fromStdString(chInfo().getName(ZephraChInfo::kNameAddress)));
    parameter.replace(kRecallSafeToken,
        QStringLiteral("/Setup/RecallSafe:0/PZ:0/")
            + QString::fromStdString(chInfo().getName(ZephraChInfo::kNameAddressWithoutRoot)));
    return false;
}

bool Widget_ModuleThumbOutput::outputPortText(PortText& text) const
{
    // Starting from the "no port" kind makes a successful lookup that finds nothing end up as
    // dashes below.
    ZephraPortInfo port(kNoPortKind, 0, 0);
    bool several = false;
    if (ZephraGUIUtil::outputPortOfChannel(chInfo(), 0, port, several) != UIWidgets::kResultOk)
        return false;
    // The default is written before the early return, so a channel without a port still yields a
    // complete PortText and the result true.
    text = PortText { QStringLiteral("---"), QColor(QStringLiteral("#dadada")), false };
    const bool validPort = port.isValid() && port.getKind() != kNoPortKind;
    // A Dante output is accepted even when isValid() refuses it, so that its label can still be
    // shown. On mixer type 6 such a port keeps the normal colour; on another type it turns gray
    // and is struck out.
    const bool danteOutput = !port.isValid() && port.getKind() == kDanteOutputKind;
    if (!validPort && !danteOutput)
        return true;
    text.text = QString::fromStdString(port.getName(kPortLabelName));
    // The plus sign tells the user that the channel feeds more ports than the one named.
    if (several)
        text.text += QLatin1Char('+');
    if (danteOutput && ZephraChInfo::getMixerType() != kDanteMixerType) {
        text.colour = QColor(QStringLiteral("gray"));
        text.struckOut = true;
    }
    return true;
}

int32_t Widget_ModuleThumbOutput::paintContent(QPainter& painter)
{
    PortText port;
    // A port that cannot be asked for leaves the label area empty, which does not count as a paint
    // failure.
    if (!outputPortText(port))
        return UIWidgets::kResultOk;
    QFont font = UIWidgets::ResourceCache::instance().font(kPortFont);
    font.setStrikeOut(port.struckOut);
    painter.setFont(font);
    painter.setPen(port.colour);
    // The label keeps 8 pixels free on each side: a viewport 97 wide gives a box of 81.
    painter.drawText(QRect(8, 23, painter.viewport().width() - 16, 15), Qt::AlignLeft | Qt::AlignVCenter, port.text);
    return UIWidgets::kResultOk;
}

// Draws the face chosen by safeFaceImage on the button itself. `handled` is a reference back to
// the emitter, so the connection has to be a direct one, as it is between objects of the same
// thread. It is set only after the painting; a widget that is not a PAButton leaves it as it was.
void Widget_ModuleThumbOutput::paintRecallMuteSafeButton(UIWidgets::PAWidget& widget, QPaintEvent&, bool& handled)
{
    auto* button = qobject_cast<UIWidgets::PAButton*>(&widget);
    if (button == nullptr)
        return;
    const char* image = safeFaceImage(*button);
    const UIWidgets::FaceStyle face { 0, QColor(Qt::white), nullptr, nullptr, BackgroundImage, image, image };
    QPainter painter(button);
    (void)UIWidgets::paintFace(painter, button->rect(), kCentred, button->text(), face, true, false, 0);
    handled = true;
}

} // namespace ZEPHRA
