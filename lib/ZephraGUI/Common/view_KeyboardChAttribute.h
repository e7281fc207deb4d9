#pragma once

#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Common/util_ChannelLabelTables.h"
#include "ZephraGUI/Common/util_KeyboardPageWiring.h"
#include "ZephraGUI/Common/view_AbstractIncoming.h"

#include <QMap>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class QEvent;
class QPaintEvent;

namespace UIWidgets {
class PABase;
class PAButton;
class PAScrollArea;
class PAWidget;
} // namespace UIWidgets

namespace ZEPHRA {

class Widget_ChNamePlate;
class Widget_LineEdit;
class Widget_PopupMenu;
class Widget_ScrollBar;
class Widget_SoftKeyboard;

// "View_KeyboardChAttribute": the label of the console's selected channel (name, colour, icon and
// category), every change written at once. Follows the selected channel, steps it with its arrow
// buttons (never onto a monitor channel) and closes when the selection cannot be edited here or
// fader bank 6 is chosen. Below the top panel it shows the icon list, the colour buttons or the
// keyboard. One instance serves every opening. GUI thread only.
class View_KeyboardChAttribute : public View_AbstractIncoming {
    Q_OBJECT
public:
    enum PanelMode : uint8_t { kIconPanel = 0, kColorPanel = 1, kKeyboardPanel = 2, kNoPanel = 255 };
    static constexpr int32_t kNameLength = 8;
    // Icon buttons carry this plus their position in the list as tag.
    static constexpr int32_t kFirstIconTag = 1000;
    static constexpr int32_t kFirstSampleNameTag = 205;

    View_KeyboardChAttribute(UIWidgets::ViewInfo* viewInfo, QWidget* parent);
    ~View_KeyboardChAttribute() override;

    bool event(QEvent* event) override;
    bool evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter) override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventRefresh() override;
    int32_t setDefaultFocus() override;

    // Hides the shown lower panel and shows the one of `mode`; the default focus follows unless
    // `keepFocus`.
    void showPanel(uint8_t mode, bool keepFocus);
    // The selected channel becomes the page channel when it is valid and no monitor channel. 0;
    // 0x80000000 (page channel kept) otherwise.
    int32_t takeSelectedChannel();
    void updateNameText();
    // Shows the stored category (the first row for an unknown one); `scroll` moves the icon list to
    // its group.
    void updateCategory(bool scroll);
    // Null when the channel's category cannot be read.
    Widget_PopupMenu* createCategoryPopup();
    // The sample names of the channel's icon on buttons 205 to 209; an unknown icon leaves them.
    void updateSampleNames();
    void scrollToGroup(int32_t group);
    void scrollToCurrentIcon();

    uint8_t panelMode() const { return m_panelMode; }
    const ZephraChInfo& pageChannel() const { return m_channel; }
    Widget_LineEdit* nameBox() const { return m_nameBox; }
    Widget_SoftKeyboard* keyboard() const { return m_keyboard; }
    UIWidgets::PAScrollArea* iconTable() const { return m_iconTable; }
    UIWidgets::PABase* iconContent() const { return m_iconContent; }
    // The category list last opened; null when none.
    Widget_PopupMenu* categoryPopup() const;
    // The y of each group's first row in the list content.
    const QMap<int32_t, int32_t>& groupRows() const { return m_groupRows; }

public slots:
    void pressedIconButton(UIWidgets::PAButton* pButton);
    void releasedChIncDecButton(UIWidgets::PAButton* pButton);
    void releasedModeButton(UIWidgets::PAButton* pButton);
    void releaseButtonPopupCategory(UIWidgets::PAButton* pButton);
    void selectPopupMenuCategory(int32_t selectedIndex);
    void forcusInLineEdit(Widget_LineEdit* pLineEdit);
    void releaseButtonSampleName(UIWidgets::PAButton* pButton);
    void paintIconViewEvent(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void paintColorViewEvent(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void paintChInDecButtonEvent(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void paintSelColorButton(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void paintSelIconButton(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void paintIconButtons(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void paintIconListBase(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void paintBtnCategoryPopupMeunuEvent(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void textChangedEvent(const QString& text);

private:
    struct IconRecord {
        const ChannelIconRow* row;
        // Grey (not selected) and white (selected) list images.
        std::array<QPixmap, 2> listImages;
        // The icon mode button's images: panel hidden, panel shown; made when first drawn.
        std::array<QPixmap, 2> modeImages;
    };

    void buildTopPanel();
    void buildIconPanel();
    void buildColorPanel();
    void buildKeyboard();
    void buildIconList(UIWidgets::PABase& content);
    UIWidgets::PAButton* addIconCell(UIWidgets::PABase& content, const QPoint& at, int32_t position);
    QWidget* panelOf(uint8_t mode) const;
    // The text of a string slot; empty when unbound or no text.
    QString slotText(uint32_t slot) const;
    int32_t writeText(const QString& text, uint32_t slot, bool utf8);
    // The record of the channel's icon; null for an icon not in the list.
    IconRecord* currentIconRecord();
    const IconRecord* recordOfTag(int32_t tag) const;
    void closePage();
    void paintModeButtonFace(QPainter& painter, const UIWidgets::PAWidget& button, bool panelShown) const;

    UIWidgets::PABase* m_topPanel = nullptr;
    QWidget* m_currentPanel = nullptr;
    UIWidgets::PABase* m_iconPanel = nullptr;
    UIWidgets::PABase* m_colorPanel = nullptr;
    bool m_updatingName = false;
    Widget_ChNamePlate* m_namePlate = nullptr;
    Widget_LineEdit* m_nameBox = nullptr;
    UIWidgets::PAButton* m_colorModeButton = nullptr;
    UIWidgets::PAButton* m_iconModeButton = nullptr;
    UIWidgets::PAButton* m_categoryButton = nullptr;
    QPointer<Widget_PopupMenu> m_categoryPopup;
    Widget_SoftKeyboard* m_keyboard = nullptr;
    KeyboardPageWiring m_wiring { *this };
    uint8_t m_panelMode = kNoPanel;
    ZephraChInfo m_channel { -1, -1, 0 };

    UIWidgets::PAScrollArea* m_iconTable = nullptr;
    Widget_ScrollBar* m_scrollBar = nullptr;
    UIWidgets::PABase* m_iconContent = nullptr;
    std::vector<IconRecord> m_icons;
    QMap<QString, size_t> m_iconsByName;
    QMap<int32_t, int32_t> m_groupRows;
    // Set while a mouse event of the page is re-sent to the icon table.
    bool m_forwardingMouse = false;
};

} // namespace ZEPHRA
