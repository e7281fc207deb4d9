/*
 * Shows channel buttons in a vertically scrolling area above a bar of DCA buttons, where the bar
 * picks the DCA whose assignments the channel buttons show. The DCA buttons share one selected-DCA
 * parameter, and the channel buttons carry addresses with the placeholder #SEL_DCA.
 * evaluateParameterAddress replaces that placeholder with the current selection. When the
 * selection changes, modelValueChanged refreshes the view, and eventRefresh rewrites the context
 * menu text to match.
 */
#include "ZephraGUI/Setting/view_SettingDCA.h"

#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "klib/DataLogger.h"
#include "klib/Report.h"

#include <QPaintEvent>
#include <QPainter>

namespace ZEPHRA {

namespace {
    // Tags of the two containers; paintAllBase tells them apart by these.
    constexpr int32_t kChannelContainerTag = 1;
    constexpr int32_t kDCABarTag = 2;
    // The service layer the view fills.
    constexpr int32_t kViewWidth = 800;
    constexpr int32_t kViewHeight = 434;
    constexpr int32_t kChannelTop = 50;
    constexpr int32_t kBarHeight = 90;
    // Room for six rows of buttons: 6 * 85 plus a margin of 10 at both the top and the bottom
    // gives 530 less the 5 pixel gap after the last row, so the last button ends at 515.
    constexpr int32_t kChannelContainerHeight = 520;
    constexpr int32_t kBarWidth = 710;
    constexpr int32_t kChannelStep = 260;
    constexpr int32_t kAnimation = 200;
    constexpr int32_t kColumns = 8;
    constexpr int32_t kButtonSize = 80;
    constexpr int32_t kPitch = 85;
    constexpr int32_t kMargin = 10;
    constexpr int32_t kBarTop = 5;
    constexpr uint32_t kDebugLevel = 0;
    const char* const kSelectedDCA = "/ConsoleStatus/GUI:0/View_SettingDCA:0/SelectedDCA:0";
    // Placeholder inside the channel addresses. assignPath spells it out literally, so both places
    // must change together.
    const char* const kAlias = "#SEL_DCA";

    const ZephraContextMenuRecord kMenu[] = {
        { ZephraContextMenuRecord::Item, "Clear DCA#", 1, 1, nullptr, SLOT(menuClearDCA()) },
        { ZephraContextMenuRecord::End, nullptr, 0, 0, nullptr, nullptr },
    };

