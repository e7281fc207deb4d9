/*
 * Drives the page on which the selected channel's gate or ducker is edited. The widgets come from
 * a layout table and are then looked up by tag, while the page's own slots bind console values
 * through addresses whose aliases stand for the channel and the type. A popup choice only writes
 * parameters; modelValueChanged then brings texts, curve, meters and threshold mark in line with
 * the new value. m_cueChannel is kept across channel changes and names the channel whose key-in
 * cue is moved along or switched off. Popups are built on demand and dropped on close.
 */
#include "ZephraGUI/Main/SelCh/view_SelChGate.h"

#include "ZephraGUI/Common/SelChModule/view_SelChGateLayout.h"
#include "ZephraGUI/Common/widget_GateCurve.h"
#include "ZephraGUI/Common/widget_PopupMenu.h"
#include "ZephraGUI/ZephraWidgetFactory.h"

#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCore/PatchValue.h"
#include "klib/KVariant.h"
#include "klib/Report.h"

#include <QPaintEvent>
#include <QPainter>

#include <cstring>
#include <iterator>

namespace ZEPHRA {

namespace {
    // The index is the slot number of the header's Slot enum, so the entries must keep this order.
    // Slot 0 is null and therefore must stay out of kBindOrder.
    const char* const kSlotParameters[] = {
        nullptr, // the selected channel, bound by the base
        "#SEL_CH/Signal:0/Relation:0",
        "#SEL_CH/Gate:0/On:0",
        "#SEL_CH/Gate:0/Bank:0/Type:0",
        "#SEL_CH/Gate:0/Bank:0/#GATE_TYPE:0/Threshold:0",
        "/StaticSetup/UserAccount/CurrentUserIndex",
        "#SEL_CH/Gate:0/KeyIn:0/SourceSelect:0",
        "#SEL_CH/Gate:0/KeyIn:0/Source:0",
    };
    // These are slot numbers used as indices into the table above. A slot missing here is not
    // bound by the constructor.
    constexpr uint32_t kBindOrder[] = { 1, 4, 3, 6, 7, 2, 5 };

    // The curve's slots 0 to 3.
    const char* const kCurveParameters[] = {
        "/ConsoleSetup/Common:0/SelectedCH:0",
        "#SEL_CH/Gate:0/Bank:0/#GATE_TYPE:0/Threshold:0",
        "#SEL_CH/Gate:0/Bank:0/#GATE_TYPE:0/Range:0",
        "#SEL_CH/Gate:0/On:0",
    };
    // Unlike the page's own list this one includes slot 0, since here the selected channel is a
    // parameter of the curve like the others.
    constexpr uint32_t kCurveBindOrder[] = { 1, 2, 0, 3 };
    const QRectF kCurveDrawing(0, 3, 180, 180);
    const QRect kCurveGeometry(157, 157, 188, 182);
    constexpr int32_t kViewMode = 0;

    // The length comes from the base class: a surplus entry does not compile, and a missing one
    // would leave an entry without a name at the end.
    const View_SelChDynamics::MeterEntry kMeters[View_SelChDynamics::kMeterCount] = {
        { "MeterKeyInMono", 11 },
        { "MeterKeyInStL", 11 },
        { "MeterKeyInStR", 11 },
        { "MeterInMono", 6 },
        { "MeterInStL", 6 },
        { "MeterInStR", 6 },
        { "MeterGr", 12 },
        { "MeterOutMono", 13 },
        { "MeterOutStL", 13 },
        { "MeterOutStR", 13 },
    };

