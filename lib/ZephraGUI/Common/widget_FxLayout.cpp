/*
 * Holds the widget records for an effect's page and joins them into the lists that the widget
 * factory builds from. FxLayout takes the fixed header, the tempo group for types that have one,
 * and a scroll area whose children lead to the page's own records; FxPageTabs makes the row of
 * page tabs. The lists end with a default record, which is where a reader stops. Records hold
 * plain pointers to names, property blocks and child lists, so what they point to must outlive
 * them, in statics or in members of the owning object.
 */
#include "ZephraGUI/Common/widget_FxLayout.h"

#include "ZephraGUI/ZephraWidgetFactory.h"

#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"

#include <iterator>

namespace ZEPHRA {

namespace {
    using UIWidgets::BackgroundColour;
    using UIWidgets::BackgroundImage;
    using UIWidgets::BackgroundNinePatch;
    using UIWidgets::BackgroundNone;
    using UIWidgets::PABaseProperty;
    using UIWidgets::PAButtonProperty;
    using UIWidgets::PALabelProperty;

    constexpr uint32_t kBase = ZephraWidgetFactory::TypeBase;
    constexpr uint32_t kLabel = ZephraWidgetFactory::TypeLabel;
    constexpr uint32_t kButton = ZephraWidgetFactory::TypeButton;
    constexpr uint32_t kScrollArea = ZephraWidgetFactory::ConsoleScrollArea;

    // The toggle kind goes to the two keys bound to a parameter, mute safe and sync; the other
    // buttons, tabs included, are push keys.
    constexpr int32_t kPushButton = 2;
    constexpr int32_t kToggleButton = 0;
    constexpr int32_t kCentred = 132;
    constexpr int32_t kLeft = 1;
    constexpr int32_t kContentTag = 402;
    constexpr int32_t kContentHeight = FxPageTable::kPageHeight;
    // The scroll area's animation time: the GUI framework's default.
    constexpr int32_t kScrollAnimationMs = 50;

    KVariant zero()
    {
        return KVariant(static_cast<int32_t>(0));
    }

    KVariant one()
    {
        return KVariant(static_cast<int32_t>(1));
    }

    ZephraWidgetRecord record(uint32_t type, const char* name, int32_t x, int32_t y, int32_t width, int32_t height,
        bool clickable, const void* block, const char* parameter = nullptr, int32_t tag = 0)
    {
        // Filled by position, so the order must follow the fields of ZephraWidgetRecord. The name,
        // parameter and block pointers are stored as given and must outlive the record.
        return ZephraWidgetRecord { type, name, tag, x, y, width, height, parameter, nullptr, nullptr,
            static_cast<uint8_t>(clickable ? 1 : 0), 0, 0, nullptr, nullptr, block, nullptr };
    }

    PAButtonProperty jumpButtonBlock()
    {
        return PAButtonProperty { kPushButton, false, nullptr, kCentred, 1,
            { { zero(), 0, "white", nullptr, nullptr, BackgroundImage, ":/Common/Button/bt_jump_off",
                  ":/Common/Button/bt_jump_off_handled" },
                {} },
            0 };
    }

    PAButtonProperty recallSafeBlock()
    {
        // The two states share icon and frame and differ only in the caption colour, white against
        // #80BF12. The handled pictures equal the normal ones, so handling the key does not change
        // them.
        constexpr const char* kIcon = ":/Common/Icon/icon_recallsafe";
        constexpr const char* kFrame = ":/Common/Background/bg_frame_static_black";
        return PAButtonProperty { kPushButton, false, "R Safe", kCentred, 2,
            { { zero(), 13, "white", kIcon, kIcon, BackgroundNinePatch, kFrame, kFrame },
                { one(), 13, "#80BF12", kIcon, kIcon, BackgroundNinePatch, kFrame, kFrame } },
            0 };
    }

    PAButtonProperty muteSafeBlock()
    {
        constexpr const char* kIcon = ":/Common/Icon/icon_mutesafe";
        constexpr const char* kIconHandled = ":/Common/Icon/icon_mutesafe_handled";
        return PAButtonProperty { kToggleButton, true, "M Safe", kCentred, 2,
            { { zero(), 13, "#a6a6a6", kIcon, kIconHandled, BackgroundNinePatch, ":/Common/Button/bt_off",
                  ":/Common/Button/bt_off_handled" },
                { one(), 13, "white", kIcon, kIconHandled, BackgroundNinePatch, ":/Common/Button/bt_lightgreen",
                    ":/Common/Button/bt_lightgreen_handled" } },
            0 };
    }

