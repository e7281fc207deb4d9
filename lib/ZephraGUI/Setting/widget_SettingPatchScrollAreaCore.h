#pragma once

#include "UI/GUISystem/gui_PAWidget.h"

#include <QList>
#include <QString>

#include <cstdint>

namespace UIWidgets {
class PABase;
class PAButton;
class PAScrollArea;
} // namespace UIWidgets

namespace ZEPHRA {

class Widget_AbstractPlate;
class Widget_ScrollBar;
class ZephraWidgetFactory;
struct Widget_ScrollBarProperty;

// `count` consecutive cells of a patch grid: patch points (special, kind, unit, sub, first + k)
// or ports (kind, unit 0, first + k).
struct SettingPatchPlateItem {
    int32_t special;
    int32_t kind;
    int32_t unit;
    int32_t sub;
    int32_t firstNumber;
    int32_t count;
    int32_t enabled;
};

// The static content of a patch grid.
struct SettingPatchPlateList {
    // 1: every plate binds `parameterName`; 0: each binds its own source's patch.
    int32_t fixedName;
    const char* parameterName;
    int32_t areaHeight;
    int32_t firstTag;
    // Patch grid: the kind whose plate writes 0; port grid: the kind of an empty cell.
    int32_t specialKind;
    const SettingPatchPlateItem* items;
    int32_t itemCount;
};

// A scrolling grid of plates, eight to a row, for the channel patch screens: the grid lays out
// and frames the cells, scrolls the current plate into view and resolves "#SEL_SELCT" to the
// selected channel. The owning view confirms each plate's write (connectPlates); the grid itself
// refuses a lit plate's off-value, which must never reach a packed patch source. The variants
// build the plates. GUI thread only.
class Widget_SettingPatchScrollAreaCore : public UIWidgets::PAWidget {
    Q_OBJECT
public:
    static constexpr int32_t kColumns = 8;
    static constexpr int32_t kCellWidth = 81;
    static constexpr int32_t kCellHeight = 56;
    static constexpr int32_t kPlateWidth = 78;
    static constexpr int32_t kPlateHeight = 53;
    static constexpr int32_t kWidth = 672;
    static constexpr int32_t kAreaWidth = 645;

    ~Widget_SettingPatchScrollAreaCore() override;

    // Both: the new state, then showCurrentPlate.
    int32_t selectValue(int32_t value);
    int32_t selectChannel(const QString& address);
    // Rebinds every slot, scrolls the current plate into view and, while the enclosing view is on
    // top, focuses the scroll area. 0.
    int32_t showCurrentPlate();
    // Scrolls so that the plate is in view (the rule of the patch screens). 0; 0x80000000
    // without a plate or scroll area.
    int32_t scrollToPlate(QWidget* plate);
    // Connects every plate's model-change delegate and confirmation to the view's slots of the
    // same names ("delegateModelValueChanged", "confirmStateChangeEvent"). 0; 0x80000000 for no
    // grid or view.
    static int32_t connectPlates(Widget_SettingPatchScrollAreaCore* grid, QObject* view);
    // Repaints the meter of every plate that has one. 0.
    int32_t updateMeters();
    // Marks every plate stale. 0.
    int32_t invalidatePlates();
    // A plate of a console plate type under `parent`, clickable, taking no focus; null when the
    // factory made none.
    // The block of the grids' vertical scroll bars (buddy attached after building).
    static const Widget_ScrollBarProperty& scrollBarBlock();
    static Widget_AbstractPlate* makePlate(
        ZephraWidgetFactory& factory, QWidget* parent, uint32_t type, const char* name, const void* block);

    bool evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter) override;

    virtual int32_t setSelectedValue(int32_t value) = 0;
    virtual int32_t setSelectedChannel(const QString& address) = 0;
    // Null when none is on.
    virtual Widget_AbstractPlate* currentPlate() const = 0;

    const QList<Widget_AbstractPlate*>& plates() const { return m_plates; }
    int32_t selectedValue() const { return m_selectedValue; }
    const QString& selectedChannel() const { return m_channel; }
    UIWidgets::PAScrollArea* scrollArea() const { return m_scrollArea; }
    Widget_ScrollBar* scrollBar() const { return m_scrollBar; }
    UIWidgets::PABase* content() const { return m_content; }
    // The cells laid out, empty ones included.
    int32_t cellCount() const { return m_cells; }
    const QString& confirmationTitle() const { return m_title; }
    const QString& confirmationMessage() const { return m_message; }

public slots:
    void refuseOffValue(UIWidgets::PAButton* pButton, bool& returnConsumed);

protected:
    Widget_SettingPatchScrollAreaCore(QWidget* parent, const QString& title, const QString& message);

    // Run by the variant's constructor once its object name is set: the layout, the plates
    // (buildPlates), the scrolling and the plate list.
    void construct(const SettingPatchPlateList& list);
    // Builds the list's plates, counting cells (empty ones included) in `cell`. 0; 0x80000000
    // for a list without items or a plate the factory did not make (the plates built so far
    // stay).
    int32_t buildPlates(ZephraWidgetFactory& factory, const SettingPatchPlateList& list, int32_t& cell);
    // Whether the cells of the item hold no plate.
    virtual bool isEmptyItem(const SettingPatchPlateList& list, const SettingPatchPlateItem& item) const = 0;
    // The plate of cell `offset` of the item, tagged, bound and enabled; null when none was made.
    virtual Widget_AbstractPlate* buildCellPlate(ZephraWidgetFactory& factory, const SettingPatchPlateList& list,
        const SettingPatchPlateItem& item, int32_t offset)
        = 0;
    // A plate of the type built into the content; null when the factory made none.
    Widget_AbstractPlate* buildPlate(ZephraWidgetFactory& factory, uint32_t type, const char* name, const void* block);

    void storeSelectedValue(int32_t value) { m_selectedValue = value; }
    void storeSelectedChannel(const QString& address) { m_channel = address; }

    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    int32_t buildLayout(const SettingPatchPlateList& list);
    void layoutPlates(const SettingPatchPlateList& list);
    // A plate into its cell (geometry, first corners), an empty cell, and the last corners once
    // every cell is counted.
    void placePlate(Widget_AbstractPlate& plate, int32_t cell);
    void skipCell(int32_t cell);
    void finishCorners(int32_t cells);

    Widget_ScrollBar* m_scrollBar = nullptr;
    UIWidgets::PAScrollArea* m_scrollArea = nullptr;
    UIWidgets::PABase* m_content = nullptr;
    QString m_channel;
    QString m_title;
    QString m_message;
    QList<Widget_AbstractPlate*> m_plates;
    int32_t m_selectedValue = 0;
    int32_t m_cells = 0;
    Widget_AbstractPlate* m_rowStart = nullptr;
    Widget_AbstractPlate* m_lastPlate = nullptr;
};

} // namespace ZEPHRA
