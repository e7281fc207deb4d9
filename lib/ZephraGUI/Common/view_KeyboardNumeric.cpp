/*
 * Lets one numeric model value be typed on a keypad page and written back on OK. The shared base
 * builds the widgets, fills the text box from the edited slot and converts the text again in
 * applyText, which executeOk calls before it closes the page. One kind of page gets its parameter
 * address with each opening; the other has a fixed address with a channel placeholder and compares
 * its channel with the console's selection. The concrete pages at the end supply just a title
 * image and, for channel pages, that address.
 */
#include "ZephraGUI/Common/view_KeyboardNumeric.h"

#include "ModelFramework/IModelData.h"
#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_LocalValue.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "ZephraGUI/Common/widget_LineEdit.h"
#include "ZephraGUI/Common/widget_SoftKeyboard.h"
#include "ZephraGUI/ZephraChInfoMetaType.h"
#include "wmsg/ShowWarning.h"

namespace ZEPHRA {

namespace {
    const char* const kSelectedChannel = "/ConsoleSetup/Common:0/SelectedCH:0";
    constexpr uint32_t kSelectedChannelSlot = 0;
    // This and the slot above are both 0 without a clash, because address pages and channel pages
    // are separate classes with their own slots.
    constexpr uint32_t kAddressSlot = 0;
    constexpr uint32_t kChannelParameterSlot = 1;
    constexpr int32_t kTextBoxFont = 12;
    const QRect kTextBoxRect(250, 80, 300, 50);
    // The value text without its unit.
    constexpr uint32_t kWithoutUnit = 1;
} // namespace

View_KeyboardNumeric::View_KeyboardNumeric(
    UIWidgets::ViewInfo* viewInfo, QWidget* parent, const char* titleImage, uint32_t editedSlot)
    : View_AbstractIncoming(viewInfo, parent)
    , m_editedSlot(editedSlot)
{
    if (viewInfo != nullptr)
        setObjectName(viewInfo->viewName());
    m_keyboard = new Widget_SoftKeyboard(this, Widget_SoftKeyboard::kNumericPad);
    m_keyboard->move(0, height() - Widget_SoftKeyboard::kHeight);
    m_wiring.attachKeyboard(*m_keyboard, true);
    m_textBox = new Widget_LineEdit(this, kTextBoxRect, kTextBoxFont, true);
    m_textBox->setObjectName(QStringLiteral("LineEdit"));
    m_wiring.attachLineEdit(*m_textBox);
    setTitle(QString::fromLatin1(titleImage));
}

const Expression::IExpression* View_KeyboardNumeric::valueExpression() const
{
    return expression(m_editedSlot);
}

void View_KeyboardNumeric::showValueText()
{
    if (m_textBox == nullptr)
        return;
    QString text;
    UIWidgets::LocalValue().valueText(text, modelData(m_editedSlot), valueExpression(), kWithoutUnit);
    m_textBox->setText(text);
}

void View_KeyboardNumeric::bindOpenParameter(const QVariantMap& properties, const char* key, uint32_t slot)
{
    // A missing key gives an invalid QVariant, whose toString() is a null string rather than
    // merely an empty one.
    const QString name = properties.value(QString::fromLatin1(key)).toString();
    // A null name would leave the previous binding in place.
    setParameterName(name.isNull() ? QStringLiteral("") : name, slot, true);
}

bool View_KeyboardNumeric::closeUnlessSelected(const ZephraChInfo& channel, ModelFramework::IModelData* selected)
{
    // Without model data the selection counts as id 0, so the page closes unless its own channel
    // packs to 0.
    const int32_t id = selected != nullptr ? selected->getValue(0, nullptr, nullptr).getInteger() : 0;
    if (id == static_cast<int32_t>(channel.toId()))
        return false;
    // The result is true even when there is no view info to name the page, so the caller stops
    // handling the change either way.
    if (viewInfo() != nullptr)
        guiSystem().closeView(viewInfo()->layerName(), viewInfo()->viewName(), true);
    return true;
}

int32_t View_KeyboardNumeric::eventRefresh()
{
    const int32_t result = View_AbstractIncoming::eventRefresh();
    // Rereading the slot replaces whatever is in the text box, including digits not yet applied.
    showValueText();
    return result;
}

int32_t View_KeyboardNumeric::eventOpened()
{
    setDefaultFocus();
    return UIWidgets::kResultOk;
}

int32_t View_KeyboardNumeric::setDefaultFocus()
{
    return setFocusIfTop(m_textBox);
}

int32_t View_KeyboardNumeric::applyText()
{
    ModelFramework::IModelData* edited = modelData(m_editedSlot);
    const Expression::IExpression* conversion = valueExpression();
    // These cases fail without a message; the warning below belongs to the conversion, though both
    // give the same result code.
    if (m_textBox == nullptr || edited == nullptr || conversion == nullptr)
        return UIWidgets::kResultFailed;
    const int32_t result = UIWidgets::LocalValue().setValueFromText(edited, conversion, m_textBox->text());
    // The expression refused the text: nothing was written.
    if (result == UIWidgets::kResultFailed)
        showWarning("WMID_INVALID_VALUE");
    return result;
}

int32_t View_KeyboardNumeric::executeOk()
{
    // The write result is dropped, so the returned value tells only how the closing went.
    applyText();
    return closeView();
}

View_KeyboardAddressNumeric::View_KeyboardAddressNumeric(
    UIWidgets::ViewInfo* viewInfo, QWidget* parent, const char* titleImage)
    : View_KeyboardNumeric(viewInfo, parent, titleImage, kAddressSlot)
{
}

int32_t View_KeyboardAddressNumeric::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = View_KeyboardNumeric::eventOpen(rect, properties);
    if (result < 0)
        return result;
    // The address must be bound before the text is read, or the box would show the parameter of
    // the previous opening.
    bindOpenParameter(properties, "_MMSAddress", kAddressSlot);
    showValueText();
    return result;
}

