#pragma once

#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Setting/view_AbstractUserSetting.h"

#include <QList>
#include <QString>

#include <cstdint>

namespace ModelFramework {
class IModelData;
}

namespace UIWidgets {
class PABase;
class PAButton;
class PAScrollArea;
} // namespace UIWidgets

namespace ZEPHRA {

class Widget_ChNamePlate;
class Widget_ScrollBar;
struct SettingFaderBankLayout;

// "View_SettingFaderBank", the CUSTOM FADER BANK screen: which channel each strip of the two
// custom fader banks and each layer's MAIN strip shows. A tab chooses the layer (CUSTOM1,
// CUSTOM2, MIXER MAIN, REMOTE MAIN), a strip of fader plates the strip, the grid of channels its
// source. Tab and selected faders live in the console status. GUI thread only.
class View_SettingFaderBank : public View_AbstractUserSetting {
    Q_OBJECT
public:
    static constexpr uint32_t kSelectedFaderSlot = 1;
    static constexpr uint32_t kTabSlot = 2;
    static constexpr uint32_t kUserSlot = 3;
    static constexpr uint32_t kMasterSlot = 4;
    static constexpr uint32_t kFirstFaderSlot = 5;
    static constexpr int32_t kFirstFaderTag = 201;
    static constexpr int32_t kCustomFaderBankRight = 19;

    View_SettingFaderBank(UIWidgets::ViewInfo* viewInfo, QWidget* parent);
    ~View_SettingFaderBank() override;

    bool evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter) override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventRefresh() override;
    bool hasContextMenu() const override;
    int32_t title(QString& text) const override;
    int32_t bookmarkProperties(QVariantMap& properties) const override;
    int32_t setDefaultFocus() override;

    int32_t faderCount() const { return m_faders; }
    int32_t tab() const { return m_tab; }
    int32_t mainIndex() const { return m_main; }
    const QList<Widget_ChNamePlate*>& gridPlates() const { return m_gridPlates; }
    const QList<Widget_ChNamePlate*>& faderPlates() const { return m_faderPlates; }
    Widget_ChNamePlate* masterPlate() const { return m_masterPlate; }
    UIWidgets::PAScrollArea* faderArea() const { return m_faderArea; }
    UIWidgets::PAScrollArea* masterArea() const { return m_masterArea; }
    UIWidgets::PAScrollArea* gridArea() const { return m_gridArea; }
    // The plate of the channel kind's first cell; null when the grid has none.
    Widget_ChNamePlate* gridPlateOfKind(int32_t kind) const;
    // The source of fader `fader` of the tab's custom bank; 0 when it cannot be read.
    uint32_t readFaderSource(int32_t fader);

public slots:
    void stateChangedButtonChannel(UIWidgets::PAButton* pButton);
    void menuClearBank();
    void menuDefault();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int32_t buildGrid();
    int32_t buildFaders();
    int32_t buildMaster();
    void updateTab();
    void refreshPlates();
    void updateMenuEnabled();
    void scrollToCurrent();
    void showMainPlate();
    void rollOut();
    void openConfirmation(QVariantMap properties);
    int32_t selectedFader() const;
    int32_t customBank() const;
    QString masterSource() const;
    QString faderSource(int32_t bank, int32_t fader) const;
    void watch(QObject* object);

    const SettingFaderBankLayout* m_layout = nullptr;
    UIWidgets::PAScrollArea* m_gridArea = nullptr;
    UIWidgets::PAScrollArea* m_faderArea = nullptr;
    UIWidgets::PAScrollArea* m_masterArea = nullptr;
    Widget_ScrollBar* m_scrollBar = nullptr;
    UIWidgets::PABase* m_gridPanel = nullptr;
    UIWidgets::PABase* m_faderPanel = nullptr;
    UIWidgets::PABase* m_masterPanel = nullptr;
    int32_t m_faders = 0;
    int32_t m_main = 0;
    int32_t m_tab = 1;
    QList<Widget_ChNamePlate*> m_namePlates;
    QList<Widget_ChNamePlate*> m_gridPlates;
    QList<Widget_ChNamePlate*> m_faderPlates;
    Widget_ChNamePlate* m_masterPlate = nullptr;
    QList<QObject*> m_watched;
};

} // namespace ZEPHRA
