/*
 * Keeps a selected-channel page, the navigation bar and the open-module number in the model in
 * step. Opening a page places it, brings up the bar and checks that the channel has the page's
 * module. A mouse press on the page or its PA widgets writes the page's module to the model, and a
 * channel change either rebinds the page or opens another one. Derived pages give their number
 * through setModule, since the press filter and the channel change write it, and call these
 * overrides before their own reaction.
 */
#include "ZephraGUI/Main/SelCh/view_AbstractSelCh.h"

#include "ZephraGUI/Main/SelCh/view_SelChNavigation.h"

#include "ModelFramework/TempModelData.h"
#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_PAWidget.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "ZephraGUI/ZephraGUISystem.h"
#include "ZephraGUI/ZephraGUIUtil.h"
#include "klib/KVariant.h"

#include <QEvent>

namespace ZEPHRA {

namespace {
    const char* const kOpenModulePath = "/ConsoleStatus/GUI:0/Module:0";
    const char* const kNavigationLayer = "LayerNavigation";
    const char* const kNavigationView = "View_SelChNavigation";
    const char* const kEmptyView = "View_SelChEmpty";
    const char* const kPreModule = "_preModule";
    constexpr int32_t kChannelViewModule = 17;
    constexpr int32_t kFxModule = 8;
    constexpr int32_t kFx1SendModule = 9;
    constexpr int32_t kFx2SendModule = 10;
} // namespace

View_AbstractSelCh::View_AbstractSelCh(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractMain(viewInfo, parent)
{
    // refreshView is called with this name, so a derived page has to set its own once this
    // constructor has run.
    setObjectName(QStringLiteral("View_AbstractSelCh"));
    setFixedSize(kWidth, height());
}

View_AbstractSelCh::~View_AbstractSelCh()
{
    // The child widgets still exist here, as Qt deletes them in the base destructor, so the filter
    // can be taken off each of them.
    setPressFilter(false);
}

void View_AbstractSelCh::setPressFilter(bool installed)
{
    const auto apply = [this, installed](QObject* target) {
        if (installed)
            target->installEventFilter(this);
        else
            target->removeEventFilter(this);
    };
    apply(this);
    // The search covers all levels but finds only widgets that exist now; one made later gets the
    // filter at the next eventRefresh. Qt holds a filter once per object, so installing it again
    // does not double the calls.
    for (UIWidgets::PAWidget* widget : findChildren<UIWidgets::PAWidget*>())
        apply(widget);
}

bool View_AbstractSelCh::evaluateParameterAddress(UIWidgets::PAWidget&, QString& parameter)
{
    replaceChannelAddress(parameter);
    return true;
}

int32_t View_AbstractSelCh::getModule() const
{
    return kNoModule;
}

// Leaves `module` untouched on failure, which is why callers preset it to kNoModule. A failed
// bind, a binding without data and a negative read error all count as failure.
int32_t View_AbstractSelCh::readOpenModule(int32_t& module)
{
    ModelFramework::TempModelData openModule;
    if (bindTempModelData(openModule, QString::fromLatin1(kOpenModulePath)) != UIWidgets::kResultOk
        || openModule.get() == nullptr)
        return UIWidgets::kResultFailed;
    int32_t error = 0;
    const KVariant value = openModule.getValue(0, nullptr, &error);
    if (error < 0)
        return UIWidgets::kResultFailed;
    module = value.getInteger();
    return UIWidgets::kResultOk;
}

// The number is not checked: kNoModule is stored as INT_MAX, which is what switchAway writes when
// it finds no target.
int32_t View_AbstractSelCh::writeOpenModule(int32_t module)
{
    ModelFramework::TempModelData openModule;
    if (bindTempModelData(openModule, QString::fromLatin1(kOpenModulePath)) != UIWidgets::kResultOk
        || openModule.get() == nullptr)
        return UIWidgets::kResultFailed;
    return openModule.setValue(KVariant(module), 0) < 0 ? UIWidgets::kResultFailed : UIWidgets::kResultOk;
}

bool View_AbstractSelCh::isChannelViewOnTop() const
{
    return viewInfo() != nullptr && viewInfo()->layerName() == QLatin1String("LayerMain")
        && guiSystem().layer(QStringLiteral("LayerChView")).currentView() == QLatin1String("View_ChView");
}

int32_t View_AbstractSelCh::openNavigation(const QVariantMap& properties)
{
    QVariantMap navigation = properties;
    // insert overwrites an existing key, so a ViewType in the caller's properties does not reach
    // the bar.
    navigation.insert(QStringLiteral("ViewType"), QVariant::fromValue(View_SelChNavigation::ModulePage));
    UIWidgets::IGUISystem& gui = guiSystem();
    const QString layer = QString::fromLatin1(kNavigationLayer);
    if (gui.layer(layer).hasView())
        return gui.notifyView(navigation, layer, QString::fromLatin1(kNavigationView), false);
    return gui.openView(QString::fromLatin1(kNavigationView), navigation, false);
}

int32_t View_AbstractSelCh::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    int32_t result = View_AbstractMain::eventOpen(rect, properties);
    // The fixed size from the constructor limits the width: a rect 800 px wide comes out 696 px
    // wide at x 104 and so ends at 800.
    setGeometry(QRect(kLeft, rect.y(), rect.width(), rect.height()));
    // The bar is the user's way around; a failure to show it leaves the page usable.
    (void)openNavigation(properties);

    // The module follows from the view's name and opening properties, not from m_module. If the
    // channel lacks it, the empty page opens and learns from _preModule which module was wanted.
    const int32_t shown = ZephraGUIUtil::moduleOfView(viewInfo() ? viewInfo()->viewName() : QString(), properties);
    if (shown == kNoModule)
        return result;
    if (ZephraGUIUtil::hasChannelFeature(channel(), shown)) {
        ZephraGUISystem* system = zephraGUISystem();
        if (system == nullptr)
            return UIWidgets::kResultFailed;
        (void)system->setChannelKindLimit(channel().getKind(), shown);
    } else {
        guiSystem().openView(QString::fromLatin1(kEmptyView), { { QString::fromLatin1(kPreModule), shown } }, true);
    }
    return result;
}

int32_t View_AbstractSelCh::eventRefresh()
{
    setPressFilter(true);
    return UIWidgets::View::eventRefresh();
}

// Writes and refreshes only when the stored module differs. A press that a widget ignores reaches
// its parent's filter too, but by then the number matches and nothing more happens. Returning
// false lets the press go on to the widget.
bool View_AbstractSelCh::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        int32_t open = kNoModule;
        if (readOpenModule(open) == UIWidgets::kResultOk && open != m_module
            && writeOpenModule(m_module) == UIWidgets::kResultOk)
            guiSystem().refreshView(objectName(), true);
    }
    return false;
}

