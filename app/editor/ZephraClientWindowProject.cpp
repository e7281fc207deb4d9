// The main window's project commands: load, save, memory initialisation, the save-first prompt
// with its pending action, the exit and the two tool windows of the File menu.
#include "editor/ZephraClientWindow.h"

#include "MMSFunc/config/mmsf_LoadItemSelectorForPZ.h"
#include "ModelFramework/IModelData.h"
#include "ModelFramework/IModelDataCollection.h"
#include "TMS/ThreadRepository.h"
#include "UI/GUISystem/gui_IGUISystem.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraDeviceControl/ZephraFileFailureWarnings.h"
#include "ZephraDeviceControl/ZephraLoadOutcome.h"
#include "ZephraDeviceControl/ZephraShowRecovery.h"
#include "ZephraCoreServices/ZephraCoreRequests.h"
#include "ZephraCoreServices/ZephraFileListFacade.h"
#include "ZephraGUI/ZephraGUIBridgeThread.h"
#include "editor/ChNames/ZephraEditorChNamesWnd.h"
#include "editor/EditorDialogs.h"
#include "editor/LibSceneManager/ZephraEditorLibrarySceneManagerWnd.h"
#include "editor/ProjectFileModel.h"
#include "editor/ProjectFileQuestions.h"
#include "editor/WindowPlacement.h"
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraEditorSetting.h"
#include "editor/ZephraRunLog.h"
#include "klib/Report.h"
#include "wmsg/ApplicationWarningRecords.h"
#include "wmsg/ShowWarning.h"
#include "wmsg/WarningMessageRecord.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cstring>

namespace ZEPHRA {

namespace {

    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
    constexpr uint32_t kLoadType = 0;
    constexpr int32_t kSaveType = 1;
    // The causes of a failed save a user can act on, as the file layer tells them.
    constexpr int32_t kDiskFull = static_cast<int32_t>(0x80000014u);
    constexpr int32_t kAccessDenied = static_cast<int32_t>(0x80000005u);

    // The file itself may refuse a change that its permissions allow (protected against any
    // change, the superuser's included): an open to append writes nothing and tells.
    bool refusesWrites(const QFileInfo& file)
    {
        if (!file.isFile())
            return false;
        QFile probe(file.absoluteFilePath());
        if (!probe.open(QIODevice::WriteOnly | QIODevice::Append))
            return true;
        probe.close();
        return false;
    }

    // No file was chosen in the Save As dialog.
    constexpr int32_t kNoFileChosen = 1;
    const char* const kDirectionPath = "/StaticSetup/Editor:0/Synchronize:0/Direction:0";
    const char* const kProgressView = "View_ConfirmProgressBarSaveLoad";

    QString applicationName()
    {
        return QCoreApplication::applicationName();
    }

    // The text the warning table gives the key; the key itself without one.
    QString warningText(const char* key)
    {
        uint32_t count = 0;
        const WMSG::WarningMessageRecord* records = WMSG::getApplicationWarningRecords(&count);
        for (uint32_t i = 0; records != nullptr && i < count; ++i) {
            if (records[i].name != nullptr && std::strcmp(records[i].name, key) == 0 && records[i].text != nullptr)
                return QString::fromUtf8(records[i].text);
        }
        return QString::fromLatin1(key);
    }