    // Numbers are zero-based inside and shown from 1, so input index 0 reads as 1. Kinds not
    // handled here give an empty text, which addButton then also uses as object name.
    QString channelText(const ZephraChInfo& channel)
    {
        const int32_t kind = channel.getKind();
        if (kind == ZephraChInfo::kFxReturn)
            return QStringLiteral("FX RTN%1").arg(channel.getNumber() + 1);
        if (kind == ZephraChInfo::kInput || kind == ZephraChInfo::kInput2)
            return QString::fromLatin1(ZephraChInfo::getKindName(kind, false))
                + QString::number(channel.getNumber() + 1);
        return QString();
    }
} // namespace

// The scroll areas are members and also children of the view. Members are destroyed before the
// QWidget base deletes its children, so they are not deleted twice. The containers are created
// here and become scroll content in buildButtons, so they must exist before that call.
View_SettingDCA::View_SettingDCA(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractSetting(viewInfo, parent)
    , m_channelArea(this)
    , m_dcaArea(this)
{
    setObjectName(QStringLiteral("View_SettingDCA"));
    m_channels = new UIWidgets::PABase(this);
    m_channels->setTag(kChannelContainerTag);
    m_channels->resize(kViewWidth, kChannelContainerHeight);
    m_dcaBar = new UIWidgets::PABase(this);
    m_dcaBar->setTag(kDCABarTag);
    m_dcaBar->resize(kBarWidth, kBarHeight);
    for (UIWidgets::PABase* container : { m_channels, m_dcaBar }) {
        container->setClickable(true);
        // Both containers are painted by paintAllBase, which fills the whole exposed area as an
        // opaque widget must.
        container->setOpaquePaintEvent(true);
        connect(container, &UIWidgets::PAWidget::delegatePaintEvent, this, &View_SettingDCA::paintAllBase);
    }
    // Binds the view itself to the selected DCA. modelValueChanged and evaluateParameterAddress
    // refer to the value by this slot.
    setParameterName(QString::fromLatin1(kSelectedDCA), kSelectedDCASlot, false);
    if (buildButtons() != UIWidgets::kResultOk)
        K_DBGBRK();
    m_menu.addItems(this, kMenu);
}

// Maps a tag back to its channel by consecutive ranges: first kInput, then kInput2, then the
// effect returns. A tag below the base or past the last range gives a default ZephraChInfo. The
// checks depend on their order, since each one tests only its upper limit.
ZephraChInfo View_SettingDCA::channelOfTag(int32_t tag)
{
    const int32_t index = tag - kChannelTagBase;
    const int32_t totalInputs = ZephraChInfo::getTotalInputChCount();
    if (index < 0)
        return ZephraChInfo();
    if (index < ZephraChInfo::getInputChCount())
        return ZephraChInfo(ZephraChInfo::kInput, index);
    // kInput2 keeps the running index and does not restart at 0, so both input kinds share one
    // numbering in the InputChannel addresses. Effect returns do restart at 0.
    if (index < totalInputs)
        return ZephraChInfo(ZephraChInfo::kInput2, index);
    if (index < totalInputs + ZephraChInfo::getFxRtnChCount(false))
        return ZephraChInfo(ZephraChInfo::kFxReturn, index - totalInputs);
    return ZephraChInfo();
}

QString View_SettingDCA::assignPath(const ZephraChInfo& channel)
{
    switch (channel.getKind()) {
    case ZephraChInfo::kInput:
    case ZephraChInfo::kInput2:
        return QStringLiteral("/Mixing/InputChannel:%1/#SEL_DCA/Assign:0").arg(channel.getNumber());
    case ZephraChInfo::kFxReturn:
        return QStringLiteral("/Mixing/FxRtnChannel:%1/#SEL_DCA/Assign:0").arg(channel.getNumber() * 2);
    default:
        return QString();
    }
}

// Makes a two-state button: gray on dark blue for offValue, white on blue for onValue. The caption
// doubles as the object name. The parameter goes to slot 0 and may still contain #SEL_DCA.
UIWidgets::PAButton* View_SettingDCA::addButton(QWidget* parent, int32_t tag, const QString& text, const QRect& place,
    const QString& parameter, const KVariant& offValue, const KVariant& onValue)
{
    auto* button = new UIWidgets::PAButton(parent, 0, text, 0);
    button->setObjectName(text);
    button->setTag(tag);
    button->setGeometry(place);
    button->setClickable(true);
    button->setOpaquePaintEvent(true);
    button->addState(offValue, 0, "gray", nullptr, nullptr, UIWidgets::BackgroundColour, "darkBlue", nullptr);
    button->addState(onValue, 0, "white", nullptr, nullptr, UIWidgets::BackgroundColour, "blue", nullptr);
    button->setParameterName(parameter, 0, false);
    return button;
}

int32_t View_SettingDCA::buildButtons()
{
    if (m_channels == nullptr)
        return UIWidgets::kResultFailed;
    const int32_t count = ZephraChInfo::getTotalInputChCount() + ZephraChInfo::getStInChCount(false);
    for (int32_t k = 0; k < count; ++k) {
        const int32_t tag = kChannelTagBase + k;
        const ZephraChInfo channel = channelOfTag(tag);
        // Eight buttons per row, 85 pixels apart. For k = 10 the column is 2 and the row 1, which
        // puts the button at x = 180, y = 95.
        const QRect place(
            (k % kColumns) * kPitch + kMargin, (k / kColumns) * kPitch + kMargin, kButtonSize, kButtonSize);
        UIWidgets::PAButton* button = addButton(m_channels, tag, channelText(channel), place, assignPath(channel),
            KVariant(int32_t { 0 }), KVariant(int32_t { 1 }));
        connect(button, &UIWidgets::PAButton::pressed, this, &View_SettingDCA::pressButtonChannel);
    }
    // The visible part is 434 - 50 - 90 = 294 pixels high, less than the 520 of the container, so
    // the channels scroll vertically.
    m_channelArea.setGeometry(0, kChannelTop, kViewWidth, kViewHeight - kChannelTop - kBarHeight);
    m_channelArea.setOrientation(UIWidgets::PAScrollArea::kVertical);
    m_channelArea.setContent(m_channels);
    m_channelArea.setSnapUnit(kChannelStep);
    m_channelArea.setAnimationDuration(kAnimation);
    if (m_dcaBar == nullptr)
        return UIWidgets::kResultFailed;
    // All DCA buttons bind the same parameter and differ in their on value, the zero-based index.
    // A selection of 2 is therefore the on value of DCA3 alone. The off value -1 lies outside the
    // indices, so it cannot equal another button's on value.
    for (int32_t j = 0; j < kDCACount; ++j) {
        addButton(m_dcaBar, kDCATagBase + j, QStringLiteral("DCA%1").arg(j + 1),
            QRect(j * kPitch + kMargin, kBarTop, kButtonSize, kButtonSize), QString::fromLatin1(kSelectedDCA),
            KVariant(int32_t { -1 }), KVariant(j));
    }
    // The bar fills the bottom of the view, from y = 344 to 434, directly below the channel area.
    m_dcaArea.setGeometry(0, kViewHeight - kBarHeight, kViewWidth, kBarHeight);
    m_dcaArea.setOrientation(UIWidgets::PAScrollArea::kHorizontal);
    m_dcaArea.setContent(m_dcaBar);
    m_dcaArea.setSnapUnit(kViewWidth);
    m_dcaArea.setAnimationDuration(kAnimation);
    return UIWidgets::kResultOk;
}

// The rectangle is applied after the base class has opened, so it has the last word on the
// geometry. The base result is returned unchanged.
int32_t View_SettingDCA::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = View_AbstractSetting::eventOpen(rect, properties);
    setGeometry(rect);
    return result;
}

int32_t View_SettingDCA::selectedDCA() const
{
    return parameterInt(kSelectedDCASlot);
}

// The selection counts from 0 and the label from 1: selection 0 gives "Clear DCA1".
QString View_SettingDCA::clearText() const
{
    return QStringLiteral("Clear DCA%1").arg(selectedDCA() + 1);
}

int32_t View_SettingDCA::eventRefresh()
{
    const int32_t result = View_AbstractSetting::eventRefresh();
    setTitle(QStringLiteral("DCA"));
    // Item 0 is the single entry of kMenu. An entry placed before it would receive this text
    // instead.
    if (ZephraContextMenuItem* clear = m_menu.item(0))
        clear->text = clearText();
    // A menu already on show takes the new text.
    notifyMenuConditionChanged();
    return result;
}

int32_t View_SettingDCA::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    View_AbstractSetting::modelValueChanged(slot, modelData);
    // A new selection changes both what #SEL_DCA stands for and the menu text, so the whole view
    // is refreshed. Other slots are left to the base class.
    if (slot == kSelectedDCASlot)
        refresh();
    return UIWidgets::kResultOk;
}

