/*
 * Builds the scrolling frame and the channel cell for the two send views. A Frame or Cell object
 * fills its own record array through a running pointer and ends it with an empty record, while the
 * property blocks sit in one shared instance for both views. The public functions keep one static
 * object per view and return its array. The frames differ in shade tags, title, content input and
 * side buttons, the cells only in parameter names.
 */
#include "ZephraGUI/Common/SelChModule/view_SelChSendLayout.h"

#include "ZephraGUI/Common/SelChModule/view_SelChLayoutRecords_p.h"

#include "UI/GUIWidget/gui_PAScrollArea.h"

namespace ZEPHRA {

using namespace SelChLayoutKit;

namespace {
    constexpr int32_t kScrollAnimationMs = 50;
    constexpr int32_t kSendFromTitle = 0;
    constexpr int32_t kSendToTitle = 1;

    // Read only while a Frame is being constructed, so a temporary is enough. The tags are held by
    // reference to an array of exactly two, which makes a table of another size fail to compile.
    struct FrameVariant {
        const int32_t (&shadeTags)[2];
        int32_t title;
        Input contentInput;
        bool withSides;
    };

    // Blocks of both frames; a frame's records point into them.
    struct FrameBlocks {
        UIWidgets::PAScrollAreaProperty scroll { UIWidgets::PAScrollArea::kHorizontal, SelChSendLayout::kPageStep,
            kScrollAnimationMs };
        UIWidgets::PABaseProperty leftShade = imageBlock(":/Send/send_shade_l");
        UIWidgets::PABaseProperty rightShade = imageBlock(":/Send/send_shade_r");
        // Indexed by kSendFromTitle and kSendToTitle, so the order here has to match those
        // constants.
        UIWidgets::PABaseProperty titles[2] = { imageBlock(":/Send/sendfrom_ttl"), imageBlock(":/Send/sendto_ttl") };
        // The side buttons have no parameter in their records, hence the local state.
        UIWidgets::PAButtonProperty left
            = localBlock(SelChStyle::buttonBlock(SelChStyle::kLeftSegmentSwitch, SelChStyle::ModePush, "L", kOffOn));
        UIWidgets::PAButtonProperty right
            = localBlock(SelChStyle::buttonBlock(SelChStyle::kRightSegmentSwitch, SelChStyle::ModePush, "R", kOffOn));

        // The records keep addresses inside this object, so it has to outlive them. It is finished
        // while the first Frame is still being constructed, and statics are destroyed in reverse
        // order, so it goes after the frames.
        static const FrameBlocks& instance()
        {
            static const FrameBlocks blocks;
            return blocks;
        }
    };

    // Its scroll area points at its own content: made in place, never copied.
    struct Frame {
        // The content record and the empty one that ends the child list.
        ZephraWidgetRecord content[2];
        // Room for the larger frame: scroll area, two shades, title, "L", "R" and the end record
        // make 7. SEND FROM fills 5 of them. One more record needs a larger array, as the running
        // pointer is not checked.
        ZephraWidgetRecord records[7];

        Frame(const Frame&) = delete;
        Frame& operator=(const Frame&) = delete;

        // The scroll area record stores the address of this object's content array, so a copied
        // frame would still point into the old one. The content starts 0 wide, and its height of
        // 424 is that of a cell.
        explicit Frame(const FrameVariant& variant)
            : content { record(kBase, "BASE_CONTENT", 0, 0, 0, 424, variant.contentInput, nullptr), {} }
        {
            const FrameBlocks& blocks = FrameBlocks::instance();
            ZephraWidgetRecord* next = records;
            *next++ = withChildren(record(kScrollArea, "SCROLL_AREA", 0, 0, 700, 466, Click, &blocks.scroll, nullptr,
                                       SelChSendLayout::kScrollAreaTag),
                content);
            *next++ = record(kBase, "", 0, 0, 29, 424, NoInput, &blocks.leftShade, nullptr, variant.shadeTags[0]);
            *next++ = record(kBase, "", 671, 0, 29, 424, NoInput, &blocks.rightShade, nullptr, variant.shadeTags[1]);
            // 5 pixels above its place: it would lie over the top of the first strips' ON keys.
            *next++ = record(kBase, "", 10, 7, 240, 42, NoInput, &blocks.titles[variant.title], nullptr,
                SelChSendLayout::kTitleTag);
            // The side tags 102 and 103 equal SEND FROM's shade tags, so sides belong only in a
            // frame with other shade tags, as SEND TO has with 104 and 105.
            if (variant.withSides) {
                *next++
                    = record(kButton, "L", 480, 0, 80, 42, Click, &blocks.left, nullptr, SelChSendLayout::kSideTags[0]);
                *next++ = record(
                    kButton, "R", 560, 0, 80, 42, Click, &blocks.right, nullptr, SelChSendLayout::kSideTags[1]);
            }
            *next = ZephraWidgetRecord {};
        }
    };

