/*
 * Assigns a source channel to each omni output in two steps: a plate in the lower strip selects
 * the output, and a plate in the upper grid writes its channel id into that output's patch. The
 * grid plates share one address with an alias for the output, so they have to be rebound whenever
 * the selection changes. Each strip plate has two bindings, one to the selection and one to its
 * own patch, whose source it displays. Replacing an existing source may first go through a
 * confirmation view, which receives the address and the new value.
 */
#include "ZephraGUI/Setting/view_SettingOmniOut.h"

#include "ModelFramework/IModelData.h"
#include "ModelFramework/TempModelData.h"
#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"
#include "UI/GUIWidget/gui_PAWidgetProperties.h"
#include "ZephraCoreServices/ZephraUserLevelFacade.h"
#include "ZephraGUI/Common/widget_ChNamePlate.h"
#include "ZephraGUI/Service/util_ChNamePlates.h"
#include "ZephraGUI/Setting/util_SettingPatchConfirmation.h"
#include "ZephraGUI/Setting/util_SettingPlates.h"
#include "ZephraGUI/ZephraGUIUtil.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "ZephraGUI/ZephraWidgetRecord.h"
#include "klib/KVariant.h"
#include "klib/Report.h"

#include <QEvent>

#include <new>

namespace ZEPHRA {

namespace {
    constexpr int32_t kSourcePanelTag = 3;
    constexpr int32_t kTargetPanelTag = 4;
    constexpr int32_t kRows = 4;
    constexpr int32_t kColumns = 8;
    // The cell sizes include a gap of 3, so the plates are 78 by 53. Eight columns and four rows
    // without the last gap give 645 by 221, the size of the source panel and of kSourceArea.
    constexpr int32_t kCellWidth = 81;
    constexpr int32_t kCellHeight = 56;
    constexpr int32_t kTargetStep = 92;
    constexpr int32_t kTargetFirstX = 22;
    // One page is eight target plates, 8 * 92 = 736. The strip snaps by it, and eventRefresh
    // rounds to it, so kTargetStep and this value must change together.
    constexpr int32_t kPage = 736;
    constexpr int32_t kAnimation = 200;
    constexpr int32_t kEmpty = 17;
    constexpr int kClearItem = 2;
    const QRect kSourceArea(74, 69, 645, 221);
    const QString kPortAlias = QStringLiteral("#SEL_OUTPUTPORT");
    // Shared by all source plates: evaluateParameterAddress replaces the alias with the selected
    // output. The format below names a fixed output instead.
    const char* const kSourceParameter = "/Processing/BuiltIn:0/#SEL_OUTPUTPORT/Patch:0/Source:0";
    const char* const kPatchFormat = "/Processing/BuiltIn:0/OutputPort:%0/Patch:0/Source:0";

    // Indexed by slot number, so the order of the entries must match the slot constants.
    const char* const kParameters[] = {
        nullptr,
        "/ConsoleStatus/GUI:0/View_SettingOmniOut:0/SelectedOmniOut:0",
        "/StaticSetup/UserAccount:0/CurrentUserIndex:0",
    };

    struct Cell {
        int32_t kind;
        int32_t number;
    };
    // Kind 17 keeps its place empty; channels the mixer type lacks are skipped the same way.
    const Cell kSources[kRows][kColumns] = {
        { { 9, 0 }, { 9, 1 }, { 9, 2 }, { 9, 3 }, { 9, 4 }, { 9, 5 }, { 9, 6 }, { 9, 7 } },
        { { 10, 0 }, { 10, 1 }, { 10, 2 }, { 10, 3 }, { 10, 4 }, { 10, 5 }, { 10, 6 }, { 10, 7 } },
        { { 10, 8 }, { 10, 9 }, { 10, 10 }, { 10, 11 }, { 13, 0 }, { 13, 1 }, { 12, 0 }, { kEmpty, 0 } },
        { { 14, 0 }, { 14, 1 }, { 14, 2 }, { 14, 3 }, { 11, 0 }, { 11, 1 }, { kEmpty, 0 }, { 0, -1 } },
    };

