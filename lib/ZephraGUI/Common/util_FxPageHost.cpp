/*
 * Does the work shared by views that host an effect page: it builds the page, fills its labels and
 * lamp, paints its top and jump key, and runs copy, paste and compare. The functions keep no state
 * of their own; what lasts between calls sits in the ViewInfo properties and in the copy buffer.
 * Parts of a page are found by object name, so renaming a widget breaks the link without a compile
 * error. Saving and restoring a page have to use the same prefix to meet on the same properties.
 */
#include "ZephraGUI/Common/util_FxPageHost.h"

#include "ModelFramework/IModelData.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_TextPainting.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "UI/GUIWidget/gui_PASlider2.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCoreServices/ZephraCopyBuffer.h"
#include "ZephraCoreServices/ZephraCopyKind.h"
#include "ZephraGUI/Common/widget_FocusableLabel.h"
#include "ZephraGUI/ZephraChInfoMetaType.h"
#include "ZephraGUI/ZephraEffectType.h"
#include "ZephraGUI/ZephraGUIUtil.h"
#include "klib/KVariant.h"
#include "wmsg/ShowWarning.h"

#include <QPainter>

#include <new>

namespace ZEPHRA {

namespace FxPageHost {

    namespace {
        // A mask to be ANDed with the target, not a bit position.
        constexpr int32_t kRecallSafeTargetBit = 8;
        // With kLastType, bounds a range compared by number, so the order of the effect type
        // enumeration decides which types get the separator.
        constexpr int32_t kFirstSeparatedType = EffectType::MonoDelay;
        constexpr int32_t kLastType = EffectType::DualPitch;
        constexpr int32_t kLibraryNameFont = 12;

        // Searches the whole subtree, not just direct children, and gives null when no widget has
        // both the name and the class.
        template <class Child>
        Child* childNamed(const QObject& parent, const char* name)
        {
            return parent.findChild<Child*>(QLatin1String(name));
        }

        void warnDone(const char* key)
        {
            const KVariant argument("FX", 2);
            (void)showWarningWithArgs(key, &argument);
        }
    } // namespace

    int32_t effectTypeOf(ModelFramework::IModelData* pluginName)
    {
        if (pluginName == nullptr)
            return Widget_Fx::kUnknownEffectType;
        int32_t error = 0;
        const KVariant name = pluginName->getValue(0, nullptr, &error);
        // The value is used only when the read left no negative error; a failed read counts as an
        // unknown type, like an unbound parameter.
        return error < 0 ? Widget_Fx::kUnknownEffectType : Widget_Fx::effectTypeOfName(QString::fromUtf8(name.getString()));
    }

    void showLibraryName(Widget_Fx* page, ModelFramework::IModelData* library)
    {
        auto* label = page != nullptr ? childNamed<UIWidgets::PALabel>(*page, "LibraryName") : nullptr;
        // Without a library the label keeps its old text, whereas a failed read further down
        // empties it.
        if (label == nullptr || library == nullptr)
            return;
        int32_t error = 0;
        const KVariant value = library->getValue(0, nullptr, &error);
        QString text = error < 0 ? QString() : QString::fromUtf8(value.getString());
        // Replaced before eliding, since a shortened name would no longer match and the width has
        // to be measured on the text shown.
        if (text == QLatin1String("SingleDelay"))
            text = QStringLiteral("OutputDelay");
        (void)label->setText(UIWidgets::elideText(text, kLibraryNameFont, label->width(), QStringLiteral("..")));
        label->update();
    }

    void showRecallSafe(UIWidgets::PAButton* lamp, int32_t safeOn, int32_t target)
    {
        if (lamp == nullptr)
            return;
        // With safeOn 1, target 0 lights the lamp, and so does 12 (8 + 4), while 4 leaves it dark.
        // With safeOn 0 the target does not matter.
        const bool on = safeOn != 0 && (target == 0 || (target & kRecallSafeTargetBit) != 0);
        (void)lamp->setState(on ? 1 : 0, true);
        lamp->update();
    }

    void showTypeName(Widget_Fx* page, int32_t effectType)
    {
        if (page == nullptr)
            return;
        if (auto* typeName = childNamed<UIWidgets::PALabel>(*page, "TypeName"))
            (void)typeName->setText(ZephraGUIUtil::effectTypeName(effectType));
    }

    bool paintTop(UIWidgets::PAWidget& widget, int32_t effectType)
    {
        // Refused before a painter is opened, so nothing has been drawn when the sender is left to
        // paint itself.
        if (qobject_cast<UIWidgets::PABase*>(&widget) == nullptr)
            return false;
        QPainter painter(&widget);
        (void)UIWidgets::paintImage(painter, QPoint(0, 0), QStringLiteral(":/FX/Fx_bg_top"));
        // Drawn after the background image, which would otherwise cover the line.
        if (effectType >= kFirstSeparatedType && effectType <= kLastType) {
            painter.setPen(QColor(0x8e8e8e));
            painter.drawLine(442, 9, 442, 86);
        }
        return true;
    }

    void paintJumpKey(UIWidgets::PAButton& key)
    {
        QPainter painter(&key);
        (void)UIWidgets::paintImage(painter, QPoint(13, 11),
            key.isHandled() ? QStringLiteral(":/Common/Button/bt_jump_off_handled")
                            : QStringLiteral(":/Common/Button/bt_jump_off"));
    }