    // The position is the type index, shared by typeIndex(), the popup rows and the curve's type
    // number. The text is both what the button shows and what is stored, so reordering the two
    // would swap gate and ducker across the page.
    const char* const kTypeTexts[] = { "GATE", "DUCKING" };
    // One key-in choice, with the text on show kept apart from the string in the parameter: "Other
    // Ch" is displayed while "OTHER POST EQ" is written and compared.
    struct Selection {
        const char* text;
        const char* value;
    };
    // Rows follow the KeyInSelection enum, which indexes this table directly: OtherChannel is 2
    // and lands on "Other Ch". The popup row serves as the same index, so a new choice needs the
    // same position in both.
    const Selection kSelections[] = {
        { "Self Pre EQ", "SELF PRE EQ" },
        { "Self Post EQ", "SELF POST EQ" },
        { "Other Ch", "OTHER POST EQ" },
        { "Mix", "MIX OUT" },
    };
    constexpr int32_t kInputChannelUnit = 3;
    constexpr int32_t kTextLimit = 20;
    constexpr int32_t kPopupFont = 11;
    constexpr int32_t kOptionLineSpacing = 16;
    constexpr int32_t kCopyGate = 6;
    constexpr int32_t kDefaultDucker = 9;
    const char* const kGateTypeAlias = "#GATE_TYPE";
    const char* const kElementAlias = "#SEL_ELEMENT";

    // Compares the content, including case. A value whose string cannot be read, or is null,
    // matches nothing, so callers fall back to their default.
    bool reads(const KVariant& value, const char* text)
    {
        bool ok = false;
        const char* stored = value.getString(&ok);
        return ok && stored != nullptr && std::strcmp(stored, text) == 0;
    }

    // Tests bit 6 of the module mask, value 64. Validity is checked first, so an invalid channel
    // counts as having no gate.
    bool hasGate(const ZephraChInfo& channel)
    {
        constexpr int32_t kGateModule = 6;
        return channel.isValid() && (channel.getModuleMask() & (1 << kGateModule)) != 0;
    }

    // Addresses the cue by the channel's own name and not by the selected-channel alias, which
    // lets updateKeyInCue reach the channel just left as well as the new one.
    QString cuePath(const ZephraChInfo& channel)
    {
        return QStringLiteral("/Volatile/Cue:0/%1/Gate:0/KeyIn:0/On:0")
            .arg(QString::fromStdString(channel.getName(ZephraChInfo::kNameAddressWithoutRoot)));
    }

    // Labels count from 1 while popup rows count from 0: row 0 of "Ch %1 Post EQ" reads "Ch 1 Post
    // EQ". A count of zero gives an empty list.
    QStringList numbered(const char* pattern, int32_t count)
    {
        QStringList items;
        for (int32_t number = 1; number <= count; ++number)
            items << QString::fromLatin1(pattern).arg(number);
        return items;
    }

