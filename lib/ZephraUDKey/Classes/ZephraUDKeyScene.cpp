/*
 * Steps, recalls and stores scenes from a key. Step keys act on the press, while a direct key,
 * whose scene stands in Parameter2, recalls on release or stores when held. Scenes travel as text
 * such as "A05", which parseScene() and sceneText() convert to and from bank and number. Recalls
 * and stores first get their list from permittedList(), which checks the user's right, and then
 * act at once or open a view. Most failures end in a warning to the user and a return value of 0.
 */
#include "ZephraUDKey/Classes/ZephraUDKeyScene.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_ISceneList.h"
#include "MMSFunc/mmsf_ListItemHandle.h"
#include "UI/GUISystem/gui_ViewHolder.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "ZephraCoreServices/ZephraSceneList.h"
#include "ZephraCoreServices/ZephraSceneListFacade.h"
#include "ZephraCoreServices/ZephraStoreWarning.h"
#include "ZephraCoreServices/ZephraUserLevelFacade.h"
#include "ZephraGUI/Common/widget_GUISystemLookup.h"
#include "ZephraGUI/Service/SceneItemCacheList.h"
#include "ZephraGUI/ZephraGUISystem.h"
#include "ZephraUDKey/Classes/ZephraUDKeySupport.h"
#include "klib/KVariant.h"
#include "ossupport/CalendarTime.h"
#include "wmsg/ShowWarning.h"

#include <QString>
#include <QVariantMap>

#include <cstdio>

namespace ZEPHRA {

using namespace UDKeySupport;

namespace {

    constexpr int32_t kStoreRight = 0;
    constexpr int32_t kRecallRight = 1;
    // Enough for a bank letter, two digits and the terminator.
    constexpr size_t kSceneTextSize = 8;
    constexpr size_t kDateSize = 16;

    const QString kConfirmScene = QStringLiteral("View_ConfirmScene");
    const QString kKeyboardScene = QStringLiteral("View_KeyboardScene");
    const QString kFadeTime = QStringLiteral("View_ServiceFadeTime");
    const QString kLayerLibrary = QStringLiteral("LayerLibrary");

    ZephraGUISystem* consoleGUISystem()
    {
        // Null both when there is no GUI system and when it is of another type, so callers need
        // just one test.
        return dynamic_cast<ZephraGUISystem*>(findGUISystem());
    }

    MMSFUNC::ISceneList* sceneList(int32_t bank)
    {
        return ZephraSceneListFacade().getSceneList(bank);
    }

    bool isPermitted(int32_t right, int32_t bank)
    {
        return ZephraUserLevelFacade().isPermitted(right, bank);
    }

    // The bank's list when the user has the right for it; null after the warning that says which
    // was missing.
    MMSFUNC::ISceneList* permittedList(int32_t right, int32_t bank, const char* noList)
    {
        // The right is tested before the list, so a user without it sees the permission warning
        // even if the list is missing too.
        if (!isPermitted(right, bank)) {
            showWarning("WMID_PERMISSION_DENIED");
            return nullptr;
        }
        MMSFUNC::ISceneList* list = sceneList(bank);
        if (list == nullptr)
            showWarning(noList);
        return list;
    }

    QVariant bankValue(int32_t bank)
    {
        return QVariant::fromValue(bank == 0 ? SceneItemCacheList::kBankA : SceneItemCacheList::kBankB);
    }

    // Returns 0 for an entry that cannot be read, which the caller cannot tell from a stored 0.
    int32_t readInfoInteger(MMSFUNC::ISceneList& list, const MMSFUNC::ListItemHandle& handle, const char* path)
    {
        KVariant value;
        if (list.getInfo(handle, path, nullptr, 0, value, 0) < 0)
            return 0;
        return value.getInteger();
    }

    QString readInfoText(MMSFUNC::ISceneList& list, const MMSFUNC::ListItemHandle& handle, const char* path)
    {
        KVariant value;
        // A failed read and a missing string both give an empty text, which directStore() treats
        // as no title.
        if (list.getInfo(handle, path, nullptr, 0, value, 0) < 0 || value.getString() == nullptr)
            return QString();
        return QString::fromUtf8(value.getString());
    }