    const UIWidgets::PABaseProperty& panelBlock()
    {
        static const UIWidgets::PABaseProperty block { KVariant("#242424", 7), UIWidgets::BackgroundColour,
            "#242424" };
        return block;
    }

    // Both panels start at the origin because they become the contents of scroll areas, which hold
    // the real positions. The target panel is 1512 wide and its view 776, so it can travel 736,
    // exactly one page.
    const ZephraWidgetRecord* layoutTable()
    {
        static const ZephraWidgetRecord table[] = {
            { ZephraWidgetFactory::TypeBase, "", kSourcePanelTag, 0, 0, 645, 221, nullptr, nullptr, nullptr, 0, 0, 0,
                nullptr, nullptr, &panelBlock(), nullptr },
            { ZephraWidgetFactory::TypeBase, "", kTargetPanelTag, 0, 0, 1512, 120, nullptr, nullptr, nullptr, 0, 0, 0,
                nullptr, nullptr, &panelBlock(), nullptr },
            ZephraWidgetRecord {},
        };
        return table;
    }

    // The channel in this block is only a starting value; buildSources gives each plate its own
    // through setChInfo. The block is static because it is handed out by reference.
    const Widget_ChNamePlateProperty& sourceBlock()
    {
        static const Widget_ChNamePlateProperty block { 0, -1, Widget_ChNamePlate::Small, 0, 1, 0,
            ":/Common/ChNamePlate/cnp_small", 0 };
        return block;
    }

    const Widget_ChNamePlateProperty& targetBlock()
    {
        static const Widget_ChNamePlateProperty block { 0, -1, Widget_ChNamePlate::ExpansionOmni, 0, 0, 0,
            ":/Common/ChNamePlate/cnp_expansion", 0 };
        return block;
    }

    // "Clear All" is the third record, so its index is 2, which is how updateMenu finds it through
    // kClearItem.
    const ZephraContextMenuRecord kMenu[] = {
        { ZephraContextMenuRecord::Empty, nullptr, 0, 0, nullptr, nullptr },
        { ZephraContextMenuRecord::Empty, nullptr, 0, 0, nullptr, nullptr },
        { ZephraContextMenuRecord::Item, "Clear All", 1, 1, ":/Common/ContextMenu/icon_clearall",
            SLOT(menuClearAll()) },
        { ZephraContextMenuRecord::End, nullptr, 0, 0, nullptr, nullptr },
    };

    // Output 3 gives "/Processing/BuiltIn:0/OutputPort:3/Patch:0/Source:0", the same path that the
    // source plates reach through the alias while output 3 is selected.
    QString patchOf(int32_t output)
    {
        return QString::fromLatin1(kPatchFormat).replace(QLatin1String("%0"), QString::number(output));
    }

