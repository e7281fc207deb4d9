/*
 * Builds the ducker's and the leveler's widget arrays from one common part. Each table() fills a
 * Variant with the values in which the views differ and passes it, with the view's own records, to
 * a StereoInsertTable. That object makes the meter blocks, writes the common records, appends the
 * view's own and closes the array with an empty record. The records refer to blocks by address, so
 * the tables and the looks they share are statics that stay in place.
 */
#include "ZephraGUI/Common/SelChModule/view_SelChDuckerLevelerLayout.h"

#include "ZephraGUI/Common/SelChModule/view_SelChLayoutRecords_p.h"

#include "UI/GUIWidget/gui_PAMeter.h"

#include <vector>

namespace ZEPHRA {

using namespace SelChLayoutKit;

namespace {
    constexpr int32_t kMeterIntervalMs = 30;
    constexpr int32_t kMeterGroup = 1;
    // One input meter, one gain reduction meter and four output meters; the constructor writes
    // indices 0 to 5, so this must grow with any meter added there.
    constexpr int32_t kMeterCount = 6;

    // What the two views' common records differ in. Output meters come in two pairs: the first
    // pair reads `outPoints[0]`, the second `outPoints[1]`.
    struct Variant {
        // Both tables fill this struct by position, and most members are plain int32_t, so
        // reordering them still compiles but sends tags into points or coordinates.
        const char* threshold;
        const char* thresholdValueParameter;
        int32_t thresholdValueX;
        int32_t thresholdValueTag;
        int32_t inTag;
        int32_t inPoint;
        int32_t grTag;
        int32_t grPoint;
        // In the order of the output meters from left to right on the screen, not in numeric
        // order. The ducker's { 7, 11, 8, 12 } gives tags 7 and 11 to the pair on point 9, and 8
        // and 12 to the pair on point 13.
        int32_t outTags[4];
        int32_t outPoints[2];
        const char* onParameter;
        int32_t onTag;
    };

    // One set of looks serves both views. Records keep pointing at its members, so it is reached
    // through instance() and not made per table; changing a member changes both views.
    struct SharedBlocks {
        Widget_SliderProperty verticalSlider = SelChStyle::sliderBlock(SelChStyle::kSmallVerticalDotSlider);
        Widget_SliderProperty horizontalSlider = SelChStyle::sliderBlock(SelChStyle::kSmallHorizontalDotSlider);
        UIWidgets::PALabelProperty decibels = textBlock(0, "white", SelChStyle::kCentred, "dB");
        UIWidgets::PAButtonProperty on
            = SelChStyle::buttonBlock(SelChStyle::kBlueTab, SelChStyle::ModeToggle, "OFF", kOffOn);

        static const SharedBlocks& instance()
        {
            static const SharedBlocks blocks;
            return blocks;
        }
    };

    Widget_MeterProperty meterBlock(int32_t orientation, bool reversed, int32_t point)
    {
        // Filled by position. Within an output pair the two blocks come out equal, so only the tag
        // and the place in the record tell those meters apart.
        return Widget_MeterProperty { orientation, static_cast<uint8_t>(reversed ? 1 : 0), kMeterIntervalMs, 0,
            kMeterGroup, point, 0, UIWidgets::BackgroundColour, "#FFFF00", UIWidgets::BackgroundColour, "#000000", 0 };
    }

    // One view's array: the common records, then the view's own; made in place, never copied.
    class StereoInsertTable {
    public:
        // The meter blocks are filled before the records that point at them. The own records are
        // copied in from a temporary vector, so whatever they point at must be static, as the
        // shared looks are.
        StereoInsertTable(const Variant& variant, const std::vector<ZephraWidgetRecord>& ownRecords)
        {
            constexpr int32_t vertical = UIWidgets::PAMeter::kVertical;
            m_meters[0] = meterBlock(vertical, false, variant.inPoint);
            m_meters[1] = meterBlock(kHorizontalMeter, true, variant.grPoint);
            // Integer division picks the pair: indices 0 and 1 read outPoints[0], 2 and 3 read
            // outPoints[1]. For the leveler, m_meters[2] and [3] get point 14, and [4] and [5] get
            // point 18.
            for (int32_t index = 0; index < 4; ++index)
                m_meters[2 + index] = meterBlock(vertical, false, variant.outPoints[index / 2]);
            const SharedBlocks& shared = SharedBlocks::instance();
            m_records = {
                record(kSlider, nullptr, 30, 58, 30, 240, ClickFocus, &shared.verticalSlider, variant.threshold),
                record(kLabel, nullptr, variant.thresholdValueX, 304, 40, 10, ClickFocus, &shared.decibels,
                    variant.thresholdValueParameter, variant.thresholdValueTag),
                record(kMeter, nullptr, 12, 58, 6, 240, ClickFocus, &m_meters[0], nullptr, variant.inTag),
                record(kMeter, nullptr, 353, 57, 240, 6, ClickFocus, &m_meters[1], nullptr, variant.grTag),
                record(kMeter, nullptr, 623, 97, 6, 240, ClickFocus, &m_meters[2], nullptr, variant.outTags[0]),
                record(kMeter, nullptr, 634, 97, 6, 240, ClickFocus, &m_meters[3], nullptr, variant.outTags[1]),
                record(kMeter, nullptr, 654, 97, 6, 240, ClickFocus, &m_meters[4], nullptr, variant.outTags[2]),
                record(kMeter, nullptr, 665, 97, 6, 240, ClickFocus, &m_meters[5], nullptr, variant.outTags[3]),
                record(kButton, nullptr, 618, 17, 60, 50, ClickFocus, &shared.on, variant.onParameter, variant.onTag),
            };
            m_records.insert(m_records.end(), ownRecords.begin(), ownRecords.end());
            // Must stay the last addition: records after the empty one would lie beyond the end
            // mark.
            m_records.push_back(ZephraWidgetRecord {});
        }
        // A copy's records would still point into the meter blocks of the object it was copied
        // from.
        StereoInsertTable(const StereoInsertTable&) = delete;
        StereoInsertTable& operator=(const StereoInsertTable&) = delete;

