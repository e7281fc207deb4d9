/*
 * Shows the input settings of the selected channel, laid out once for a single channel and side by
 * side for a linked pair. updateChannels sorts the channel and its partner into m_entries: 0 is
 * the selected channel, 1 the left side, 2 the right. The other steps build on that: patch slots
 * are bound, Dante status slots follow from the patches, computeColumns condenses both into
 * m_columns, and refreshContents applies the result to the widgets by tag. The gain-unlink button
 * adds state of its own, which is carried along or cleared on channel changes, covering layers and
 * close.
 */
#include "ZephraGUI/Main/SelCh/view_SelChInput_TROV.h"

#include "ZephraGUI/Common/SelChModule/view_SelChInputLayout.h"
#include "ZephraGUI/Common/widget_FocusableLabel.h"
#include "ZephraGUI/ZephraWidgetFactory.h"

#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "UI/GUIWidget/gui_PASlider2.h"
#include "ZephraCore/PatchInfo.h"
#include "ZephraCore/PatchValue.h"
#include "ZephraCore/ZephraMeterPool.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraCoreServices/ZephraUserLevelFacade.h"
#include "klib/KVariant.h"
#include "klib/Report.h"
#include "wmsg/ShowWarning.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTouchEvent>

namespace ZEPHRA {

namespace {
    const char* const kTunerImages[] = { ":/Input/ipt_meter_bg", ":/Input/ipt_meter_orange_short",
        ":/Input/ipt_meter_orange_long", ":/Input/ipt_meter_green", ":/Input/ipt_meter_red_short" };
    const char* const kGainLinkAlias = "#SEL_GAINLINK";
    // When one of these layers opens, eventNotify switches the gain unlink off. The names are
    // compared exactly.
    const char* const kReleasingLayers[]
        = { "LayerLibrarySub", "LayerLibrary", "LayerIncoming", "LayerService", "LayerChView" };
    // Indexed by column: 0 for a lone channel, 1 and 2 for left and right. Focus handling finds
    // the widgets by these names, so they must match the object names in the layout tables.
    const char* const kSliderNames[] = { "ipt_slider_mono", "ipt_slider_st_l", "ipt_slider_st_r" };
    const char* const kDigitalGainNames[] = { "ipt_text_dgain_mono", "ipt_text_dgain_st_l", "ipt_text_dgain_st_r" };
    // Per column: the patch source, head-amp enable and Dante status slots.
    constexpr uint32_t kPatchSlots[] = { 1, 1, 2 };
    // Column 0 repeats the slots of column 1, because updateChannels puts a lone channel into
    // entry 1 as well.
    constexpr uint32_t kHeadAmpSlots[] = { 4, 4, 5 };
    constexpr uint32_t kStatusSlots[] = { 6, 6, 7 };
    // From here to kErrorTag each tag is the first of a group of three, one per column: the
    // sliders are 34, 35 and 36. columnOf turns a tag back into its column.
    constexpr int32_t kTunerPlaceTag = 19;
    constexpr int32_t kLevelMeterTag = 22;
    constexpr int32_t kGainCaptionTag = 25;
    constexpr int32_t kPhantomTag = 28;
    constexpr int32_t kPhaseTag = 31;
    constexpr int32_t kSliderTag = 34;
    constexpr int32_t kGainValueTag = 37;
    constexpr int32_t kDigitalCaptionTag = 40;
    constexpr int32_t kDigitalGainTag = 43;
    constexpr int32_t kOfflineTag = 47;
    constexpr int32_t kErrorTag = 50;
    // The patch buttons take tags 58 to 60, and loops walk that range. Only 60 stands for the
    // right side; 58 and 59 both show the left slot.
    constexpr int32_t kMonoPatchTag = 58;
    constexpr int32_t kRightPatchTag = 60;
    constexpr int32_t kTunerType = 22;
    constexpr int32_t kTunerInterval = 100;
    constexpr int32_t kInputModule = 0;
    constexpr int32_t kPatchFont = 13;
    constexpr int32_t kDanteMixerType = 6;
    constexpr int32_t kGainRight = 1;
    const QRect kTunerRect(0, 0, 134, 138);

    // The group of three a tag belongs to, as (first tag, column); false outside the groups.
    bool columnOf(int32_t tag, int32_t first, int32_t& column)
    {
        // The column is written even for a tag outside the group, so it counts only after a true
        // result. With first tag 37, tag 39 gives column 2, while tag 40 gives 3 and false.
        column = tag - first;
        return column >= 0 && column < View_SelChInput_TROV::kColumnCount;
    }

    struct PatchFace {
        int32_t kind;
        const char* image;
        const char* handled;
    };
    const PatchFace kPatchFaces[] = {
        { PatchValue::kBuiltInInput, ":/Input/ChView_bt_patch_input", ":/Input/ChView_bt_patch_input_handled" },
        { PatchValue::kUSBInput, ":/Input/ChView_bt_patch_host", ":/Input/ChView_bt_patch_host_handled" },
        { PatchValue::kDanteInput, ":/Input/ChView_bt_patch_dante", ":/Input/ChView_bt_patch_dante_handled" },
        { PatchValue::kEffectOutput, ":/Input/ChView_bt_patch_fx", ":/Input/ChView_bt_patch_fx_handled" },
        { PatchValue::kPlayback, ":/Input/ChView_bt_patch_playback", ":/Input/ChView_bt_patch_playback_handled" },
    };
    const PatchFace kNoPatchFace { PatchValue::kNone, ":/Input/ChView_bt_patch_none",
        ":/Input/ChView_bt_patch_none_handled" };