View_KeyboardChannelNumeric::View_KeyboardChannelNumeric(
    UIWidgets::ViewInfo* viewInfo, QWidget* parent, const char* titleImage, const char* parameter)
    : View_KeyboardNumeric(viewInfo, parent, titleImage, kChannelParameterSlot)
{
    setParameterName(QString::fromLatin1(kSelectedChannel), kSelectedChannelSlot, true);
    setParameterName(QString::fromLatin1(parameter), kChannelParameterSlot, true);
}

int32_t View_KeyboardChannelNumeric::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = View_KeyboardNumeric::eventOpen(rect, properties);
    if (result < 0)
        return result;
    // A missing or invalid channel keeps the page channel.
    const ZephraChInfo opened = channelOf(properties.value(QStringLiteral("_ChInfo")));
    if (opened.isValid())
        m_channel = opened;
    return result;
}

ZephraChInfo View_KeyboardChannelNumeric::channelOf(const QVariant& value)
{
    if (value.userType() == qMetaTypeId<ZephraChInfo>())
        return value.value<ZephraChInfo>();
    bool ok = false;
    // An invalid variant fails this conversion and gives an invalid channel, while a text such as
    // "12" converts and is taken as packed id 12.
    const uint32_t id = value.toUInt(&ok);
    return ok ? ZephraChInfo(id) : ZephraChInfo(-1, -1, -1);
}

bool View_KeyboardChannelNumeric::evaluateParameterAddress(UIWidgets::PAWidget&, QString& parameter)
{
    // Turns "#SEL_CH/Input:0/Gain:0" into the page channel's address name followed by
    // "/Input:0/Gain:0"; the selected-channel path has no placeholder and passes unchanged.
    if (parameter.contains(QLatin1String("#SEL_CH")))
        parameter.replace(
            QLatin1String("#SEL_CH"), QString::fromStdString(m_channel.getName(ZephraChInfo::kNameAddress)));
    return true;
}

int32_t View_KeyboardChannelNumeric::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    // Closing this way skips the base handling and does not go through applyText, so typed text is
    // dropped.
    if (slot == kSelectedChannelSlot && closeUnlessSelected(m_channel, modelData))
        return UIWidgets::kResultOk;
    return View_KeyboardNumeric::modelValueChanged(slot, modelData);
}

// This page and the next two differ only in their title image; the opener's "_MMSAddress" decides
// what they edit.
View_KeyboardAutoMixerWeight::View_KeyboardAutoMixerWeight(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_KeyboardAddressNumeric(viewInfo, parent, ":/Service/AutoMixer/automixer_ttl_weight_keyboard")
{
}

View_KeyboardPFLTrim::View_KeyboardPFLTrim(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_KeyboardAddressNumeric(viewInfo, parent, ":/Service/Monitor/mon_key_ttl_pfltrim")
{
}

View_KeyboardRTAOffset::View_KeyboardRTAOffset(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_KeyboardAddressNumeric(viewInfo, parent, ":/Setting/Preference/preference_ttl_rta_offset_keyboard")
{
}

// The gain sits in slot 1, since slot 0 watches the selected channel; evaluateParameterAddress
// fills in the placeholder.
View_KeyboardInputGain::View_KeyboardInputGain(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_KeyboardChannelNumeric(viewInfo, parent, ":/Input/inp_key_ttl_dgain", "#SEL_CH/Input:0/Gain:0")
{
}

View_KeyboardOutGain::View_KeyboardOutGain(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_KeyboardChannelNumeric(viewInfo, parent, ":/Output/opy_key_ttl_outgain", "#SEL_CH/Output:0/Gain:0")
{
}

} // namespace ZEPHRA
