// Untrusted bytes as the manager's drag data and the drops that receive it: the first line gives
// kind, action, row and whether to drop even when the check refuses, each further line one entry "locked|source|name"
// (the source relative to a scratch tree, hostile paths and names included). The PC folder model checks and carries out
// the drop onto its folder, then library bank A takes the same entries (dropFiles, moved for a move action), then the
// console library pane's proxy checks and drops them and pastes them as clipboard entries (cut for a move action),
// and so does the console scene pane's proxy at the row of the first line: nothing outside the target folder and the
// bank folders appears or changes, no source vanishes unless its contents arrived in one of them, the protected
// scene stays, every scene the bank names is there and the pastes leave no work folder behind.
#include "ConsoleBanks.h"
#include "MMSFunc/mmsf_ISceneList.h"
#include "ZephraCoreServices/ZephraSceneList.h"
#include "ZephraCoreServices/ZephraSceneListFacade.h"
#include "editor/LibSceneManager/ZephraEditorFileManagerMimeData.h"
#include "editor/LibSceneManager/ZephraEditorLibraryFileModel.h"
#include "editor/LibSceneManager/ZephraEditorMixerModelLibrary.h"
#include "editor/LibSceneManager/ZephraEditorSortFilterModelMixerLib.h"
#include "editor/LibSceneManager/ZephraEditorSortFilterModelMixerScene.h"
#include "support/ScratchFolder.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMap>

#include <cstdint>
#include <cstdlib>

namespace {

using ZEPHRA::ZephraEditorFileManagerMimeData;

// Lines beyond these are ignored: the check stays quick.
constexpr int kMaxEntries = 16;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "fuzz_editor_managerdrop";
    static char* argv[] = { name, nullptr };
    if (QCoreApplication::instance() == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size());
}

// Every file below the folder (links not followed) with its contents.
QMap<QString, QByteArray> filesBelow(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        files.insert(path, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"));
    }
    return files;
}