    // A kind without an entry of its own gets the "none" picture, so the caller has a face for
    // whatever kind is stored.
    const PatchFace& patchFaceOf(int32_t kind)
    {
        for (const PatchFace& face : kPatchFaces)
            if (face.kind == kind)
                return face;
        return kNoPatchFace;
    }

    // A cleared entry keeps kind 0 and number -1, which still counts as a valid identity.
    bool isSet(const ZephraChInfo& entry)
    {
        return entry.isValid() && entry.getKind() != ZephraChInfo::kNone && entry.getNumber() >= 0;
    }

    // This is about the kind of channel, not about linking: a linked pair of plain inputs is not
    // stereo in this sense. refreshContents picks the meter points by it.
    bool isStereoKind(int32_t kind)
    {
        return kind == ZephraChInfo::kStereoInput || kind == ZephraChInfo::kFxReturn;
    }
} // namespace

// Covers a fixed area of 134 by 138 at the origin of its parent. The level source is set later by
// setMeterSource.
View_SelChInput_TROV::InputTuner::InputTuner(QWidget* parent)
    : Widget_Meter(parent, -1, 0, 0)
{
    (void)setMeterType(kTunerType, kTunerRect.x(), kTunerRect.y(), kTunerRect.width(), kTunerRect.height());
    setGeometry(kTunerRect);
    (void)setUpdateInterval(kTunerInterval);
}

// Picks one picture and its x offset from the level. A bound belongs to the range above it: -31
// gives the short orange at 0, -30 the long orange at 24. Level -18 gives green at 48. Below -60
// there is no picture, and from -9 upwards it stays red.
View_SelChInput_TROV::InputTuner::Segment View_SelChInput_TROV::InputTuner::segmentFor(int32_t level)
{
    if (level < -60)
        return { nullptr, 0 };
    if (level < -30)
        return { ":/Input/ipt_meter_orange_short", 0 };
    if (level < -21)
        return { ":/Input/ipt_meter_orange_long", 24 };
    if (level < -15)
        return { ":/Input/ipt_meter_green", 48 };
    if (level < -9)
        return { ":/Input/ipt_meter_orange_long", 86 };
    return { ":/Input/ipt_meter_red_short", 110 };
}

void View_SelChInput_TROV::InputTuner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    (void)UIWidgets::paintImage(painter, QPoint(0, 0), QStringLiteral(":/Input/ipt_meter_bg"));
    // Without a level source the accessor reads the bottom of the scale.
    const Segment segment = segmentFor(accessor().relativeLevel());
    if (segment.image != nullptr)
        (void)UIWidgets::paintImage(painter, QPoint(segment.x, 0), QString::fromLatin1(segment.image));
}

