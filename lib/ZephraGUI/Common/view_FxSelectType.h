#pragma once

#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Common/view_AbstractIncoming.h"
#include "ZephraGUI/ZephraWidgetRecord.h"

#include "FxAPI/fxapi_FxModelAccess.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

class QPaintEvent;

namespace UIWidgets {
class PABase;
class PAButton;
class PAScrollArea;
class PAWidget;
} // namespace UIWidgets

namespace ZEPHRA {

class Widget_ScrollBar;

// The pop-in on which the user picks the type of one effect slot (a system effect or an insert
// effect): a scrolling grid of type buttons that marks the slot's current type. A pick writes the
// type's plugin name to the slot, resets the slot to the type's defaults and closes the picker.
// A recall or a change of the selected channel closes it too. GUI thread only.
class View_FxSelectType : public View_AbstractIncoming {
    Q_OBJECT
public:
    // Kind before the first opening: none of the four slot kinds.
    static constexpr int32_t kNoKind = 5;
    // Type buttons carry this plus their effect type as tag.
    static constexpr int32_t kFirstTypeTag = 999;
    static constexpr int32_t kCellWidth = 154;
    static constexpr int32_t kCellHeight = 108;
    static constexpr int32_t kTypeCount = 18;
    // "_FxKind", "_FxId" or "_ChInfo" missing or out of range.
    static constexpr int32_t kResultBadProperty = static_cast<int32_t>(0x80000006);

    View_FxSelectType(UIWidgets::ViewInfo* viewInfo, QWidget* parent);
    ~View_FxSelectType() override;

    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventClosed() override;
    int32_t eventNotify(const QVariantMap& properties) override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    bool evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter) override;
    int32_t setDefaultFocus() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    int32_t effectKind() const { return m_kind; }
    uint32_t fxId() const { return m_fxId; }
    const ZephraChInfo& channel() const { return m_channel; }
    // The grid rows of the opened slot: the row of its last type, 1 without an arrangement.
    int32_t typeRowCount() const;
    // Shows the effect's plugin name as the chosen type and answers it; empty when either
    // plugin-name slot is unbound.
    QString currentPluginName();
    void setTypeButtonsClickable(bool clickable);
    // Deletes the type buttons and the table they were built from.
    void clearTypeButtons();

public slots:
    void releaseButton(UIWidgets::PAButton* pButton);
    void paintButton(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void delayClose();

private:
    // The 28 cells of the opened slot's arrangement (type index, or 19 for an empty cell); null
    // when the slot has none.
    const uint8_t* arrangementRow() const;
    bool isTypeAvailable(int32_t type) const;
    // The cell of the type in the arrangement; -1 when it has none.
    int32_t cellOfType(int32_t type) const;
    // 0; 0x80000000 (nothing kept) when a name could not be copied.
    int32_t buildTypeTable();
    void buildTypeButtons(int32_t pressDelay);
    // Grows the content for the rows and attaches the scroll bar when they do not fit; answers
    // the press delay the buttons take.
    int32_t fitContent(int32_t rows);
    // Row 0, or the type's row in the middle when it lies below the window.
    void scrollToType(int32_t type);
    std::vector<UIWidgets::PAButton*> typeButtons() const;

    int32_t m_kind = kNoKind;
    uint32_t m_fxId = 0;
    ZephraChInfo m_channel;
    FXAPI::FxModelAccess m_fxAccess;
    UIWidgets::PAScrollArea* m_scrollArea = nullptr;
    UIWidgets::PABase* m_contents = nullptr;
    Widget_ScrollBar* m_scrollBar = nullptr;
    // The generated type table, only while open.
    std::vector<QByteArray> m_typeNames;
    std::vector<UIWidgets::PAButtonProperty> m_typeBlocks;
    std::vector<ZephraWidgetRecord> m_typeRecords;
};

} // namespace ZEPHRA
