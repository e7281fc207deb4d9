/*
 * Asks or refuses around project files and formats the storage, driven by the "_Mode" text in the
 * opening parameters. eventOpen matches that text to a row of kModes for the buttons, text and
 * caption, and readMode then takes the mode's parameters into members. executeOk later acts on
 * those members, reports failures as warnings and closes the dialog. A format takes two openings:
 * OK in "confirmformat" opens the view again as "formatprogress", which starts the worker while it
 * opens and stays until onStorageOperateFinished closes it. The load question is shared by all
 * instances, so it can be set before a dialog exists.
 */
#include "ZephraGUI/Common/view_ConfirmSaveLoad.h"

#include "MMSFunc/config/mmsf_LoadPreCheckResult.h"
#include "MMSFunc/mmsf_ExclusiveFileList.h"
#include "MMSFunc/mmsf_ItemFileName.h"
#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_TextPainting.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "UI/GUIWidget/gui_PAWidgetFactory.h"
#include "ZephraCoreServices/ZephraCopyBuffer.h"
#include "ZephraCoreServices/ZephraFileListFacade.h"
#include "ZephraCoreServices/ZephraStorageOperator.h"
#include "ZephraGUI/Service/RecorderItemCacheList.h"
#include "ZephraGUI/ZephraGUISystem.h"
#include "ZephraGUI/ZephraGUIUtil.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "ZephraGUI/ZephraWidgetRecord.h"
#include "fsw/fsw_api.h"
#include "klib/Report.h"
#include "wmsg/ShowWarning.h"

#include <QDebug>
#include <QDir>
#include <QTimerEvent>

#include <utility>

namespace ZEPHRA {

namespace {
    // Names in the questions are cut to this width in this font.
    constexpr int32_t kNameWidth = 320;
    constexpr uint32_t kNameFont = 12;
    // Exactly 1000 items still fit. Only a count above this is an overflow, and the message gives
    // the excess: 1003 items show as 3.
    constexpr uint32_t kLibraryCapacity = 1000;
    // Set on the message label only when both libraries overflow, since that line names two
    // counts.
    const QRect kWideMessage(44, 69, 368, 54);
    // Names arrive without it. It is appended for the plain-name check and for the old file name
    // given to saveProject.
    const char* const kProjectExtension = ".tz8f";
    // Twelve images at 125 ms each make one turn of the circle in 1.5 seconds.
    constexpr int kCircleStepMs = 125;
    const char* const kCircleImagePaths[]
        = { ":/Common/Confirmation/cfm_progress_circle01", ":/Common/Confirmation/cfm_progress_circle02",
              ":/Common/Confirmation/cfm_progress_circle03", ":/Common/Confirmation/cfm_progress_circle04",
              ":/Common/Confirmation/cfm_progress_circle05", ":/Common/Confirmation/cfm_progress_circle06",
              ":/Common/Confirmation/cfm_progress_circle07", ":/Common/Confirmation/cfm_progress_circle08",
              ":/Common/Confirmation/cfm_progress_circle09", ":/Common/Confirmation/cfm_progress_circle10",
              ":/Common/Confirmation/cfm_progress_circle11", ":/Common/Confirmation/cfm_progress_circle12" };
    // The format operation's exit code when the medium is in use.
    constexpr int kFileBusy = -2;

    const ZephraWidgetRecord* circleTable()
    {
        // The table keeps a pointer to this property, so both are static and outlive the call. The
        // image set here is the one shown until the first tick.
        static const UIWidgets::PABaseProperty circle { KVariant(), UIWidgets::BackgroundImage, kCircleImagePaths[0] };
        // Only a pointer goes to the factory, with no count, so the empty record has to stay last
        // to mark the end.
        static const ZephraWidgetRecord table[] = {
            ZephraWidgetRecord { UIWidgets::PAWidgetFactory::TypeBase, "ProgressCircle", 0, 194, 81, 44, 48, nullptr,
                nullptr, nullptr, 0, 0, 1, nullptr, nullptr, &circle, nullptr },
            ZephraWidgetRecord {},
        };
        return table;
    }