    // A number the list has not got shows its first entry.
    int32_t rowWithin(int32_t number, int32_t count)
    {
        return number >= 0 && number < count ? number : 0;
    }
} // namespace

// The factory has to run first, since the later findByTag calls can find only widgets that exist.
// A missing button leaves its pointer null, and the methods that update it test for that.
View_SelChGate::View_SelChGate(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_SelChDynamics(viewInfo, parent, { 6, "View_SelChGate", kCopyGate, kMeters })
{
    ZephraWidgetFactory factory;
    if (factory.build(this, SelChGateLayout::table()) < 0)
        K_DBGBRK();

    m_curve = new Widget_GateCurve(this, kViewMode, Widget_GateCurve::Gate, kCurveDrawing);
    m_curve->setGeometry(kCurveGeometry);
    for (uint32_t slot : kCurveBindOrder)
        (void)m_curve->setParameterName(QString::fromLatin1(kCurveParameters[slot]), slot, true);
    m_thresholdMark = findByTag(SelChGateLayout::kThresholdMarkTag);

    for (uint32_t slot : kBindOrder)
        (void)setParameterName(QString::fromLatin1(kSlotParameters[slot]), slot, true);
    findMeters();

    m_typeButton = qobject_cast<UIWidgets::PAButton*>(findByTag(kTypeButtonTag));
    m_keyInButton = qobject_cast<UIWidgets::PAButton*>(findByTag(kKeyInButtonTag));
    m_keyInOptionButton = qobject_cast<UIWidgets::PAButton*>(findByTag(kKeyInOptionTag));
    m_cueButton = qobject_cast<UIWidgets::PAButton*>(findByTag(kCueButtonTag));
    if (m_typeButton != nullptr)
        connect(m_typeButton, &UIWidgets::PAButton::released, this, &View_SelChGate::showTypePopupMenu);
    if (m_keyInButton != nullptr)
        connect(m_keyInButton, &UIWidgets::PAButton::released, this, &View_SelChGate::showKeyInSrcSelectPopupMenu);
    if (m_keyInOptionButton != nullptr) {
        connect(m_keyInOptionButton, &UIWidgets::PAButton::released, this,
            &View_SelChGate::showKeyInSourcePopupMenu);
        connect(m_keyInOptionButton, &UIWidgets::PAWidget::delegatePaintEvent, this, &View_SelChGate::paintKeyInOpt);
    }
    setDefaultFocusWidget(findByTag(SelChGateLayout::kThresholdSliderTag));
}

View_SelChGate::~View_SelChGate() = default;

void View_SelChGate::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    (void)UIWidgets::paintImage(painter, QPoint(0, 0), QStringLiteral(":/GateComp/gate_bg"));
}

int32_t View_SelChGate::title(QString& text) const
{
    text = QStringLiteral("DYN 1");
    return UIWidgets::kResultOk;
}

int32_t View_SelChGate::typeIndex() const
{
    return reads(parameterValue(SlotType), kTypeTexts[1]) ? 1 : 0;
}

// Returns the row of the stored string in kSelections, which is also the enum value. An unknown
// string gives -1, so the result must be checked before it indexes the table.
int32_t View_SelChGate::keyInSelection() const
{
    const KVariant value = parameterValue(SlotKeyInSelect);
    for (int32_t index = 0; index < int32_t(std::size(kSelections)); ++index)
        if (reads(value, kSelections[index].value))
            return index;
    return kNoSelection;
}

// The base resolves its aliases first. One address with #GATE_TYPE then leads to the "Ducking" or
// the "Gate" parameter depending on the current type, which is why a type change must be followed
// by a rebind. Only one of the two aliases is replaced per address, #SEL_ELEMENT taking
// precedence.
bool View_SelChGate::evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter)
{
    const bool result = View_SelChDynamics::evaluateParameterAddress(widget, parameter);
    if (parameter.contains(QLatin1String(kElementAlias)))
        parameter.replace(QLatin1String(kElementAlias),
            QString::fromStdString(channel().getName(ZephraChInfo::kNameAddressWithoutRoot)));
    else if (parameter.contains(QLatin1String(kGateTypeAlias)))
        parameter.replace(
            QLatin1String(kGateTypeAlias), typeIndex() == 1 ? QStringLiteral("Ducking") : QStringLiteral("Gate"));
    return result;
}

// Both results are preset before decoding, so an unreadable parameter or an id that PatchValue
// rejects leaves them at "no source".
void View_SelChGate::keyInSource(int32_t& kind, int32_t& number) const
{
    bool ok = false;
    const KVariant value = parameterValue(SlotKeyInSource);
    const uint32_t id = static_cast<uint32_t>(value.getInteger(&ok));
    kind = -1;
    number = 0;
    PatchValue source;
    if (ok && source.setId(id) >= 0) {
        kind = source.getKind();
        number = source.getNumber();
    }
}

// Selection and source are separate parameters and can disagree, for example between the two
// writes of a new choice. The text is then empty, so no source of the wrong kind is named. Numbers
// are stored from 0 and shown from 1: with more than four mixes, mix number 4 reads "Mix Out 5".
QString View_SelChGate::keyInOptionText() const
{
    int32_t kind = 0;
    int32_t number = 0;
    keyInSource(kind, number);
    switch (keyInSelection()) {
    case OtherChannel:
        if (kind != PatchValue::kInputChannel)
            return QString();
        return QStringLiteral("Ch %1\nPost EQ").arg(rowWithin(number, ZephraChInfo::getInputChCount()) + 1);
    case MixOut:
        if (kind != PatchValue::kMix)
            return QString();
        return QStringLiteral("Mix Out %1").arg(rowWithin(number, ZephraChInfo::getMixChCount()) + 1);
    default:
        return QString();
    }
}