// root/Target (shown: a file and a sub-folder), root/Source (files and a folder) and a file
// beside them.
QString makeTree()
{
    static int run = 0;
    const QString root = QString::fromStdString(FuzzSupport::scratchFolder("editor-managerdrop"))
        + QStringLiteral("/run%1").arg(++run);
    FuzzSupport::removeTree(root.toStdString());
    check(QDir().mkpath(root + "/Target/Sub") && QDir().mkpath(root + "/Source/Dir"));
    writeFile(root + "/Target/a.tz8p", "target a");
    writeFile(root + "/Source/x.tz8p", "source x");
    writeFile(root + "/Source/y.tz8s", "source y");
    writeFile(root + "/Source/scene.tz8s", ManagerDropFuzz::validSceneFile());
    writeFile(root + "/Source/Dir/z.tz8p", "source z");
    writeFile(root + "/beside.txt", "beside");
    return root;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureApplication();
    const QList<QByteArray> lines = QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(size)).split('\n');
    const QList<QByteArray> head = lines.value(0).split(' ');
    const int kind = head.value(0).toInt();
    const auto action = static_cast<Qt::DropAction>(head.value(1).toInt());
    const int row = head.value(2).toInt();
    const bool forced = head.value(3) == "1";

    const QString root = makeTree();
    QList<ZephraEditorFileManagerMimeData::Entry> entries;
    for (int line = 1; line < lines.size() && entries.size() < kMaxEntries; ++line) {
        const QList<QByteArray> parts = lines[line].split('|');
        const QString source = QString::fromUtf8(parts.value(1));
        // Sources may climb out of Source but stay within the tree: a copy of the whole disk
        // would only make the run slow.
        const QString path = QDir::cleanPath(root + "/Source/" + source);
        entries.append({ source.isEmpty() ? QString() : (path.startsWith(root) ? path : root + "/Source/missing"),
            QString::fromUtf8(parts.value(2)), parts.value(0) == "1" });
    }
    ZephraEditorFileManagerMimeData dragData;
    dragData.setItems(kind, entries);

    const QString bank = ManagerDropFuzz::emptiedLibraryBankA();
    const QString sceneBank = ManagerDropFuzz::resetSceneBankA();
    MMSFUNC::ISceneList& scenes = *ZEPHRA::ZephraSceneListFacade().getSceneList(0);
    const std::string keptScene = scenes.getFileName(scenes.getHandleByKey("A02"));
    const QMap<QString, QByteArray> before = filesBelow(root);
    const QMap<QString, QByteArray> sceneBankBefore = filesBelow(sceneBank);
    {
        ZEPHRA::ZephraEditorLibraryFileModel model;
        check(model.setFolder(root + "/Target"));
        check(model.refresh());
        const bool accepted = model.canDropMimeData(&dragData, action, row, 0, QModelIndex());
        if (accepted || forced)
            model.dropMimeData(&dragData, action, row, 0, QModelIndex());
    }
    {
        ZEPHRA::ZephraEditorMixerModelLibrary model(0);
        QStringList stored;
        model.dropFiles(entries, action == Qt::MoveAction, stored);
        for (const QString& path : stored)
            check(path.isEmpty() || (path.startsWith(bank) && QFileInfo(path).isFile()));
    }
    {
        QObject page;
        ZEPHRA::ZephraEditorSortFilterModelMixerLib proxy(&page);
        if (proxy.canDropMimeData(&dragData, action, row, 0, QModelIndex()) || forced)
            proxy.dropMimeData(&dragData, action, row, 0, QModelIndex());
        ZEPHRA::FileManagerClipboard::Entries clipboard;
        for (const ZephraEditorFileManagerMimeData::Entry& entry : entries)
            clipboard.append({ entry.sourcePath, entry.fileName });
        QStringList pasted;
        QList<int> done;
        proxy.pasteFiles(clipboard, action == Qt::MoveAction, pasted, done);
        for (const QString& path : pasted)
            check(path.startsWith(bank) && QFileInfo(path).isFile());
        check(pasted.size() <= done.size() && done.size() <= clipboard.size());
    }
    {
        QObject page;
        ZEPHRA::ZephraEditorSortFilterModelMixerScene proxy(&page);
        check(proxy.selectBank(0) == 0);
        if (proxy.canDropMimeData(&dragData, action, row, 0, QModelIndex()) || forced)
            proxy.dropMimeData(&dragData, action, row, 0, QModelIndex());
        ZEPHRA::FileManagerClipboard::Entries clipboard;
        for (const ZephraEditorFileManagerMimeData::Entry& entry : entries)
            clipboard.append({ entry.sourcePath, entry.fileName });
        QList<uint32_t> written;
        QList<int> done;
        proxy.pasteScenes(row, clipboard, action == Qt::MoveAction, written, done);
        check(written.size() == done.size() && done.size() <= clipboard.size());
        for (const uint32_t writtenRow : written)
            check(static_cast<qint64>(writtenRow) >= row && static_cast<qint64>(writtenRow) < row + clipboard.size());
    }
    check(QDir(ManagerDropFuzz::temporaryFolder()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    // The protected scene keeps its file, and every scene the bank names is there.
    check(scenes.getFileName(scenes.getHandleByKey("A02")) == keptScene);
    for (int number = 0; number < 100; ++number) {
        const std::string key = QStringLiteral("A%1").arg(number, 2, 10, QLatin1Char('0')).toStdString();
        const MMSFUNC::ListItemHandle handle = scenes.getHandleByKey(key.c_str());
        if (handle.isValid())
            check(QFileInfo(sceneBank + QString::fromStdString(scenes.getFileName(handle))).isFile());
    }
    const QMap<QString, QByteArray> after = filesBelow(root);
    const QMap<QString, QByteArray> inBank = filesBelow(bank);
    const QMap<QString, QByteArray> inSceneBank = filesBelow(sceneBank);
    const QString target = root + "/Target/";
    const QList<QByteArray> arrived = [&] {
        QList<QByteArray> contents = inBank.values() + inSceneBank.values();
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            if (it.key().startsWith(target))
                contents.append(it.value());
        }
        return contents;
    }();
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        check(it.key().startsWith(target) || before.value(it.key(), "<new>") == it.value());
    // A moved entry may also leave the target folder, for one of its sub-folders or the bank.
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!after.contains(it.key()))
            check(arrived.contains(it.value()));
        else if (it.key().startsWith(target))
            check(after.value(it.key()) == it.value());
    }
    // The bank holds copies of dropped presets only.
    for (auto it = inBank.cbegin(); it != inBank.cend(); ++it)
        check(it.key().endsWith(QLatin1String(".tz8p")) && before.values().contains(it.value()));
    // The scene bank holds its own scenes and copies of pasted ones.
    check(sceneBankBefore.value(sceneBank + QString::fromStdString(keptScene)) == inSceneBank.value(sceneBank + QString::fromStdString(keptScene)));
    for (auto it = inSceneBank.cbegin(); it != inSceneBank.cend(); ++it)
        check(sceneBankBefore.values().contains(it.value()) || before.values().contains(it.value()));
    FuzzSupport::removeTree(root.toStdString());
    return 0;
}