    // kClose gives the dialog a single Close button, kQuestion gives it Cancel and OK. The row's
    // caption goes to Close in the first case and to OK in the second.
    enum Buttons { kClose, kQuestion };

    struct ModeRow {
        const char* name;
        View_ConfirmSaveLoad::Mode mode;
        Buttons buttons;
        // Null: the mode builds its message from its parameters.
        const char* message;
        // The caption of the one button that gets another, null for none.
        const char* caption;
    };

    // Names are compared exactly, including case, so "confirmRename" and "loadOverflow" need their
    // capitals. A new mode needs a row here, a branch in readMode if it takes parameters, and a
    // case in executeOk if its OK does something.
    const ModeRow kModes[] = {
        { "save", View_ConfirmSaveLoad::kSave, kQuestion, "File Already Exists. Replace it?", "Replace" },
        { "dontsave", View_ConfirmSaveLoad::kDontSave, kClose, "Save Failed.\nThis File is Set to Read-only.", "OK" },
        { "paste", View_ConfirmSaveLoad::kPaste, kQuestion, "File Already Exists. Replace it?", "Replace" },
        { "dontpaste", View_ConfirmSaveLoad::kDontPaste, kClose, "Paste Failed.\nThis File is Set to Read-only.",
            "OK" },
        { "dontdeletefile", View_ConfirmSaveLoad::kDontDeleteFile, kClose,
            "Delete Failed.\nThis File is Set to Read-only.", "OK" },
        { "dontdeletedir", View_ConfirmSaveLoad::kDontDeleteDir, kClose,
            "Delete Failed.\nThis Directory is Set to Read-only.", "OK" },
        { "delete", View_ConfirmSaveLoad::kDelete, kQuestion, nullptr, "Delete" },
        { "donteditfile", View_ConfirmSaveLoad::kDontEditFile, kClose, "This File is Set to Read-only", "OK" },
        { "donteditdir", View_ConfirmSaveLoad::kDontEditDir, kClose, "This Directory is Set to Read-only", "OK" },
        { "dontmakedir", View_ConfirmSaveLoad::kDontMakeDir, kClose,
            "Make Dir Failed.\nThis Directory Name is existed.", "OK" },
        { "confirmformat", View_ConfirmSaveLoad::kConfirmFormat, kQuestion,
            "Do you want to format?\nIt may take a few minutes.", nullptr },
        { "confirmRename", View_ConfirmSaveLoad::kConfirmRename, kQuestion, nullptr, nullptr },
        { "formatprogress", View_ConfirmSaveLoad::kFormatProgress, kClose, "Formatting...", nullptr },
        { "load", View_ConfirmSaveLoad::kLoad, kQuestion, nullptr, nullptr },
        { "loadOverflow", View_ConfirmSaveLoad::kLoadOverflow, kClose, nullptr, nullptr },
        { "clear_lockimage", View_ConfirmSaveLoad::kClearLockImage, kQuestion, "Clear Console/Screen Lock Image?",
            nullptr },
    };

    QString text(const QVariantMap& properties, const char* key)
    {
        return properties.value(QString::fromLatin1(key)).toString();
    }

    // Reads a parameter as Type, directly when it already holds one and through a registered
    // conversion otherwise. A missing or unconvertible value gives a default-made Type, so callers
    // that depend on a handle test it with isValid().
    template <typename Type> Type typed(const QVariant& value)
    {
        const int type = qMetaTypeId<Type>();
        if (value.userType() == type)
            return value.value<Type>();
        // convert() changes the variant in place, so it works on a copy and leaves the caller's
        // parameter as it was.
        QVariant converted = value;
        return converted.convert(type) ? converted.value<Type>() : Type();
    }

    // For display only. The members keep the full name, and the file operations use that one.
    QString cut(const QString& name)
    {
        return UIWidgets::elideText(name, kNameFont, kNameWidth, QStringLiteral(".."));
    }

    // A name that, with the project extension, stays one plain file in its folder.
    bool isPlainProjectName(const QString& name)
    {
        return !name.isEmpty()
            && MMSFUNC::isPlainFileName((name + QLatin1String(kProjectExtension)).toUtf8().constData());
    }