    QString labelOf(const ZephraChInfo& channel)
    {
        return QString::fromStdString(channel.getName(ZephraChInfo::kNameLabel));
    }

} // namespace

// The table comes first because the panels are then found by tag. The plates are collected at the
// end, when both the grid and the strip have been filled.
View_SettingOmniOut::View_SettingOmniOut(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractSetting(viewInfo, parent)
{
    installEventFilter(this);
    setObjectName(QStringLiteral("View_SettingOmniOut"));
    setTitle(QStringLiteral(":/Setting/Background/stt_ttl_omniout"));
    ZephraWidgetFactory factory;
    if (factory.build(this, layoutTable()) != UIWidgets::kResultOk)
        K_DBGBRK();
    for (uint32_t slot = kSelectedSlot; slot <= kUserSlot; ++slot)
        setParameterName(QString::fromLatin1(kParameters[slot]), slot, false);
    m_sourcePanel = qobject_cast<UIWidgets::PABase*>(findChildByTag(kSourcePanelTag, -1));
    m_targetPanel = qobject_cast<UIWidgets::PABase*>(findChildByTag(kTargetPanelTag, -1));
    // Allocated without exceptions, so a failure shows up as a null pointer and is caught by the
    // check below.
    m_sourceArea = new (std::nothrow) UIWidgets::PAScrollArea(this);
    m_targetArea = new (std::nothrow) UIWidgets::PAScrollArea(this);
    // The order of the tests matters: buildSources and buildTargets use the panels and areas
    // without checking them, and the short-circuit keeps them from running when one is null.
    if (m_sourcePanel == nullptr || m_targetPanel == nullptr || m_sourceArea == nullptr || m_targetArea == nullptr
        || buildSources() != UIWidgets::kResultOk || buildTargets() != UIWidgets::kResultOk)
        K_DBGBRK();
    ZephraGUIUtil::createBackgroundPanel(this, QRect(11, 301, 16, 124), ":/Setting/CustomFaderBank/stt_shade_left");
    ZephraGUIUtil::createBackgroundPanel(this, QRect(773, 301, 16, 124), ":/Setting/CustomFaderBank/stt_shade_right");
    ZephraGUIUtil::createBackgroundPanel(this, QRect(11, 292, 778, 10), ":/Setting/CustomFaderBank/stt_shade_btm");
    ZephraGUIUtil::createBackgroundPanel(this, QRect(11, 302, 778, 1), ":/Setting/CustomFaderBank/stt_bg_under");
    collectChNamePlates(m_namePlates, this);
    m_menu.addItems(this, kMenu);
}

// Runs before QWidget deletes its children, so both areas still exist here. Once the filters are
// removed, the areas can no longer call into this view while it is being torn down.
View_SettingOmniOut::~View_SettingOmniOut()
{
    removeEventFilter(this);
    for (UIWidgets::PAScrollArea* area : { m_sourceArea, m_targetArea }) {
        if (area != nullptr)
            area->removeEventFilter(this);
    }
}

// Walks the grid row by row and creates a plate for each valid channel. A plate that cannot be
// made ends the method with a failure before the scroll area is set up.
int32_t View_SettingOmniOut::buildSources()
{
    ZephraWidgetFactory factory;
    int32_t built = 0;
    for (int32_t row = 0; row < kRows; ++row) {
        for (int32_t column = 0; column < kColumns; ++column) {
            const ZephraChInfo channel(kSources[row][column].kind, kSources[row][column].number);
            // A skipped cell leaves a gap in the grid but uses up no tag: tags run on without
            // holes, while positions follow the row and column. Tags therefore cannot be turned
            // back into cells.
            if (!channel.isValid())
                continue;
            Widget_ChNamePlate* plate = makeSettingChPlate(factory, m_sourcePanel, sourceBlock(), "CHANNEL_BUTTON",
                kFirstSourceTag + built++,
                QRect(column * kCellWidth, row * kCellHeight, kCellWidth - 3, kCellHeight - 3));
            if (plate == nullptr)
                return UIWidgets::kResultFailed;
            plate->setChInfo(channel);
            plate->setButtonMode(0);
            plate->setParameterName(QString::fromLatin1(kSourceParameter), 0, false);
            // The none plate writes 0, which no channel packs to.
            plate->setStateValue(1,
                channel.getKind() == ZephraChInfo::kNone ? KVariant(int32_t { 0 }) : KVariant(channel.toId()));
            plate->setCornerMask(settingGridCorner(row, column, kRows, kColumns));
            // confirmStateChangeEvent gets its say before a press changes the patch, which is
            // where rights and confirmation are handled.
            connect(plate, &UIWidgets::PAButton::confirmStateChange, this, &View_SettingOmniOut::confirmStateChangeEvent);
            connect(plate, &UIWidgets::PAWidget::delegateModelValueChanged, this,
                &View_SettingOmniOut::delegateModelValueChanged);
            m_sources.append(plate);
        }
    }
    m_sourceArea->setGeometry(kSourceArea);
    m_sourceArea->setOrientation(UIWidgets::PAScrollArea::kVertical);
    m_sourceArea->setContent(m_sourcePanel);
    m_sourceArea->setSnapUnit(260);
    m_sourceArea->setAnimationDuration(kAnimation);
    m_sourceArea->installEventFilter(this);
    return UIWidgets::kResultOk;
}

// Creates a plate and a label per output. Slot 0 binds the plate to the shared selection, with the
// output number as the value of state 1, so pressing plate n selects output n. kPatchSlot binds it
// to its own patch, from which the displayed source comes.
int32_t View_SettingOmniOut::buildTargets()
{
    ZephraWidgetFactory factory;
    for (int32_t n = 0; n < kOmniOutputs; ++n) {
        // Plates are 88 wide in steps of 92. Output 8, the first of the second page, starts at 22
        // + 8 * 92 = 758.
        const QRect geometry(kTargetFirstX + kTargetStep * n, 1, 88, 100);
        Widget_ChNamePlate* plate
            = makeSettingChPlate(factory, m_targetPanel, targetBlock(), "PLATE_BUTTON", kFirstTargetTag + n, geometry);
        // Outputs count from 0 in the model and from 1 on the screen, so output 0 is labelled
        // "OMNI 1".
        UIWidgets::PALabel* label = makeSettingPlateLabel(
            factory, m_targetPanel, "PLATE_LABEL", kFirstLabelTag + n, geometry, QStringLiteral("OMNI %0").arg(n + 1));
        if (plate == nullptr || label == nullptr)
            return UIWidgets::kResultFailed;
        uint32_t id = 0;
        plate->setChInfo(readOmniSource(n, id) ? ZephraChInfo(id) : ZephraChInfo(-1, -1));
        plate->setButtonMode(3);
        plate->setParameterName(QString::fromLatin1(kParameters[kSelectedSlot]), 0, false);
        plate->setParameterName(patchOf(n), kPatchSlot, false);
        plate->setStateValue(1, KVariant(n));
        // Corners follow the groups of eight: outputs 0 and 8 get the mask for the start of a
        // group, 7 and 15 the one for its end, and those between get none.
        plate->setCornerMask(n % 8 == 0 ? 5 : n % 8 == 7 ? 10 : 0);
        connect(plate, &UIWidgets::PAWidget::delegateModelValueChanged, this,
            &View_SettingOmniOut::delegateModelValueChanged);
        m_targets.append(plate);
    }
    m_targetArea->setObjectName(QStringLiteral("omni_target_scrool_area"));
    // A starting position for a view of 800 by 434; eventOpen computes it again from the real
    // rectangle.
    m_targetArea->setGeometry(12, 434 - 130, 800 - 24, 120);
    m_targetArea->setOrientation(UIWidgets::PAScrollArea::kHorizontal);
    m_targetArea->setContent(m_targetPanel);
    m_targetArea->setSnapUnit(kPage);
    m_targetArea->setAnimationDuration(kAnimation);
    m_targetArea->installEventFilter(this);
    return UIWidgets::kResultOk;
}

// Reads an output's patch through a temporary binding, so it works without the plate's own
// binding. It returns false if there is no data, the read reports a negative error or the value is
// invalid. In those cases id is left untouched.
bool View_SettingOmniOut::readOmniSource(int32_t output, uint32_t& id)
{
    ModelFramework::TempModelData data;
    if (bindTempModelData(data, patchOf(output)) != UIWidgets::kResultOk || data.get() == nullptr)
        return false;
    int32_t error = 0;
    const KVariant value = data.get()->getValue(0, nullptr, &error);
    if (error < 0 || !value.isValid())
        return false;
    id = static_cast<uint32_t>(value.getInteger());
    return true;
}

// Falls back to output 0 while the selection has no model data, so callers get an index in any
// case.
int32_t View_SettingOmniOut::selectedOmniOut() const
{
    return modelData(kSelectedSlot) != nullptr ? parameterInt(kSelectedSlot) : 0;
}

// Without model data for the selection the alias stays in the address, and a later rebinding can
// still resolve it. The base class's answer is returned unchanged.
bool View_SettingOmniOut::evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter)
{
    const bool answered = View_AbstractService::evaluateParameterAddress(widget, parameter);
    if (parameter.contains(kPortAlias) && modelData(kSelectedSlot) != nullptr)
        parameter.replace(kPortAlias, QStringLiteral("OutputPort:%0").arg(parameterInt(kSelectedSlot)));
    return answered;
}

int32_t View_SettingOmniOut::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    View_AbstractService::modelValueChanged(slot, modelData);
    if (slot == kSelectedSlot) {
        for (Widget_ChNamePlate* plate : m_sources)
            plate->invalidate();
        // The source plates follow the newly selected output.
        rebindParameters(true);
        // Comes after the rebinding, so the refresh finds the plates on their new addresses. It
        // also scrolls the strip to the selected output.
        refresh();
    } else if (slot == kUserSlot) {
        updateMenu();
    }
    return UIWidgets::kResultOk;
}