    bool isModelReady()
    {
        TMS::AbstractThread* bridge = TMS::ThreadRepository::findThread(ZephraGUIBridgeThread::kName);
        KVariant state;
        return bridge != nullptr && !bridge->isNull() && bridge->getSystemInfo(state, "MMSState", 0) == 0
            && state.toInt() == 1;
    }

} // namespace

// ---- Save-first prompt and pending actions --------------------------------------------------

EditorDialogs::SaveFirstAnswer ZephraClientWindow::askSaveFirst(const QString& occasion, PendingAction action)
{
    ZephraClientGUI* gui = controller();
    if (gui == nullptr)
        return EditorDialogs::SaveFirstAnswer::Cancel;
    gui->setMenuEnabled(false, false);
    const QString question = tr("Save to a File %1 ?").arg(occasion);
    const EditorDialogs::SaveFirstAnswer answer = EditorDialogs::askSaveFirst(this, applicationName(), question);
    // Saved where Ctrl+S saves: the command waits for that save only when one was asked for.
    if (answer == EditorDialogs::SaveFirstAnswer::Save && saveShow())
        m_pendingAction = action;
    return answer;
}

void ZephraClientWindow::askSaveFirstThenRun(const QString& occasion, PendingAction action)
{
    if (askSaveFirst(occasion, action) == EditorDialogs::SaveFirstAnswer::DontSave)
        runCommand(action);
}

void ZephraClientWindow::runCommand(PendingAction action)
{
    switch (action) {
    case kNoAction: break;
    case kExitAction:
        m_exitConfirmed = true;
        close();
        break;
    case kLoadDialogAction: showLoadDialog(); break;
    case kLoadHandedOverAction: loadProject(m_fileToLoadAfterSave); break;
    case kInitializeAllAction:
        forgetCurrentFile();
        showInitializing();
        requestInitializeAll();
        break;
    case kInitializeCurrentAction:
        forgetCurrentFile();
        showInitializing();
        requestInitializeCurrent();
        break;
    }
}

// The console screen waits under the initialisation's busy screen, as under a load's, until
// "Re:Initialize" says it has ended; nothing can be aborted there.
void ZephraClientWindow::showInitializing()
{
    m_initializing = m_guiSystem->openView(QString::fromLatin1(kProgressView),
                         { { QStringLiteral("_Message"), QStringLiteral("Initializing...") },
                             { QStringLiteral("_Abortable"), false } },
                         true)
        >= 0;
}

void ZephraClientWindow::endInitializing()
{
    if (!m_initializing)
        return;
    m_initializing = false;
    // Posted as the opening was: never before it.
    m_guiSystem->closeView(QStringLiteral("LayerConfirmation"), QString::fromLatin1(kProgressView), true);
}

void ZephraClientWindow::tellInitializationFailed()
{
    EditorDialogs::showCritical(this, applicationName(),
        QStringLiteral("%1\n%2").arg(warningText("WMID_OPERATION_FAILED"),
            tr("The memory initialisation did not finish: some memories may not hold their initial values.")));
}

void ZephraClientWindow::forgetCurrentFile()
{
    if (m_currentFile == QFileInfo())
        return;
    writeRunLog(QStringLiteral("memory initialised: %1 is no longer the current file").arg(m_currentFile.absoluteFilePath()));
    setCurrentFile(QFileInfo(), ProjectFileStamp());
}

void ZephraClientWindow::setCurrentFile(const QFileInfo& file, const ProjectFileStamp& stamp)
{
    m_currentFile = file;
    m_currentStamp = stamp;
    recordCurrentFile();
    updateWindowTitle();
}

void ZephraClientWindow::recordCurrentFile()
{
    // A changed show is no file's after a restart: a Save then asks where it goes.
    const bool named = !m_currentFile.filePath().isEmpty() && !m_showEdited;
    ZephraEditorSetting::getInstance().recordCurrentFile(
        named ? m_currentFile.absoluteFilePath() : QString(), named ? m_currentStamp.toText() : QString());
}

void ZephraClientWindow::onShowEdited()
{
    if (m_showEdited)
        return;
    m_showEdited = true;
    if (!m_currentFile.filePath().isEmpty()) {
        writeRunLog(QStringLiteral("the show changed since %1 was loaded or saved").arg(m_currentFile.absoluteFilePath()));
        recordCurrentFile();
    }
    updateWindowTitle();
}

void ZephraClientWindow::onShowSettled(QString filePath)
{
    // Another file than the window's own leaves the window's file behind the show; a show
    // without a file of its own has nothing unsaved once a file holds it or it came from one. No
    // file: the show the window names is back as it was.
    if (!filePath.isEmpty() && !m_currentFile.filePath().isEmpty()
        && m_currentFile.absoluteFilePath().toUtf8() != filePath.toUtf8())
        return;
    m_showEdited = false;
    recordCurrentFile();
    updateWindowTitle();
}

void ZephraClientWindow::restoreCurrentFile()
{
    const ZephraEditorSetting& settings = ZephraEditorSetting::getInstance();
    const QString path = settings.currentFile;
    const ProjectFileStamp recorded = ProjectFileStamp::fromText(settings.currentFileStamp);
    // A show keeps its model: the file of the other one is not this show's.
    const bool otherModel = !path.isEmpty() && !otherModelOf(QFileInfo(path)).isEmpty();
    if (!path.isEmpty() && recorded.isValid() && ProjectFileStamp::of(path) == recorded && !otherModel) {
        m_currentFile = QFileInfo(path);
        m_currentStamp = recorded;
        writeRunLog(QStringLiteral("the show of %1 is back").arg(path));
    } else if (!path.isEmpty()) {
        writeRunLog(otherModel ? QStringLiteral("%1 holds a show of the other model: untitled").arg(path)
                               : QStringLiteral("%1 changed since the show was loaded or saved: untitled").arg(path));
        m_currentFile = QFileInfo();
        m_currentStamp = ProjectFileStamp();
        recordCurrentFile();
    }
    updateWindowTitle();
}

void ZephraClientWindow::runPendingAction()
{
    const PendingAction action = static_cast<PendingAction>(m_pendingAction);
    runCommand(action);
    m_pendingAction = kNoAction;
}

// ---- File menu -------------------------------------------------------------------------------

void ZephraClientWindow::onMenuFileLoad()
{
    askSaveFirstThenRun(tr("before Loading TZ8F File"), kLoadDialogAction);
}

void ZephraClientWindow::onMenuFileSave()
{
    m_pendingAction = kNoAction;
    saveShow();
}

bool ZephraClientWindow::saveShow()
{
    const QString path = m_currentFile.absoluteFilePath();
    const ProjectFileStamp onDisk = ProjectFileStamp::of(path);
    // The file may have gone since it was loaded or saved; with its folder, the Save dialog
    // cannot start there: the user hears why first.
    if (m_currentFile == QFileInfo() || !onDisk.isValid()) {
        if (m_currentFile != QFileInfo() && !m_currentFile.absoluteDir().exists()) {
            if (ZephraClientGUI* gui = controller())
                gui->setMenuEnabled(false, false);
            ProjectFileQuestions::tellFolderGone(
                this, applicationName(), m_currentFile.fileName(), m_currentFile.absolutePath());
        }
        return saveAsChosenFile() == 0;
    }
    // Another editor, or anything else, may have written it since: that work is not replaced
    // unasked.
    if (onDisk != m_currentStamp) {
        if (ZephraClientGUI* gui = controller())
            gui->setMenuEnabled(false, false);
        switch (ProjectFileQuestions::askChangedOnDisk(this, applicationName(), m_currentFile.fileName())) {
        case ProjectFileQuestions::ChangedOnDisk::SaveAs: return saveAsChosenFile() == 0;
        case ProjectFileQuestions::ChangedOnDisk::Cancel: return false;
        case ProjectFileQuestions::ChangedOnDisk::Overwrite: break;
        }
    }
    return saveProject(path, m_currentFile.fileName()) == 0;
}

void ZephraClientWindow::onMenuFileSaveAs()
{
    m_pendingAction = kNoAction;
    showSaveAsDialog();
}

void ZephraClientWindow::onMenuInitAllMemory()
{
    askSaveFirstThenRun(tr("before Initializing All Memories"), kInitializeAllAction);
}

void ZephraClientWindow::onMenuInitCurrentMemory()
{
    askSaveFirstThenRun(tr("before Initializing Current Memories"), kInitializeCurrentAction);
}

void ZephraClientWindow::onMenuExit()
{
    close();
}

void ZephraClientWindow::onFileOpenEvent(QString path)
{
    ZephraClientGUI* gui = controller();
    // A console dialog has the input, or the editor is ending: nobody may be there to answer, and
    // a question asked after the end began would hold the end up for good.
    if (gui == nullptr || !gui->menusEnabled() || m_exitConfirmed)
        return;
    m_fileToLoadAfterSave = path;
    askSaveFirstThenRun(tr("before Loading TZ8F File"), kLoadHandedOverAction);
}

bool ZephraClientWindow::showLoadDialog()
{
    const QString path = EditorDialogs::openFileName(this, tr("Open TZ8F File"),
        ZephraEditorSetting::getInstance().projectFolder, QStringLiteral("TZ8F (*.tz8f);;PZF(*.pzf)"));
    if (path.isEmpty())
        return false;
    loadProject(path);
    return true;
}

bool ZephraClientWindow::showSaveAsDialog()
{
    return saveAsChosenFile() != kNoFileChosen;
}

int32_t ZephraClientWindow::saveAsChosenFile()
{
    // Starts at the current file, so a new version starts from it where it lies.
    const QString start = m_currentFile.fileName().isEmpty() ? ZephraEditorSetting::getInstance().projectFolder
                                                              : m_currentFile.absoluteFilePath();
    const QString path = EditorDialogs::saveFileName(this, tr("Save TZ8F File"), start, QStringLiteral("TZ8F (*.tz8f)"));
    if (path.isEmpty())
        return kNoFileChosen;
    const QFileInfo existing(path);
    return saveProject(path, existing.isFile() ? existing.fileName() : QString());
}

// ---- Requests and their completion -----------------------------------------------------------

void ZephraClientWindow::startWith(const QString& projectPath)
{
    const uint32_t undone = ZephraShowRecovery::takeUntold();
    if (const char* warning = ZephraShowRecovery::warningFor(undone)) {
        const bool load = (undone & ZephraShowRecovery::kLoadUndone) != 0;
        ProjectFileQuestions::tellShowPutBack(
            this, applicationName(), warningText(warning), load ? tr("A project load") : tr("A memory initialisation"));
    }
    if (!projectPath.isEmpty())
        loadProject(projectPath);
}

int32_t ZephraClientWindow::loadProject(const QString& path)
{
    const QFileInfo file(path);
    const QString suffix = file.suffix().toLower();
    if (suffix != QStringLiteral("tz8f") && suffix != QStringLiteral("pzf")) {
        reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__,
            "[E] ZephraClientWindow::loadProject - [%s] is no project file: not loaded!\n",
            file.absoluteFilePath().toUtf8().constData());
        EditorDialogs::showCritical(this, applicationName(), tr("Unsupported File!"));
        return kFailed;
    }
    if (!confirmModelOf(file))
        return kFailed;
    m_requestedFile = file;
    // The file as it is when asked for: a change while it loads makes the next Save ask.
    m_requestedStamp = ProjectFileStamp::of(file.absoluteFilePath());
    // Until the load has ended, a crash may bring either show back: the next start names none.
    ZephraEditorSetting::getInstance().recordCurrentFile(QString(), QString());
    if (ZephraClientGUI* gui = controller())
        gui->dropUnshownFileFailures();
    const QByteArray folder = file.absolutePath().toUtf8();
    const QByteArray name = file.fileName().toUtf8();
    MMSFUNC::LoadItemSelectorForPZ selector;
    selector.setOverrides(true);
    selector.setSelected(MMSFUNC::LoadItemSelectorForPZ::kEverything, 1);
    openProgressView(QStringLiteral("Loading..."));
    const int32_t result = ZephraFileListFacade().loadProject(folder.constData(), name.constData(), &selector);
    writeRunLog(QStringLiteral("load %1: %2").arg(file.absoluteFilePath(), resultCodeText(result)));
    if (result != 0) {
        closeProgressView();
        recordCurrentFile();
        showWarning("WMID_OPERATION_FAILED");
        return result;
    }
    return 0;
}