    const char* const kProgressView = "View_ConfirmProgressBarSaveLoad";

    // Opened at once, before the request goes: the request's end, which may come at once, finds
    // it open. Posted, it could open after the failure's box and, displacing the box, take its
    // warning with it. It takes this dialog's place on the layer.
    void openProgress(UIWidgets::IGUISystem& gui, const char* message)
    {
        gui.openView(QString::fromLatin1(kProgressView),
            { { QStringLiteral("_Message"), QString::fromLatin1(message) } }, false);
    }

    // A request that was not sent has no end to close the progress view.
    void closeProgress(UIWidgets::IGUISystem& gui)
    {
        gui.closeView(QStringLiteral("LayerConfirmation"), QString::fromLatin1(kProgressView), false);
    }
} // namespace

View_ConfirmSaveLoad::View_ConfirmSaveLoad(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractConfirmation(viewInfo, parent)
{
    // Registered before the panel check, so the parameter types are known to the meta-type system
    // even when the dialog has no panel to build on.
    FileItemCache::registerMetaType();
    MMSFUNC::LoadPreCheckResult::registerMetaType();
    qRegisterMetaType<StorageInfo>("ZEPHRA::StorageInfo");
    // Without a panel m_circle stays null, and startFormat then refuses to start.
    if (panel() == nullptr)
        return;
    ZephraWidgetFactory factory;
    if (factory.build(panel(), circleTable()) != UIWidgets::kResultOk)
        K_DBGBRK();
    // Found by the name given in circleTable(), so the two strings must stay equal. The circle is
    // hidden until a format starts.
    m_circle = panel()->findChild<UIWidgets::PABase*>(QStringLiteral("ProgressCircle"));
    if (m_circle != nullptr)
        m_circle->hide();
}

View_ConfirmSaveLoad::~View_ConfirmSaveLoad()
{
    // Ends the timer and the connection to the worker. It does not cancel a format that the worker
    // is still running.
    stopFormat();
}

int32_t View_ConfirmSaveLoad::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = View_AbstractConfirmation::eventOpen(rect, properties);
    if (result < 0)
        return result;
    const QString mode = text(properties, "_Mode");
    // Both flags are read before readMode, because the question for deleting a directory already
    // depends on m_changeToRootDirectory.
    m_updateRecorderDirectory = properties.value(QStringLiteral("_UpdateRecDir")).toBool();
    m_changeToRootDirectory = properties.value(QStringLiteral("_ChangeRootDir")).toBool();
    const ModeRow* row = nullptr;
    for (const ModeRow& candidate : kModes) {
        if (mode == QLatin1String(candidate.name))
            row = &candidate;
    }
    QString message = row != nullptr && row->message != nullptr ? QString::fromLatin1(row->message) : QString();
    if (row == nullptr)
        return UIWidgets::kResultFailed;
    // Set before readMode, which starts the format only when m_mode is kFormatProgress.
    m_mode = row->mode;
    // For "formatprogress" this call starts the format itself, so a refused start ends the opening
    // here, before buttons and text are set.
    if (!readMode(mode, properties, message))
        return UIWidgets::kResultFailed;
    setButtonMode(row->buttons == kQuestion ? kCancelAndOk : kCloseOnly);
    setMessage(message);
    readRequestClose(properties);
    setIconType(m_mode == kFormatProgress ? kIconInfo : kIconWarning);
    // The caption belongs to the button the user answers with, OK for a question and Close for a
    // refusal. A row without a caption leaves the button's text alone.
    UIWidgets::PAButton* captioned = row->buttons == kQuestion ? okButton() : closeButton();
    if (row->caption != nullptr && captioned != nullptr)
        captioned->setText(QString::fromLatin1(row->caption));
    return result;
}

// Modes without a branch here need no parameters: they return true at the end and keep the text
// from their row. Branches that build their own text overwrite message.
bool View_ConfirmSaveLoad::readMode(const QString& mode, const QVariantMap& properties, QString& message)
{
    if (mode == QLatin1String("save")) {
        m_handle = typed<MMSFUNC::ListItemHandle>(properties.value(QStringLiteral("_Handle")));
        m_name = text(properties, "_Name");
        m_comment = text(properties, "_Comment");
        return m_handle.isValid() && !m_name.isEmpty();
    }
    if (mode == QLatin1String("delete")) {
        m_item = typed<FileItemCache>(properties.value(QStringLiteral("_ItemCache")));
        const QString name = cut(QString::fromUtf8(m_item.displayName.getString()));
        // The longer text warns that the recorder is about to leave the directory. It needs both a
        // directory item and "_ChangeRootDir"; a file gets the short question even with the flag
        // set.
        message = m_item.kind == FileItemCache::kDirectory && m_changeToRootDirectory
            ? QStringLiteral("Delete?\n%1 is Used in Recorder.\nRecorder will change to root directory.").arg(name)
            : QStringLiteral("Delete?\n%1").arg(name);
        // The item's handle is not tested here. deleteItem tests it on OK and shows the failure
        // warning.
        return true;
    }
    if (mode == QLatin1String("confirmRename")) {
        m_handle = typed<MMSFUNC::ListItemHandle>(properties.value(QStringLiteral("_Handle")));
        m_name = text(properties, "_Name");
        m_newName = text(properties, "_Rename");
        message = QStringLiteral("Rename?\n%1 is Used in Recorder.\nRecorder will change to root directory.")
                      .arg(cut(m_name));
        // Only the handle decides whether the question opens. The new name is checked on OK,
        // before the rename is sent.
        return m_handle.isValid();
    }
    if (mode == QLatin1String("load")) {
        m_item = typed<FileItemCache>(properties.value(QStringLiteral("_ItemCache")));
        const QVariant selector = properties.value(QStringLiteral("_LoadSelector"));
        if (selector.isValid()) {
            m_loadSelector = typed<MMSFUNC::LoadItemSelectorForPZ>(selector);
        } else {
            // With no selector from the opener, the member is filled anew, so a selector from an
            // earlier question is not used again.
            m_loadSelector.fillSelectors(0);
            m_loadSelector.setOverrides(true);
        }
        message = QStringLiteral("Load File?\n%1").arg(cut(QString::fromUtf8(m_item.displayName.getString())));
        return true;
    }
    if (mode == QLatin1String("loadOverflow")) {
        // Besides building the text, this may widen the message label.
        message = overflowMessage(properties.value(QStringLiteral("_EstimatedLoadResult")));
        return true;
    }
    if (mode == QLatin1String("confirmformat") || mode == QLatin1String("formatprogress")) {
        m_name = text(properties, "_Name");
        m_targetStorage = typed<StorageInfo>(properties.value(QStringLiteral("_TargetStorage")));
        // Both format modes read the same name and medium, but only "formatprogress" starts the
        // work. "confirmformat" just keeps them to pass on when OK is pressed.
        if (m_mode == kFormatProgress && !startFormat()) {
            // Not shown: the framework drops the opening, so no close from inside it.
            showWarning("WMID_OPERATION_FAILED");
            return false;
        }
        return true;
    }
    // Optional: with no view named, the image is cleared on OK and nothing is refreshed.
    if (mode == QLatin1String("clear_lockimage"))
        m_refreshView = text(properties, "_RefreshView");
    return true;
}

int32_t View_ConfirmSaveLoad::eventRefresh()
{
    // The base refresh runs first, so that nothing it does to the buttons can bring Close back
    // during a format.
    const int32_t result = View_AbstractConfirmation::eventRefresh();
    // A format shows no button at all.
    if (m_mode == kFormatProgress && closeButton() != nullptr)
        closeButton()->hide();
    return result;
}

bool View_ConfirmSaveLoad::isClosable() const
{
    // The mode alone decides, not the timer, so the answer is still false when the format's end
    // arrives.
    return m_mode != kFormatProgress;
}

ZephraStorageOperator* View_ConfirmSaveLoad::storageOperator()
{
    // Casting the address rather than the reference gives null for another kind of GUI system
    // instead of throwing.
    auto* console = dynamic_cast<ZephraGUISystem*>(&guiSystem());
    return console != nullptr ? console->storageOperator() : nullptr;
}

bool View_ConfirmSaveLoad::startFormat()
{
    // Drops any earlier connection and timer first, so a repeated start cannot deliver the same
    // end twice or leave a second timer running.
    stopFormat();
    ZephraStorageOperator* worker = storageOperator();
    if (worker == nullptr || m_circle == nullptr)
        return false;
    m_operator = worker;
    // Connected before the start, so a signal sent from within formatStorage is not missed.
    // m_operator is already set, which lets stopFormat undo the connection if the start is
    // refused.
    connect(worker, &ZephraStorageOperator::onFinished, this, &View_ConfirmSaveLoad::onStorageOperateFinished);
    // Only zero counts as started; any other result, positive ones included, is a refusal.
    if (worker->formatStorage(m_targetStorage, m_name) != 0) {
        stopFormat();
        return false;
    }
    // Puts circleImage() back to 1. The first tick, 125 ms later, raises the count to 1 and shows
    // image 2.
    m_tickCount = 0;
    m_timerId = startTimer(kCircleStepMs, Qt::CoarseTimer);
    m_circle->show();
    return true;
}

// May be called at any time and more than once, as each step checks that there is something to
// undo. A timer id of 0 means no timer. m_operator is a QPointer and turns null if the worker is
// destroyed, so disconnect never gets a dangling pointer.
void View_ConfirmSaveLoad::stopFormat()
{
    if (m_timerId != 0)
        killTimer(m_timerId);
    m_timerId = 0;
    if (m_circle != nullptr)
        m_circle->hide();
    if (m_operator != nullptr)
        disconnect(m_operator, nullptr, this, nullptr);
    m_operator = nullptr;
}

void View_ConfirmSaveLoad::timerEvent(QTimerEvent* event)
{
    // Only the circle's own timer advances the image. Events from other timers of this object are
    // dropped here.
    if (event->timerId() != m_timerId || m_timerId == 0 || m_circle == nullptr)
        return;
    ++m_tickCount;
    // circleImage() counts from 1 and the array from 0. At tick 11 it gives 12, so index 11, the
    // last image; at tick 12 it gives 1 again, so index 0.
    m_circle->setBackground(KVariant(), UIWidgets::BackgroundImage, kCircleImagePaths[circleImage() - 1]);
    m_circle->update();
}

void View_ConfirmSaveLoad::onStorageOperateFinished(int id, int exitCode, QProcess::ExitStatus exitStatus)
{
    qDebug("** View_ConfirmSaveLoad::onStorageOperateFinished - ID %x(exitCode:%x, exitStatus:%x)", id, exitCode,
        exitStatus);
    // The worker's signal carries the ends of its other operations too. Those are logged and
    // ignored, and the dialog goes on waiting for its format.
    if (id != ZephraStorageOperator::kFormat) {
        qDebug("** View_ConfirmSaveLoad::onStorageOperateFinished - Unknown ID %x(exitCode:%x, exitStatus:%x)", id,
            exitCode, exitStatus);
        return;
    }
    // Success needs both a normal exit and a code of zero or more. Code -2 is told apart as a
    // medium in use, and everything else, such as a crash with another code, is a format error.
    if (exitStatus == QProcess::NormalExit && exitCode >= 0)
        showWarning("WMID_STORAGE_FORMAT_FINISH");
    else if (exitCode == kFileBusy)
        showWarning("WMID_FILE_BUSY");
    else
        showWarning("WMID_STORAGE_FORMAT_ERROR");
    // Timer and connection go before the dialog closes, so neither can call into it while it is
    // being closed.
    stopFormat();
    guiSystem().closeView(QStringLiteral("LayerConfirmation"), QString(), false);
}

QString View_ConfirmSaveLoad::overflowMessage(const QVariant& estimate)
{
    QString message = QStringLiteral("Exceed Maximum Number\n");
    // Without an estimate the heading is shown alone, with no counts.
    if (!estimate.isValid())
        return message;
    const auto counts = typed<MMSFUNC::LoadPreCheckResult>(estimate);
    const bool overA = counts.libraryA > kLibraryCapacity;
    const bool overB = counts.libraryB > kLibraryCapacity;
    if (overA && overB) {
        // Both counts in one line need more room than one. For 1003 items in A and 1010 in B the
        // line reads "Library A :3 items, Library B :10 items".
        if (QWidget* label = findChild<UIWidgets::PALabel*>(QStringLiteral("MessageLabel")))
            label->setGeometry(kWideMessage);
        return message
            + QStringLiteral("Library A :%1 items, Library B :%2 items")
                  .arg(counts.libraryA - kLibraryCapacity)
                  .arg(counts.libraryB - kLibraryCapacity);
    }
    // The subtraction happens only after the comparison has shown the count to be larger, so the
    // excess cannot wrap below zero.
    if (overA)
        return message + QStringLiteral("Library A : %1 items").arg(counts.libraryA - kLibraryCapacity);
    if (overB)
        return message + QStringLiteral("Library B : %1 items").arg(counts.libraryB - kLibraryCapacity);
    return message;
}

// Cases that break, failed ones included, go on to the common close at the end, so a failure
// leaves its warning and not the question. Modes with only a Close button have nothing to do here
// and take the default.
int32_t View_ConfirmSaveLoad::executeOk()
{
    const ZephraFileListFacade files;
    switch (m_mode) {
    case kSave: {
        const QByteArray name = m_name.toUtf8();
        // The name goes without the extension and the old name with it: "Show1" is sent along with
        // "Show1.tz8f". The byte arrays are locals so that their pointers stay valid through the
        // call.
        const QByteArray oldName = (m_name + QLatin1String(kProjectExtension)).toUtf8();
        const QByteArray comment = m_comment.toUtf8();
        // A name that would leave its folder or name another file is refused before anything is sent.
        if (!isPlainProjectName(m_name) || !m_handle.isValid()) {
            showWarning("WMID_FILE_SAVE_ABORT");
            break;
        }
        UIWidgets::IGUISystem& gui = guiSystem();
        openProgress(gui, "Saving...");
        if (files.saveProject(nullptr, name.constData(), comment.constData(), oldName.constData()) < 0) {
            closeProgress(gui);
            showWarning("WMID_FILE_SAVE_ABORT");
        }
        break;
    }
    case kPaste:
        showWarning(ZephraCopyBuffer::pasteProjectFiles() < 0 ? "WMID_OPERATION_FAILED" : "WMID_MENU_GENERIC_PASTE");
        // Runs after a failed paste as well, and does nothing unless the opener set
        // "_UpdateRecDir".
        updateRecorder();
        break;
    case kDelete:
        deleteItem();
        break;
    case kConfirmRename: {
        MMSFUNC::ExclusiveFileList* list = files.getFileList();
        const QByteArray newName = m_newName.toUtf8();
        // The order matters: the list is checked for null and the name for being plain before
        // renameItem is reached. A failure of any of the three gives the same warning.
        const bool renamed = list != nullptr && isPlainProjectName(m_newName)
            && list->renameItem(m_handle, newName.constData(), nullptr) >= 0;
        if (!renamed)
            showWarning("WMID_OPERATION_FAILED");
        guiSystem().closeView(QStringLiteral("LayerConfirmation"), QString(), true);
        RecorderItemCacheList::getInstance()->changeDirectory(QStringLiteral("/"));
        break;
    }
    case kLoad: {
        const QByteArray fileName = QByteArray(m_item.getKey().getString());
        // The question is put only for an item that has a valid handle. A "no" leaves before the
        // progress view opens, without a warning; an invalid handle skips the question and is
        // reported just below.
        if (m_item.handle.isValid() && !mayLoad(fileName))
            break;
        if (!m_item.handle.isValid()) {
            showWarning("WMID_OPERATION_FAILED");
            break;
        }
        UIWidgets::IGUISystem& gui = guiSystem();
        // A local copy, so the pointer given to loadProject does not depend on this dialog's
        // member once the progress view has taken its place.
        const MMSFUNC::LoadItemSelectorForPZ selector = m_loadSelector;
        openProgress(gui, "Loading...");
        if (files.loadProject(nullptr, fileName.constData(), &selector) < 0) {
            closeProgress(gui);
            showWarning("WMID_OPERATION_FAILED");
        }
        break;
    }
    case kConfirmFormat: {
        // These are the keys readMode reads for "formatprogress", so the second opening formats
        // the same medium under the same name.
        const QVariantMap format { { QStringLiteral("_Mode"), QStringLiteral("formatprogress") },
            { QStringLiteral("_Name"), m_name },
            { QStringLiteral("_TargetStorage"), QVariant::fromValue(m_targetStorage) } };
        // Posted, not opened at once, because this same view is still carrying out its OK.
        if (guiSystem().openView(QStringLiteral("View_ConfirmSaveLoad"), format, true) < 0)
            showWarning("WMID_OPERATION_FAILED");
        break;
    }
    case kFormatProgress:
        // No button leads here; the format's end closes the dialog.
        return UIWidgets::kResultOk;
    case kClearLockImage: {
        // An unreadable image gives no path: nothing to delete then.
        const QByteArray path = ZephraGUIUtil::lockScreenImage().toUtf8();
        if (!path.isEmpty())
            fsw_deleteFile(path.constData());
        // The refresh happens even when there was no path to delete.
        if (!m_refreshView.isEmpty())
            guiSystem().refreshView(m_refreshView, true);
        break;
    }
    default:
        break;
    }
    closeRequestedView();
    return closeView();
}

// A function-local static, made on first use, so setLoadQuestion works however early it is called.
// It starts out empty.
View_ConfirmSaveLoad::LoadQuestion& View_ConfirmSaveLoad::loadQuestion()
{
    static LoadQuestion question;
    return question;
}

// Replaces the question for all dialogs. Setting an empty function removes it, and mayLoad then
// lets every load through.
void View_ConfirmSaveLoad::setLoadQuestion(LoadQuestion question)
{
    loadQuestion() = std::move(question);
}

// Answers true when no question is set or there is no file list to take the folder from, so in
// both cases the load goes on unasked.
bool View_ConfirmSaveLoad::mayLoad(const QByteArray& fileName)
{
    const LoadQuestion& question = loadQuestion();
    MMSFUNC::ExclusiveFileList* list = ZephraFileListFacade().getFileList();
    if (!question || list == nullptr)
        return true;
    const QString folder = QString::fromStdString(list->getFolder());
    // Joins the list's current folder and the file name: "/shows" and "a.tz8f" give
    // "/shows/a.tz8f".
    return question(QDir(folder).filePath(QString::fromUtf8(fileName)));
}

void View_ConfirmSaveLoad::deleteItem()
{
    MMSFUNC::ExclusiveFileList* list = ZephraFileListFacade().getFileList();
    const bool deleted = list != nullptr && m_item.handle.isValid() && list->removeItem(m_item.handle) >= 0;
    showWarning(deleted ? "WMID_MENU_GENERIC_DELETE" : "WMID_OPERATION_FAILED");
    // A file brings the recorder up to date whether or not the delete worked. A directory that
    // could not be deleted leaves the recorder where it is.
    if (m_item.kind != FileItemCache::kDirectory || !deleted) {
        if (m_item.kind != FileItemCache::kDirectory)
            updateRecorder();
        return;
    }
    // Updating in place wins when both flags are set; going to the root directory happens only
    // without it.
    if (m_updateRecorderDirectory)
        updateRecorder();
    else if (m_changeToRootDirectory)
        RecorderItemCacheList::getInstance()->changeDirectory(QStringLiteral("/"));
}

void View_ConfirmSaveLoad::updateRecorder()
{
    if (!m_updateRecorderDirectory)
        return;
    RecorderItemCacheList* recorder = RecorderItemCacheList::getInstance();
    // Entering the directory it already shows makes the recorder's list follow the change on the
    // storage without moving it elsewhere.
    recorder->changeDirectory(recorder->currentDirectoryPath());
}

} // namespace ZEPHRA