    // The parameters of one view's cell.
    struct CellParameters {
        const char* on;
        const char* pan;
        // Goes to both the "ChLevel" label and the "ChSlider" fader, so the number and the fader
        // show the same value.
        const char* level;
        const char* pre;
    };

    struct CellBlocks {
        UIWidgets::PABaseProperty base = imageBlock(":/Send/send_bg");
        UIWidgets::PAButtonProperty on
            = withPressDelay(SelChStyle::buttonBlock(SelChStyle::kSmallOnSwitch, SelChStyle::ModeToggle, "ON", kOffOn),
                SelChSendLayout::kPressDelayMs);
        Widget_SliderProperty pan = SelChStyle::sliderBlock(SelChStyle::kDelayedPanSlider);
        UIWidgets::PALabelProperty level = valueBlock(13, "white", SelChStyle::kCentred);
        Widget_SliderProperty fader = SelChStyle::sliderBlock(SelChStyle::kSendFader);
        UIWidgets::PAButtonProperty pre
            = withPressDelay(SelChStyle::buttonBlock(SelChStyle::kSmallOnSwitch, SelChStyle::ModeToggle, "Pre", kOffOn),
                SelChSendLayout::kPressDelayMs);
        // No channel yet: the view gives each plate its own.
        Widget_ChNamePlateProperty name { 0, 0, 0, 0, 0, 0, ":/Common/ChNamePlate/cnp_small",
            SelChSendLayout::kPressDelayMs };

        // Shared by both cells; what differs between them is held in the records, not in the
        // blocks.
        static const CellBlocks& instance()
        {
            static const CellBlocks blocks;
            return blocks;
        }
    };

    struct Cell {
        // Seven widgets and the end record; a new widget needs a larger array.
        ZephraWidgetRecord records[8];

        explicit Cell(const CellParameters& parameters)
        {
            const CellBlocks& blocks = CellBlocks::instance();
            // The ON key begins at 49, which is where the frame's title ends (7 + 42), so moving
            // either one affects the other.
            ZephraWidgetRecord* next = records;
            *next++ = record(kBase, "ChBase", 0, 0, 78, 424, Click, &blocks.base);
            *next++ = record(kButton, "ChOn", 9, 49, 60, 30, Click, &blocks.on, parameters.on);
            *next++ = record(kSlider, "ChPan", 0, 83, 78, 30, Click, &blocks.pan, parameters.pan);
            // 8 pixels above its place: the fader's top would cross the value.
            *next++ = record(kLabel, "ChLevel", 0, 116, 78, 22, NoInput, &blocks.level, parameters.level);
            *next++ = record(kSlider, "ChSlider", 17, 136, 44, 180, Click, &blocks.fader, parameters.level);
            *next++ = record(kButton, "ChPrePos", 9, 325, 60, 30, Click, &blocks.pre, parameters.pre);
            *next++ = record(kNamePlate, "ChName", 0, 362, 78, 52, NoInput, &blocks.name);
            *next = ZephraWidgetRecord {};
        }
    };
} // namespace

const ZephraWidgetRecord* SelChSendLayout::sendFromFrame()
{
    // Brace order follows FrameVariant: shade tags, title, content input, sides.
    static const Frame frame({ kSendFromShadeTags, kSendFromTitle, NoInput, false });
    return frame.records;
}

const ZephraWidgetRecord* SelChSendLayout::sendToFrame()
{
    static const Frame frame({ kSendToShadeTags, kSendToTitle, Click, true });
    return frame.records;
}

const ZephraWidgetRecord* SelChSendLayout::sendFromCell()
{
    // The names keep their aliases because one table serves every cell of the view.
    static const Cell cell({ "#SENDFROM_CH/#SENDFROM_SELCH/On:0", "#SENDFROM_CH/#SENDFROM_SELCH/Pan:0",
        "#SENDFROM_CH/#SENDFROM_SELCH/Level:0", "#SENDFROM_CH/#SENDFROM_SELCH/Pre:0" });
    return cell.records;
}

const ZephraWidgetRecord* SelChSendLayout::sendToCell()
{
    static const Cell cell({ "#SENDTO_CH/#SENDTO_SELCH/On:0", "#SENDTO_CH/#SENDTO_SELCH/Pan:0",
        "#SENDTO_CH/#SENDTO_SELCH/Level:0", "#SENDTO_CH/#SENDTO_SELCH/Pre:0" });
    return cell.records;
}

const KVariant& SelChSendLayout::fixedBusType()
{
    static const KVariant fixed("FIXED", KVariant::kMaxStringSize);
    return fixed;
}

} // namespace ZEPHRA