// Returns the member pointer by reference, so showPopup can fill it and eventClose can clear it
// through the same lookup. A tag not named in a case ends at the mix popup.
Widget_PopupMenu*& View_SelChGate::popupSlot(int32_t tag)
{
    switch (tag) {
    case TypePopupTag:
        return m_typePopup;
    case KeyInPopupTag:
        return m_keyInPopup;
    case ChannelPopupTag:
        return m_channelPopup;
    default:
        return m_mixPopup;
    }
}

// The cast only reuses the non-const lookup and nothing is modified. The result is null until that
// popup has been shown, and again after the page closes.
Widget_PopupMenu* View_SelChGate::popup(int32_t tag) const
{
    return const_cast<View_SelChGate*>(this)->popupSlot(tag);
}

// Items and position are used only when the menu is created; later calls reuse it and change just
// the tag, nozzle and row. The height follows shape.rows, which can be fewer than the items, as
// with the channel list's 8.
Widget_PopupMenu* View_SelChGate::showPopup(
    UIWidgets::PAButton* button, const PopupShape& shape, const QStringList& items, int32_t row)
{
    Widget_PopupMenu*& menu = popupSlot(shape.tag);
    if (menu == nullptr) {
        const QRect place = button->geometry();
        // Centres the popup under the button. For a button at x 100 that is 60 wide, QRect gives
        // centre 129; plus 1 makes 130, and a popup 160 wide starts at 50. bottom() is the last
        // pixel row inside the button, so adding 1 places the popup directly below it.
        const QRect rect(place.center().x() + 1 - shape.width / 2, place.bottom() + 1, shape.width,
            Widget_PopupMenu::popupHeight(shape.rows));
        menu = new Widget_PopupMenu(this, rect, items, 0, kPopupFont);
    }
    menu->setTag(shape.tag);
    (void)menu->setNozzle(Widget_PopupMenu::NozzleTop, shape.nozzle);
    (void)menu->setCurrentIndex(row);
    (void)menu->popup(true);
    return menu;
}

void View_SelChGate::showTypePopupMenu(UIWidgets::PAButton* button)
{
    // The popup is placed by the button passed in, so a button other than the type button is
    // turned away.
    if (button == nullptr || button->tag() != kTypeButtonTag)
        return;
    Widget_PopupMenu* menu = showPopup(button, { TypePopupTag, 144, 2, 63 },
        { QLatin1String(kTypeTexts[0]), QLatin1String(kTypeTexts[1]) }, typeIndex());
    // The menu is reused between showings. Without UniqueConnection each showing would add a
    // connection, and one choice would be written several times.
    connect(menu, &Widget_PopupMenu::selected, this, &View_SelChGate::onSelectTypePopupMenu, Qt::UniqueConnection);
}

void View_SelChGate::showKeyInSrcSelectPopupMenu(UIWidgets::PAButton* button)
{
    if (button == nullptr)
        return;
    QStringList items;
    for (const Selection& selection : kSelections)
        items << QLatin1String(selection.text);
    Widget_PopupMenu* menu = showPopup(button, { KeyInPopupTag, 160, 4, 71 }, items, keyInSelection());
    connect(menu, &Widget_PopupMenu::selected, this, &View_SelChGate::onSelectKeyInSrcSelectPopupMenu,
        Qt::UniqueConnection);
}