int32_t View_SettingOmniOut::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    View_AbstractSetting::eventOpen(rect, properties);
    setGeometry(rect);
    // Keeps the strip 130 above the lower edge with 12 free on each side. A rectangle of 800 by
    // 434 gives the top 304 and the width 776, the values set in buildTargets.
    if (m_targetArea != nullptr)
        m_targetArea->setGeometry(12, rect.height() - 130, rect.width() - 24, 120);
    return UIWidgets::kResultOk;
}

// Reads the source of every output afresh and brings the page with the selected one into view. An
// output whose patch cannot be read shows the invalid channel.
int32_t View_SettingOmniOut::eventRefresh()
{
    View_AbstractSetting::eventRefresh();
    const int32_t selected = selectedOmniOut();
    for (int32_t n = 0; n < m_targets.size(); ++n) {
        uint32_t id = 0;
        m_targets[n]->setChInfo(readOmniSource(n, id) ? ZephraChInfo(id) : ZephraChInfo(-1, -1));
        // The integer division rounds down to a page start. Output 7 at x = 666 gives offset 0,
        // and output 8 at x = 758 gives 736.
        if (n == selected && m_targetArea != nullptr)
            m_targetArea->setOffsetValue(m_targets[n]->x() / kPage * kPage);
    }
    invalidateChNamePlates(m_namePlates);
    updateMenu();
    return UIWidgets::kResultOk;
}

