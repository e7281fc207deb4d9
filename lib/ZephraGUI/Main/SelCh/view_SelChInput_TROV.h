#pragma once

#include "ZephraGUI/Common/widget_Meter.h"
#include "ZephraGUI/Main/SelCh/view_AbstractSelCh.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraMMS/ZephraMMSLinkControl.h"

#include <QPoint>
#include <QString>

#include <array>
#include <cstdint>

class QPaintEvent;
class QTouchEvent;

namespace UIWidgets {
class PAButton;
}

namespace ZEPHRA {

class Widget_FocusableLabel;

// The full-page "INPUT" view of the selected channel, or of both sides of its stereo pair (the
// lower-numbered on the left): patched source, head-amp or digital gain, +48V, phase, tuning and
// level meters and the Dante state per side, and the pair's Gain Unlink. GUI thread only.
class View_SelChInput_TROV : public View_AbstractSelCh {
    Q_OBJECT
public:
    // The tuning meter: one lit segment for the band the level falls in.
    class InputTuner : public Widget_Meter {
    public:
        struct Segment {
            const char* image;
            int32_t x;
        };
        explicit InputTuner(QWidget* parent);
        // Null image below -60 dB.
        static Segment segmentFor(int32_t level);

    protected:
        void paintEvent(QPaintEvent* event) override;
    };

    enum Slot : uint32_t {
        SlotLeftPatch = 1,
        SlotRightPatch = 2,
        SlotRelation = 3,
        SlotLeftHeadAmp = 4,
        SlotRightHeadAmp = 5,
        SlotLeftDanteStatus = 6,
        SlotRightDanteStatus = 7,
        SlotDanteSync = 10,
    };
    enum Side : int32_t { Alone = 0, RightSide = 1, LeftSide = 2 };
    enum DanteState : int32_t { DanteFine = 0, DanteOffline = 1, DanteError = 2 };
    static constexpr int32_t kGainUnlinkTag = 13;
    static constexpr int32_t kColumnCount = 3;

    View_SelChInput_TROV(UIWidgets::ViewInfo* viewInfo, QWidget* parent);
    ~View_SelChInput_TROV() override;

    bool evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter) override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventRefresh() override;
    int32_t eventClose() override;
    int32_t eventNotify(const QVariantMap& properties) override;
    int32_t title(QString& text) const override;
    int32_t setDefaultFocus() override;
    int32_t setFocusIfTop(QWidget* widget) override;

    // Entry 0 the view's channel, 1 the left (or only) side, 2 the right side of a pair.
    const ZephraChInfo& entry(int32_t index) const { return m_entries[size_t(index)]; }
    int32_t side() const;
    bool hasHeadAmp(int32_t column) const { return m_columns[size_t(column)].headAmp; }
    int32_t danteState(int32_t column) const { return m_columns[size_t(column)].dante; }
    InputTuner* tuner(int32_t column) const { return m_tuners[size_t(column)]; }
    UIWidgets::PAWidget* findByTag(int32_t tag) const;
    UIWidgets::PAButton* gainUnlinkButton() const { return m_gainUnlink; }

public slots:
    void paintBaseBackground(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void paintButtonInput(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void releaseFocusLabelEvent(ZEPHRA::Widget_FocusableLabel* label);
    void pressedButtonGainUnlink(UIWidgets::PAButton* button);
    void releasedButtonGainUnlink(UIWidgets::PAButton* button);
    void releasedButtonGainUnlinkEditor(UIWidgets::PAButton* button);
    void pressedButtonInput(UIWidgets::PAButton* button);
    void touchGainSlider(UIWidgets::PAWidget& widget, QTouchEvent& event, bool& returnConsumed);

private:
    struct Column {
        QString channelAddress;
        QString patchAddress;
        bool headAmp = false;
        int32_t dante = DanteFine;
    };
    UIWidgets::PAWidget* contentsBase(const char* name) const;
    ZephraChInfo partnerOf(const ZephraChInfo& channel);
    int32_t updateChannels();
    int32_t bindDanteStatus();
    void computeColumns();
    int32_t refreshContents();
    int32_t updatePatchButtons();
    void showColumnBases();
    void updateGainUnlinkVisibility();
    int32_t writeGainUnlink(int32_t value);
    // A Gain Unlink that was on before a selection change: carried to the partner or let go.
    void followSelectionWithGainUnlink(bool wasOn);
    // "InputChannel:n", "StInChannel:n" or "FxRtnChannel:n"; empty for other kinds.
    static QString gainLinkNode(const ZephraChInfo& channel);
    void restoreFocus();
    void createTuners();
    void deleteTuners();
    void setMeterSource(Widget_Meter& meter, int32_t column, int32_t point);
    // The column of the view channel's own side: 0 alone, 1 left, 2 right.
    int32_t ownColumn() const;

    MMSFUNC::FieldCollectionForPZ m_fields;
    ZephraMMSLinkControl m_linkControl;
    std::array<ZephraChInfo, kColumnCount> m_entries;
    std::array<Column, kColumnCount> m_columns;
    std::array<InputTuner*, kColumnCount> m_tuners {};
    ZephraChInfo m_gainUnlinkChannel;
    UIWidgets::PAButton* m_gainUnlink = nullptr;
    bool m_editor = false;
    bool m_open = false;
    int32_t m_sideRequest = -1;
};

} // namespace ZEPHRA