    PAButtonProperty syncBlock()
    {
        return PAButtonProperty { kToggleButton, true, "Sync", kCentred, 2,
            { { zero(), 13, "#a6a6a6", nullptr, nullptr, BackgroundImage, ":/Common/Button/bt_off",
                  ":/Common/Button/bt_off_handled" },
                { one(), 13, "#181818", nullptr, nullptr, BackgroundImage, ":/Common/Button/bt_on",
                    ":/Common/Button/bt_on_handled" } },
            0 };
    }

    // The eight header records, then the end record.
    const ZephraWidgetRecord* headerTable()
    {
        // Statics, because the table stores their addresses: they are built on the first call and
        // stay in place until the program ends. ButtonLaunchRSafe and ButtonEffectType share the
        // one jump block.
        static const PABaseProperty top { zero(), BackgroundImage, ":/FX/Fx_bg_top" };
        static const PAButtonProperty recallSafe = recallSafeBlock();
        static const PAButtonProperty jump = jumpButtonBlock();
        static const PAButtonProperty muteSafe = muteSafeBlock();
        static const PALabelProperty effectIcon { false, 0, "white", kCentred, "", zero(), BackgroundImage,
            ":/Common/Fx/Fx_bg_rev" };
        static const PALabelProperty libraryName { false, 12, "#FFFFFF", kLeft, "Library Name", zero(),
            BackgroundColour, "transparent" };
        static const PALabelProperty typeName { false, 12, "#FFFFFF", kLeft, "", zero(), BackgroundColour,
            "transparent" };
        // BaseTop comes first so that the later records lie above it. The jump key follows RSafe
        // because their rectangles overlap: RSafe ends at 276 + 120 = 396 and the key starts at
        // 386.
        static const ZephraWidgetRecord table[] = {
            record(kBase, "BaseTop", 0, 0, 597, 97, false, &top),
            // 13 pixels left of its place and 20 narrower: its caption ran under the jump key beside
            // it, and its frame under the jump key's arrow.
            record(kButton, "RSafe", 276, 9, 120, 36, false, &recallSafe),
            record(kButton, "ButtonLaunchRSafe", 386, 3, 52, 51, true, &jump),
            record(kButton, "MSafe", 287, 50, 144, 42, true, &muteSafe, "/Setup/MuteSafe:0/#SEL_MSAFE_FXTYPE/On:0"),
            record(kLabel, "BaseMainSelectEffect", 23, 17, 98, 66, true, &effectIcon),
            record(kButton, "ButtonEffectType", 100, 15, 26, 29, true, &jump),
            record(kLabel, "LibraryName", 131, 21, 155, 24, false, &libraryName),
            record(kLabel, "TypeName", 131, 52, 155, 24, false, &typeName),
            ZephraWidgetRecord {},
        };
        return table;
    }

    // The tempo group of the delay and modulation types, then the end record.
    const ZephraWidgetRecord* tempoTable()
    {
        static const PAButtonProperty sync = syncBlock();
        static const PALabelProperty bpm { false, 2, "#bebebe", kLeft, "BPM", zero(), BackgroundNone, nullptr };
        static const PALabelProperty bpmValue { false, 13, "#FFFFFF", kLeft, "", zero(), BackgroundNone, nullptr };
        // Widget_Fx finds the two labels by these names and binds the same $SyncOn parameter
        // itself, so that it can enable them along with the key. The value label starts empty and
        // gets its text when it paints.
        static const ZephraWidgetRecord table[] = {
            // Reached only through its parameter: no object name.
            record(kButton, nullptr, 447, 5, 66, 42, true, &sync, "$SyncOn"),
            record(kLabel, "LabelBPM", 450, 67, 26, 16, false, &bpm),
            record(kLabel, "LabelBPMValue", 477, 61, 36, 24, false, &bpmValue),
            ZephraWidgetRecord {},
        };
        return table;
    }