// Handles only the patch binding of the target plates, where the value is a packed channel id to
// display and not a button state. Changes in slot 0, which source and target plates both use, are
// reported as not consumed.
void View_SettingOmniOut::delegateModelValueChanged(
    UIWidgets::PAWidget& widget, uint32_t modelNo, const ModelFramework::IModelData&, bool& isConsumed)
{
    auto* plate = qobject_cast<Widget_ChNamePlate*>(&widget);
    if (plate != nullptr && modelNo == kPatchSlot) {
        plate->setChInfo(ZephraChInfo(static_cast<uint32_t>(plate->parameterInt(kPatchSlot))));
        isConsumed = true;
        return;
    }
    isConsumed = false;
}

// Decides whether a press on a source plate may write directly. returnConsumed becomes false when
// the press is refused or when the confirmation view takes over; the other exits leave it as it
// came.
void View_SettingOmniOut::confirmStateChangeEvent(UIWidgets::PAButton* pButton, bool& returnConsumed)
{
    auto* plate = qobject_cast<Widget_ChNamePlate*>(pButton);
    if (plate == nullptr)
        return;
    if (SettingPatchConfirmation::isRefused(*plate, !returnConsumed)) {
        returnConsumed = false;
        return;
    }
    ModelFramework::IModelData* data = plate->modelData(0);
    const ZephraChInfo& pressed = plate->chInfo();
    // Pressing the none plate only removes a patch, so it needs no confirmation.
    if (data == nullptr || pressed.getKind() == ZephraChInfo::kNone)
        return;
    uint32_t current = 0;
    // Nothing would be replaced if the output already has this source, and without a readable
    // patch there is no old source to name in the question.
    if (!readOmniSource(selectedOmniOut(), current) || current == pressed.toId())
        return;
    const ZephraChInfo source(current);
    // An output without a source can be patched at once; only replacing an existing one is asked
    // about, and only if confirmation is wanted.
    if (source.getKind() == ZephraChInfo::kNone || !SettingPatchConfirmation::isConfirmationWanted())
        return;
    // The path comes from the bound data, where the alias has already been resolved to the
    // selected output.
    const char* path = data->getPath(nullptr);
    guiSystem().openView(QStringLiteral("View_ConfirmChangePatchSelect"),
        { { QStringLiteral("_ConfirmMode"), QStringLiteral("ChangeOutputPatch") },
            { QStringLiteral("_MMSAddress"), path != nullptr ? QString::fromUtf8(path) : QString() },
            { QStringLiteral("_SetValue"), pressed.toId() },
            { QStringLiteral("_Message"), QStringLiteral("%1 -> %2").arg(labelOf(source), labelOf(pressed)) } },
        true);
    // The plate must not carry out the change itself, since the opened view has been given the
    // address and the value to set.
    returnConsumed = false;
}

