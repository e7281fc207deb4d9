/*
 * Handles keys that store and reopen a bookmarked view, toggle the context menu or close the top
 * popup, using the console GUI system found anew for each action. The bookmark key keeps its state
 * in its own Option and Parameter2 parameters: a hold fills them and a short press reads them
 * back, with m_held telling the release which of the two took place. The menu key also queues a
 * later LED refresh, because its view changes after the press returns. Most refusals reach the
 * user as a warning while the handler returns 0.
 */
#include "ZephraUDKey/Classes/ZephraUDKeyPageChange.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "ModelFramework/IModelData.h"
#include "UI/GUISystem/gui_ViewHolder.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraGUI/Common/widget_GUISystemLookup.h"
#include "ZephraGUI/ZephraGUISystem.h"
#include "ZephraGUI/ZephraGUIUtil.h"
#include "ZephraUDKey/Classes/ZephraUDKeySupport.h"
#include "klib/KVariant.h"
#include "wmsg/ShowWarning.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <string>

namespace ZEPHRA {

using namespace UDKeySupport;

namespace {

    constexpr int32_t kRestrictedUser = 1;
    constexpr int32_t kDanteMixerType = 6;
    const char* const kChannelViews[] = { "View_Overview", "View_SelChView", "View_SettingPatchOutput",
        "View_SettingPatchInput", "View_SettingRecallSafe" };
    const QString kLayerContextMenu = QStringLiteral("LayerContextMenu");
    const QString kContextMenu = QStringLiteral("View_ContextMenu");

    // The cast gives null both when there is no GUI system and when it is of another type, so
    // callers test the pointer before using it.
    ZephraGUISystem* consoleGUISystem()
    {
        return dynamic_cast<ZephraGUISystem*>(findGUISystem());
    }

    bool isDanteView(const QString& viewName)
    {
        return viewName == QLatin1String("View_SettingDanteSetup")
            || viewName == QLatin1String("View_SettingDantePatch");
    }