int32_t ZephraClientWindow::saveProject(const QString& path, const QString& oldFileName)
{
    // The file list writes the base name with ".tz8f": that file is the one asked for.
    const QFileInfo chosen(path);
    const QFileInfo file(QDir(chosen.absolutePath()).filePath(chosen.completeBaseName() + QStringLiteral(".tz8f")));
    if (!confirmSaveOver(file))
        return kFailed;
    m_requestedFile = file;
    m_requestedFileExisted = file.exists();
    if (ZephraClientGUI* gui = controller())
        gui->dropUnshownFileFailures();
    ZephraEditorSetting::getInstance().recordSaving(file.absoluteFilePath());
    const QByteArray folder = file.absolutePath().toUtf8();
    const QByteArray baseName = file.completeBaseName().toUtf8();
    const QByteArray oldName = oldFileName.toUtf8();
    openProgressView(QStringLiteral("Saving..."));
    const int32_t result = ZephraFileListFacade().saveProject(
        folder.constData(), baseName.constData(), nullptr, oldFileName.isEmpty() ? nullptr : oldName.constData());
    writeRunLog(QStringLiteral("save %1: %2").arg(file.absoluteFilePath(), resultCodeText(result)));
    if (result != 0) {
        closeProgressView();
        showWarning("WMID_OPERATION_FAILED");
        return result;
    }
    return 0;
}