// Builds the layouts, then connects what the tables leave open: background painting, patch
// buttons, gain labels and the gain-unlink button. The mono and stereo bases both exist from here
// on, and later code only shows or hides them.
View_SelChInput_TROV::View_SelChInput_TROV(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractSelCh(viewInfo, parent)
{
    setObjectName(QStringLiteral("View_SelChInput"));
    setModule(kInputModule);
    (void)m_linkControl.initialize(&m_fields);
    // Decides how gain unlink works: in the editor the button is a switch that stays on, elsewhere
    // it acts only while held.
    m_editor = ZephraProductInfo::getInstance().getApplicationType() == ZephraProductInfo::kEditor;

    ZephraWidgetFactory factory;
    if (factory.build(this, SelChInputLayout::table(SelChInputLayout::TROVView)) < 0)
        K_DBGBRK();
    for (const char* name : { "ContentsBaseCommon", "ContentsBaseMono", "ContentsBaseStereo" })
        if (UIWidgets::PAWidget* base = contentsBase(name))
            connect(base, &UIWidgets::PAWidget::delegatePaintEvent, this, &View_SelChInput_TROV::paintBaseBackground);
    UIWidgets::PAWidget* mono = contentsBase("ContentsBaseMono");
    UIWidgets::PAWidget* stereo = contentsBase("ContentsBaseStereo");
    if (mono != nullptr && stereo != nullptr) {
        // Both start hidden, since which one applies is known only once updateChannels has looked
        // at the channel.
        mono->hide();
        stereo->hide();
        if (factory.build(mono, SelChInputLayout::trovMonoPatchTable()) < 0
            || factory.build(stereo, SelChInputLayout::trovStereoPatchTable()) < 0)
            K_DBGBRK();
        // Needs the two builds above, which create the patch buttons. A tag that is not found is
        // passed over here, whereas updatePatchButtons reports it.
        for (int32_t tag = kMonoPatchTag; tag <= kRightPatchTag; ++tag) {
            if (auto* patch = qobject_cast<UIWidgets::PAButton*>(findByTag(tag))) {
                connect(patch, &UIWidgets::PAWidget::delegatePaintEvent, this, &View_SelChInput_TROV::paintButtonInput);
                connect(patch, &UIWidgets::PAButton::released, this, &View_SelChInput_TROV::pressedButtonInput);
            }
        }
        // The digital-gain labels take a tap to open the gain entry.
        const ZephraWidgetRecord* records = SelChInputLayout::digitalGainTable(SelChInputLayout::TROVView);
        // A record of type 0 ends the table early, and at most one label is made per column. The
        // first goes into the mono base, the others into the stereo base.
        for (int32_t index = 0; index < kColumnCount && records[index].type != 0; ++index) {
            const ZephraWidgetRecord& record = records[index];
            auto* label = new Widget_FocusableLabel(index == 0 ? mono : stereo);
            label->setGeometry(record.x, record.y, record.width, record.height);
            label->setTag(record.tag);
            label->setObjectName(QLatin1String(record.objectName));
            (void)label->setFontKey(11);
            (void)label->setTextColor(QColor(Qt::white));
            label->setFocusPolicy(Qt::ClickFocus);
            connect(label, &Widget_FocusableLabel::releasedOnFocus, this, &View_SelChInput_TROV::releaseFocusLabelEvent);
        }
    }
    if (m_editor) {
        // The mono slider is left out, because touchGainSlider acts only while a pair's gains are
        // unlinked.
        for (const char* name : { kSliderNames[1], kSliderNames[2] })
            if (auto* slider = findChild<UIWidgets::PASlider2*>(QLatin1String(name))) {
                slider->setAttribute(Qt::WA_AcceptTouchEvents);
                connect(slider, &UIWidgets::PAWidget::delegateTouchEvent, this, &View_SelChInput_TROV::touchGainSlider);
            }
    }

    m_gainUnlink = qobject_cast<UIWidgets::PAButton*>(findByTag(kGainUnlinkTag));
    if (m_gainUnlink != nullptr) {
        if (m_editor) {
            connect(m_gainUnlink, &UIWidgets::PAButton::released, this,
                &View_SelChInput_TROV::releasedButtonGainUnlinkEditor);
        } else {
            // Held, not toggled: the plain face also stands for the handled one.
            m_gainUnlink->clearStates();
            const UIWidgets::PAButtonStateProperty* faces = SelChInputLayout::gainUnlinkFaces();
            for (int32_t index = 0; index < SelChInputLayout::kGainUnlinkFaceCount; ++index) {
                const UIWidgets::PAButtonStateProperty& face = faces[index];
                (void)m_gainUnlink->addState(face.value, face.fontKey, face.textColor, face.icon, face.icon,
                    face.backgroundType, face.background, face.background);
            }
            connect(m_gainUnlink, &UIWidgets::PAButton::pressed, this, &View_SelChInput_TROV::pressedButtonGainUnlink);
            connect(m_gainUnlink, &UIWidgets::PAButton::released, this, &View_SelChInput_TROV::releasedButtonGainUnlink);
        }
    }

    (void)setParameterName(QStringLiteral("#SEL_CH/Signal:0/Relation:0"), SlotRelation, true);
    (void)setParameterName(QStringLiteral("/Status/Dante:0/DanteInformation:0/Sync:0"), SlotDanteSync, true);
    (void)updatePatchButtons();
    for (const char* image : kTunerImages)
        (void)UIWidgets::ResourceCache::instance().registerPixmap(QString::fromLatin1(image), false);
}

View_SelChInput_TROV::~View_SelChInput_TROV() = default;

// Searches the whole tree below the page, as the tagged widgets sit inside the content bases. The
// first match wins, so a tag must be unique on the page.
UIWidgets::PAWidget* View_SelChInput_TROV::findByTag(int32_t tag) const
{
    for (UIWidgets::PAWidget* widget : findChildren<UIWidgets::PAWidget*>())
        if (widget->tag() == tag)
            return widget;
    return nullptr;
}

UIWidgets::PAWidget* View_SelChInput_TROV::contentsBase(const char* name) const
{
    return findChild<UIWidgets::PAWidget*>(QLatin1String(name));
}

int32_t View_SelChInput_TROV::title(QString& text) const
{
    text = QStringLiteral("INPUT");
    return UIWidgets::kResultOk;
}

// The base handles its own aliases first. #SEL_GAINLINK then becomes the node of the selected
// channel, so input number 5 yields "InputChannel:5".
bool View_SelChInput_TROV::evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter)
{
    const bool result = View_AbstractSelCh::evaluateParameterAddress(widget, parameter);
    if (parameter.contains(QLatin1String(kGainLinkAlias)))
        parameter.replace(QLatin1String(kGainLinkAlias), gainLinkNode(channel()));
    return result;
}

// Names the node under which a channel's gain-unlink flag lies. Other kinds give an empty string,
// which followSelectionWithGainUnlink tests before it builds a path.
QString View_SelChInput_TROV::gainLinkNode(const ZephraChInfo& ch)
{
    switch (ch.getKind()) {
    case ZephraChInfo::kInput:
    case ZephraChInfo::kInput2:
        return QStringLiteral("InputChannel:%1").arg(ch.getNumber());
    case ZephraChInfo::kStereoInput:
        return QStringLiteral("StInChannel:%1").arg(ch.getNumber());
    case ZephraChInfo::kFxReturn:
        return QStringLiteral("FxRtnChannel:%1").arg(ch.getNumber());
    default:
        return QString();
    }
}

// Returns the channel itself if it is invalid, not linked, or its partner cannot be found.
// updateChannels relies on this: equal numbers mean there is no pair.
ZephraChInfo View_SelChInput_TROV::partnerOf(const ZephraChInfo& ch)
{
    ZephraChInfo partner;
    if (ch.isValid() && m_linkControl.isLinked(ch) && m_linkControl.getPartner(ch, partner) >= 0)
        return partner;
    return ch;
}

// Derived from m_entries, so it holds only after updateChannels has run. An unset entry 2 means
// the channel stands alone.
int32_t View_SelChInput_TROV::side() const
{
    const ZephraChInfo& own = m_entries[0];
    if (!isSet(m_entries[2]))
        return Alone;
    return own == m_entries[1] ? LeftSide : RightSide;
}