// The current selection decides which list opens. For the two self sources neither branch applies
// and nothing is shown.
void View_SelChGate::showKeyInSourcePopupMenu(UIWidgets::PAButton* button)
{
    if (button == nullptr)
        return;
    int32_t kind = 0;
    int32_t number = 0;
    keyInSource(kind, number);
    const int32_t selection = keyInSelection();
    if (selection == OtherChannel) {
        // A source of another kind passes row -1, because its number does not refer to an input
        // channel.
        const int32_t count = ZephraChInfo::getInputChCount();
        Widget_PopupMenu* menu = showPopup(button, { ChannelPopupTag, 175, 8, 78 }, numbered("Ch %1 Post EQ", count),
            kind == PatchValue::kInputChannel ? rowWithin(number, count) : -1);
        connect(menu, &Widget_PopupMenu::selected, this, &View_SelChGate::onSelectKeyInSourcePopupMenu,
            Qt::UniqueConnection);
    } else if (selection == MixOut) {
        const int32_t count = ZephraChInfo::getMixChCount();
        Widget_PopupMenu* menu = showPopup(button, { MixPopupTag, 175, count, 78 }, numbered("Mix Out %1", count),
            rowWithin(number, count));
        if (kind == PatchValue::kMix)
            connect(menu, &Widget_PopupMenu::selected, this, &View_SelChGate::onSelectKeyInSourcePopupMenu,
                Qt::UniqueConnection);
    }
}

// Writes the type text only. Button, curve and rebound addresses follow when the change comes back
// through modelValueChanged.
void View_SelChGate::onSelectTypePopupMenu(int32_t index)
{
    if (index < 0 || index >= int32_t(std::size(kTypeTexts)))
        return;
    (void)setParameterValue(KVariant(kTypeTexts[index], kTextLimit), SlotType);
}

// Packs the source into the id form that keyInSource decodes again.
int32_t View_SelChGate::writeKeyInSource(int32_t patchKind, int32_t unit, int32_t number)
{
    const PatchValue source(0, patchKind, unit, 0, number);
    return setParameterValue(KVariant(source.toId()), SlotKeyInSource);
}

void View_SelChGate::onSelectKeyInSrcSelectPopupMenu(int32_t index)
{
    // Choosing the current entry again must do nothing, or the writes below would reset its source
    // to the first channel or mix.
    if (index < 0 || index >= int32_t(std::size(kSelections)) || index == keyInSelection())
        return;
    // The selection is written first, and if that fails the source stays as it was, so the old
    // pair remains together.
    if (setParameterValue(KVariant(kSelections[index].value, kTextLimit), SlotKeyInSelect) < 0)
        return;
    // The former source may have the wrong kind, so number 0 of the new kind is written at once.
    // The self choices clear the source with an empty value.
    if (index == OtherChannel)
        (void)writeKeyInSource(PatchValue::kInputChannel, kInputChannelUnit, 0);
    else if (index == MixOut)
        (void)writeKeyInSource(PatchValue::kMix, 0, 0);
    else
        (void)setParameterValue(KVariant(), SlotKeyInSource);
}

// The channel and mix popups share this handler. The row is checked against the selection as it
// stands now, which may have changed since the popup opened, so a channel row beyond the mix count
// is dropped under MixOut.
void View_SelChGate::onSelectKeyInSourcePopupMenu(int32_t index)
{
    const int32_t selection = keyInSelection();
    if (index < 0)
        return;
    if (selection == OtherChannel && index < ZephraChInfo::getInputChCount())
        (void)writeKeyInSource(PatchValue::kInputChannel, kInputChannelUnit, index);
    else if (selection == MixOut && index < ZephraChInfo::getMixChCount())
        (void)writeKeyInSource(PatchValue::kMix, 0, index);
}

// updateKeyInButton enables the button only for a channel or mix source, so the enabled state
// stands for "has an option" here. A self selection is painted dimmed and without text.
void View_SelChGate::paintKeyInOpt(UIWidgets::PAWidget& widget, QPaintEvent&, bool&)
{
    const bool chosen = widget.isEnabled();
    QPainter painter(&widget);
    painter.setOpacity(chosen ? 1.0 : UIWidgets::kDisabledOpacity);
    const UIWidgets::FaceStyle face { kPopupFont, QColor(QStringLiteral("#FFFFFF")), nullptr, nullptr,
        UIWidgets::BackgroundImage, ":/SelChView/GateComp/KeyIn_Opt_Btn",
        ":/SelChView/GateComp/KeyIn_Opt_Btn_handled" };
    (void)UIWidgets::paintFace(painter, widget.rect(), Qt::AlignCenter, chosen ? keyInOptionText() : QString(), face,
        widget.isHandled(), false, kOptionLineSpacing);
    painter.setOpacity(1.0);
}

