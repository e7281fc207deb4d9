#pragma once

#include "UI/GUISystem/gui_PAWidget.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraGUI/Common/widget_Fx.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QVariantMap>

#include <cstdint>

namespace ModelFramework {
class IModelData;
}

class QFocusEvent;

namespace UIWidgets {
class ViewInfo;
} // namespace UIWidgets

namespace ZEPHRA {

class ZephraChInfo;

// What the views hosting an effect page share: the library name and recall-safe lamp on the
// page, its top base, the page and focus remembered per effect, the effect's copy, paste and
// compare with their warnings, and the editor's menu commands running them. GUI thread only.
namespace FxPageHost {

    // The effect type named by a plug-in name parameter; 19 when unbound or unknown.
    int32_t effectTypeOf(ModelFramework::IModelData* pluginName);
    // The page's "LibraryName" shows the library title ("SingleDelay" as "OutputDelay"), elided.
    void showLibraryName(Widget_Fx* page, ModelFramework::IModelData* library);
    // The lamp is on for a set SafeOn whose target is the whole channel (0) or has the effect bit.
    void showRecallSafe(UIWidgets::PAButton* lamp, int32_t safeOn, int32_t target);
    // The page's "TypeName" shows the effect type's full name.
    void showTypeName(Widget_Fx* page, int32_t effectType);
    // The top base with the separator of the delay, modulation and pitch types. False for a
    // sender that is no base (left to its own painting).
    bool paintTop(UIWidgets::PAWidget& widget, int32_t effectType);
    void paintJumpKey(UIWidgets::PAButton& key);

    // Stores type, page and focused widget under the prefix.
    void savePageState(UIWidgets::ViewInfo* info, const QString& prefix, int32_t effectType, const Widget_Fx& page,
        const QWidget& focused);
    // Goes to the stored page and focuses the stored widget below `root` when the stored type is
    // the current one; false (page 0) otherwise.
    bool restorePageState(UIWidgets::ViewInfo* info, const QString& prefix, int32_t effectType, Widget_Fx& page,
        QWidget& root);

    // Copy, paste and compare of the effect of `channel` through the copy buffer, each posting
    // its warning; true when done.
    bool copyEffect(const ZephraChInfo& channel);
    bool pasteEffect(const ZephraChInfo& channel);
    bool compareEffect(const ZephraChInfo& channel);
    // The buffer holds an effect that may go onto the channel.
    bool canPasteEffect(const ZephraChInfo& channel);

    // The "_Copy" or "_Paste" of a "_MenuCommand" notification runs the host's menuCopy() or
    // menuPaste(); other notifications do nothing.
    template <class Host>
    void runMenuCommand(Host& host, const QVariantMap& notification)
    {
        if (notification.value(QStringLiteral("_NotificationType")).toString() != QLatin1String("_MenuCommand"))
            return;
        const QString command = notification.value(QStringLiteral("_CommandType")).toString();
        if (command == QLatin1String("_Copy"))
            host.menuCopy();
        else if (command == QLatin1String("_Paste"))
            host.menuPaste();
    }

    // What "View_FxSelectType" opens with for the effect of `channel`.
    QVariantMap effectTypeDialogProperties(EffectType::KindEnum kind, int32_t effectType, const ZephraChInfo& channel);

    // A new effect page and the recall-safe keys on it.
    struct PageParts {
        Widget_Fx* page = nullptr;
        UIWidgets::PAButton* recallSafe = nullptr;
        UIWidgets::PAButton* launchRecallSafe = nullptr;
    };
    PageParts makePage(QWidget* parent, const QRect& rect, int32_t effectType, EffectType::KindEnum kind,
        const ZephraChInfo& channel);

    // A new page wired to the host's slots of the same names: the effect-type key, the page
    // signal, the recall-safe jump key and the top base.
    template <class Host>
    PageParts buildPage(QWidget* parent, const QRect& rect, int32_t effectType, EffectType::KindEnum kind,
        const ZephraChInfo& channel, Host* host)
    {
        const PageParts parts = makePage(parent, rect, effectType, kind, channel);
        if (parts.page == nullptr)
            return parts;
        if (auto* type = parts.page->template findChild<UIWidgets::PAButton*>(QStringLiteral("ButtonEffectType")))
            QObject::connect(type, &UIWidgets::PAButton::released, host, &Host::releaseEffectType);
        QObject::connect(parts.page, &Widget_Fx::pageChanged, host, &Host::pageChanged);
        if (parts.launchRecallSafe != nullptr) {
            QObject::connect(parts.launchRecallSafe, &UIWidgets::PAButton::released, host, &Host::releaseRSafeOn);
            QObject::connect(parts.launchRecallSafe, &UIWidgets::PAWidget::delegatePaintEvent, host,
                &Host::paintRecallSafeButton);
        }
        if (auto* top = parts.page->template findChild<UIWidgets::PAWidget*>(QStringLiteral("BaseTop")))
            QObject::connect(top, &UIWidgets::PAWidget::delegatePaintEvent, host, &Host::paintBaseTop);
        return parts;
    }

    // The value labels and sliders below `root`, whose focus the hosts remember.
    QList<UIWidgets::PAWidget*> focusableControls(QWidget& root);

    // Hooks the host's focus slot to every value label and slider below `root` (once each).
    template <class Host>
    void watchFocus(QWidget& root, Host* host, void (Host::*slot)(UIWidgets::PAWidget&, QFocusEvent&, bool&))
    {
        for (UIWidgets::PAWidget* control : focusableControls(root))
            QObject::connect(control, &UIWidgets::PAWidget::delegateFocusEvent, host, slot, Qt::UniqueConnection);
    }

} // namespace FxPageHost

} // namespace ZEPHRA