// Opened at once, before the request goes: the request's end, which may come at once, finds it
// open. Posted, it could open after the failure's box and, displacing the box, take its warning.
void ZephraClientWindow::openProgressView(const QString& message)
{
    m_guiSystem->openView(QString::fromLatin1(kProgressView), { { QStringLiteral("_Message"), message } }, false);
}

void ZephraClientWindow::closeProgressView()
{
    m_guiSystem->closeView(QStringLiteral("LayerConfirmation"), QString::fromLatin1(kProgressView), false);
}

void ZephraClientWindow::onSaveLoadFinished(uint32_t type, QString filename, uint32_t result)
{
    const bool load = type == kLoadType;
    writeRunLog(QStringLiteral("%1 %2: %3")
                    .arg(load ? QStringLiteral("loaded") : QStringLiteral("saved"), filename,
                        resultCodeText(static_cast<int32_t>(result))));
    if (load) {
        onLoadFinished(filename, result);
        return;
    }
    if (result != 0) {
        m_pendingAction = kNoAction;
        // An aborted save is told by the console's notice alone.
        if (result != ZephraClientGUI::kSaveLoadAborted)
            showSaveFailure(filename, static_cast<int32_t>(result));
        return;
    }
    if (m_requestedFile.absoluteFilePath().toUtf8() == filename.toUtf8()) {
        ZephraEditorSetting::getInstance().setProjectFolder(m_requestedFile.absolutePath());
        setCurrentFile(m_requestedFile, ProjectFileStamp::of(m_requestedFile.absoluteFilePath()));
    }
    runPendingAction();
}

