/*
 * Copies a scene file into a bank's folder and enters the copy's name in the model's FileName
 * field for one scene number. The bank selects both the shared scene list, which gives the folder
 * and the stored files, and the first index of the field address. storeFile makes its checks
 * first, then copies, clears the old scene and writes the name, and a step that fails takes back
 * the ones before it.
 */
#include "editor/LibSceneManager/SceneItemCacheListForManager.h"

#include "MMSFunc/mmsf_ISceneList.h"
#include "MMSFunc/mmsf_ItemFileName.h"
#include "MMSFunc/mmsf_SceneList.h"
#include "ZephraCoreServices/ZephraSceneList.h"
#include "ZephraCoreServices/ZephraSceneListFacade.h"
#include "ZephraGUI/Service/ListCacheSupport.h"
#include "editor/LibSceneManager/ManagerBankFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ZEPHRA {

namespace {

    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
    // Index levels of the FileName address: bank first, then scene number.
    constexpr uint32_t kBankLevel = 0;
    constexpr uint32_t kNumberLevel = 1;

    bool isSameFile(const QString& a, const QString& b)
    {
        // The canonical path is empty for a path that does not exist, so the cleaned texts are
        // compared then. If only b is missing, its empty canonical path matches nothing.
        const QString canonical = QFileInfo(a).canonicalFilePath();
        return canonical.isEmpty() ? QDir::cleanPath(a) == QDir::cleanPath(b)
                                   : canonical == QFileInfo(b).canonicalFilePath();
    }

} // namespace

MMSFUNC::ISceneList* managerSceneList(int32_t bank)
{
    return ZephraSceneListFacade().getSceneList(toSceneListIndex(bank));
}

int32_t toSceneListIndex(int32_t bank)
{
    return bank == 0 ? 0 : 1;
}

QString sceneBankLetter(int32_t bank)
{
    if (bank == SceneItemCacheList::kBankA)
        return QStringLiteral("A");
    return bank == SceneItemCacheList::kBankB ? QStringLiteral("B") : QString();
}

SceneItemCacheListForManager::SceneItemCacheListForManager()
    : SceneItemCacheList(0, kDateMonthDayYear, 0)
{
}

bool SceneItemCacheListForManager::pointAt(int32_t number)
{
    // Bound for each use: the model's fields may have been opened again since the last one.
    if (m_fileName.setPathInCollection(
            &m_fields, MMSFUNC::FieldCollectionForPZ::kSceneListRow, nullptr, "Bank/Info/FileName")
        != 0)
        return false;
    return m_fileName.setIndex(kBankLevel, bank()) == 0 && m_fileName.setIndex(kNumberLevel, number) == 0;
}

bool SceneItemCacheListForManager::isNameUsed(const std::string& name) const
{
    MMSFUNC::ISceneList* list = managerSceneList(bank());
    if (name.empty() || list == nullptr)
        return false;
    // This sees the cached rows only; a scene stored since the last refresh is caught by the
    // folder check in makeUniqueName.
    for (const SceneItemCache& item : rows()) {
        if (item.handle.isValid() && list->getFileName(item.handle) == name)
            return true;
    }
    return false;
}

int32_t SceneItemCacheListForManager::makeUniqueName(std::string& name) const
{
    MMSFUNC::ISceneList* list = managerSceneList(bank());
    const QDir folder(bankFolder(list));
    // A file of the folder that no scene holds (a backup, a stray copy) would refuse the copy.
    return MMSFUNC::makeUniqueFileName(name, [&](const std::string& taken) {
        return isNameUsed(taken)
            || (list != nullptr && QFileInfo::exists(folder.filePath(QFile::decodeName(taken.c_str()))));
    });
}

int32_t SceneItemCacheListForManager::storeFile(int32_t number, const QString& sourcePath)
{
    // The cache is searched by bank letter and two-digit number: number 7 of bank A gives "A07".
    const QString key = sceneBankLetter(bank()) + QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
    const SceneItemCache item = findItem(textVariant(key.toUtf8().constData()));
    if (item.protectState == SceneItemCache::kProtected)
        return kFailed;
    MMSFUNC::ISceneList* list = managerSceneList(bank());
    if (list == nullptr)
        return kFailed;
    const QDir folder(bankFolder(list));
    // A protect state other than protected or unprotected counts as an empty number, with nothing
    // to clear.
    const bool replacing = item.protectState == SceneItemCache::kUnprotected;
    if (replacing && isSameFile(bankFilePath(list, item.handle).toString(), sourcePath))
        return kFailed;
    std::string name = MMSFUNC::makeNewItemFileName(MMSFUNC::SceneList::kExtension);
    if (name.empty() || makeUniqueName(name) != 0)
        return kFailed;
    // Asked first, so that a refused write copies and clears nothing.
    if (!pointAt(number) || !m_fileName.isWritable(0))
        return kFailed;
    const QString target = folder.filePath(QFile::decodeName(name.c_str()));
    // QFile::copy does not overwrite, so an existing target makes it fail. Copying before clearing
    // keeps the old scene in place if the copy fails.
    if (!QFile::copy(sourcePath, target))
        return kFailed;
    if (replacing && list->removeItem(item.handle) != 0) {
        QFile::remove(target);
        return kFailed;
    }
    // The number refers to the new file only once this write succeeds; until then the copy has to
    // be deleted on failure or it would stay behind without a scene.
    if (m_fileName.setValue(textVariant(name.c_str()), 0) != 0) {
        QFile::remove(target);
        // The cleared scene comes back under its number.
        if (replacing)
            list->removeUndo(false, 0);
        return kFailed;
    }
    return 0;
}

} // namespace ZEPHRA