    // Writes three properties, so prefix "A" gives "AFxType", "APage" and "AFocusName". The type
    // is stored as the enumeration because restorePageState() reads it back as that. Focus is kept
    // by object name rather than by pointer, so it can be found again on a newly built page.
    void savePageState(UIWidgets::ViewInfo* info, const QString& prefix, int32_t effectType, const Widget_Fx& page,
        const QWidget& focused)
    {
        if (info == nullptr || prefix.isEmpty())
            return;
        (void)info->setProperty(
            prefix + QStringLiteral("FxType"), QVariant::fromValue(static_cast<EffectType::TypeEnum>(effectType)));
        (void)info->setProperty(prefix + QStringLiteral("Page"), page.currentPage());
        (void)info->setProperty(prefix + QStringLiteral("FocusName"), focused.objectName());
    }

    // All three properties must be present and the type must match, or the page goes to 0. That
    // also happens when the stored page has been set but its widget is gone or hidden, so a false
    // result means both page 0 and no focus set here.
    bool restorePageState(
        UIWidgets::ViewInfo* info, const QString& prefix, int32_t effectType, Widget_Fx& page, QWidget& root)
    {
        if (info != nullptr && !prefix.isEmpty()) {
            const QVariantMap& stored = info->properties();
            const QVariant type = stored.value(prefix + QStringLiteral("FxType"));
            const QVariant shown = stored.value(prefix + QStringLiteral("Page"));
            const QVariant focus = stored.value(prefix + QStringLiteral("FocusName"));
            if (type.isValid() && shown.isValid() && focus.isValid()
                && type.value<EffectType::TypeEnum>() == static_cast<EffectType::TypeEnum>(effectType)) {
                (void)page.setPage(shown.toInt());
                // Looked up after the page is set, so visibility is judged with the stored page
                // chosen. isVisibleTo() ignores whether the root itself is shown yet, which lets
                // this work before the view appears.
                auto* target = root.findChild<QWidget*>(focus.toString());
                if (target != nullptr && target->isVisibleTo(&root)) {
                    target->setFocus(Qt::OtherFocusReason);
                    return true;
                }
            }
        }
        (void)page.setPage(0);
        return false;
    }

    bool canPasteEffect(const ZephraChInfo& channel)
    {
        // canPaste() is given only the channel, so the kind is compared here; pasteEffect() goes
        // by the result of paste() alone.
        return channel.isValid() && ZephraCopyBuffer::getCopiedKind(nullptr) == kCopyFX
            && ZephraCopyBuffer::canPaste(channel);
    }

    bool copyEffect(const ZephraChInfo& channel)
    {
        // A negative result is a failure; either way the user gets one message.
        if (ZephraCopyBuffer::copy(kCopyFX, channel) < 0) {
            (void)showWarning("WMID_OPERATION_FAILED");
            return false;
        }
        warnDone("WMID_MENU_COPY");
        return true;
    }

    bool pasteEffect(const ZephraChInfo& channel)
    {
        // A refused paste (the user's rights included) reads as an empty buffer.
        if (ZephraCopyBuffer::paste(channel) < 0) {
            (void)showWarning("WMID_MENU_NO_COPY_BUFFER");
            return false;
        }
        warnDone("WMID_MENU_PASTE");
        return true;
    }

    bool compareEffect(const ZephraChInfo& channel)
    {
        if (ZephraCopyBuffer::compare(channel) < 0) {
            (void)showWarning("WMID_OPERATION_FAILED");
            return false;
        }
        warnDone("WMID_MENU_COMPARE");
        return true;
    }

    // "_FxType" is a plain integer here, unlike the enumeration kept by savePageState(), while
    // kind and channel travel as their own meta types.
    QVariantMap effectTypeDialogProperties(EffectType::KindEnum kind, int32_t effectType, const ZephraChInfo& channel)
    {
        return { { QStringLiteral("_FxKind"), QVariant::fromValue(kind) }, { QStringLiteral("_FxType"), effectType },
            { QStringLiteral("_ChInfo"), QVariant::fromValue(channel) },
            { QStringLiteral("_FxId"), channel.getNumber() } };
    }

    PageParts makePage(QWidget* parent, const QRect& rect, int32_t effectType, EffectType::KindEnum kind,
        const ZephraChInfo& channel)
    {
        PageParts parts;
        parts.page = new (std::nothrow) Widget_Fx(parent, static_cast<uint32_t>(effectType), rect.x(), rect.y(),
            rect.width(), rect.height(), kind, static_cast<uint32_t>(channel.getNumber()), channel);
        // The allocation does not throw, so failure shows as a null page with both keys null;
        // buildPage() tests for it before connecting anything.
        if (parts.page == nullptr)
            return parts;
        parts.page->setEnabled(true);
        parts.page->show();
        // Either key may be null when the page has no such button. Both are the page's descendants
        // and are deleted with it, so they must not be used after the page is gone.
        parts.recallSafe = childNamed<UIWidgets::PAButton>(*parts.page, "RSafe");
        parts.launchRecallSafe = childNamed<UIWidgets::PAButton>(*parts.page, "ButtonLaunchRSafe");
        return parts;
    }

    // Labels come first, then sliders. The list is a snapshot: controls created below the root
    // later are not in it, so watchFocus() has to run again for them.
    QList<UIWidgets::PAWidget*> focusableControls(QWidget& root)
    {
        QList<UIWidgets::PAWidget*> controls;
        for (Widget_FocusableLabel* label : root.findChildren<Widget_FocusableLabel*>())
            controls.append(label);
        for (UIWidgets::PASlider2* slider : root.findChildren<UIWidgets::PASlider2*>())
            controls.append(slider);
        return controls;
    }

} // namespace FxPageHost

} // namespace ZEPHRA