// Turns the side into the column index that tags, slots and name tables use.
int32_t View_SelChInput_TROV::ownColumn() const
{
    switch (side()) {
    case LeftSide:
        return 1;
    case RightSide:
        return 2;
    default:
        return 0;
    }
}

// Orders a pair by number, the lower one on the left, whichever is selected. With 8 selected and 7
// as its partner, entry 0 is 8, entry 1 is 7 and entry 2 is 8, so side() gives RightSide. A lone
// channel fills entries 0 and 1.
int32_t View_SelChInput_TROV::updateChannels()
{
    const ZephraChInfo& own = channel();
    const ZephraChInfo partner = partnerOf(own);
    m_entries[0] = own;
    // Cleared first, so that a pair shown earlier leaves no right side behind when the new channel
    // is alone.
    m_entries[2].clear();
    if (partner.getNumber() == own.getNumber()) {
        m_entries[1] = own;
    } else if (own.getNumber() < partner.getNumber()) {
        m_entries[1] = own;
        m_entries[2] = partner;
    } else {
        m_entries[1] = partner;
        m_entries[2] = own;
    }
    // Entry 0 needs no binding of its own: it repeats entry 1 or 2, whose patch slot is bound
    // here.
    for (int32_t index : { 1, 2 })
        if (isSet(m_entries[size_t(index)]))
            (void)setParameterName(
                QString::fromStdString(m_entries[size_t(index)].getName(ZephraChInfo::kNameAddress)) + "/Patch:0/Source:0",
                kPatchSlots[index], true);
    return UIWidgets::kResultOk;
}

// The addresses contain the number of the patched source, so this must run after the patch slots
// are bound and again when a patch changes. Columns with another kind of source are passed over,
// and computeColumns reads these slots only for a Dante source.
int32_t View_SelChInput_TROV::bindDanteStatus()
{
    for (int32_t column : { 1, 2 }) {
        const PatchInfo source(static_cast<uint32_t>(parameterInt(kPatchSlots[column])));
        if (source.getValue().getKind() != PatchValue::kDanteInput)
            continue;
        const int32_t number = source.getValue().getNumber();
        (void)setParameterName(QStringLiteral("/Status/Dante:0/RemoteDevice:%1/HeadAmp:0/Enable:0").arg(number),
            kHeadAmpSlots[column], true);
        (void)setParameterName(QStringLiteral("/Status/Dante:0/InputPort:%1/Patch:0/Status:0").arg(number),
            kStatusSlots[column], true);
    }
    return UIWidgets::kResultOk;
}

// Reduces the bound values to what the widgets need per column. An unset entry gets an empty
// channel address, which tells rebindTo in refreshContents to leave the widget's binding alone.
void View_SelChInput_TROV::computeColumns()
{
    for (int32_t column = 0; column < kColumnCount; ++column) {
        Column& facts = m_columns[size_t(column)];
        const ZephraChInfo& ch = m_entries[size_t(column)];
        facts.channelAddress = isSet(ch) ? QString::fromStdString(ch.getName(ZephraChInfo::kNameAddress)) : QString();
        const PatchInfo source(static_cast<uint32_t>(parameterInt(kPatchSlots[column])));
        const int32_t kind = source.getValue().getKind();
        facts.patchAddress = QString::fromStdString(source.getName(0));
        // A built-in input counts as having a head amp outright, a Dante source only if the enable
        // flag of its remote device is set.
        facts.headAmp = kind == PatchValue::kBuiltInInput
            || (kind == PatchValue::kDanteInput && parameterBool(kHeadAmpSlots[column]));
        facts.dante = DanteFine;
        if (kind == PatchValue::kDanteInput) {
            const int32_t status = parameterInt(kStatusSlots[column]);
            const int32_t sync = parameterInt(SlotDanteSync);
            // Status 3 is tested first and wins over the sync value. Otherwise only status 1, with
            // a sync other than 7 or 11, leaves the column at DanteFine; status 1 with sync 7 is
            // shown as offline.
            if (status == 3)
                facts.dante = DanteError;
            else if (status != 1 || sync == 7 || sync == 11)
                facts.dante = DanteOffline;
        }
    }
}

// Translates the channel's kind into a meter group and a position within it. Another kind returns
// before the meter is touched, which then keeps its earlier source.
void View_SelChInput_TROV::setMeterSource(Widget_Meter& meter, int32_t column, int32_t point)
{
    const ZephraChInfo& ch = m_entries[size_t(column)];
    int32_t group = -1;
    int32_t position = ch.getNumber();
    switch (ch.getKind()) {
    case ZephraChInfo::kInput:
        group = 0;
        break;
    // These channels share group 0 and come after the kInput ones: if getInputChCount() gives 40,
    // number 2 reads position 42.
    case ZephraChInfo::kInput2:
        group = 0;
        position += ZephraChInfo::getInputChCount();
        break;
    case ZephraChInfo::kStereoInput:
        group = 1;
        break;
    case ZephraChInfo::kFxReturn:
        group = 2;
        break;
    default:
        return;
    }
    (void)meter.setMeterPoint(group, point, ZephraMeterPool::getMeterIndex(group, point), position);
}

