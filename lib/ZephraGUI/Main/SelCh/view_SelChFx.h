#pragma once

#include "FxAPI/fxapi_FxModelAccess.h"
#include "ModelFramework/SimpleModelCore.h"
#include "ZephraGUI/Main/SelCh/view_AbstractSelCh.h"

#include <QString>

#include <cstdint>

class QFocusEvent;
class QPaintEvent;

namespace UIWidgets {
class PAButton;
class PAWidget;
}

namespace ZEPHRA {

class Widget_Fx;
class Widget_Meter;

// The effect page of the selected channel: "TO FX1" and "TO FX2" (the channel's send to effect 1
// or 2 with that effect) and "FX" (the effect of the selected effect bus); the opening's "_FxKind"
// says which. Hosts the effect page widget, rebuilt whenever the effect type changes, and keeps
// each effect's page and focus across openings. GUI thread only.
class View_SelChFx : public View_AbstractSelCh {
    Q_OBJECT
public:
    static constexpr int32_t kNoKind = 5;
    static constexpr int32_t kCopyKind = 10;

    View_SelChFx(UIWidgets::ViewInfo* viewInfo, QWidget* parent);
    ~View_SelChFx() override;

    bool evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter) override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    // 0x80000006 for an "_FxKind" that is missing or outside 0..3; nothing is bound then.
    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventRefresh() override;
    int32_t eventNotify(const QVariantMap& properties) override;
    int32_t title(QString& text) const override;
    int32_t bookmarkProperties(QVariantMap& properties) const override;
    // Also while the effect-type dialog opened from this page is the current view.
    bool isTopView() const override;
    int32_t setDefaultFocus() override;
    int32_t setFocusIfTop(QWidget* widget) override;
    int32_t moduleNumber() const override;

    int32_t fxKind() const { return m_fxKind; }
    int32_t effectType() const { return m_effectType; }
    Widget_Fx* effectPage() const { return m_page; }
    // The effect bus whose effect the page edits; invalid without one.
    ZephraChInfo effectChannel() const;
    // The channel has the module of the fx kind.
    bool isModuleAvailable() const;

public slots:
    void chanedFocus(UIWidgets::PAWidget& widget, QFocusEvent& event, bool& returnConsumed);
    void paintRecallSafeButton(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void paintBaseTop(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void releaseEffectType(UIWidgets::PAButton* pButton);
    void releaseRSafeOn(UIWidgets::PAButton* pButton);
    bool hasContextMenu() const override;
    bool enableCopy() const;
    bool enablePaste() const;
    bool enableDefault() const;
    bool enableCompare() const;
    int32_t setConditionMenu();
    void menuCopy();
    void menuPaste();
    void menuDefault();
    void menuCompare();
    void pageChanged();

private:
    // Reads the effect type, binds the effect and rebuilds the page when forced or on a new type.
    int32_t refreshEffect(bool force);
    void rebuildPage();
    void updateSendWidgets();
    void updateLibraryName();
    void updateRecallSafe();
    void updateMeters();
    void updateRackMeters();
    void raiseWidgets();
    QString pageKeyPrefix() const;
    void savePageState(const QWidget& widget);
    int32_t restorePageState();

    int32_t m_fxKind = kNoKind;
    int32_t m_effectType = 18;
    Widget_Fx* m_page = nullptr;
    UIWidgets::PAWidget* m_sendOn = nullptr;
    UIWidgets::PAWidget* m_sendLevelLabel = nullptr;
    UIWidgets::PAWidget* m_sendLevel = nullptr;
    UIWidgets::PAWidget* m_sendPre = nullptr;
    UIWidgets::PAWidget* m_sendCaption = nullptr;
    Widget_Meter* m_meterL = nullptr;
    Widget_Meter* m_meterR = nullptr;
    UIWidgets::PAWidget* m_fx1On = nullptr;
    UIWidgets::PAWidget* m_fx2On = nullptr;
    UIWidgets::PAWidget* m_cue = nullptr;
    UIWidgets::PAButton* m_recallSafe = nullptr;
    UIWidgets::PAButton* m_launchRecallSafe = nullptr;
    FXAPI::FxModelAccess m_access;
    ModelFramework::SimpleModelCore m_core;
};

} // namespace ZEPHRA