void ZephraClientWindow::onLoadFinished(const QString& filename, uint32_t result)
{
    const ZephraLoadOutcome::Report outcome = ZephraLoadOutcome::last();
    // A failed or aborted load put the show before it back.
    if (result != 0) {
        recordCurrentFile();
        if (!outcome.keptFolder.empty())
            ProjectFileQuestions::tellInterruptedLoadKept(
                this, applicationName(), QFileInfo(filename).fileName(), QString::fromStdString(outcome.keptFolder));
        return;
    }
    // A show without some of its items is not the file's: a Save must not write it back there.
    // Nor is another file's show (loaded on the console screen) the window's file's.
    const bool requested = m_requestedFile.absoluteFilePath().toUtf8() == filename.toUtf8();
    const bool whole = outcome.items.empty();
    if (requested)
        ZephraEditorSetting::getInstance().setProjectFolder(m_requestedFile.absolutePath());
    // The show is what the file brought: nothing unsaved, also before the console's own notice.
    m_showEdited = false;
    setCurrentFile(requested && whole ? m_requestedFile : QFileInfo(),
        requested && whole ? m_requestedStamp : ProjectFileStamp());
    ModelFramework::IModelData* direction = nullptr;
    if (requested && m_modelCollection != nullptr
        && m_modelCollection->getModelDataByPath(
               &direction, kDirectionPath, static_cast<uint32_t>(std::strlen(kDirectionPath)))
            >= 0
        && direction != nullptr) {
        direction->setValue(KVariant(static_cast<int32_t>(1)), 0);
        direction->release();
    }
    if (!whole)
        ProjectFileQuestions::tellItemsNotLoaded(this, applicationName(), QFileInfo(filename).fileName(), outcome.items);
}

