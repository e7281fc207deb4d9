#pragma once

#include "ZephraGUI/ZephraEffectType.h"

#include "ZephraCore/ZephraChInfo.h"

#include "UI/GUISystem/gui_PAWidget.h"

#include <QString>

#include <cstdint>
#include <vector>

class QMouseEvent;
class QPaintEvent;

namespace UIWidgets {
class PAButton;
class PALabel;
class PAScrollArea;
}

namespace ZEPHRA {

class Widget_FocusableLabel;

// The parameter page of one effect (effect rack or insert effect): the header with the effect's
// icon, names and safe buttons, the tempo group of the delay and modulation types, and the
// effect's parameters on pages 500 pixels wide in a paged scroll area with one tab per page.
// The host sets the model node that "$" names resolve against and resolves "#SEL_FX" and
// "#SEL_MSAFE_FXTYPE". GUI thread only.
class Widget_Fx : public UIWidgets::PAWidget {
    Q_OBJECT
public:
    static constexpr int32_t kTag = 400;
    // What effectTypeOfName answers for a name that is no effect type.
    static constexpr int32_t kUnknownEffectType = 19;

    Widget_Fx(QWidget* parent, uint32_t effectType, int32_t x, int32_t y, int32_t width, int32_t height,
        EffectType::KindEnum kind, uint32_t effectId, const ZephraChInfo& channel);
    ~Widget_Fx() override;

    // The effect type whose item of the effect-type expression equals the text ignoring case;
    // kUnknownEffectType when none does or the expression cannot answer.
    static int32_t effectTypeOfName(const QString& text);
    // The object name and caption of the tab of page `index` (from 0): "1" for the first.
    static QString pageTabLabel(int32_t index);

    // (scroll offset + 250) / 500; 0 without the scroll area.
    int32_t currentPage() const;
    // Scrolls at once to page n and lights its tab alone. 0; 0x80000000 without the scroll area.
    int32_t setPage(int32_t page);
    // Lights the tab of the page shown alone. 0; 0x80000000 without the scroll area.
    int32_t updatePage();
    // The widget or a widget below it has the keyboard focus.
    bool containsFocus() const;
    // Focuses the top-left enabled, visible slider of the shown page. 0; 0x80000000 when none
    // qualifies or without the scroll area.
    int32_t focusFirstSliderOfPage();

    // Shows the effect's background, bypassed or active, or "not available" for an unknown type.
    // 0; 0x80000000 without the background panel, with slot 1 unbound or for an unknown type.
    int32_t updateBackground();
    // Enables the BPM labels while "$SyncOn" is on. 0; 0x80000000 while slot 2 is unbound.
    int32_t updateTempoLabels();

    uint32_t effectType() const { return m_effectType; }
    int32_t pageCount() const { return m_pageCount; }
    const std::vector<UIWidgets::PAButton*>& pageTabs() const { return m_pageTabs; }
    UIWidgets::PAScrollArea* scrollArea() const { return m_scrollArea; }

    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;

signals:
    void pageChanged();

public slots:
    void paintBaseNote(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void mouseEventEffectTypeLabel(UIWidgets::PAWidget& widget, QMouseEvent& event, bool& returnConsumed);
    void paintLabelBPMVAlue(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void releaseJumpButton(UIWidgets::PAButton* pButton);
    // Opens the delay-time entry page for the label's parameter; refused without the right to
    // change the channel's effect. Hosts that offer the entry connect a focusable label's
    // releasedOnFocus to it.
    void releasedDelayTime(ZEPHRA::Widget_FocusableLabel* pLabel);

private:
    // Builds the joined layout of the effect type; answers the page count.
    int32_t buildLayout();
    void createPageTabs(int32_t pageCount);
    void connectNoteBases();
    void setUpTempoLabels();

    uint32_t m_effectType;
    std::vector<UIWidgets::PAButton*> m_pageTabs;
    UIWidgets::PAScrollArea* m_scrollArea = nullptr;
    UIWidgets::PALabel* m_labelBPM = nullptr;
    UIWidgets::PALabel* m_labelBPMValue = nullptr;
    EffectType::KindEnum m_kind;
    uint32_t m_effectId;
    ZephraChInfo m_channel;
    int32_t m_pageCount = 0;
};

} // namespace ZEPHRA