    // Copies records up to (not including) the end record.
    void appendLayoutRecords(std::vector<ZephraWidgetRecord>& records, const ZephraWidgetRecord* table)
    {
        // The table must end with an end record, or the loop runs past it. The copies are shallow
        // and share the table's blocks and strings.
        for (const ZephraWidgetRecord* entry = table; entry->type != ZephraWidgetFactory::ConsoleEnd; ++entry)
            records.push_back(*entry);
    }

    // The family pictures of the effect types, active then bypassed.
    struct BackgroundPair {
        const char* active;
        const char* bypassed;
    };
    constexpr BackgroundPair kReverb { ":/FX/FX_bg_rev_on", ":/FX/FX_bg_rev_off" };
    constexpr BackgroundPair kEarlyReflections { ":/FX/FX_bg_er_on", ":/FX/FX_bg_er_off" };
    constexpr BackgroundPair kDelay { ":/FX/FX_bg_delay_on", ":/FX/FX_bg_delay_off" };
    constexpr BackgroundPair kModulation { ":/FX/FX_bg_mod_on", ":/FX/FX_bg_mod_off" };
    // Indexed by effect type: 0 to 5 reverb, 6 and 7 early reflections, 8 to 12 delay, 13 to 17
    // modulation. A larger kTypeCount needs entries here as well, since a place left out would be
    // a null pointer that effectBackground dereferences.
    constexpr const BackgroundPair* kTypeBackgrounds[FxLayout::kTypeCount] = { &kReverb, &kReverb, &kReverb, &kReverb,
        &kReverb, &kReverb, &kEarlyReflections, &kEarlyReflections, &kDelay, &kDelay, &kDelay, &kDelay, &kDelay,
        &kModulation, &kModulation, &kModulation, &kModulation, &kModulation };

    // The index is the note parameter's value, so entries must keep their places: 0 gives the
    // dashed line and 9 the quarter note.
    constexpr const char* kNoteIcons[] = { ":/FX/FX_icon_note_dashedline", ":/FX/FX_icon_note_32nd3",
        ":/FX/FX_icon_note_16th3", ":/FX/FX_icon_note_16th", ":/FX/FX_icon_note_8th3", ":/FX/FX_icon_note_dotted16",
        ":/FX/FX_icon_note_8th", ":/FX/FX_icon_note_quarter3", ":/FX/FX_icon_note_dotted8th",
        ":/FX/FX_icon_note_quarter", ":/FX/FX_icon_note_dottedquarter", ":/FX/FX_icon_note_half",
        ":/FX/FX_icon_note_dottedhalf", ":/FX/FX_icon_note_whole", ":/FX/FX_icon_note_tie" };