        // The pointer stays good because nothing touches the vector once the constructor is done;
        // adding to it later could move the storage.
        const ZephraWidgetRecord* records() const { return m_records.data(); }

    private:
        Widget_MeterProperty m_meters[kMeterCount];
        std::vector<ZephraWidgetRecord> m_records;
    };
} // namespace

const ZephraWidgetRecord* SelChDuckerLayout::table()
{
    const SharedBlocks& shared = SharedBlocks::instance();
    // A look with one state: the count is 1 and the second slot is left empty. The push button
    // accordingly has the value pair { 0, 0 } where the toggles use kOffOn.
    static const SelChStyle::ButtonLook sourceLook { 1,
        { { 0, "gray", nullptr, UIWidgets::BackgroundColour, "darkBlue", "cyan" }, {} } };
    static const UIWidgets::PAButtonProperty source
        = localBlock(SelChStyle::buttonBlock(sourceLook, SelChStyle::ModePush, "SOURCE", { 0, 0 }));
    // The value labels read "#SEL" where the sliders read "#SEL_STINCH"; each is resolved as
    // written.
    static const StereoInsertTable array({ "#SEL_STINCH/Ducker:0/Threshold:0", "#SEL/Ducker:0/Threshold:0", 30, 2, 4,
                                             11, 6, 12, { 7, 11, 8, 12 }, { 9, 13 }, "#SEL_STINCH/Ducker:0/On:0", 9 },
        {
            record(kSlider, nullptr, 290, 58, 30, 240, ClickFocus, &shared.verticalSlider,
                "#SEL_STINCH/Ducker:0/Range:0", 1),
            record(kLabel, nullptr, 295, 303, 40, 10, ClickFocus, &shared.decibels, "#SEL/Ducker:0/Range:0", 3),
            record(kSlider, nullptr, 353, 100, 240, 30, ClickFocus, &shared.horizontalSlider, "", kUnboundSliderTag),
            record(
                kButton, nullptr, 24, 367, 90, 33, ClickFocus, &source, "#SEL_STINCH/Ducker:0/KeyIn_PZ:0/Source:0", 10),
        });
    return array.records();
}

const ZephraWidgetRecord* SelChLevelerLayout::table()
{
    const SharedBlocks& shared = SharedBlocks::instance();
    static const UIWidgets::PALabelProperty gainValue = textBlock(0, "white", SelChStyle::kCentred, nullptr);
    // Tags must be unique across the Variant and the own records, which are written apart. Here
    // the Variant uses 1, 3 to 8 and 10, and the own records add 2 and 11.
    static const StereoInsertTable array(
        { "#SEL_STINCH/Leveler:0/Threshold:0", "#SEL_STINCH/Leveler:0/Threshold:0", 25, 10, 1, 16, 3, 17,
            { 4, 7, 5, 8 }, { 14, 18 }, "#SEL_STINCH/Leveler:0/On:0", 6 },
        {
            record(kSlider, nullptr, 353, 268, 240, 30, ClickFocus, &shared.horizontalSlider,
                "#SEL_STINCH/Leveler:0/Gain:0", 2),
            record(kLabel, nullptr, 553, 255, 40, 10, ClickFocus, &gainValue, "#SEL_STINCH/Leveler:0/Gain:0", 11),
        });
    return array.records();
}

} // namespace ZEPHRA