// The base class goes first and may alter the address; the placeholder is replaced in its result.
// With selection 2, "/Mixing/InputChannel:4/#SEL_DCA/Assign:0" becomes
// "/Mixing/InputChannel:4/DCAGroup:2/Assign:0". The return value is the base class's and does not
// tell whether a replacement took place.
bool View_SettingDCA::evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter)
{
    const bool answer = View_AbstractSetting::evaluateParameterAddress(widget, parameter);
    if (parameter.contains(QLatin1String(kAlias))) {
        // An unbound selection reads as DCA 0.
        const int32_t selected = modelData(kSelectedDCASlot) != nullptr ? selectedDCA() : 0;
        parameter.replace(QLatin1String(kAlias), QStringLiteral("DCAGroup:%1").arg(selected));
    }
    return answer;
}

bool View_SettingDCA::hasContextMenu() const
{
    return true;
}

void View_SettingDCA::paintAllBase(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed)
{
    // Senders other than a PABase are reported as not consumed and left unpainted. For the
    // containers the flag keeps the value the caller gave it.
    if (qobject_cast<UIWidgets::PABase*>(&widget) == nullptr) {
        returnConsumed = false;
        return;
    }
    QPainter painter(&widget);
    // Only the exposed rectangle is filled: dark gray behind the channels, black behind the DCA
    // bar.
    painter.fillRect(event.rect(), widget.tag() == kChannelContainerTag ? Qt::darkGray : Qt::black);
}

void View_SettingDCA::pressButtonChannel(UIWidgets::PAButton*) { }

// The byte arrays from toUtf8() live until the end of the full expression, so the pointers taken
// from them stay valid during the log call.
void View_SettingDCA::menuClearDCA()
{
    // Clearing a DCA's members is not this screen's: the command is only recorded.
    (void)DBGC::DataLogger::getInstance().log(DBGC::DataLogger::kDebugLog, kDebugLevel, KLIB::sourceBaseName(__FILE__),
        __LINE__, "%s ContextMenu <%s>", objectName().toUtf8().constData(), clearText().toUtf8().constData());
}

} // namespace ZEPHRA