QString ZephraClientWindow::otherModelOf(const QFileInfo& file)
{
    const QString fileModel = projectModelName(file.absoluteFilePath());
    const QString editorModel
        = QString::fromLatin1(ZephraProductInfo::getInstance().getMixerTypeName(ZephraProductInfo::kCurrentType));
    const auto isConsoleModel = [](const QString& name) {
        return name == QLatin1String("TZ8") || name == QLatin1String("TZ8S");
    };
    if (!isConsoleModel(fileModel) || !isConsoleModel(editorModel) || fileModel == editorModel)
        return QString();
    return fileModel;
}

bool ZephraClientWindow::confirmModelOf(const QFileInfo& file)
{
    return askAboutOtherModel(file, otherModelOf(file), &ProjectFileQuestions::askLoadOtherModel,
        QStringLiteral("load"), QStringLiteral("not loaded"));
}

bool ZephraClientWindow::confirmSaveOver(const QFileInfo& file)
{
    return askAboutOtherModel(file, file.isFile() ? otherModelOf(file) : QString(),
        &ProjectFileQuestions::askSaveOverOtherModel, QStringLiteral("saved over"), QStringLiteral("not saved"));
}

bool ZephraClientWindow::askAboutOtherModel(const QFileInfo& file, const QString& fileModel, OtherModelQuestion ask,
    const QString& yes, const QString& no)
{
    if (fileModel.isEmpty())
        return true;
    const QString editorModel
        = QString::fromLatin1(ZephraProductInfo::getInstance().getMixerTypeName(ZephraProductInfo::kCurrentType));
    if (ZephraClientGUI* gui = controller())
        gui->setMenuEnabled(false, false);
    const bool agreed = ask(this, applicationName(), file.fileName(), fileModel, editorModel);
    writeRunLog(QStringLiteral("%1 of the %2: %3").arg(file.absoluteFilePath(), fileModel, agreed ? yes : no));
    return agreed;
}

// The console says why in a passing message; the box holds it until read, with the cause the
// user can act on and what matters most: the show on disk is as it was.
void ZephraClientWindow::showSaveFailure(const QString& filePath, int32_t code)
{
    const QFileInfo file(filePath);
    const QString name = file.fileName();
    const QString kept = m_requestedFileExisted
        ? tr("Nothing was saved: \"%1\" on disk is unchanged.").arg(name)
        : tr("Nothing was saved: no file \"%1\" was made.").arg(name);
    QStringList lines { warningText(fileFailureWarning(kSaveType, code)) };
    const QString cause = saveFailureCause(file, code);
    if (!cause.isEmpty())
        lines << cause;
    lines << kept;
    EditorDialogs::showCritical(this, applicationName(), lines.join(QLatin1Char('\n')));
}