// Walks the widgets of the base that fits the side and treats each by its tag group. Tag 35 is 34
// plus 1, hence the left slider. A tag outside the groups, such as a patch button's, is left
// alone. m_entries and the patch and status slots must be up to date before the call.
int32_t View_SelChInput_TROV::refreshContents()
{
    UIWidgets::PAWidget* container = contentsBase(side() == Alone ? "ContentsBaseMono" : "ContentsBaseStereo");
    if (container == nullptr)
        return UIWidgets::kResultFailed;
    // Has to come before the loop, which takes its addresses from m_columns.
    computeColumns();
    for (UIWidgets::PAWidget* widget : container->findChildren<UIWidgets::PAWidget*>()) {
        const int32_t tag = widget->tag();
        int32_t column = 0;
        // Binds the widget's slot 0 to the address plus the remainder. An empty address keeps the
        // earlier binding, since the remainder alone would not name a parameter.
        const auto rebindTo = [widget](const QString& address, const char* rest) {
            if (address.isEmpty())
                return;
            (void)widget->setParameterName(address + QLatin1String(rest), 0, true);
            (void)widget->rebindParameters(true);
        };
        const bool stereo = isStereoKind(m_entries[0].getKind());
        if (columnOf(tag, kTunerPlaceTag, column)) {
            if (InputTuner* tuner = m_tuners[size_t(column)])
                setMeterSource(*tuner, column, hasHeadAmp(column) ? 1 : (stereo ? 5 : 3));
        } else if (columnOf(tag, kLevelMeterTag, column)) {
            if (auto* meter = qobject_cast<Widget_Meter*>(widget))
                setMeterSource(*meter, column, stereo ? 4 : 2);
        } else if (columnOf(tag, kGainCaptionTag, column)) {
            if (auto* label = qobject_cast<UIWidgets::PALabel*>(widget))
                (void)label->setText(hasHeadAmp(column) ? QStringLiteral("A.Gain") : QStringLiteral("D.Gain"));
            widget->update();
        } else if (columnOf(tag, kPhantomTag, column)) {
            // The 48V switch belongs to the head amp, so without one it is hidden and disabled. It
            // is bound through the patch source and not through the channel.
            widget->setVisible(hasHeadAmp(column));
            widget->setEnabled(hasHeadAmp(column));
            rebindTo(m_columns[size_t(column)].patchAddress, "/HeadAmp:0/48V:0");
        } else if (columnOf(tag, kPhaseTag, column)) {
            rebindTo(m_columns[size_t(column)].channelAddress, "/Input:0/Phase:0");
        } else if (columnOf(tag, kSliderTag, column) || columnOf(tag, kGainValueTag, column)) {
            // Slider and value control the head amp's gain if there is one, otherwise the
            // channel's own gain. In the first case the channel's gain moves to the separate
            // digital-gain label handled below.
            if (hasHeadAmp(column))
                rebindTo(m_columns[size_t(column)].patchAddress, "/HeadAmp:0/Gain:0");
            else
                rebindTo(m_columns[size_t(column)].channelAddress, "/Input:0/Gain:0");
            widget->setEnabled(true);
            if (auto* slider = qobject_cast<UIWidgets::PASlider2*>(widget))
                (void)slider->setKnobInside(true);
        } else if (columnOf(tag, kDigitalCaptionTag, column) || columnOf(tag, kDigitalGainTag, column)) {
            widget->setVisible(hasHeadAmp(column));
            // This branch also receives the captions, tags 40 to 42. Only the values from tag 43
            // on have a parameter to bind.
            if (hasHeadAmp(column) && tag >= kDigitalGainTag)
                rebindTo(m_columns[size_t(column)].channelAddress, "/Input:0/Gain:0");
        } else if (columnOf(tag, kOfflineTag, column)) {
            widget->setVisible(danteState(column) == DanteOffline);
        } else if (columnOf(tag, kErrorTag, column)) {
            widget->setVisible(danteState(column) == DanteError);
        }
    }
    return UIWidgets::kResultOk;
}

// Updates all three buttons, including those in the hidden base, and stops with a failure at the
// first one missing. It reads only the two patch slots, so it can run in the constructor before a
// channel is known.
int32_t View_SelChInput_TROV::updatePatchButtons()
{
    const int32_t mixerType = ZephraProductInfo::getInstance().getMixerType(ZephraProductInfo::kCurrentType);
    for (int32_t tag = kMonoPatchTag; tag <= kRightPatchTag; ++tag) {
        auto* button = qobject_cast<UIWidgets::PAButton*>(findByTag(tag));
        if (button == nullptr)
            return UIWidgets::kResultFailed;
        const uint32_t slot = tag == kRightPatchTag ? SlotRightPatch : SlotLeftPatch;
        const int32_t kind = PatchValue(static_cast<uint32_t>(parameterInt(slot))).getKind();
        const PatchFace& face = patchFaceOf(kind);
        // Dante sources play only on the model that has the network.
        const bool unavailable = kind == PatchValue::kDanteInput && mixerType != kDanteMixerType;
        // Clearing first keeps the face of the former patch kind from remaining beside the new
        // one.
        button->clearStates();
        (void)button->addState(KVariant(int32_t(0)), kPatchFont, unavailable ? "gray" : "#dadada", nullptr, nullptr,
            UIWidgets::BackgroundNinePatch, face.image, face.handled);
        button->setStrikeOut(unavailable);
        button->update();
    }
    return UIWidgets::kResultOk;
}

void View_SelChInput_TROV::paintBaseBackground(UIWidgets::PAWidget& widget, QPaintEvent&, bool&)
{
    QPainter painter(&widget);
    painter.fillRect(widget.rect(), Qt::black);
}