    // The tab images of a tab's place: first, middle or last.
    struct TabImages {
        const char* off;
        const char* offHandled;
        const char* on;
        const char* onHandled;
    };
    constexpr TabImages kLeftTab { ":/Common/Button/bt_tab_l_off", ":/Common/Button/bt_tab_l_off_handled",
        ":/Common/Button/bt_tab_l_on", ":/Common/Button/bt_tab_l_on_handled" };
    constexpr TabImages kCentreTab { ":/Common/Button/bt_tab_c_off", ":/Common/Button/bt_tab_c_off_handled",
        ":/Common/Button/bt_tab_c_on", ":/Common/Button/bt_tab_c_on_handled" };
    constexpr TabImages kRightTab { ":/Common/Button/bt_tab_r_off", ":/Common/Button/bt_tab_r_off_handled",
        ":/Common/Button/bt_tab_r_on", ":/Common/Button/bt_tab_r_on_handled" };
} // namespace

FxLayout::FxLayout(uint32_t effectType)
    : m_page(effectType)
{
    static const UIWidgets::PAScrollAreaProperty scrollBlock { UIWidgets::PAScrollArea::kHorizontal, kPageWidth,
        kScrollAnimationMs };
    appendLayoutRecords(m_records, headerTable());
    if (hasTempoGroup(effectType))
        appendLayoutRecords(m_records, tempoTable());

    // The content panel takes the page base's rectangle and the page as its children; without a
    // page it stays empty. It paints nothing, so it must not be opaque: the effect's background
    // below it shows through.
    ZephraWidgetRecord content = record(kBase, nullptr, 0, 0, 0, 0, true, nullptr);
    if (const ZephraWidgetRecord* pageBase = m_page.pageBase()) {
        content.x = pageBase->x;
        content.y = pageBase->y;
        content.width = pageBase->width;
        content.height = pageBase->height;
        // The child list comes from m_page, a member, so that it stays available as long as this
        // layout does.
        content.children = m_page.records();
        // Rounds to the nearest whole page: a base 1000 wide gives 1250 / 500 = 2, and one 990
        // wide gives 1240 / 500 = 2 as well.
        m_pageCount = (pageBase->width + kPageWidth / 2) / kPageWidth;
    }
    // Filled before the scroll area takes its address below, and not to be resized afterwards: the
    // area's children pointer leads straight into this storage, where the second record closes the
    // list.
    m_content = { content, ZephraWidgetRecord {} };
    ZephraWidgetRecord area = record(
        kScrollArea, "BASE_MAIN_CONTENT", 0, 97, kPageWidth, kContentHeight, false, &scrollBlock, nullptr, kContentTag);
    area.children = m_content.data();
    m_records.push_back(area);
    m_records.push_back(ZephraWidgetRecord {});
}

const ZephraWidgetRecord* FxLayout::backgroundTable()
{
    // The panel has the rectangle of the scroll area, so the picture lies behind the pages. It has
    // no property block because Widget_Fx::updateBackground sets the picture, which depends on the
    // bypass state.
    static const ZephraWidgetRecord table[] = {
        record(kBase, "BackGround", 0, 97, kPageWidth, kContentHeight, false, nullptr),
        ZephraWidgetRecord {},
    };
    return table;
}

const char* FxLayout::effectBackground(uint32_t effectType, bool bypassed)
{
    if (effectType >= kTypeCount)
        return nullptr;
    const BackgroundPair& pair = *kTypeBackgrounds[effectType];
    return bypassed ? pair.bypassed : pair.active;
}

const char* FxLayout::noteIcon(int32_t value)
{
    // Values 0 to 14 have a picture; -1 and 15 give null, and paintBaseNote then draws nothing.
    return value >= 0 && static_cast<size_t>(value) < std::size(kNoteIcons) ? kNoteIcons[value] : nullptr;
}

FxPageTabs::FxPageTabs(const QStringList& labels)
{
    const int32_t count = labels.size();
    if (count < 2)
        return;
    constexpr int32_t kTabWidth = 56;
    constexpr int32_t kTabHeight = 42;
    constexpr int32_t kTabTop = 371;
    // The row is centred in 496 pixels with the tabs edge to edge: three tabs start at (496 - 168)
    // / 2 = 164, then 220 and 276.
    constexpr int32_t kTabSpan = 496;
    for (int32_t index = 0; index < count; ++index) {
        const TabImages& images = index == 0 ? kLeftTab : index == count - 1 ? kRightTab : kCentreTab;
        // The block keeps a pointer to the caption and the record keeps pointers to both, so the
        // two containers must leave earlier elements in place as they grow.
        m_captions.push_back(labels.at(index).toStdString());
        const char* caption = m_captions.back().c_str();
        m_blocks.push_back(PAButtonProperty { kPushButton, false, caption, kCentred, 2,
            { { zero(), 13, "white", nullptr, nullptr, BackgroundNinePatch, images.off, images.offHandled },
                { one(), 13, "white", nullptr, nullptr, BackgroundNinePatch, images.on, images.onHandled } },
            0 });
        // The caption is also the object name by which createPageTabs finds the button, and the
        // tag is the page number that releaseJumpButton passes to setPage.
        m_records.push_back(record(kButton, caption, (kTabSpan - kTabWidth * count) / 2 + kTabWidth * index, kTabTop,
            kTabWidth, kTabHeight, true, &m_blocks.back(), nullptr, index));
    }
    m_records.push_back(ZephraWidgetRecord {});
}

const ZephraWidgetRecord* FxPageTabs::records() const
{
    // With fewer than two labels there is not even an end record to stop at, so null is answered
    // in place of a list.
    return m_records.empty() ? nullptr : m_records.data();
}

} // namespace ZEPHRA
