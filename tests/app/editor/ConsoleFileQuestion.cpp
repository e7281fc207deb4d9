/*
 * Builds the property map for a load or save question and answers the opened question with a real
 * button click. Both builders first look the file up in the storage list and return an empty map
 * when no valid handle turns up. The answering function takes that empty map as a refusal, so a
 * caller can pass a builder's result straight on and check only the final bool.
 */
#include "ConsoleFileQuestion.h"

#include "RunningEditor.h"
#include "UserInput.h"

#include "MMSFunc/mmsf_ExclusiveFileList.h"
#include "UI/GUISystem/gui_ViewHolder.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCoreServices/ZephraFileListFacade.h"
#include "ZephraGUI/Common/view_ConfirmSaveLoad.h"
#include "ZephraGUI/Service/FileItemCache.h"
#include "editor/ZephraClientGUI.h"
#include "klib/KVariant.h"

#include <QFileInfo>

using namespace ZEPHRA;

namespace EditorTest {

namespace {

    const char* const kQuestion = "View_ConfirmSaveLoad";

    // The list may gain the name later, so this polls before giving up. A missing list and a name
    // that never appears both yield the same default, invalid handle.
    MMSFUNC::ListItemHandle listedHandle(const QByteArray& name)
    {
        MMSFUNC::ExclusiveFileList* list = ZephraFileListFacade().getFileList();
        if (list == nullptr || !spinUntil([&] { return list->findHandle(name.constData()).isValid(); }))
            return MMSFUNC::ListItemHandle();
        return list->findHandle(name.constData());
    }

} // namespace

QVariantMap consoleLoadQuestion(const QString& fileName)
{
    const QByteArray name = fileName.toUtf8();
    FileItemCache item;
    // The size counts UTF-8 bytes, not characters: "é.x" has three characters but passes 4.
    item.setKey(KVariant(name.constData(), static_cast<uint32_t>(name.size())));
    item.displayName = KVariant(name.constData(), static_cast<uint32_t>(name.size()));
    item.handle = listedHandle(name);
    if (!item.handle.isValid())
        return QVariantMap();
    return { { QStringLiteral("_Mode"), QStringLiteral("load") },
        { QStringLiteral("_ItemCache"), QVariant::fromValue(item) } };
}

QVariantMap consoleSaveQuestion(const QString& fileName)
{
    const MMSFUNC::ListItemHandle handle = listedHandle(fileName.toUtf8());
    if (!handle.isValid())
        return QVariantMap();
    // A save carries the handle and a bare name instead of a whole item. Only the last suffix is
    // dropped, so "show.v2.abc" gives "show.v2".
    return { { QStringLiteral("_Mode"), QStringLiteral("save") },
        { QStringLiteral("_Handle"), QVariant::fromValue(handle) },
        { QStringLiteral("_Name"), QFileInfo(fileName).completeBaseName() } };
}

bool answerConsoleFileQuestion(ZephraClientGUI& gui, const QVariantMap& question)
{
    const QString view = QString::fromLatin1(kQuestion);
    if (question.isEmpty() || gui.doOpenView(view, question) != 0)
        return false;
    UIWidgets::ViewHolder* holder = gui.holder(view);
    auto* dialog = holder != nullptr ? qobject_cast<View_ConfirmSaveLoad*>(holder->instance()) : nullptr;
    // Each lookup passes null on, so a missing holder, a view of another type and a missing button
    // all end in the one check below.
    auto* ok = dialog != nullptr ? dialog->findChild<UIWidgets::PAButton*>(QStringLiteral("OKButton")) : nullptr;
    // Pressed once the panel has slid in.
    if (ok == nullptr || !spinUntil([&] {
            return ok->isVisible() && ok->isEnabled()
                && dialog->slideAnimation().state() != QAbstractAnimation::Running;
        }))
        return false;
    // True means that the click was made; the load or save it starts is not waited for.
    click(gui, ok);
    return true;
}

} // namespace EditorTest