void View_SelChInput_TROV::paintButtonInput(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    // The handler only refreshes the button's text and does not claim the paint event for itself.
    returnConsumed = false;
    auto* button = qobject_cast<UIWidgets::PAButton*>(&widget);
    if (button == nullptr)
        return;
    const uint32_t slot = button->tag() == kRightPatchTag ? SlotRightPatch : SlotLeftPatch;
    // Setting a text repaints: setting the same one on every paint would keep the page
    // repainting for as long as it is open.
    const QString name = QString::fromStdString(PatchInfo(static_cast<uint32_t>(parameterInt(slot))).getName(4));
    if (button->text() != name)
        button->setText(name);
}

// Connected to the released signal. Without a right side the target is entry 1, which for a lone
// channel is the channel itself.
void View_SelChInput_TROV::pressedButtonInput(UIWidgets::PAButton* button)
{
    if (button == nullptr)
        return;
    // Each button opens the patch page of the side it shows.
    const ZephraChInfo& target = m_entries[button->tag() == kRightPatchTag && isSet(m_entries[2]) ? 2 : 1];
    (void)guiSystem().openView(QStringLiteral("View_SettingPatchInput"),
        { { QStringLiteral("_RightButton"), QStringLiteral("View_SelChInput") },
            { QStringLiteral("_SelectTab"), 0 }, { QStringLiteral("_SelectedChannel"), target.toId() } },
        true);
}

void View_SelChInput_TROV::releaseFocusLabelEvent(Widget_FocusableLabel* label)
{
    // Accepts a label only if it holds the focus and its tag lies in the digital-gain group,
    // because the tag becomes an index below: 45 minus 43 is 2, the right side.
    if (label == nullptr || !label->hasFocus() || label->tag() < kDigitalGainTag
        || label->tag() >= kDigitalGainTag + kColumnCount)
        return;
    const uint32_t id = m_entries[size_t(label->tag() - kDigitalGainTag)].toId();
    if (id == 0)
        return;
    if (!ZephraUserLevelFacade().isChPermitted(channel(), kGainRight)) {
        (void)showWarning("WMID_PERMISSION_DENIED");
        return;
    }
    (void)guiSystem().openView(QStringLiteral("View_KeyboardInputGain"), { { QStringLiteral("_ChInfo"), id } }, true);
}

// Writes through the button's slot 0, so the value lands on the channel the button is bound to at
// that moment. Without model data behind the slot nothing is written and a failure is returned,
// which the callers here ignore.
int32_t View_SelChInput_TROV::writeGainUnlink(int32_t value)
{
    if (m_gainUnlink == nullptr || m_gainUnlink->modelData(0) == nullptr)
        return UIWidgets::kResultFailed;
    return m_gainUnlink->setParameterValue(KVariant(uint8_t(value)), 0) < 0 ? UIWidgets::kResultFailed
                                                                            : UIWidgets::kResultOk;
}

// Records the channel along with the write. followSelectionWithGainUnlink also calls this, to
// begin the unlink anew on the channel just selected.
void View_SelChInput_TROV::pressedButtonGainUnlink(UIWidgets::PAButton*)
{
    m_gainUnlinkChannel = channel();
    (void)writeGainUnlink(1);
}

void View_SelChInput_TROV::releasedButtonGainUnlink(UIWidgets::PAButton*)
{
    (void)writeGainUnlink(0);
}

// Writes no value itself. It only notes for which channel the unlink was switched on, so that a
// later selection change can tell the partner from a foreign channel and clear the right flag.
void View_SelChInput_TROV::releasedButtonGainUnlinkEditor(UIWidgets::PAButton* button)
{
    if (button != nullptr && button->isOn())
        m_gainUnlinkChannel = channel();
}

// Decides what becomes of an active unlink when another channel is selected. The former state
// comes in as an argument because the button's slot already refers to the new channel here.
void View_SelChInput_TROV::followSelectionWithGainUnlink(bool wasOn)
{
    if (m_gainUnlink == nullptr || !wasOn)
        return;
    if (m_editor) {
        // Moving to the other side of the same pair keeps the unlink: if 7 was recorded and 8 is
        // its partner, selecting 8 records 8 and writes 1 again.
        if (partnerOf(channel()) == m_gainUnlinkChannel) {
            pressedButtonGainUnlink(m_gainUnlink);
            return;
        }
        // The flag of the channel left behind would keep its pair unlinked unseen.
        const QString node = gainLinkNode(m_gainUnlinkChannel);
        if (!node.isEmpty())
            (void)setValueOf(QStringLiteral("/Volatile/%1/GainUnlink").arg(node), KVariant(uint8_t(0)));
        (void)writeGainUnlink(0);
        return;
    }
    (void)writeGainUnlink(0);
    // Outside the editor the button is still being held. A linked channel takes over the hold at
    // once; for an unlinked one there is no pair to act on, so the press is cancelled.
    if (m_linkControl.isLinked(channel()))
        pressedButtonGainUnlink(m_gainUnlink);
    else
        (void)m_gainUnlink->cancelPress();
}

