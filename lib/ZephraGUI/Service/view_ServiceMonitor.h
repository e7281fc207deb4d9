/*
 * Declares the two-page cue/monitor and oscillator view together with the slot numbers that tie it
 * to its parameters. Overrides called by the framework and slots called by widgets both end in the
 * private update functions, which work on the page, popup and grid pointers kept here. Those
 * pointers are filled during construction and can stay null when the widget table lacks a part, so
 * users of the accessors have to check them.
 */
#pragma once

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "ZephraGUI/Service/view_AbstractService.h"
#include "ZephraMMS/ZephraMMSLinkControl.h"

#include <QList>

class KVariant;

namespace UIWidgets {
class PABase;
class PAButton;
class PAScrollArea;
class PAWidget;
} // namespace UIWidgets

namespace ZEPHRA {

class Widget_ChNamePlate;
class Widget_FocusableLabel;
class Widget_PopupMenu;
class Widget_ScrollBar;

// "View_ServiceMonitor": the CUE/MONITOR page (cue mode and points, PFL trims, monitor sources,
// delay in the preferred unit, output) and the OSCILLATOR page (mode, its parameters, output and
// the grid of channels the oscillator feeds). GUI thread only.
class View_ServiceMonitor : public View_AbstractService {
    Q_OBJECT
public:
    // The values index kSlotNames in the source file and are walked as one range by the
    // constructor. Keep them contiguous from 1, with SlotPage first and SlotWordClock last.
    enum Slot : uint32_t {
        SlotPage = 1,
        SlotCueInputPoint = 2,
        SlotCueOutputPoint = 3,
        SlotOscillatorMode = 4,
        SlotCurrentUser = 5,
        SlotDelayScale = 6,
        SlotDelayFrame = 7,
        SlotMixRelation = 8,
        SlotMatrixRelation = 9,
        SlotWordClock = 10,
    };
    static constexpr int32_t kServiceTab = 5;
    // Index of Clear All in the oscillator page's menu table, counted from 0 with the empty
    // records included.
    static constexpr int32_t kClearAllItem = 2;

    View_ServiceMonitor(UIWidgets::ViewInfo* viewInfo, QWidget* parent);
    ~View_ServiceMonitor() override;

    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventRefresh() override;
    bool hasContextMenu() const override;
    int32_t title(QString& text) const override;
    int32_t bookmarkProperties(QVariantMap& properties) const override;
    int32_t setDefaultFocus() override;
    int32_t setFocusIfTop(QWidget* widget) override;

    // Returns 3 until a valid page has been read, so do not use it as an index unchecked.
    int32_t currentPage() const { return m_page; }
    UIWidgets::PABase* cuePage() const { return m_cuePage; }
    UIWidgets::PABase* oscillatorPage() const { return m_oscillatorPage; }
    UIWidgets::PAScrollArea* gridArea() const { return m_gridArea; }
    const QList<Widget_ChNamePlate*>& plates() const { return m_plates; }
    // The burst width in seconds with one decimal ("0.5" for 500).
    static QString burstWidthText(const KVariant& value);
    // The child of a page with that tag; null when there is none.
    UIWidgets::PAWidget* pageChild(int32_t tag) const;

public slots:
    void pressPopupMenuButton(UIWidgets::PAButton* pButton);
    void releasedCueClearButton(UIWidgets::PAButton* pButton);
    void openKeyboardDelayTime(Widget_FocusableLabel* pLabel);
    void openKeyboardPLF(Widget_FocusableLabel* pLabel);
    void selectPopupMenuCuePointOutput(int32_t selectedIndex);
    void selectPopupMenuCuePointInput(int32_t selectedIndex);
    void selectPopupMenuOscMode(int32_t selectedIndex);
    void paintLabelWidth(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    // Named by string in the menu table, so a rename here must be repeated there; the compiler
    // will not notice a mismatch.
    void menuClearAll();

private:
    void replaceValueLabels();
    Widget_PopupMenu* buildPopup(UIWidgets::PAWidget* button, const char* const* texts, int32_t count);
    void buildGrid();
    int32_t updatePage();
    void updateCuePointButton(bool input);
    void updateModeDisplay();
    void updateDelayUnit();
    void updatePairs();
    void fillContextMenu();
    void updateClearAllEnabled();

    // Declared before m_link, which is given its address: members are destroyed in reverse order,
    // so the fields outlive the link control.
    MMSFUNC::FieldCollectionForPZ m_fields;
    ZephraMMSLinkControl m_link;
    UIWidgets::PABase* m_cuePage = nullptr;
    UIWidgets::PABase* m_oscillatorPage = nullptr;
    Widget_ScrollBar* m_gridBar = nullptr;
    UIWidgets::PAScrollArea* m_gridArea = nullptr;
    UIWidgets::PABase* m_gridContent = nullptr;
    Widget_PopupMenu* m_outputPopup = nullptr;
    Widget_PopupMenu* m_inputPopup = nullptr;
    Widget_PopupMenu* m_modePopup = nullptr;
    // Starts outside the valid pages 0 and 1. Until updatePage() succeeds there is no context
    // menu, and title() sets no text.
    int32_t m_page = 3;
    // Does not own the plates; they are deleted through their Qt parents.
    QList<Widget_ChNamePlate*> m_plates;
};

} // namespace ZEPHRA
