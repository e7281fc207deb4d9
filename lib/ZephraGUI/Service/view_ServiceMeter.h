#pragma once

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "ModelFramework/TempModelData.h"
#include "ZephraGUI/Service/util_MeterStrips.h"
#include "ZephraGUI/Service/view_AbstractService.h"
#include "expression/ValueInfo.h"

#include <QHash>

#include <array>
#include <memory>
#include <vector>

namespace UIWidgets {
class PABase;
class PAButton;
class PAScrollArea;
class PAWidget;
} // namespace UIWidgets

namespace ZEPHRA {

class Widget_PopupMenu;
class Widget_ScrollBar;

// "View_ServiceMeter": every channel's meter in seven blocks at three zoom levels (x1, x3, x9),
// with the metering point of each side, channel colours and names and the fader positions. A
// 60 ms timer repaints, while the view is open, the strips whose picture changed. GUI thread
// only.
class View_ServiceMeter : public View_AbstractService {
    Q_OBJECT
public:
    enum Slot : uint32_t {
        SlotPage = 0,
        SlotSelectedChannel = 1,
        SlotInputPoint = 2,
        SlotOutputPoint = 3,
        SlotFirstColour = 4,
        SlotFirstName = 12,
    };
    static constexpr int32_t kLabelRows = 8;
    static constexpr int32_t kRepaintInterval = 60;

    View_ServiceMeter(UIWidgets::ViewInfo* viewInfo, QWidget* parent);
    ~View_ServiceMeter() override;

    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventRefresh() override;
    int32_t eventClose() override;
    int32_t title(QString& text) const override;
    int32_t bookmarkProperties(QVariantMap& properties) const override;
    int32_t setDefaultFocus() override;

    int32_t currentPage() const { return m_page; }
    int32_t inputPoint() const { return m_inputPoint; }
    int32_t outputPoint() const { return m_outputPoint; }
    // The block button (tag 116 + i) of a page; null when it was not built.
    UIWidgets::PAButton* block(int32_t page, int32_t index) const;
    UIWidgets::PABase* pageWidget(int32_t page) const;
    UIWidgets::PAScrollArea* scrollArea() const { return m_scrollArea; }
    Widget_ScrollBar* scrollBar() const { return m_scrollBar; }
    // The block at the centre of the scroll area; 123 when none.
    int32_t centreBlock() const;
    bool isRepainting() const { return m_timerId != 0; }
    // What a strip of that channel paints besides its meter; null for no record.
    const MeterScreen::ChannelLook* channelLook(int32_t kind, int32_t index) const;
    // Reads the channel's fader into its record; false when it cannot be read.
    bool readFader(int32_t kind, int32_t index);

public slots:
    void releaseButtonInput(UIWidgets::PAButton* pButton);
    void releaseButtonOutput(UIWidgets::PAButton* pButton);
    void selectedOutput(int32_t selectedIndex);
    void selectedInput(int32_t selectedIndex);
    void releaseButtonMeter(UIWidgets::PAButton* pButton);
    void paintEvnentMeterBlock(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    struct ChannelRecord {
        MeterScreen::ChannelLook look;
        ModelFramework::TempModelData fadingOn;
        ModelFramework::TempModelData fader;
        ModelFramework::TempModelData fading;
        // The ranges of the fader and the fading level, read when bound: every tick reads the
        // values alone.
        Expression::ValueInfo faderRange;
        Expression::ValueInfo fadingRange;
    };

    int32_t buildControls();
    void buildPages();
    void buildBlocks(int32_t page);
    void buildPointPopups();
    Widget_PopupMenu* buildPointPopup(UIWidgets::PAButton* button, int32_t current);
    ChannelRecord* record(int32_t kind, int32_t index) const;
    void bindHeld(ModelFramework::TempModelData& handle, const QString& path);
    // bindHeld, and the parameter's range into `range`.
    void bindHeld(ModelFramework::TempModelData& handle, const QString& path, Expression::ValueInfo& range);
    static void releaseHeld(ModelFramework::TempModelData& handle);
    int32_t loadChannelLabels();
    int32_t switchPage();
    void scrollToBlock(int32_t page, int32_t tag);
    void followSelectedChannel();
    void applyMeteringPoint(bool input);
    void storeChangedLabel(uint32_t slot, ModelFramework::IModelData* modelData);
    void showPageTab(int32_t page);
    // What a strip of a block shows now: the picture of its levels, and (the fader read again) its
    // fader marker, colour and name. The painting takes the picture from the same place and the
    // look from the record the tick read.
    MeterScreen::StripPicture stripPicture(const MeterScreen::Strip& strip, int32_t block) const;
    const MeterScreen::ChannelLook* stripLook(const MeterScreen::Strip& strip);

    MMSFUNC::FieldCollectionForPZ m_fields;
    UIWidgets::PAButton* m_inputButton = nullptr;
    UIWidgets::PAButton* m_outputButton = nullptr;
    std::array<UIWidgets::PAButton*, MeterScreen::PageCount> m_tabs {};
    std::array<UIWidgets::PABase*, MeterScreen::PageCount> m_pages {};
    std::array<bool, MeterScreen::kBlockCount> m_present {};
    std::array<int32_t, MeterScreen::PageCount> m_remembered {};
    std::array<MeterScreen::PageImages, MeterScreen::PageCount> m_images;
    std::array<std::vector<std::unique_ptr<ChannelRecord>>, 16> m_records;
    Widget_PopupMenu* m_inputPopup = nullptr;
    Widget_PopupMenu* m_outputPopup = nullptr;
    Widget_ScrollBar* m_scrollBar = nullptr;
    UIWidgets::PAScrollArea* m_scrollArea = nullptr;
    int32_t m_targetBlock = MeterScreen::kNoBlock;
    int32_t m_page = MeterScreen::PageNone;
    int32_t m_inputPoint = 20;
    int32_t m_outputPoint = 20;
    int32_t m_timerId = 0;
    // What each strip (of the static strip tables) showed at its last repaint by the timer.
    struct ShownStrip {
        MeterScreen::StripPicture picture;
        MeterScreen::ChannelLook look;
    };
    QHash<const MeterScreen::Strip*, ShownStrip> m_shownStrips;
};

} // namespace ZEPHRA