int32_t View_AbstractSelCh::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    // A copy taken before the base handles the change, because switchAway needs the channel that
    // is being left.
    const ZephraChInfo oldChannel = channel();
    if (View_AbstractMain::modelValueChanged(slot, modelData) < 0)
        return UIWidgets::kResultFailed;
    if (slot != kSelectedChannelSlot)
        return UIWidgets::kResultOk;

    const int32_t shown = moduleNumber();
    if (shown != kNoModule && ZephraGUIUtil::hasChannelFeature(channel(), shown)) {
        int32_t open = kNoModule;
        // A stored 17 is replaced by this page's module; any other stored number stays as it is.
        if (readOpenModule(open) == UIWidgets::kResultOk && open == kChannelViewModule
            && writeOpenModule(m_module) == UIWidgets::kResultOk)
            guiSystem().refreshView(objectName(), true);
        rebindParameters(true);
    } else {
        (void)switchAway(shown, oldChannel);
    }
    return isChannelViewOnTop() ? UIWidgets::kResultFailed : UIWidgets::kResultOk;
}

// Without a module on show, the page named by getModule opens if the new channel has it; otherwise
// nothing is done. With one, a related module is looked for, and the target stays kNoModule if
// there is none.
int32_t View_AbstractSelCh::switchAway(int32_t module, const ZephraChInfo& oldChannel)
{
    if (zephraGUISystem() == nullptr)
        return UIWidgets::kResultFailed;
    const ZephraChInfo& newChannel = channel();
    QString viewName = QString::fromLatin1(kEmptyView);
    QVariantMap properties;

    if (module == kNoModule) {
        const int32_t pending = getModule();
        if (!ZephraGUIUtil::hasChannelFeature(newChannel, pending))
            return UIWidgets::kResultNothingDone;
        ZephraGUIUtil::viewOfModule(viewName, properties, pending);
        guiSystem().openView(viewName, properties, true);
        return writeOpenModule(pending);
    }

    int32_t target = kNoModule;
    if (module == kFxModule) {
        // The old channel's number picks the page: coming from number 0 leads to module 9, from
        // number 3 to module 10. The way back from 9 or 10 leads to 8.
        if (ZephraGUIUtil::hasChannelFeature(newChannel, kFx1SendModule)
            || ZephraGUIUtil::hasChannelFeature(newChannel, kFx2SendModule))
            target = oldChannel.getNumber() == 0 ? kFx1SendModule : kFx2SendModule;
    } else if (module == kFx1SendModule || module == kFx2SendModule) {
        if (ZephraGUIUtil::hasChannelFeature(newChannel, kFxModule))
            target = kFxModule;
    }
    properties.insert(QString::fromLatin1(kPreModule), module);
    ZephraGUIUtil::viewOfModule(viewName, properties, target);
    guiSystem().openView(viewName, properties, true);
    return writeOpenModule(target);
}

} // namespace ZEPHRA
