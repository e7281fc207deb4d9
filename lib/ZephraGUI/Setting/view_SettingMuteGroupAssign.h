#pragma once

#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Setting/view_AbstractSetting.h"

#include <QList>
#include <QString>

#include <cstdint>

class QMouseEvent;
class QPaintEvent;

namespace UIWidgets {
class PABase;
class PAButton;
class PALabel;
class PAScrollArea;
class PAWidget;
} // namespace UIWidgets

namespace ZEPHRA {

class Widget_ChNamePlate;
class Widget_MuteGroupButton;
class Widget_ScrollBar;

// "View_SettingMuteGroupAssign", the MUTE GROUP screen: the arrows step through the six mute
// groups and the mute-safe set (6); one plate per channel switches its membership of the shown
// set. A mute group also shows its master switch and leads to its name page. The plates and the
// master bind through "#PRIFIX", "#MUTEON_ADDRESS" and "#SEL_GRP", so a set change rebinds them.
// GUI thread only.
class View_SettingMuteGroupAssign : public View_AbstractSetting {
    Q_OBJECT
public:
    static constexpr int32_t kPencilTag = 1;
    static constexpr int32_t kDecrementTag = 2;
    static constexpr int32_t kIncrementTag = 3;
    static constexpr int32_t kMasterTag = 4;
    static constexpr int32_t kGridTag = 5;
    static constexpr int32_t kScrollBarTag = 6;
    static constexpr int32_t kMessageTag = 8;
    static constexpr int32_t kMuteSafeSet = 6;
    static constexpr uint32_t kUserSlot = 0;
    static constexpr uint32_t kGroupSlot = 1;
    static constexpr int32_t kClearAllItem = 2;

    View_SettingMuteGroupAssign(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventRefresh() override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    bool evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter) override;
    bool hasContextMenu() const override;
    int32_t title(QString& text) const override;
    int32_t setDefaultFocus() override;

    // The shown set: 0..5 a mute group, 6 the mute-safe set.
    int32_t currentSet() const;
    const QList<Widget_ChNamePlate*>& plates() const { return m_plates; }
    Widget_MuteGroupButton* groupButton() const { return m_groupButton; }
    UIWidgets::PAScrollArea* scrollArea() const { return m_scrollArea; }

public slots:
    void releasedPencilButton(UIWidgets::PAButton* pButton);
    void paintChInDecButtonEvent(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void releasedChIncDecButton(UIWidgets::PAButton* pButton);
    void menuClearAll();
    void muteGroupMouseEvent(UIWidgets::PAWidget& widget, QMouseEvent& event, bool& returnConsumed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectButtons();
    int32_t buildGrid();
    void addPlate(int32_t cell, const ZephraChInfo& channel);
    // Every plate's channel may be changed by the user; warns and answers false otherwise.
    bool mayClearEveryPlate() const;

    Widget_MuteGroupButton* m_groupButton = nullptr;
    UIWidgets::PAButton* m_pencil = nullptr;
    UIWidgets::PAButton* m_master = nullptr;
    UIWidgets::PABase* m_grid = nullptr;
    Widget_ScrollBar* m_scrollBar = nullptr;
    UIWidgets::PALabel* m_message = nullptr;
    UIWidgets::PAScrollArea* m_scrollArea = nullptr;
    QList<Widget_ChNamePlate*> m_plates;
};

} // namespace ZEPHRA