    // A string parameter holds a text whole up to its maximum in bytes.
    bool fitsWhole(const MMSFUNC::MMSAddress& address, const QByteArray& text)
    {
        // The size is counted in UTF-8 bytes, not characters: a text of ten "é" takes 20 bytes and
        // does not fit a maximum of 19. An unreadable maximum counts as not fitting.
        KVariant maximum;
        if (address.getMaximum(maximum) < 0)
            return false;
        bool ok = false;
        const int32_t capacity = maximum.getInteger(&ok);
        return ok && text.size() <= capacity;
    }

} // namespace

bool UDKeyPageChange::isRestrictedUser()
{
    const MMSFUNC::MMSAddress user
        = fieldAddress(MMSFUNC::FieldCollectionForPZ::kStaticSetupRow, "UserAccount/CurrentUserIndex");
    return integerAt(user, 0) == kRestrictedUser;
}

bool UDKeyPageChange::isChannelView(const QString& viewName)
{
    for (const char* name : kChannelViews) {
        if (viewName == QLatin1String(name))
            return true;
    }
    return false;
}

// ---- bookmark -----------------------------------------------------------------------------------

ZephraUDKeyBookmark::ZephraUDKeyBookmark(const UIWidgets::PanelId& panelId, int32_t subMode)
    : ZephraUDKey(panelId, subMode)
    , m_selectedChannel(fieldAddress(MMSFUNC::FieldCollectionForPZ::kConsoleSetupRow, "Common/SelectedCH"))
    , m_module(fieldAddress(MMSFUNC::FieldCollectionForPZ::kConsoleStatusRow, "GUI/Module"))
    , m_withSelectedChannel(subMode == 1)
{
}

void ZephraUDKeyBookmark::onModelDataChanged(ModelFramework::IModelData* modelData, int32_t)
{
    if (modelData != nullptr && modelData == boundModelData())
        refreshLED();
}

int32_t ZephraUDKeyBookmark::initialize()
{
    // Only user keys have an Option under UserDefinedKeys. Binding to it lets the LED follow when
    // the bookmark is stored or changed elsewhere.
    if (getPanelId().index1() == kUserKeyIndex) {
        const std::string path
            = "/ConsoleSetup/UserDefinedKeys:0/Bank:0/Key:" + std::to_string(getPanelId().index3()) + "/Option:0";
        bindModelData(path.c_str());
    }
    return refreshLED();
}

QString ZephraUDKeyBookmark::optionText()
{
    return QString::fromUtf8(readText(optionAddress()).c_str());
}

int32_t ZephraUDKeyBookmark::refreshLED()
{
    QString title;
    QString viewName;
    QVariantMap properties;
    // Parsing serves only as a test here: the LED is lit when the Option holds a readable
    // bookmark, and the parsed parts are dropped.
    const bool readable = ZephraGUIUtil::parseBookmark(title, viewName, properties, optionText()) == 0;
    return setLED(readable ? 1 : 0);
}

int32_t ZephraUDKeyBookmark::onPress()
{
    // Starts each press as a short one; onHold must come between press and release to change that.
    m_held = false;
    return 0;
}

int32_t ZephraUDKeyBookmark::onHold()
{
    const int32_t result = takeBookmark();
    // Set even when the bookmark could not be stored, so that the release after a failed hold does
    // not open the old page.
    m_held = true;
    return result;
}

int32_t ZephraUDKeyBookmark::onRelease()
{
    if (m_held || UDKeyPageChange::isRestrictedUser())
        return 0;
    return openBookmark();
}

// A SEL key yields the selected channel's id if the bookmarked view shows a module or is one of
// the channel views; a selected channel with id 12 gives "12". Other views, an invalid channel and
// the plain BOOKMARK key give Parameter2's default text. The ok flag turns false only when the
// bookmark cannot be parsed.
std::string ZephraUDKeyBookmark::channelTextFor(const QString& bookmark, bool& ok)
{
    ok = true;
    ZephraChInfo channel;
    if (m_withSelectedChannel) {
        QString title;
        QString viewName;
        QVariantMap properties;
        if (ZephraGUIUtil::parseBookmark(title, viewName, properties, bookmark) != 0) {
            ok = false;
            return std::string();
        }
        if (ZephraGUIUtil::moduleOfView(viewName, properties) != ZephraGUIUtil::kNoModule
            || UDKeyPageChange::isChannelView(viewName))
            channel = ZephraChInfo(static_cast<uint32_t>(integerAt(m_selectedChannel, 0)));
    }
    if (channel.isValid())
        return std::to_string(channel.toId());
    KVariant fallback;
    parameter2Address().getDefaultValue(fallback);
    // A null default is replaced by an empty text, because building a std::string from a null
    // pointer is undefined.
    return fallback.getString() != nullptr ? fallback.getString() : "";
}

int32_t ZephraUDKeyBookmark::takeBookmark()
{
    ZephraGUISystem* system = consoleGUISystem();
    QString bookmark;
    if (system == nullptr || system->storeBookmark(bookmark, QString(), QVariantMap()) != 0) {
        showWarning("WMID_CANNOT_BOOKMARK");
        return 0;
    }
    bool ok = false;
    const std::string channelText = channelTextFor(bookmark, ok);
    if (!ok) {
        showWarning("WMID_OPERATION_FAILED");
        return 0;
    }
    // A cut bookmark could open another page: one the Option cannot hold whole is not kept.
    const QByteArray text = bookmark.toUtf8();
    if (!fitsWhole(optionAddress(), text)) {
        showWarning("WMID_CANNOT_BOOKMARK");
        return 0;
    }
    if (isRetired())
        return kFailed;
    // Parameter2 is written first, and a failure there skips the second write, so the Option keeps
    // its former bookmark.
    if (parameter2Address().setStringValue(channelText.c_str(), kOwnOrigin) < 0
        || optionAddress().setStringValue(text.constData(), kOwnOrigin) < 0) {
        showWarning("WMID_CANNOT_BOOKMARK");
        return 0;
    }
    showWarning("WMID_BOOKMARKED");
    return 0;
}

int32_t ZephraUDKeyBookmark::openBookmark()
{
    const QString bookmark = optionText();
    if (bookmark.isEmpty()) {
        showWarning("WMID_NOT_BOOKMARKED");
        return 0;
    }
    QString title;
    QString viewName;
    // The reason is put in first and the bookmark's own properties are merged over it, so a
    // property of the same name in the bookmark replaces it.
    QVariantMap properties { { QStringLiteral("_Reason"), QStringLiteral("Bookmark") } };
    QVariantMap bookmarked;
    const int32_t parsed = ZephraGUIUtil::parseBookmark(title, viewName, bookmarked, bookmark);
    for (auto it = bookmarked.cbegin(); it != bookmarked.cend(); ++it)
        properties.insert(it.key(), it.value());
    // The Dante views open only on mixer type 6; on other types their bookmark is refused even
    // though it parses.
    if (parsed != 0 || (ZephraProductInfo::getInstance().getMixerType(0) != kDanteMixerType && isDanteView(viewName))) {
        showWarning("WMID_CANNOT_OPEN_PAGE");
        return 0;
    }
    ZephraGUISystem* system = consoleGUISystem();
    if (system == nullptr) {
        showWarning("WMID_OPERATION_FAILED");
        return 0;
    }
    UIWidgets::ViewHolder* holder = system->holder(viewName);
    // The view is asked with the merged properties before the module parameter is changed, so a
    // refusal leaves that parameter as it was.
    if (holder == nullptr || !holder->canOpen(properties)) {
        showWarning("WMID_CANNOT_OPEN_PAGE");
        return 0;
    }
    const int32_t module = ZephraGUIUtil::moduleOfView(viewName, properties);
    // A view without a module that is not a channel view opens at once, with no channel check.
    if (module == ZephraGUIUtil::kNoModule && !UDKeyPageChange::isChannelView(viewName))
        return system->openView(viewName, properties, true);

    ZephraChInfo channel;
    // A SEL key goes back to the channel stored with the bookmark and hands it to the view. A
    // plain key uses the channel selected now, which only has to pass the checks below.
    if (m_withSelectedChannel) {
        channel = parameter2Channel(*this);
        properties.insert(QStringLiteral("_SelectedChannel"), channel.toId());
    } else {
        channel = ZephraChInfo(static_cast<uint32_t>(integerAt(m_selectedChannel, 0)));
    }
    if (!channel.isAvailable()) {
        showWarning("WMID_CANNOT_OPEN_PAGE");
        return 0;
    }
    if (module != ZephraGUIUtil::kNoModule) {
        if (!ZephraGUIUtil::hasChannelFeature(channel, module)) {
            showWarning("WMID_CANNOT_OPEN_PAGE");
            return 0;
        }
        if (isRetired())
            return kFailed;
        // Written before the view is opened, so that "GUI/Module" already names the wanted module
        // when openView is called.
        m_module.setValue(KVariant(static_cast<uint32_t>(module)), 0);
    }
    return system->openView(viewName, properties, true);
}

// ---- menu ---------------------------------------------------------------------------------------

ZephraUDKeyMenu::ZephraUDKeyMenu(const UIWidgets::PanelId& panelId, int32_t subMode)
    : ZephraUDKey(panelId, subMode)
    , m_self(std::make_shared<ZephraUDKeyMenu*>(this))
{
}

// Queued refreshes hold only a weak reference to the shared cell that m_self owns. Clearing the
// cell makes them skip this key even if something else still keeps the cell alive.
ZephraUDKeyMenu::~ZephraUDKeyMenu()
{
    *m_self = nullptr;
}

int32_t ZephraUDKeyMenu::initialize()
{
    return refreshLED();
}

int32_t ZephraUDKeyMenu::onPress()
{
    if (UDKeyPageChange::isRestrictedUser())
        return 0;
    ZephraGUISystem* system = consoleGUISystem();
    if (system == nullptr)
        return 0;
    const UIWidgets::ViewLayer& layer = system->layer(kLayerContextMenu);
    if (layer.isNull())
        return 0;
    // The same press closes the menu when it is showing and opens it otherwise. On opening, the
    // name of the current view is read first and passed along, because the menu is about to cover
    // it.
    if (layer.currentView() == kContextMenu) {
        system->closeView(kLayerContextMenu, QString(), true);
    } else {
        QString current;
        system->currentViewName(current);
        if (system->openView(kContextMenu, { { QStringLiteral("_CurrentView"), current } }, true) < 0)
            showWarning("WMID_CANNOT_OPEN_PAGE");
    }
    // Queued as well as done at once: the direct refresh can still see the layer as it was before
    // the press.
    refreshLEDLater();
    return refreshLED();
}

void ZephraUDKeyMenu::refreshLEDLater()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr)
        return;
    // The lambda captures this weak reference rather than the key itself, since the key may be
    // destroyed before the event loop runs the call.
    std::weak_ptr<ZephraUDKeyMenu*> self = m_self;
    // A queued call waits for the event loop, so view changes posted earlier to the same
    // application object run ahead of it.
    QMetaObject::invokeMethod(
        application,
        [self] {
            // The lock fails once the key has released its cell, and the call then does nothing.
            const std::shared_ptr<ZephraUDKeyMenu*> key = self.lock();
            if (key && *key != nullptr)
                (*key)->refreshLED();
        },
        Qt::QueuedConnection);
}