// Lets a further finger drag one slider of an unlinked pair. While the unlink flag is off, or if
// no further finger lies on the slider, returnConsumed stays false.
void View_SelChInput_TROV::touchGainSlider(UIWidgets::PAWidget& widget, QTouchEvent& event, bool& returnConsumed)
{
    returnConsumed = false;
    if (m_gainUnlink == nullptr || !m_gainUnlink->parameterBool(0))
        return;
    // The point with id 0 is passed over. Of the others, the first one inside the slider is
    // translated and the loop ends there.
    for (const QTouchEvent::TouchPoint& point : event.touchPoints()) {
        if (point.id() == 0)
            continue;
        const QPoint at = widget.mapFrom(widget.window(), point.pos().toPoint());
        if (!widget.rect().contains(at))
            continue;
        // Touch phases become mouse events: a begin is a press that also takes the focus, an end
        // is a release with no button left down, and the rest are moves with the left button held.
        QEvent::Type type = QEvent::MouseMove;
        Qt::MouseButtons buttons = Qt::LeftButton;
        if (event.type() == QEvent::TouchBegin) {
            widget.setFocus(Qt::OtherFocusReason);
            type = QEvent::MouseButtonPress;
        } else if (event.type() == QEvent::TouchEnd) {
            type = QEvent::MouseButtonRelease;
            buttons = Qt::NoButton;
        }
        // Not spontaneous: the slider takes it as its own press, not as a second real mouse.
        QMouseEvent mouse(type, at, Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&widget, &mouse);
        returnConsumed = true;
        return;
    }
}

// Both tests ask side(), so the two bases are never visible together. updateChannels must have run
// before.
void View_SelChInput_TROV::showColumnBases()
{
    UIWidgets::PAWidget* mono = contentsBase("ContentsBaseMono");
    UIWidgets::PAWidget* stereo = contentsBase("ContentsBaseStereo");
    if (mono != nullptr)
        mono->setVisible(side() == Alone);
    if (stereo != nullptr)
        stereo->setVisible(side() != Alone);
}

// A lone channel has no partner to unlink from, so the button appears only for a pair.
void View_SelChInput_TROV::updateGainUnlinkVisibility()
{
    if (m_gainUnlink != nullptr)
        m_gainUnlink->setVisible(side() != Alone);
}

// Tuners exist from eventOpen to eventClose, each as a child of its place widget. A column that
// already has one is skipped, so opening again without a close creates no duplicates.
void View_SelChInput_TROV::createTuners()
{
    for (int32_t column = 0; column < kColumnCount; ++column) {
        UIWidgets::PAWidget* place = findByTag(kTunerPlaceTag + column);
        if (place == nullptr || m_tuners[size_t(column)] != nullptr)
            continue;
        auto* tuner = new InputTuner(place);
        tuner->show();
        m_tuners[size_t(column)] = tuner;
    }
}

void View_SelChInput_TROV::deleteTuners()
{
    // Iterates by reference, since the null stored here is what lets createTuners build a new
    // tuner at the next opening.
    for (InputTuner*& tuner : m_tuners) {
        delete tuner;
        tuner = nullptr;
    }
}

// Moves the focus to the selected channel's own column after the contents have changed. From a
// digital-gain label it goes to that column's label if the column has a head amp; in the remaining
// cases it goes to the slider.
void View_SelChInput_TROV::restoreFocus()
{
    if (!isTopView())
        return;
    auto* focused = qobject_cast<UIWidgets::PAWidget*>(QApplication::focusWidget());
    // With no focus, or with focus on a disabled widget or outside the page, there is nothing to
    // carry over and the default is used.
    if (focused == nullptr || !focused->isEnabled() || !isAncestorOf(focused)) {
        (void)setDefaultFocus();
        return;
    }
    const int32_t column = ownColumn();
    const bool onDigitalGain = focused->tag() >= kDigitalGainTag && focused->tag() < kDigitalGainTag + kColumnCount;
    QWidget* target = nullptr;
    if (onDigitalGain && hasHeadAmp(column))
        target = findChild<QWidget*>(QLatin1String(kDigitalGainNames[column]));
    else
        target = findChild<QWidget*>(QLatin1String(kSliderNames[column]));
    if (target != nullptr)
        target->setFocus(Qt::OtherFocusReason);
}

// Prefers the slider of the selected channel's column, or of the side requested on opening. The
// request is cleared only once a focus has been set, so a failed attempt keeps it for the next
// call.
int32_t View_SelChInput_TROV::setDefaultFocus()
{
    if (!isTopView())
        return UIWidgets::kResultFailed;
    int32_t column = ownColumn();
    // Request 0 means column 1 and a greater one column 2. It is passed over for a lone channel,
    // whose widgets are in column 0.
    if (m_sideRequest >= 0 && side() != Alone)
        column = m_sideRequest == 0 ? 1 : 2;
    QWidget* target = findChild<QWidget*>(QLatin1String(kSliderNames[column]));
    // The digital-gain label is an alternative only with a head amp, because refreshContents hides
    // it otherwise.
    if ((target == nullptr || !target->isEnabled()) && hasHeadAmp(column))
        target = findChild<QWidget*>(QLatin1String(kDigitalGainNames[column]));
    if (target == nullptr)
        return UIWidgets::kResultFailed;
    target->setFocus(Qt::OtherFocusReason);
    m_sideRequest = -1;
    return UIWidgets::kResultOk;
}

// A pending side request outranks the given widget; the call then ends in setDefaultFocus, which
// serves the request.
int32_t View_SelChInput_TROV::setFocusIfTop(QWidget* widget)
{
    if (!isTopView())
        return UIWidgets::kResultFailed;
    if (widget != nullptr && widget->isVisible() && m_sideRequest < 0) {
        widget->setFocus(Qt::OtherFocusReason);
        return UIWidgets::kResultOk;
    }
    return setDefaultFocus();
}

