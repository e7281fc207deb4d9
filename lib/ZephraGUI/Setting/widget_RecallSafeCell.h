#pragma once

#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PATableCell.h"

#include <QString>

#include <cstdint>
#include <memory>

class QPaintEvent;
class QPixmap;

namespace UIWidgets {
class PAButton;
} // namespace UIWidgets

namespace ZEPHRA {

// One row of the recall-safe table: which channel (its word index in the safe settings and its
// number) and the masks of its columns in column order. 0x4000 marks the "WithSend" column,
// 0x8000 a column without a button in this row, mask 0 the "all groups" column.
struct RecallSafeRowInfo {
    static constexpr uint32_t kWithSend = 0x4000;
    static constexpr uint32_t kNoButton = 0x8000;

    int32_t channelWord;
    int32_t number;
    const uint32_t* masks;
    int32_t maskCount;
    int32_t stereo;
};

// "/Setup/RecallSafe:0/PZ:0/" + the row's channel part + `leaf`; the part is empty for an
// unknown channel word.
QString recallSafePath(const RecallSafeRowInfo& row, const char* leaf);

// One row of the RECALL SAFE table: the channel plate, the channel's SAFE switch and one button
// per column. Its children bind absolute paths only: the alias hook stops here. GUI thread only.
class Widget_RecallSafeCell : public UIWidgets::PATableCell {
    Q_OBJECT
public:
    static constexpr int32_t kWidth = 713;
    static constexpr int32_t kHeight = 49;

    // The channel plate: icon in the channel colour, label and name, drawn into a cached image
    // that is redrawn when marked dirty.
    class WidgetChID : public UIWidgets::PABase {
    public:
        WidgetChID(QWidget* parent, int32_t channelWord, int32_t number);
        ~WidgetChID() override;
        int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
        // Marks the cached image stale and repaints. 0.
        int32_t invalidate();
        bool isDirty() const { return m_dirty; }
        // The kind and number text of the plate ("CH3", "ST IN", "MIX 1/2" ...).
        QString labelText() const;

    protected:
        void paintEvent(QPaintEvent* event) override;
        void showEvent(QShowEvent* event) override;

    private:
        void paintContent(QPainter& painter);

        int32_t m_channelWord;
        int32_t m_number;
        std::unique_ptr<QPixmap> m_cache;
        bool m_dirty = true;
    };

    Widget_RecallSafeCell(QWidget* parent, int32_t row, const RecallSafeRowInfo& record);

    int32_t row() const { return m_row; }
    const RecallSafeRowInfo& record() const { return m_record; }
    WidgetChID* plate() const { return m_plate; }
    bool evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter) override;

signals:
    void pressedCell(UIWidgets::PAButton* pButton);

public slots:
    void paintBase(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);

private:
    void buildFields(UIWidgets::PABase& base);
    void addButtons();

    int32_t m_row;
    RecallSafeRowInfo m_record;
    WidgetChID* m_plate = nullptr;
};

} // namespace ZEPHRA