// Writes nothing itself. It gathers the patch addresses of the targets and hands them to the
// confirmation view with the value 0; targets without bound data or a path are left out.
void View_SettingOmniOut::menuClearAll()
{
    QStringList addresses;
    for (Widget_ChNamePlate* plate : m_targets) {
        ModelFramework::IModelData* data = plate->modelData(kPatchSlot);
        const char* path = data != nullptr ? data->getPath(nullptr) : nullptr;
        if (path != nullptr)
            addresses.append(QString::fromUtf8(path));
    }
    // Cleared as a list of patches: 0 is no channel.
    const QString text = QStringLiteral("Clear OMNI OUT Patch?");
    guiSystem().openView(QStringLiteral("View_ConfirmChangePatchSelect"),
        { { QStringLiteral("_ConfirmMode"), QStringLiteral("ChangeAddrList") },
            { QStringLiteral("_MMSAddress"), addresses }, { QStringLiteral("_SetValue"), 0u },
            { QStringLiteral("_Title"), text }, { QStringLiteral("_Message"), text } },
        true);
}

// Ties the clear entry to the patch right. Called on each refresh and when the current user
// changes, because the right belongs to the user.
void View_SettingOmniOut::updateMenu()
{
    if (ZephraContextMenuItem* item = m_menu.item(kClearItem))
        item->enabled = ZephraUserLevelFacade().isPermitted(SettingPatchConfirmation::kPatchRight, 0) ? 1 : 0;
    notifyMenuConditionChanged();
}

bool View_SettingOmniOut::hasContextMenu() const
{
    return true;
}

int32_t View_SettingOmniOut::title(QString& text) const
{
    text = QStringLiteral("OMNI OUT");
    return UIWidgets::kResultOk;
}

// Focus goes to the target strip, and only while this view is on top; otherwise the caller is told
// that no focus was set.
int32_t View_SettingOmniOut::setDefaultFocus()
{
    if (!isTopView() || m_targetArea == nullptr)
        return UIWidgets::kResultFailed;
    m_targetArea->setFocus(Qt::OtherFocusReason);
    return UIWidgets::kResultOk;
}

// A press on the background or in either scroll area gives the focus to the target strip, even if
// it landed in the source grid. The event then continues to the base class.
bool View_SettingOmniOut::eventFilter(QObject* watched, QEvent* event)
{
    if (event != nullptr && event->type() == QEvent::MouseButtonPress && m_targetArea != nullptr
        && (watched == this || watched == m_sourceArea || watched == m_targetArea))
        m_targetArea->setFocus(Qt::OtherFocusReason);
    return View_AbstractSetting::eventFilter(watched, event);
}

} // namespace ZEPHRA