// The curve's type is set only when it differs, but its parameters are reloaded either way, since
// their addresses also depend on the channel. A missing curve is reported as a failure after the
// button has been updated.
int32_t View_SelChGate::applyGateType()
{
    const int32_t index = typeIndex();
    if (m_typeButton != nullptr) {
        m_typeButton->setText(QLatin1String(kTypeTexts[index]));
        m_typeButton->update();
    }
    if (m_curve == nullptr)
        return UIWidgets::kResultFailed;
    if (m_curve->type() != uint32_t(index))
        m_curve->setType(uint32_t(index));
    return m_curve->reloadParameters();
}

// With an unknown selection the button keeps its last text, because kSelections has no row -1; the
// option button is still disabled.
int32_t View_SelChGate::updateKeyInButton()
{
    const int32_t selection = keyInSelection();
    if (selection != kNoSelection && m_keyInButton != nullptr) {
        m_keyInButton->setText(QLatin1String(kSelections[selection].text));
        m_keyInButton->update();
    }
    if (m_keyInOptionButton != nullptr) {
        // Only a channel or mix source has an option to choose.
        m_keyInOptionButton->setEnabled(selection == OtherChannel || selection == MixOut);
        m_keyInOptionButton->update();
    }
    return UIWidgets::kResultOk;
}

// Results are combined by OR. Failures are negative and the sign bit survives the OR, so the
// outcome is negative if either step failed.
int32_t View_SelChGate::updateDynamics()
{
    const int32_t kind = channel().getKind();
    const int32_t selection = keyInSelection();
    // A stereo channel keyed from elsewhere hears one key-in signal: its own position's.
    const bool ownKeyIn = (kind == ZephraChInfo::kStereoInput || kind == ZephraChInfo::kFxReturn
                              || kind == ZephraChInfo::kStereo)
        && (selection == OtherChannel || selection == MixOut);
    int32_t result = updateMeters(ownKeyIn);
    result |= moveThresholdMark(SlotThreshold, m_thresholdMark);
    return result;
}

// A channel without a gate leaves the children as they are and counts as success.
int32_t View_SelChGate::refreshModule()
{
    if (!hasGate(channel()))
        return UIWidgets::kResultOk;
    for (QObject* child : children()) {
        auto* widget = qobject_cast<UIWidgets::PAWidget*>(child);
        // Popups built so far are children of this page too. Their tags 24 to 27 are skipped, or a
        // refresh would show them unasked.
        if (widget != nullptr && (widget->tag() < TypePopupTag || widget->tag() > MixPopupTag))
            widget->show();
    }
    int32_t result = updateDynamics();
    result |= applyGateType();
    return result;
}

// Carries an active key-in cue along with the selection, or ends it when closing. If A has its cue
// on and B, which has a gate, is selected, B is set to 1, then A to 0, and m_cueChannel becomes B.
// If B has no gate, A is switched off and m_cueChannel still names A.
int32_t View_SelChGate::updateKeyInCue(bool closing)
{
    if (m_cueButton == nullptr)
        return UIWidgets::kResultOk;
    // Taken from the slot and not from channel(), because modelValueChanged calls this before the
    // base has handled the change.
    const ZephraChInfo next(static_cast<uint32_t>(parameterValue(kSelectedChannelSlot).getInteger()));
    int32_t result = UIWidgets::kResultOk;
    // If the cue is off, nothing is written and only the remembered channel moves on.
    if (m_cueChannel.isValid() && valueOf(cuePath(m_cueChannel)).getInteger() != 0) {
        if (!closing && hasGate(next)) {
            // Without this return the same channel would get a 1 and then at once the 0 meant for
            // the channel left behind.
            if (next == m_cueChannel)
                return result;
            ZephraChInfo partner;
            // Within a stereo pair the cue stays where it is.
            if (linkControl().isLinked(m_cueChannel) && linkControl().getPartner(m_cueChannel, partner) >= 0
                && partner == next)
                return result;
            result |= setValueOf(cuePath(next), KVariant(int32_t(1)));
        }
        result |= setValueOf(cuePath(m_cueChannel), KVariant(int32_t(0)));
    }
    if (hasGate(next))
        m_cueChannel = next;
    return result;
}

