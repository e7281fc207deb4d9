/*
 * Carries preset files into and out of the editor by drag and drop. A drop passes through
 * storeDroppedFiles, which filters the URLs, finds the shown bank and hands each file to
 * storeLibraryFile; one message then sums up the whole drop. An outgoing drag records its source
 * in m_dragSource, and the drop side compares against it so that an item dragged out is not stored
 * again when it lands back on the editor.
 */
#include "editor/LibraryDragHelper.h"

#include "MMSFunc/mmsf_ILibraryList.h"
#include "MMSFunc/mmsf_ItemFileName.h"
#include "MMSFunc/mmsf_LibraryList.h"
#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_ViewHolder.h"
#include "ZephraCoreServices/ZephraLibraryList.h"
#include "ZephraCoreServices/ZephraLibraryListFacade.h"
#include "ZephraGUI/Common/widget_GUISystemLookup.h"
#include "ZephraGUI/Service/LibraryItemCacheList.h"
#include "ZephraGUI/Service/ListCacheSupport.h"
#include "editor/LibSceneManager/ManagerFileHelpers.h"
#include "editor/LibraryFileCopy.h"
#include "editor/ZephraEditorMimeData.h"
#include "klib/KVariant.h"
#include "wmsg/ShowWarning.h"

#include <QDir>
#include <QDrag>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include <new>

namespace ZEPHRA {

namespace {

    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
    const QString kDragImage = QStringLiteral(":/Editor/Drag/drag_file_pzp");
    const QString kExtension = QString::fromLatin1(MMSFUNC::LibraryList::kExtension);