QString ZephraClientWindow::saveFailureCause(const QFileInfo& file, int32_t code)
{
    if (code == kDiskFull)
        return tr("Disk full: make room on the disk, or save to another one.");
    if (code == kAccessDenied || refusesWrites(file))
        return tr("Read-only or no permission: save under another name, or in a folder you may write to.");
    if (!file.absoluteDir().exists())
        return tr("Folder gone: \"%1\" no longer exists; save to a folder that does.").arg(file.absolutePath());
    return QString();
}

// ---- Tool windows ----------------------------------------------------------------------------

void ZephraClientWindow::onMenuSceneLibManager()
{
    if (m_synchronized)
        return;
    if (m_libSceneManager == nullptr) {
        m_libSceneManager = new ZephraEditorLibrarySceneManagerWnd(this);
        connect(this, &ZephraClientWindow::libraryListChanged, m_libSceneManager,
            &ZephraEditorLibrarySceneManagerWnd::onLibraryListChanged);
        connect(this, &ZephraClientWindow::sceneListChanged, m_libSceneManager,
            &ZephraEditorLibrarySceneManagerWnd::onSceneListChanged);
        connect(m_libSceneManager, &ZephraEditorLibrarySceneManagerWnd::windowClosed, this,
            &ZephraClientWindow::onLibSceneManagerClosed);
    }
    ZephraClientGUI* gui = controller();
    if (gui == nullptr)
        return;
    gui->setMenuEnabled(false, false);
    setAcceptDrops(false);
    // Wherever the window manager would put it: whole, on the screen the user works on.
    placeOnScreenOf(*m_libSceneManager, *this);
    m_libSceneManager->show();
    // As wide as the columns of its panes need, as far as the screen holds it.
    m_libSceneManager->fitColumns(widestOnScreenOf(*m_libSceneManager, *this));
    placeOnScreenOf(*m_libSceneManager, *this);
}

void ZephraClientWindow::onLibSceneManagerClosed()
{
    setAcceptDrops(true);
    activateWindow();
}

void ZephraClientWindow::onMenuChNames()
{
    if (m_chNamesWindow == nullptr && isModelReady()) {
        auto* chNames = new ZephraEditorChNamesWnd;
        m_chNamesWindow = chNames;
        const QRect main = geometry();
        // 810 wide, or as wide as its columns need where the fonts make them wider.
        const int width = std::max(810, chNames->fittingWidth());
        chNames->setGeometry(
            main.x() + (main.width() - width) / 2, main.y() + main.height() / 10, width, main.height() * 7 / 8);
        chNames->restoreWindowGeometry();
        if (ZephraClientGUI* gui = controller()) {
            connect(gui, &ZephraClientGUI::sceneRecalled, chNames, &ZephraEditorChNamesWnd::updateView);
            connect(gui, &ZephraClientGUI::projectChanged, chNames, &ZephraEditorChNamesWnd::updateView);
        }
        chNames->installEventFilter(this);
    }
    if (m_chNamesWindow == nullptr)
        return;
    m_chNamesWindow->show();
    if (m_chNamesWindow->isMinimized())
        m_chNamesWindow->showNormal();
    m_chNamesWindow->raise();
    m_chNamesWindow->activateWindow();
}

void ZephraClientWindow::deleteToolWindows()
{
    delete m_libSceneManager;
    m_libSceneManager = nullptr;
    delete m_chNamesWindow;
    m_chNamesWindow = nullptr;
}

// ---- Closing -----------------------------------------------------------------------------------

void ZephraClientWindow::closeEvent(QCloseEvent* event)
{
    // Without the GUI controller nobody answers the prompt: the close is ignored.
    if (!m_exitConfirmed
        && askSaveFirst(tr("before Exiting TZ8 Editor"), kExitAction) != EditorDialogs::SaveFirstAnswer::DontSave) {
        event->ignore();
        return;
    }
    deleteToolWindows();
    sendDisconnect();
    event->accept();
}

} // namespace ZEPHRA