// Tracking starts with the channel the page opens on, so a cue already on there is also moved with
// the selection and switched off on close.
int32_t View_SelChGate::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = View_SelChDynamics::eventOpen(rect, properties);
    if (hasGate(channel()))
        m_cueChannel = channel();
    return result;
}

// On a channel change the cue moves first. A failure there is only recorded and the page is still
// updated, whereas a failing base ends the handling at once.
int32_t View_SelChGate::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    int32_t result = UIWidgets::kResultOk;
    if (slot == kSelectedChannelSlot && updateKeyInCue(false) < 0)
        result = UIWidgets::kResultFailed;
    if (View_SelChDynamics::modelValueChanged(slot, modelData) < 0)
        return UIWidgets::kResultFailed;
    switch (slot) {
    case kSelectedChannelSlot:
        result |= applyGateType();
        result |= updateKeyInButton();
        result |= updateDynamics();
        result |= updateGrMeterImage(parameterBool(SlotOn));
        if (isTopView()) {
            rememberFocus();
            result |= focusTarget();
        }
        break;
    case SlotRelation:
    case SlotKeyInSelect:
        result |= updateKeyInButton();
        result |= updateDynamics();
        break;
    case SlotOn:
        result |= updateGrMeterImage(parameterBool(SlotOn));
        break;
    case SlotType:
        // Threshold, range and the times move to the other type's set.
        result |= rebindParameters(true);
        result |= applyGateType();
        result |= updateKeyInButton();
        result |= updateDynamics();
        break;
    case SlotThreshold:
        result |= moveThresholdMark(SlotThreshold, m_thresholdMark);
        break;
    case SlotUser:
        result |= updateMenu();
        break;
    case SlotKeyInSource:
        // Only the drawn text depends on the source, and paintKeyInOpt reads it afresh, so a
        // repaint is enough.
        if (m_keyInOptionButton != nullptr)
            m_keyInOptionButton->update();
        break;
    default:
        break;
    }
    return result;
}

int32_t View_SelChGate::eventRefresh()
{
    // What the page could not show is no failure of the refresh.
    const int32_t result = View_SelChDynamics::eventRefresh();
    (void)refreshModule();
    (void)updateMenu();
    (void)updateKeyInButton();
    (void)updateGrMeterImage(parameterBool(SlotOn));
    if (isTopView()) {
        rememberFocus();
        (void)focusTarget();
    }
    return result;
}

// The cue is ended before the base closes the page; otherwise a cue followed here would stay on
// with the page gone.
int32_t View_SelChGate::eventClose()
{
    int32_t result = updateKeyInCue(true);
    rememberFocus();
    result |= View_SelChDynamics::eventClose();
    // Setting the pointer to null makes showPopup build a new menu after the next opening, with
    // the button position and channel counts of that time.
    for (int32_t tag : { TypePopupTag, KeyInPopupTag, ChannelPopupTag, MixPopupTag }) {
        Widget_PopupMenu*& menu = popupSlot(tag);
        delete menu;
        menu = nullptr;
    }
    return result;
}

int32_t View_SelChGate::eventNotify(const QVariantMap& properties)
{
    const int32_t result = View_SelChDynamics::eventNotify(properties);
    runMenuCommand(properties);
    return result;
}

// Gate and ducker settings are copied under separate names, while compareName uses one name for
// both.
QString View_SelChGate::copyName() const
{
    return typeIndex() == 1 ? QStringLiteral("Ducking") : QStringLiteral("Gate");
}

QString View_SelChGate::compareName() const
{
    return QStringLiteral("Gate");
}

void View_SelChGate::menuDefault()
{
    (void)confirmDefault(typeIndex() == 1 ? kDefaultDucker : kCopyGate);
}

} // namespace ZEPHRA
