#pragma once

#include "FxAPI/fxapi_FxModelAccess.h"
#include "ModelFramework/SimpleModelCore.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Service/view_AbstractService.h"
#include "ZephraGUI/ZephraFxChannelQuery.h"

class QFocusEvent;

namespace UIWidgets {
class PABase;
class PAButton;
class PAWidget;
} // namespace UIWidgets

namespace ZEPHRA {

class Widget_Fx;
class Widget_Meter;

// "View_ServiceFx": the rack of one effect bus (FX1 or FX2): its effect page, rebuilt whenever
// the effect type changes, its on button, CUE and output meters, the library name and the
// recall-safe lamp, and copy, paste, compare and default for the effect. Each rack keeps its page
// and focus across openings. GUI thread only.
class View_ServiceFx : public View_AbstractService, public ZephraFxChannelQuery {
    Q_OBJECT
public:
    static constexpr int32_t kFxKind = 3;
    static constexpr int32_t kCopyKind = 10;
    static constexpr int32_t kServiceTab = 3;
    enum Slot : uint32_t {
        SlotPluginName = 0,
        SlotLibraryName = 1,
        SlotSafeOn = 2,
        SlotSafeTarget = 3,
        SlotSelectedChannel = 4,
        SlotCurrentUser = 5,
    };

    View_ServiceFx(UIWidgets::ViewInfo* viewInfo, QWidget* parent);
    ~View_ServiceFx() override;

    bool evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter) override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    // 0x80000006 (nothing written) when the channel is no effect bus.
    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventRefresh() override;
    int32_t eventNotify(const QVariantMap& properties) override;
    int32_t title(QString& text) const override;
    int32_t bookmarkProperties(QVariantMap& properties) const override;
    bool isTopView() const override;
    int32_t setDefaultFocus() override;
    int32_t setFocusIfTop(QWidget* widget) override;
    int32_t moduleNumber() const override;
    ZephraChInfo editedChannel() const override;

    const ZephraChInfo& channel() const { return m_channel; }
    // A valid channel with the effect module.
    bool isChannelValid() const;
    int32_t effectType() const { return m_effectType; }
    Widget_Fx* effectPage() const { return m_page; }
    Widget_Meter* meter(int32_t side) const { return side == 0 ? m_meterL : m_meterR; }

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
    void buildRack();
    int32_t rebuildEffectArea(bool force);
    void rebuildPage();
    void updateLibraryName();
    int32_t updateRecallSafe();
    void updateMeters();
    void raiseOverlays();
    QString pageKeyPrefix() const;
    void savePageState(const QWidget& widget);
    int32_t restorePageState();

    int32_t m_fxKind = kFxKind;
    int32_t m_effectType = 18;
    ZephraChInfo m_channel;
    Widget_Fx* m_page = nullptr;
    UIWidgets::PABase* m_area = nullptr;
    UIWidgets::PAButton* m_recallSafe = nullptr;
    UIWidgets::PAButton* m_launchRecallSafe = nullptr;
    Widget_Meter* m_meterL = nullptr;
    Widget_Meter* m_meterR = nullptr;
    UIWidgets::PAWidget* m_fx1On = nullptr;
    UIWidgets::PAWidget* m_fx2On = nullptr;
    FXAPI::FxModelAccess m_access;
    ModelFramework::SimpleModelCore m_core;
};

} // namespace ZEPHRA
