// The library screen's operations: which are open to the user, recall, store, store as, edit,
// delete, lock, rating and the editor's file drag.
#include "ZephraGUI/Service/view_ServiceLibrary.h"
#include "ZephraGUI/Service/view_ServiceLibrary_p.h"

#include "MMSFunc/mmsf_ItemFileName.h"
#include "ModelFramework/TempModelData.h"
#include "UI/GUISystem/gui_HUIButtonEvent.h"
#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_PanelId.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "ZephraCoreServices/ZephraLibraryList.h"
#include "ZephraCoreServices/ZephraLibraryListFacade.h"
#include "ZephraCoreServices/ZephraStoreWarning.h"
#include "ZephraCoreServices/ZephraUserLevelFacade.h"
#include "ZephraGUI/Common/view_ConfirmLibrary.h"
#include "ZephraGUI/Service/ListCacheSupport.h"
#include "ZephraGUI/ZephraGUISystem.h"
#include "wmsg/ShowWarning.h"

#include <QDir>
#include <QFileInfo>

namespace ZEPHRA {

using namespace ServiceLibraryPage;

namespace {
    constexpr int32_t kRecallRight = 3;
    constexpr int32_t kRecallPanelIndex = 8;
} // namespace

// ---- Enabling -------------------------------------------------------------------------------

bool View_ServiceLibrary::permitted(int32_t right) const
{
    return ZephraUserLevelFacade().isPermitted(right, m_bank);
}

// True means the caller must stop. The warning has been shown by then, so callers add none of
// their own, and the operations that return a result give kResultOk for a refusal.
bool View_ServiceLibrary::refused(int32_t right) const
{
    if (permitted(right))
        return false;
    showWarning("WMID_PERMISSION_DENIED");
    return true;
}

// A position below zero means no selection, and any nonzero protect counts as locked.
// updateButtons() uses the same test as store() and edit(), so a button and its operation agree.
bool View_ServiceLibrary::isProtectedOrEmpty(int32_t position, const LibraryItemCache& row) const
{
    return position < 0 || row.protect != 0;
}

// Works out the enabled states from the selected row, its lock and the selected channel. It has to
// run again when one of these changes, which is why changeSeleted() and toggledLock() call it.
void View_ServiceLibrary::updateButtons()
{
    int32_t position = -1;
    const LibraryItemCache row = m_list.selectedItem(position);
    // recall() makes the same test before it recalls: a row can be selected and still have no
    // valid handle.
    const bool stored = position >= 0 && row.handle.isValid();
    // With library type 0 the module button is left in its present state. A clash of channel types
    // does not disable it; it needs only a stored row.
    if (UIWidgets::PAButton* moduleButton = button(kRecallModuleTag); moduleButton != nullptr && m_libType != 0)
        moduleButton->setEnabled(stored);
    // Without a selection the empty row's unknown type clashes with every channel.
    const bool usable = !conflicts(row);
    if (m_recallGroup != nullptr)
        m_recallGroup->setEnabled(usable);
    if (UIWidgets::PAButton* channelButton = button(kRecallChannelTag))
        channelButton->setEnabled(usable && stored);
    for (int32_t box = 0; box < Rules::kRecallFilterBoxes; ++box) {
        if (m_filterBoxes[box] != nullptr)
            m_filterBoxes[box]->setEnabled(usable);
        if (m_filterLabels[box] != nullptr)
            m_filterLabels[box]->setEnabled(usable);
    }
    const bool editable = !isProtectedOrEmpty(position, row);
    if (UIWidgets::PAButton* editButton = button(kEditTag))
        editButton->setEnabled(editable);
    if (UIWidgets::PAButton* storeButton = button(kStoreTag))
        storeButton->setEnabled(editable);
    // Store as reads nothing from the selected row, so it needs no selection; storeAs() tests the
    // right and the bank's limit when pressed.
    if (UIWidgets::PAButton* storeAsButton = button(kStoreAsTag))
        storeAsButton->setEnabled(true);
}

// Fits the fixed set of boxes to the table for this mixer type and filter kind. An entry without a
// label has no filter, so its box and label are hidden. Without a table the boxes stay as they
// were.
void View_ServiceLibrary::updateRecallFilters()
{
    const Rules::RecallFilterBox* boxes = Rules::recallFilterBoxes(mixerType(), m_recallFilterKind);
    if (boxes == nullptr)
        return;
    for (int32_t index = 0; index < Rules::kRecallFilterBoxes; ++index) {
        const Rules::RecallFilterBox& box = boxes[index];
        const bool shown = box.label != nullptr;
        if (UIWidgets::PAButton* widget = m_filterBoxes[index]) {
            // A hidden box gives up its earlier parameter for the name NULL, so that it is not
            // left on one from another filter kind.
            widget->setParameterName(
                shown ? QString::fromLatin1(box.parameter) : QStringLiteral("NULL"), 0, true);
            widget->setVisible(shown);
        }
        if (UIWidgets::PALabel* label = m_filterLabels[index]) {
            if (shown)
                label->setText(QString::fromLatin1(box.label));
            label->setVisible(shown);
        }
    }
}

// Collects the bits of the checked boxes for a channel recall. If, for example, the first and
// third boxes are checked and their bits are 1 and 4, the result is 5; without a table or a
// checked box it is 0.
uint32_t View_ServiceLibrary::recallFilterMask() const
{
    const Rules::RecallFilterBox* boxes = Rules::recallFilterBoxes(mixerType(), m_recallFilterKind);
    if (boxes == nullptr)
        return 0;
    uint32_t mask = 0;
    for (int32_t index = 0; index < Rules::kRecallFilterBoxes; ++index) {
        // The label is tested because a box without one is hidden but still exists, and its bit
        // must not count.
        if (boxes[index].label != nullptr && m_filterBoxes[index] != nullptr && m_filterBoxes[index]->state() == 1)
            mask |= boxes[index].bit;
    }
    return mask;
}

void View_ServiceLibrary::repaintAll()
{
    update();
    if (m_table != nullptr)
        m_table->updateVisibleCells();
}

void View_ServiceLibrary::refreshKeyboardPage()
{
    guiSystem().refreshView(QStringLiteral("View_KeyboardLibrary"), true);
}

// ---- Operations -----------------------------------------------------------------------------

QString View_ServiceLibrary::targetChannelText()
{
    return Rules::targetChannelText(m_channel, m_linkControl, mixerType());
}

// Turns the category in the channel's label into a library code for the given channel type. The
// label is read through a temporary binding: a channel address X gives the path
// X/Label:0/Category:0. If the binding fails, value stays empty and the code is looked up from the
// string of an empty KVariant; no error is reported.
int32_t View_ServiceLibrary::channelCategory(int32_t chType)
{
    ModelFramework::TempModelData label;
    const QString path = QString::fromStdString(m_channel.getName(ZephraChInfo::kNameAddress))
        + QStringLiteral("/Label:0/Category:0");
    KVariant value;
    if (bindTempModelData(label, path) == UIWidgets::kResultOk && label.get() != nullptr) {
        int32_t error = 0;
        value = label.getValue(0, nullptr, &error);
    }
    return getLibraryCategoryCode(value.getString(), chType);
}

// The base of the property sets sent to the confirmation and keyboard views; _Mode tells the view
// which operation is meant.
QVariantMap View_ServiceLibrary::bankProperties(const char* mode) const
{
    QVariantMap properties;
    properties.insert(QStringLiteral("_Mode"), QString::fromLatin1(mode));
    properties.insert(
        QStringLiteral("_Bank"), QVariant::fromValue(static_cast<LibraryItemCacheList::Bank>(m_bank)));
    return properties;
}

// Adds channel, category and rating to the bank properties. store() passes the selected channel
// with the row's rating, storeAs() the selected channel with no rating, and edit() the values the
// row already has.
QVariantMap View_ServiceLibrary::presetProperties(
    const char* mode, int32_t chType, int32_t channel, int32_t category, int32_t rating) const
{
    QVariantMap properties = bankProperties(mode);
    properties.insert(
        QStringLiteral("_ChType"), QVariant::fromValue(static_cast<LibraryItemCache::ChTypeEnum>(chType)));
    properties.insert(QStringLiteral("_Channel"), channel);
    properties.insert(
        QStringLiteral("_Category"), QVariant::fromValue(static_cast<LibraryItemCache::CategoryEnum>(category)));
    properties.insert(
        QStringLiteral("_Rating"), QVariant::fromValue(static_cast<LibraryItemCache::RatingEnum>(rating)));
    return properties;
}

void View_ServiceLibrary::insertRow(QVariantMap& properties, const LibraryItemCache& row, bool withComment)
{
    properties.insert(QStringLiteral("_Handle"), QVariant::fromValue(row.handle));
    properties.insert(QStringLiteral("_Title"), text(row.title));
    if (withComment)
        properties.insert(QStringLiteral("_Comment"), text(row.comment));
}

// Recalls the selected row into the selected channel, either as a module or as a whole channel. A
// module recall takes its library type and destination from the view and sends filter 0; a channel
// recall uses kLibTypeAll, the destination CH and the checked filter boxes. kResultOk also comes
// back when the right is missing or when only the dialog was opened, so it does not prove that a
// recall took place.
int32_t View_ServiceLibrary::recall(bool module)
{
    if (refused(kRecallRight))
        return UIWidgets::kResultOk;
    int32_t position = -1;
    // A copy, so the title is still there for reportRecalled() whatever recallItem() does to the
    // list.
    const LibraryItemCache row = m_list.selectedItem(position);
    if (position < 0 || !row.handle.isValid()) {
        showWarning("WMID_CANNOT_RECALL");
        return UIWidgets::kResultFailed;
    }
    const Rules::ChannelCode code = Rules::channelCodeOf(m_channel);
    const int32_t libType = module ? m_recallLibType : LibraryItemCache::kLibTypeAll;
    const uint32_t filter = module ? 0 : recallFilterMask();
    const QString destination = module ? m_destination : QStringLiteral("CH");
    const QString target = targetChannelText();
    // A nonzero setting hands the recall to the confirmation view, together with the filter mask
    // as it stood at the press.
    if (m_recallConfirmation.value().getInteger() != 0) {
        QVariantMap properties = bankProperties("recall");
        insertRow(properties, row, false);
        properties.insert(
            QStringLiteral("_ChType"), QVariant::fromValue(static_cast<LibraryItemCache::ChTypeEnum>(code.chType)));
        properties.insert(QStringLiteral("_Channel"), code.channel);
        properties.insert(
            QStringLiteral("_LibType"), QVariant::fromValue(static_cast<LibraryItemCache::LibTypeEnum>(libType)));
        properties.insert(QStringLiteral("_ChFilter"), filter);
        properties.insert(QStringLiteral("_Destination"), destination);
        properties.insert(QStringLiteral("_TargetSelCh"), target);
        properties.insert(QStringLiteral("_EventType"), QStringLiteral("Recalled"));
        guiSystem().openView(QStringLiteral("View_ConfirmLibrary"), properties, true);
        return UIWidgets::kResultOk;
    }
    const int32_t result = m_list.recallItem(position, code.chType, code.channel, libType, static_cast<int32_t>(filter));
    if (result < 0)
        showWarning("WMID_CANNOT_RECALL");
    else
        View_ConfirmLibrary::reportRecalled(destination, text(row.title), target);
    return result;
}

// Writes the selected channel over the selected row. Title, comment and rating stay those of the
// row, while channel type, number and category come from the channel. As in recall(), a nonzero
// confirmation setting opens the dialog instead, and nothing is stored here.
int32_t View_ServiceLibrary::store()
{
    if (refused(kEditRight))
        return UIWidgets::kResultOk;
    int32_t position = -1;
    const LibraryItemCache row = m_list.selectedItem(position);
    if (isProtectedOrEmpty(position, row))
        return UIWidgets::kResultFailed;
    const Rules::ChannelCode code = Rules::channelCodeOf(m_channel);
    const int32_t category = channelCategory(code.chType);
    if (m_storeConfirmation.value().getInteger() != 0) {
        QVariantMap properties = presetProperties("store", code.chType, code.channel, category, row.rating);
        insertRow(properties, row, true);
        guiSystem().openView(QStringLiteral("View_ConfirmLibrary"), properties, true);
        return UIWidgets::kResultOk;
    }
    const int32_t result = storeLibraryItemAs(m_bank, row.handle, code.chType, code.channel, row.title.getString(),
        row.comment.getString(), getLibraryCategoryKey(category), row.rating);
    showWarning(result < 0 ? storeFailureWarning(result) : "WMID_STORED_LIBRARY");
    return result;
}

void View_ServiceLibrary::reportFull() const
{
    const KVariant bank = textVariant(m_bank == LibraryItemCacheList::kBankA ? "A" : "B");
    showWarningWithArgs("WMID_OVERED_MAX", &bank);
}

int32_t View_ServiceLibrary::storeAs()
{
    if (refused(kEditRight))
        return UIWidgets::kResultOk;
    // Tested before the keyboard opens, so that the user does not type a name for an item that has
    // no room.
    if (m_list.totalCount() >= kBankLimit) {
        reportFull();
        return UIWidgets::kResultOk;
    }
    const Rules::ChannelCode code = Rules::channelCodeOf(m_channel);
    const QVariantMap properties = presetProperties(
        "storeAs", code.chType, code.channel, channelCategory(code.chType), LibraryItemCache::kRatingNone);
    guiSystem().openView(QStringLiteral("View_KeyboardLibrary"), properties, true);
    return UIWidgets::kResultOk;
}

int32_t View_ServiceLibrary::edit()
{
    if (refused(kEditRight))
        return UIWidgets::kResultOk;
    int32_t position = -1;
    const LibraryItemCache row = m_list.selectedItem(position);
    if (isProtectedOrEmpty(position, row))
        return UIWidgets::kResultFailed;
    QVariantMap properties = presetProperties(
        "edit", row.channelType, static_cast<int32_t>(row.channel), row.category, row.rating);
    insertRow(properties, row, true);
    guiSystem().openView(QStringLiteral("View_KeyboardLibrary"), properties, true);
    return UIWidgets::kResultOk;
}

// Only opens the confirmation view in delete mode; this method removes nothing itself.
int32_t View_ServiceLibrary::deleteSelected()
{
    int32_t position = -1;
    const LibraryItemCache row = m_list.selectedItem(position);
    if (isProtectedOrEmpty(position, row))
        return UIWidgets::kResultFailed;
    QVariantMap properties = bankProperties("delete");
    insertRow(properties, row, false);
    guiSystem().openView(QStringLiteral("View_ConfirmLibrary"), properties, true);
    return UIWidgets::kResultOk;
}

void View_ServiceLibrary::releaseButton(UIWidgets::PAButton* pButton)
{
    if (pButton == nullptr)
        return;
    switch (pButton->tag()) {
    case kRecallModuleTag:
        recall(true);
        break;
    case kRecallChannelTag:
        recall(false);
        break;
    case kStoreAsTag:
        storeAs();
        break;
    case kStoreTag:
        store();
        break;
    case kEditTag:
        edit();
        break;
    default:
        break;
    }
}

void View_ServiceLibrary::delegatePanelButtonPress(UIWidgets::HUIButtonEvent& event, bool& isConsume)
{
    isConsume = false;
    // A screen for one library type recalls that module; the kLibTypeAll screen recalls the whole
    // channel.
    if (event.panelId().index1() == kRecallPanelIndex)
        recall(m_libType != LibraryItemCache::kLibTypeAll);
}

void View_ServiceLibrary::toggledLock(UIWidgets::PAButton&, int32_t index)
{
    if (refused(kEditRight))
        return;
    if (index < 0 || index >= m_list.rowCount())
        return;
    // The new value is 0 or 1: a 0 becomes 1 and any other value becomes 0.
    if (m_list.setProtect(index, m_list.row(index).protect == 0 ? 1 : 0) < 0)
        showWarning("WMID_OPERATION_FAILED");
    // If this row is the selected one, its lock decides whether store and edit are enabled, so the
    // buttons must follow.
    updateButtons();
    updateMenuItems();
    repaintAll();
}

// Steps through the ratings of an unlocked row and starts again at 0 after the highest. With a
// kRatingMax of 5, for example, 2 becomes 3 and 5 becomes 0; a negative rating also becomes 0.
void View_ServiceLibrary::toggledRating(UIWidgets::PAButton&, int32_t index)
{
    if (refused(kEditRight))
        return;
    if (index < 0 || index >= m_list.rowCount() || m_list.row(index).protect != 0)
        return;
    LibraryItemCache& row = m_list.row(index);
    row.rating = row.rating >= 0 && row.rating < LibraryItemCache::kRatingMax ? row.rating + 1 : 0;
    if (m_list.setRating(index, row.rating) < 0)
        showWarning("WMID_OPERATION_FAILED");
    repaintAll();
}

void View_ServiceLibrary::startDragEvent(UIWidgets::PAWidget*, int32_t index)
{
    // Done before the early returns, so the list takes mouse events again even when no drag
    // starts.
    if (m_table != nullptr && m_table->content() != nullptr)
        m_table->content()->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    if (index < 0 || index >= m_list.rowCount())
        return;
    const LibraryItemCache& row = m_list.row(index);
    ZephraLibraryList* list = ZephraLibraryListFacade().getLibraryList(toLibraryListIndex(m_bank));
    // Names come from synchronised consoles: only a plain name stays inside the bank folder.
    const std::string name = row.handle.name();
    if (list == nullptr || !MMSFUNC::isPlainFileName(name.c_str()))
        return;
    // A folder /lib/a and a name preset.dat, for example, give /lib/a/preset.dat; a relative
    // folder is made absolute as well.
    const QString path = QFileInfo(QDir(QString::fromStdString(list->getFolder())), QString::fromStdString(name))
                             .absoluteFilePath();
    if (ZephraGUISystem* system = zephraGUISystem())
        system->requestLibraryDrag(path, text(row.title));
}

} // namespace ZEPHRA