int32_t ZephraUDKeyMenu::refreshLED()
{
    ZephraGUISystem* system = consoleGUISystem();
    const bool shown = system != nullptr && system->layer(kLayerContextMenu).currentView() == kContextMenu;
    return setLED(shown ? 1 : 0);
}

// ---- close popup --------------------------------------------------------------------------------

int32_t ZephraUDKeyClosePopup::initialize()
{
    return setLED(0);
}

int32_t ZephraUDKeyClosePopup::onPress()
{
    if (UDKeyPageChange::isRestrictedUser())
        return 0;
    // Set before the system is looked up, so the key shows the press even when closing fails;
    // onRelease clears it.
    setLED(4);
    ZephraGUISystem* system = consoleGUISystem();
    if (system == nullptr) {
        showWarning("WMID_OPERATION_FAILED");
        return 0;
    }
    if (system->closeTopView() < 0)
        showWarning("WMID_CANNOT_CLOSE_POPUP");
    return 0;
}

int32_t ZephraUDKeyClosePopup::onRelease()
{
    return setLED(0);
}

// The key follows no parameter, so a refresh has nothing to read and puts the LED in its resting
// state.
int32_t ZephraUDKeyClosePopup::refreshLED()
{
    return setLED(0);
}

} // namespace ZEPHRA