    void showSceneWarning(const char* key, const std::string& text)
    {
        const KVariant argument(text.c_str(), static_cast<uint32_t>(text.size()));
        showWarningWithArgs(key, &argument);
    }

    // The local date as "YYYYMMDD"; empty when the clock cannot be read.
    QString localDateTitle()
    {
        int32_t year = 0;
        int32_t month = 0;
        int32_t day = 0;
        if (OSSUPPORT::getLocalTime(&year, &month, &day, nullptr, nullptr, nullptr, nullptr) < 0)
            return QString();
        char text[kDateSize];
        // Month and day are padded to two digits, so month 3 and day 7 end the title with "0307".
        std::snprintf(text, sizeof text, "%d%02d%02d", year, month, day);
        return QString::fromLatin1(text);
    }

    // Shows the warning itself, so callers just pass the result on.
    int32_t openView(const QString& viewName, const QVariantMap& properties)
    {
        ZephraGUISystem* system = consoleGUISystem();
        if (system == nullptr || system->openView(viewName, properties, true) < 0) {
            showWarning("WMID_OPERATION_FAILED");
            return kFailed;
        }
        return 0;
    }

} // namespace

ZephraUDKeyScene::ZephraUDKeyScene(const UIWidgets::PanelId& panelId, int32_t subMode)
    : ZephraUDKey(panelId, subMode)
{
    // A sub-mode out of range leaves the addresses unset, and selectScene() then fails on depth 0.
    if (subMode < kInc || subMode > kDirect)
        return;
    m_lastScene = fieldAddress(MMSFUNC::FieldCollectionForPZ::kSetupRow, "Scene/LastScene");
    m_selectedScene = fieldAddress(MMSFUNC::FieldCollectionForPZ::kConsoleSetupRow, "Scene/SelectedScene");
    m_recallConfirmation
        = fieldAddress(MMSFUNC::FieldCollectionForPZ::kConsoleSetupRow, "Preference/Confirmation/Recall");
    // Only a direct key has an LED that depends on whether a scene exists, so only it needs the
    // store preference and the scene callback.
    if (subMode == kDirect) {
        m_storeConfirmation
            = fieldAddress(MMSFUNC::FieldCollectionForPZ::kConsoleSetupRow, "Preference/Confirmation/Store");
        refreshLED();
        ZephraSceneFacade::instance().addCallback(this);
    }
}

ZephraUDKeyScene::~ZephraUDKeyScene()
{
    ZephraSceneFacade::instance().removeCallback(this);
}

bool ZephraUDKeyScene::parseScene(const std::string& text, Scene& scene)
{
    // Reset first, so a text that does not parse leaves a default Scene. lastScene() relies on
    // this.
    scene = Scene();
    // The length is tested before the characters are read. Longer text is accepted, but only its
    // first three characters count.
    if (text.size() < 3 || (text[0] != 'A' && text[0] != 'B'))
        return false;
    if (text[1] < '0' || text[1] > '9' || text[2] < '0' || text[2] > '9')
        return false;
    scene.bank = text[0] == 'A' ? 0 : 1;
    // "B42" gives bank 1 and 4 * 10 + 2 = 42.
    scene.number = (text[1] - '0') * 10 + (text[2] - '0');
    return true;
}

// The reverse of parseScene(): bank 1 and number 7 give "B07", the key under which the lists are
// searched.
std::string ZephraUDKeyScene::sceneText(const Scene& scene)
{
    char text[kSceneTextSize];
    std::snprintf(text, sizeof text, "%c%02d", scene.bank == 0 ? 'A' : 'B', scene.number);
    return text;
}

ZephraUDKeyScene::Scene ZephraUDKeyScene::lastScene() const
{
    Scene scene;
    // The result can be ignored, because a text that does not parse yields the default Scene.
    parseScene(readText(m_lastScene), scene);
    return scene;
}

// The selected scene comes first; the one recalled last stands in when the selection is not a
// valid scene text.
ZephraUDKeyScene::Scene ZephraUDKeyScene::currentScene() const
{
    Scene scene;
    if (parseScene(readText(m_selectedScene), scene))
        return scene;
    return lastScene();
}

int32_t ZephraUDKeyScene::selectScene(const std::string& text)
{
    // A retired key or one without the address writes nothing and reports failure.
    if (isRetired() || m_selectedScene.depth() == 0)
        return kFailed;
    return m_selectedScene.setStringValue(text.c_str(), 0);
}

int32_t ZephraUDKeyScene::initialize()
{
    return refreshLED();
}

int32_t ZephraUDKeyScene::refreshLED()
{
    if (getSubMode() != kDirect)
        return setLED(0);
    const std::string name = parameter2Text(*this);
    // Asks with the Parameter2 text as it stands, without parsing it first.
    return setLED(ZephraSceneFacade::instance().sceneExists(QString::fromUtf8(name.c_str())) ? 1 : 0);
}

void ZephraUDKeyScene::sceneStateChanged()
{
    refreshLED();
}

int32_t ZephraUDKeyScene::onPress()
{
    // Each press starts as not held, so a flag left from an earlier press cannot suppress the
    // recall on release.
    m_held = false;
    // A direct key does nothing yet, since only the hold or the release tells whether to store or
    // recall.
    if (!isStepKey())
        return 0;
    int32_t result = 0;
    switch (getSubMode()) {
    case kInc:
        result = step(1);
        break;
    case kDec:
        result = step(-1);
        break;
    case kStore:
        result = storeThroughKeyboard();
        break;
    case kRecall:
        result = recallCurrent();
        break;
    case kIncRecall:
        result = stepAndRecall(1);
        break;
    case kDecRecall:
        result = stepAndRecall(-1);
        break;
    default:
        break;
    }
    // Lit after the action and whatever its result; the release puts it out.
    setLED(4);
    return result;
}

int32_t ZephraUDKeyScene::onHold()
{
    // Set even if the store below fails or is refused, so letting go afterwards does not recall
    // the scene.
    m_held = true;
    return getSubMode() == kDirect ? directStore() : 0;
}

int32_t ZephraUDKeyScene::onRelease()
{
    int32_t result = 0;
    if (getSubMode() == kDirect) {
        // A hold has already done its work, so only a short press recalls.
        if (!m_held)
            result = directRecall();
    } else if (isStepKey()) {
        setLED(0);
    }
    m_held = false;
    return result;
}

// Changes the selection only; nothing is recalled, and the bank stays the same.
int32_t ZephraUDKeyScene::step(int32_t direction)
{
    Scene scene = currentScene();
    // The added kScenesPerBank keeps the sum from going negative, as % would then give a negative
    // number. Stepping down from 0 leads to the highest number, and stepping up from there leads
    // back to 0.
    scene.number = (scene.number + direction + kScenesPerBank) % kScenesPerBank;
    return selectScene(sceneText(scene));
}

// Looks the scene up by its text, recalls it and then makes it the selected scene. Without a list
// it goes on with a default handle.
int32_t ZephraUDKeyScene::recall(const Scene& scene, const std::string& text)
{
    MMSFUNC::ISceneList* list = sceneList(scene.bank);
    const MMSFUNC::ListItemHandle handle
        = list != nullptr ? list->getHandleByKey(text.c_str()) : MMSFUNC::ListItemHandle();
    // The retired test comes first, so a retired key does not start a recall.
    if (isRetired() || recallScene(scene.bank, handle) < 0) {
        showWarning("WMID_CANNOT_RECALL");
        return 0;
    }
    // Runs only after a successful recall, so the selection does not move to a scene that was not
    // loaded.
    return selectScene(text);
}

// Requires that permittedList() has already returned a list for this bank, because the list is
// used here without a null test. Both callers make sure of that.
int32_t ZephraUDKeyScene::recallFound(const Scene& scene, const std::string& text, bool confirm)
{
    MMSFUNC::ISceneList* list = sceneList(scene.bank);
    const MMSFUNC::ListItemHandle handle = list->getHandleByKey(text.c_str());
    // No entry under this number means an empty scene, which gets its own warning with the scene
    // text.
    if (!handle.isValid()) {
        showSceneWarning("WMID_EMPTY_SCENE", text);
        return 0;
    }
    if (!confirm)
        return recall(scene, text);
    // Nothing is recalled or selected here when confirmation is on; the view receives the handle
    // and the scene text.
    return openView(kConfirmScene,
        { { QStringLiteral("_Mode"), QStringLiteral("recall") }, { QStringLiteral("_Bank"), bankValue(scene.bank) },
            { QStringLiteral("_Handle"), QVariant::fromValue(handle) },
            { QStringLiteral("_Number"), QString::fromLatin1(text.c_str()) } });
}

int32_t ZephraUDKeyScene::recallCurrent()
{
    const Scene scene = currentScene();
    // Only the test counts here, as recallFound() fetches the list again.
    if (permittedList(kRecallRight, scene.bank, "WMID_CANNOT_RECALL") == nullptr)
        return 0;
    return recallFound(scene, sceneText(scene), integerAt(m_recallConfirmation, 0) != 0);
}

// Looks for the next existing scene from the one recalled last, not from the selected one, and
// recalls it without asking. With A05 last and A03 and A09 in the list, direction 1 passes A06 to
// A08 and recalls A09.
int32_t ZephraUDKeyScene::stepAndRecall(int32_t direction)
{
    const Scene last = lastScene();
    MMSFUNC::ISceneList* list = permittedList(kRecallRight, last.bank, "WMID_CANNOT_RECALL");
    if (list == nullptr)
        return 0;
    const uint32_t slotCount = list->getSlotCount();
    // Unlike step(), the search stops at the end of the bank instead of wrapping around.
    for (Scene wanted { last.bank, last.number + direction }; wanted.number >= 0 && wanted.number < kScenesPerBank;
         wanted.number += direction) {
        const std::string text = sceneText(wanted);
        // Every slot is compared by key, so the position of a scene in the list need not match its
        // number.
        for (uint32_t position = 0; position < slotCount; ++position) {
            const MMSFUNC::ListItemHandle handle = list->getHandle(static_cast<int32_t>(position));
            if (handle.isValid() && list->getKey(handle) == text)
                return recall(wanted, text);
        }
    }
    // No scene was found up to the end of the bank in this direction.
    showWarning("WMID_CANNOT_RECALL");
    return 0;
}

// Opens the keyboard view for storing the current scene. If a store view is already on top, the
// press acts on that view instead of opening another.
int32_t ZephraUDKeyScene::storeThroughKeyboard()
{
    ZephraGUISystem* system = consoleGUISystem();
    if (system == nullptr) {
        showWarning("WMID_OPERATION_FAILED");
        return 0;
    }
    QString top;
    if (!system->currentViewName(top) || top.isEmpty())
        return 0;
    const QString layer = system->layerOfView(top).name();
    // While a login or confirmation view is on top, the key does nothing.
    if (layer == QLatin1String("LayerLogin") || layer == QLatin1String("LayerConfirmation"))
        return 0;
    UIWidgets::ViewHolder* holder = system->holder(top);
    // The same views can be open for other purposes, so _StoreMode has to be set as well before
    // the press is taken over.
    const bool storing = holder != nullptr && holder->viewInfo().property(QStringLiteral("_StoreMode")).toBool();
    if (top == kFadeTime && storing) {
        system->closeView(kLayerLibrary, QString(), true);
        return 0;
    }
    if (top == kKeyboardScene && storing) {
        // A further press on the store key acts as OK in the keyboard view.
        system->notifyView({ { QStringLiteral("_Command_OK"), QStringLiteral("store") } },
            QStringLiteral("LayerIncoming"), kKeyboardScene, true);
        return 0;
    }
    // Happens before the permission and protection tests, so the library layer is closed even if
    // the store is then refused.
    system->closeView(kLayerLibrary, QString(), true);
    const Scene scene = currentScene();
    const std::string text = sceneText(scene);
    MMSFUNC::ISceneList* list = permittedList(kStoreRight, scene.bank, "WMID_CANNOT_STORE");
    if (list == nullptr)
        return 0;
    const MMSFUNC::ListItemHandle handle = list->getHandleByKey(text.c_str());
    // Protection matters only for an existing scene; an empty number has no valid handle and
    // passes.
    if (handle.isValid() && readInfoInteger(*list, handle, "Info/Protect") != 0) {
        showSceneWarning("WMID_READONLY_SCENE", text);
        return 0;
    }
    // The entry starts from the title and comment of the scene recalled last.
    QString title;
    QString comment;
    const std::string lastText = readText(m_lastScene);
    Scene last;
    // If the last scene text does not parse, there is no list to ask and the entry starts with
    // empty title and comment.
    MMSFUNC::ISceneList* lastList = parseScene(lastText, last) ? sceneList(last.bank) : nullptr;
    if (lastList != nullptr) {
        const MMSFUNC::ListItemHandle lastHandle = lastList->getHandleByKey(lastText.c_str());
        if (lastHandle.isValid()) {
            title = readInfoText(*lastList, lastHandle, "Info/Title");
            comment = readInfoText(*lastList, lastHandle, "Info/Comment");
        }
    }
    return openView(kKeyboardScene,
        { { QStringLiteral("_Bank"), bankValue(scene.bank) },
            { QStringLiteral("_Number"), QString::fromLatin1(text.c_str()) }, { QStringLiteral("_Title"), title },
            { QStringLiteral("_Comment"), comment }, { QStringLiteral("_Mode"), true },
            { QStringLiteral("_Reason"), QStringLiteral("UDKScene") } });
}

// Common entry of direct store and recall. Each null return has already shown a warning, so
// callers just stop. On success, scene holds the parsed Parameter2.
MMSFUNC::ISceneList* ZephraUDKeyScene::directSceneList(int32_t right, const char* failure, Scene& scene)
{
    if (consoleGUISystem() == nullptr) {
        showWarning("WMID_OPERATION_FAILED");
        return nullptr;
    }
    if (!parseScene(parameter2Text(*this), scene)) {
        showWarning(failure);
        return nullptr;
    }
    return permittedList(right, scene.bank, failure);
}

int32_t ZephraUDKeyScene::directStore()
{
    Scene scene;
    MMSFUNC::ISceneList* list = directSceneList(kStoreRight, "WMID_CANNOT_STORE", scene);
    if (list == nullptr)
        return 0;
    const std::string text = sceneText(scene);
    QString title;
    QString comment;
    const MMSFUNC::ListItemHandle handle = list->getHandleByKey(text.c_str());
    // Storing over an existing scene keeps its title and comment, unless it is protected.
    if (handle.isValid()) {
        if (readInfoInteger(*list, handle, "Info/Protect") != 0) {
            showSceneWarning("WMID_READONLY_SCENE", text);
            return 0;
        }
        title = readInfoText(*list, handle, "Info/Title");
        comment = readInfoText(*list, handle, "Info/Comment");
    }
    // Covers both a new scene and an existing one without a title.
    if (title.isEmpty())
        title = localDateTitle();
    // With confirmation on, the view gets the prepared data and nothing is stored here.
    if (integerAt(m_storeConfirmation, 0) != 0) {
        return openView(kConfirmScene,
            { { QStringLiteral("_Mode"), QStringLiteral("store") }, { QStringLiteral("_Bank"), bankValue(scene.bank) },
                { QStringLiteral("_Number"), QString::fromLatin1(text.c_str()) }, { QStringLiteral("_Title"), title },
                { QStringLiteral("_Comment"), comment } });
    }
    if (isRetired()) {
        showWarning("WMID_CANNOT_STORE");
        return 0;
    }
    // The UTF-8 temporaries live until the call returns, so their constData() pointers are valid
    // during it.
    const int32_t stored = storeScene(scene.bank, text.c_str(), title.toUtf8().constData(), comment.toUtf8().constData());
    if (stored < 0) {
        showWarning(storeFailureWarning(stored));
        return 0;
    }
    // Selects the scene only after the store succeeded; a failed selection does not hide the
    // message that the scene is stored.
    selectScene(text);
    showWarning("WMID_STORED_SCENE");
    return 0;
}

int32_t ZephraUDKeyScene::directRecall()
{
    Scene scene;
    if (directSceneList(kRecallRight, "WMID_CANNOT_RECALL", scene) == nullptr)
        return 0;
    // Uses the text rebuilt from the parsed scene, so extra characters after "A05" in Parameter2
    // do not spoil the lookup.
    return recallFound(scene, sceneText(scene), integerAt(m_recallConfirmation, 0) != 0);
}

} // namespace ZEPHRA
