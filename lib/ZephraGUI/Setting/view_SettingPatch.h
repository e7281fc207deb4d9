#pragma once

#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Setting/view_AbstractSetting.h"
#include "ZephraGUI/Setting/widget_SettingPatchScrollAreaCore.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <map>
#include <vector>

namespace ModelFramework {
class IModelData;
}

namespace UIWidgets {
class PABase;
class PAButton;
class PAScrollArea;
} // namespace UIWidgets

namespace ZEPHRA {

class Widget_PatchPlate;
class Widget_SettingPatchScrollAreaPatchPlate;

// `count` consecutive targets of a patch strip: channels or ports of `kind` from `firstNumber`,
// addressed by `format` with "%0" the number; an item of the strip's skip kind only holds cells.
struct SettingPatchStripItem {
    int32_t kind;
    int32_t firstNumber;
    int32_t count;
    uint8_t spare;
    uint8_t enabled;
    const char* format;
};

// The targets of one PATCH page.
struct SettingPatchStripList {
    // 0 channels, 1 ports.
    int32_t listKind;
    // Holds the selected cell.
    const char* parameterName;
    int32_t firstPlateTag;
    int32_t firstLabelTag;
    const SettingPatchStripItem* items;
    int32_t skipKind;
    int32_t itemCount;
};

// "View_SettingPatch", the PATCH screen: the INPUT page patches a source to each input, stereo
// input and effect return channel, the OUTPUT page a signal to each output port. A strip of
// targets at the bottom selects the target ("#SEL_INPUTPORT" / "#SEL_OUTPUTPORT"), the source
// grid above shows and changes its patch (confirmed as the console's preference asks), NONE
// clears it. Tab and targets live in the console status, so the screen reopens on them. GUI
// thread only.
class View_SettingPatch : public View_AbstractSetting {
    Q_OBJECT
public:
    enum Tab : int32_t { InputTab = 0, OutputTab = 1, NoTab = 3 };

    View_SettingPatch(UIWidgets::ViewInfo* viewInfo, QWidget* parent);
    ~View_SettingPatch() override;

    bool evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter) override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventRefresh() override;
    int32_t eventClose() override;
    bool hasContextMenu() const override;
    int32_t title(QString& text) const override;
    int32_t bookmarkProperties(QVariantMap& properties) const override;
    int32_t setDefaultFocus() override;

    int32_t currentTab() const { return m_currentTab; }
    const QString& inputTarget() const { return m_input.target; }
    const QString& outputTarget() const { return m_output.target; }
    Widget_SettingPatchScrollAreaPatchPlate* grid(int32_t tab) const;
    UIWidgets::PAScrollArea* stripArea(int32_t tab) const;
    // Every patch plate of the page: the grid's, then the strip's.
    const QList<Widget_PatchPlate*>& plates(int32_t tab) const;
    const QList<Widget_PatchPlate*>& stripPlates(int32_t tab) const;
    UIWidgets::PAButton* noneButton() const { return m_none; }
    bool isMeterTimerRunning() const { return m_timer != 0; }

public slots:
    void menuSelectInput();
    void menuSelectUSB();
    void menuSelectDante();
    void menuClearAll();
    void menuDefault();
    void delegateModelValueChanged(
        UIWidgets::PAWidget& widget, uint32_t modelNo, const ModelFramework::IModelData& model, bool& isConsumed);
    void confirmStateChangeEvent(UIWidgets::PAButton* pButton, bool& returnConsumed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    struct Page {
        UIWidgets::PABase* page = nullptr;
        Widget_SettingPatchScrollAreaPatchPlate* grid = nullptr;
        UIWidgets::PAScrollArea* stripArea = nullptr;
        UIWidgets::PABase* stripContent = nullptr;
        QList<Widget_PatchPlate*> plates;
        QList<Widget_PatchPlate*> stripPlates;
        QString target;
        const SettingPatchStripList* strip = nullptr;
    };

    void chooseLists(int32_t mixerType);
    void buildPage(Page& page, int32_t pageTag, int32_t gridTag, int32_t stripTag, const SettingPatchPlateList& sources,
        const SettingPatchStripList& strip);
    int32_t buildStrip(Page& page, const SettingPatchStripList& list);
    void addStripShades(Page& page);
    void buildMenu(int32_t mixerType);

    void selectTargetOfChannel();
    void followTab();
    void followTarget(Page& page, uint32_t slot);
    int32_t updateStripAlias(uint32_t slot, QString& target, const SettingPatchStripList& list);
    void rebindNoneButton();
    void showCurrentTab();
    void showStripSources(const Page& page);
    void scrollStripTo(const Page& page, uint32_t slot);
    void invalidatePlates(const Page& page);
    void updateMenu();
    void selectFromProperties(const QVariantMap& properties, const char* numberKey, const Page& page, uint32_t slot);
    const Page* pageOfTab() const;

    Page m_input;
    Page m_output;
    UIWidgets::PAButton* m_none = nullptr;
    int32_t m_currentTab = NoTab;
    int m_timer = 0;
    int32_t m_mixerType = 0;
    std::map<ZephraChInfo, int32_t> m_cellOfChannel;
    std::vector<SettingPatchPlateItem> m_outputSources;
    SettingPatchPlateList m_inputGrid {};
    SettingPatchPlateList m_outputGrid {};
};

} // namespace ZEPHRA