    // A decoded NUL names no file a file system can hold.
    bool isLibraryFile(const QUrl& url)
    {
        const QString path = url.toLocalFile();
        // A URL that is not local gives an empty path and so no match. The suffix is lowered and
        // has no dot, so kExtension must be lower case and dotless as well.
        return !path.contains(QChar(0)) && QFileInfo(path).suffix().toLower() == kExtension;
    }

} // namespace

LibraryDragHelper& LibraryDragHelper::getInstance()
{
    static LibraryDragHelper instance;
    return instance;
}

const char* LibraryDragHelper::bankLetter(int32_t bank)
{
    return bank == LibraryItemCacheList::kBankA ? "A" : "B";
}

QString LibraryDragHelper::dragFileName(const QString& title)
{
    return titleFileName(title, kExtension);
}

QStringList LibraryDragHelper::libraryFilesOf(const QMimeData* mimeData)
{
    QStringList files;
    if (mimeData == nullptr)
        return files;
    for (const QUrl& url : mimeData->urls()) {
        if (isLibraryFile(url))
            files.append(QFileInfo(url.toLocalFile()).absoluteFilePath());
    }
    return files;
}

int32_t LibraryDragHelper::shownLibraryBank(const UIWidgets::IGUISystem& guiSystem)
{
    // The view is looked up at the moment of the call, so a drop goes to the bank shown then.
    const UIWidgets::ViewHolder* holder = guiSystem.holder(QStringLiteral("View_ServiceLibrary"));
    if (holder == nullptr)
        return LibraryItemCacheList::kBankA;
    LibraryItemCacheList::registerMetaTypes();
    return readEnumParameter(
        holder->viewInfo().properties().value(QStringLiteral("_Bank")), LibraryItemCacheList::kBankA);
}

int32_t LibraryDragHelper::dragEnterEvent(QDropEvent* event)
{
    if (event == nullptr)
        return kFailed;
    const QMimeData* mimeData = event->mimeData();
    // Only the first URL counts here: "a.tz8p, b.txt" is accepted, "b.txt, a.tz8p" is not. The
    // drop filters the whole list again.
    if (mimeData != nullptr && mimeData->hasUrls() && !mimeData->urls().isEmpty()
        && isLibraryFile(mimeData->urls().first()))
        event->acceptProposedAction();
    return 0;
}

int32_t LibraryDragHelper::dragLeaveEvent(QDragLeaveEvent* event)
{
    return event != nullptr ? 0 : kFailed;
}

int32_t LibraryDragHelper::dropEvent(QDropEvent* event)
{
    if (event == nullptr)
        return kFailed;
    // Marks the event as refused; storeDroppedFiles repeats the test and returns 0 without
    // storing.
    if (isOwnDrag(event->source()))
        event->ignore();
    return storeDroppedFiles(event->source(), event->mimeData(), event->keyboardModifiers());
}

bool LibraryDragHelper::isOwnDrag(const QObject* source) const
{
    // Both sides can be null: a drag from another program has no source, and the QPointer empties
    // when its object dies. Without the null test such a foreign drop would pass for the editor's
    // own.
    return m_dragSource != nullptr && m_dragSource == source;
}

int32_t LibraryDragHelper::storeDroppedFiles(
    const QObject* source, const QMimeData* mimeData, Qt::KeyboardModifiers modifiers)
{
    if (isOwnDrag(source))
        return 0;
    const UIWidgets::IGUISystem* gui = findGUISystem();
    if (gui == nullptr)
        return kFailed;
    const int32_t bank = shownLibraryBank(*gui);
    const int32_t mode = modifiers == Qt::ControlModifier ? kMove : kCopy;
    const QStringList files = libraryFilesOf(mimeData);
    // Nothing stored is no success to report.
    if (files.isEmpty())
        return 0;
    uint32_t failures = 0;
    for (const QString& file : files) {
        QString stored;
        // A failure does not stop the loop. If the second of three files fails, the OR leaves
        // 0x80000000 and the failure message appears, though the other two are stored.
        failures |= static_cast<uint32_t>(storeLibraryFile(bank, file, mode, stored));
    }
    if (failures == 0) {
        const KVariant letter(bankLetter(bank), 1);
        showWarningWithArgs("WMID_STORED_LIBRARY_FILE", &letter);
    } else {
        showWarning("WMID_OPERATION_FAILED");
    }
    return 0;
}

int32_t LibraryDragHelper::storeLibraryFile(int32_t bank, const QString& sourcePath, int32_t mode, QString& storedPath)
{
    MMSFUNC::ILibraryList* list = ZephraLibraryListFacade().getLibraryList(toLibraryListIndex(bank));
    if (list == nullptr)
        return kFailed;
    // With 999 items and two files dropped, the first brings the bank to 1000 and the second is
    // refused here, before anything is copied.
    if (list->getItemCount() >= kMaxItems) {
        const KVariant letter(bankLetter(bank), 1);
        showWarningWithArgs("WMID_OVERED_MAX", &letter);
        return kFailed;
    }
    // The stored name is newly made and owes nothing to the source's, so equal names from
    // different folders do not collide.
    const std::string name = MMSFUNC::makeNewItemFileName(MMSFUNC::LibraryList::kExtension);
    if (name.empty())
        return kFailed;
    const QString destination
        = QDir(QFile::decodeName(list->getFolder().c_str())).filePath(QString::fromLatin1(name.c_str()));
    // The copy must succeed before a move removes the source, so a failure leaves the original in
    // place.
    if (LibraryFileCopy::copy(sourcePath, destination) != 0)
        return kFailed;
    // The source keeps its permissions: whether it can go depends on its folder alone.
    if (mode == kMove)
        QFile::remove(sourcePath);
    // The bank takes the new file at once, so that the next file of a drop meets the true count.
    list->checkModification();
    storedPath = destination;
    return 0;
}

int32_t LibraryDragHelper::startDrag(QObject* source, const QString& filePath, const QString& title)
{
    // Set before the checks, so a null source also clears the one from the previous drag.
    m_dragSource = source;
    if (source == nullptr)
        return kFailed;
    auto* mimeData = new (std::nothrow) ZephraEditorMimeData;
    if (mimeData == nullptr)
        return kFailed;
    // Until setMimeData below takes it over, mimeData belongs to this method, and each failure
    // path has to delete it.
    if (mimeData->setTemporaryCopy(QFileInfo(filePath).absoluteFilePath(), dragFileName(title)) != 0) {
        delete mimeData;
        return kFailed;
    }
    // Parented to the source; Qt deletes the drag, and the mime data with it, after the run.
    auto* drag = new (std::nothrow) QDrag(source);
    if (drag == nullptr) {
        delete mimeData;
        return kFailed;
    }
    drag->setPixmap(UIWidgets::ResourceCache::instance().pixmap(kDragImage));
    drag->setHotSpot(QPoint(8, 8));
    drag->setMimeData(mimeData);
    // Blocks until the drag ends, so a drop on the editor's own window runs inside this call. The
    // result is not examined: a cancelled drag returns 0 too.
    drag->exec(Qt::MoveAction);
    return 0;
}

} // namespace ZEPHRA