int32_t View_SelChInput_TROV::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = View_AbstractSelCh::eventOpen(rect, properties);
    (void)updatePatchButtons();
    createTuners();
    // Without this property the request is -1, meaning none. The value is kept until
    // setDefaultFocus uses it.
    const QVariant request = properties.value(QStringLiteral("_SelChLR"));
    m_sideRequest = request.isValid() ? static_cast<int32_t>(request.toUInt()) : -1;
    return result;
}

// The order matters: updateChannels binds the patch slots, bindDanteStatus reads them to find the
// status addresses, rebindParameters applies those, and only then can refreshContents fill the
// columns. The result is the base's alone; the page's own steps do not alter it.
int32_t View_SelChInput_TROV::eventRefresh()
{
    const int32_t result = View_AbstractSelCh::eventRefresh();
    (void)refreshChannel();
    (void)updateChannels();
    const ZephraChInfo& ch = channel();
    if (UIWidgets::PAWidget* common = contentsBase("ContentsBaseCommon"))
        common->setVisible(ch.isValid() && (ch.getModuleMask() & (1 << kInputModule)) != 0);
    showColumnBases();
    updateGainUnlinkVisibility();
    (void)bindDanteStatus();
    (void)rebindParameters(true);
    (void)refreshContents();
    (void)updatePatchButtons();
    // From here until eventClose, eventNotify reacts to other layers opening.
    m_open = true;
    // A visible focus inside the page is kept, so a mere refresh does not pull the user away from
    // a control.
    auto* focused = qobject_cast<UIWidgets::PAWidget*>(QApplication::focusWidget());
    if (focused == nullptr || !focused->isVisible() || !isAncestorOf(focused))
        (void)setDefaultFocus();
    return result;
}

// The work depends on how far a change reaches. A new channel or relation redoes everything, a new
// patch keeps the entries and redoes status, bindings and contents, and a status change only
// refreshes the contents.
int32_t View_SelChInput_TROV::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    // Read before the base moves the button's binding to the new channel.
    const bool gainUnlinkWasOn = m_gainUnlink != nullptr && m_gainUnlink->parameterBool(0);
    if (View_AbstractSelCh::modelValueChanged(slot, modelData) < 0)
        return UIWidgets::kResultFailed;
    switch (slot) {
    case kSelectedChannelSlot: {
        const ZephraChInfo& ch = channel();
        const bool hasInput = ch.isValid() && (ch.getModuleMask() & (1 << kInputModule)) != 0;
        if (UIWidgets::PAWidget* common = contentsBase("ContentsBaseCommon"))
            common->setVisible(hasInput);
        // Hidden until the new channel is known to have an input. showColumnBases then brings back
        // the fitting one, and a channel without the module shows neither.
        for (const char* name : { "ContentsBaseMono", "ContentsBaseStereo" })
            if (UIWidgets::PAWidget* base = contentsBase(name))
                base->hide();
        if (!hasInput)
            return UIWidgets::kResultOk;
        followSelectionWithGainUnlink(gainUnlinkWasOn);
    }
        // A new channel needs all that a changed relation needs, so the remaining steps are
        // shared.
        [[fallthrough]];
    case SlotRelation:
        (void)updateChannels();
        showColumnBases();
        updateGainUnlinkVisibility();
        (void)bindDanteStatus();
        (void)rebindParameters(true);
        (void)refreshContents();
        restoreFocus();
        (void)updatePatchButtons();
        break;
    // Rebinding happens twice on purpose: bindDanteStatus derives new status addresses from the
    // patch values, and these must be bound before refreshContents reads the status.
    case SlotLeftPatch:
    case SlotRightPatch:
        (void)rebindParameters(true);
        (void)bindDanteStatus();
        (void)rebindParameters(true);
        (void)refreshContents();
        restoreFocus();
        (void)updatePatchButtons();
        break;
    default:
        // Takes each slot number between the two bounds, so an enum value inserted there would
        // also trigger a refresh. The channels and patches are unchanged, so no rebinding is
        // needed.
        if (slot >= SlotLeftHeadAmp && slot <= SlotDanteSync) {
            (void)refreshContents();
            restoreFocus();
        }
        break;
    }
    return UIWidgets::kResultOk;
}

// The unlink must not outlast the page, so the flag is cleared before the base closes it.
int32_t View_SelChInput_TROV::eventClose()
{
    (void)writeGainUnlink(0);
    deleteTuners();
    m_open = false;
    return View_AbstractSelCh::eventClose();
}

// Switches the gain unlink off when one of the listed layers opens. The press is cancelled along
// with the flag, so the button does not stay held beneath the new layer. Notifications are passed
// over while the page is not open.
int32_t View_SelChInput_TROV::eventNotify(const QVariantMap& properties)
{
    const int32_t result = View_AbstractSelCh::eventNotify(properties);
    if (!m_open || properties.value(QStringLiteral("_NotificationType")).toString() != QLatin1String("_PageChanged")
        || properties.value(QStringLiteral("_OpenClose")).toString() != QLatin1String("_Opened"))
        return result;
    const QString layer = properties.value(QStringLiteral("_LayerName")).toString();
    for (const char* releasing : kReleasingLayers) {
        if (layer == QLatin1String(releasing)) {
            (void)writeGainUnlink(0);
            if (m_gainUnlink != nullptr)
                (void)m_gainUnlink->cancelPress();
            break;
        }
    }
    return result;
}

} // namespace ZEPHRA
