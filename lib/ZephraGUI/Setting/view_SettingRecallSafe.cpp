/*
 * Shows the recall safe switches on six tabbed pages: five with a table of channel rows under
 * column header buttons, and one with separate switches. The tabs share a page parameter, and a
 * change of it, or of the selected channel, arrives in modelValueChanged. selectPage stores the
 * page and scrolls to a row, while showPage drops the old contents and builds new ones. Rows,
 * columns and captions come from static tables indexed by page. showPage must set m_rows and
 * m_rowCount before building, since the header buttons and createCell both read them.
 */
#include "ZephraGUI/Setting/view_SettingRecallSafe.h"

#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "ZephraGUI/Common/widget_ScrollBar.h"
#include "ZephraGUI/Setting/widget_ButtonForMultiBits.h"
#include "ZephraGUI/ZephraChInfoMetaType.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "ZephraGUI/ZephraWidgetRecord.h"
#include "klib/Report.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace ZEPHRA {

namespace {
    // buildHeaderButtons recognises the header labels by these two tags and makes other labels
    // non-editable.
    constexpr int32_t kSafeHeaderTag = 1;
    constexpr int32_t kColumnHeaderTag = 2;
    constexpr int32_t kSafeHeaderLook = 5;
    constexpr int32_t kColumnHeaderLook = 3;
    constexpr int32_t kTabFont = 13;
    constexpr int32_t kOtherFont = 13;
    constexpr int32_t kRightAligned = 0x82;
    constexpr int32_t kCentred = 0x84;
    constexpr int32_t kFirstRows = 16;
    const QRect kContentsPlace(0, 118, 800, 316);
    const QRect kTableArea(40, 50, 713, 245);
    const QRect kScrollBarPlace(753, 50, 36, 245);
    const char* const kSelectedChannel = "/ConsoleSetup/Common:0/SelectedCH:0";
    const char* const kPage = "/ConsoleStatus/GUI:0/View_SettingRecallSafe:0/Tab:0/Page:0";
    const char* const kCaptionDir = ":/Setting/RecallSafe/";

    // Column masks of the rows, in column order.
    const uint32_t kChannelMasks[] = { 0, 0x4, 0x2, 0x10, 0x20, 0x100, 0x200, 0x1 };
    // kWithSend and kNoButton are markers, not bits of the Target parameter: buildHeaderButtons
    // turns the first into the WithSend parameter and the second into no binding. The plain 0 is
    // passed on as a mask and stands under the "all" caption.
    const uint32_t kFxBusMasks[] = { RecallSafeRowInfo::kWithSend, 0, 0x8, 0x100, 0x200, 0x1 };
    const uint32_t kMixMasks[] = { RecallSafeRowInfo::kWithSend, 0, 0x8, 0x10, 0x100, 0x200, 0x1 };
    // A kNoButton entry holds the place of a column this kind of row lacks; dropping it would
    // shift the later masks under the wrong captions.
    const uint32_t kStereoMasks[] = { RecallSafeRowInfo::kNoButton, 0, 0x8, 0x10, 0x100, 0x200, 0x1 };
    const uint32_t kMatrixMasks[]
        = { RecallSafeRowInfo::kWithSend, 0, RecallSafeRowInfo::kNoButton, 0x10, 0x100, 0x200, 0x1 };
    // Written by hand, so these must follow the array lengths above; a count that is too large
    // would make buildHeaderButtons read past the end of a mask array.
    constexpr int32_t kChannelMaskCount = 8;
    constexpr int32_t kFxBusMaskCount = 6;
    constexpr int32_t kOutputMaskCount = 7;

    // Captions are matched to masks by position: entry 1 here, the input select picture, heads the
    // column of mask 0x4.
    const char* const kChannelCaptions[] = { ":/Setting/RecallSafe/rcs_bg_all",
        ":/Setting/RecallSafe/rcs_bg_inputselect", ":/Setting/RecallSafe/rcs_bg_ha",
        ":/Setting/RecallSafe/rcs_bg_processing", ":/Setting/RecallSafe/rcs_bg_sendto",
        ":/Setting/RecallSafe/rcs_bg_fader_on", ":/Setting/RecallSafe/rcs_bg_on", ":/Setting/RecallSafe/rcs_bg_name" };
    const char* const kFxBusCaptions[] = { ":/Setting/RecallSafe/rcs_bg_withsend", ":/Setting/RecallSafe/rcs_bg_all",
        ":/Setting/RecallSafe/rcs_bg_fx", ":/Setting/RecallSafe/rcs_bg_fader_on", ":/Setting/RecallSafe/rcs_bg_on",
        ":/Setting/RecallSafe/rcs_bg_name" };
    // One caption set serves the mix, stereo and matrix rows, so their mask arrays need the same
    // seven columns. Mask 0x8 stands under the geq picture here, but under the fx picture on the
    // FX page.
    const char* const kOutputCaptions[] = { ":/Setting/RecallSafe/rcs_bg_withsend", ":/Setting/RecallSafe/rcs_bg_all",
        ":/Setting/RecallSafe/rcs_bg_geq", ":/Setting/RecallSafe/rcs_bg_processing",
        ":/Setting/RecallSafe/rcs_bg_fader_on", ":/Setting/RecallSafe/rcs_bg_on", ":/Setting/RecallSafe/rcs_bg_name" };

    constexpr RecallSafeRowInfo channelRow(int32_t number)
    {
        return { 0, number, kChannelMasks, kChannelMaskCount, 0 };
    }
    // Room for 16 rows; showPage cuts the list to the console's input count, so with 12 inputs the
    // first 12 rows would be used.
    const RecallSafeRowInfo kInputRows[kFirstRows] = { channelRow(0), channelRow(1), channelRow(2), channelRow(3),
        channelRow(4), channelRow(5), channelRow(6), channelRow(7), channelRow(8), channelRow(9), channelRow(10),
        channelRow(11), channelRow(12), channelRow(13), channelRow(14), channelRow(15) };
    const RecallSafeRowInfo kStInRows[] = { { 1, 0, kChannelMasks, kChannelMaskCount, 1 } };
    // These two rows carry the numbers 0 and 2, a step of two, unlike the FX bus rows below with 0
    // and 1.
    const RecallSafeRowInfo kFxRtnRows[]
        = { { 2, 0, kChannelMasks, kChannelMaskCount, 1 }, { 2, 2, kChannelMasks, kChannelMaskCount, 1 } };
    const RecallSafeRowInfo kFxBusRows[]
        = { { 3, 0, kFxBusMasks, kFxBusMaskCount, 0 }, { 3, 1, kFxBusMasks, kFxBusMaskCount, 0 } };
    // The order has to agree with the row sums in pageOfChannel: mixes in rows 0 to 5, then the
    // stereo row 6, then the matrix rows 7 and 8.
    const RecallSafeRowInfo kOutputRows[] = { { 4, 0, kMixMasks, kOutputMaskCount, 0 },
        { 4, 1, kMixMasks, kOutputMaskCount, 0 }, { 4, 2, kMixMasks, kOutputMaskCount, 0 },
        { 4, 3, kMixMasks, kOutputMaskCount, 0 }, { 4, 4, kMixMasks, kOutputMaskCount, 0 },
        { 4, 5, kMixMasks, kOutputMaskCount, 0 }, { 7, 0, kStereoMasks, kOutputMaskCount, 1 },
        { 6, 0, kMatrixMasks, kOutputMaskCount, 0 }, { 6, 1, kMatrixMasks, kOutputMaskCount, 0 } };

    // Takes the array by reference, so passing a plain pointer fails to compile instead of giving
    // a wrong count.
    template <class T, size_t N> constexpr int32_t countOf(const T (&)[N])
    {
        return static_cast<int32_t>(N);
    }

    // Indexed by page number, in the same order as kTabs. The last entry is empty because the page
    // of separate switches has no rows or columns; the final field asks for a scroll bar.
    const RecallSafePageInfo kPages[View_SettingRecallSafe::kPageCount] = {
        { kInputRows, countOf(kInputRows), kChannelCaptions, countOf(kChannelCaptions), true },
        { kStInRows, countOf(kStInRows), kChannelCaptions, countOf(kChannelCaptions), false },
        { kFxRtnRows, countOf(kFxRtnRows), kChannelCaptions, countOf(kChannelCaptions), false },
        { kFxBusRows, countOf(kFxBusRows), kFxBusCaptions, countOf(kFxBusCaptions), false },
        { kOutputRows, countOf(kOutputRows), kOutputCaptions, countOf(kOutputCaptions), true },
        { nullptr, 0, nullptr, 0, false },
    };

    struct Tab {
        const char* name;
        const char* text;
        const char* off;
        const char* offHandled;
        const char* on;
        const char* onHandled;
    };
    // The array index is the page number the tab stands for. The first text is a placeholder that
    // the constructor replaces once the input count is known.
    const Tab kTabs[View_SettingRecallSafe::kPageCount] = {
        { "ButtonCategoryCH", "CH1-%0", ":/Common/Button/bt_tab_l_off", ":/Common/Button/bt_tab_l_off_handled",
            ":/Common/Button/bt_tab_l_on", ":/Common/Button/bt_tab_l_on_handled" },
        { "ButtonCategorySTIN", "ST IN", ":/Common/Button/bt_tab_c_off", ":/Common/Button/bt_tab_c_off_handled",
            ":/Common/Button/bt_tab_c_on", ":/Common/Button/bt_tab_c_on_handled" },
        { "ButtonCategoryFXRTN", "FX RTN", ":/Common/Button/bt_tab_c_off", ":/Common/Button/bt_tab_c_off_handled",
            ":/Common/Button/bt_tab_c_on", ":/Common/Button/bt_tab_c_on_handled" },
        { "ButtonCategoryFxBUS", "FX", ":/Common/Button/bt_tab_c_off", ":/Common/Button/bt_tab_c_off_handled",
            ":/Common/Button/bt_tab_c_on", ":/Common/Button/bt_tab_c_on_handled" },
        { "ButtonCategoryOutput", "OUTPUT", ":/Common/Button/bt_tab_c_off", ":/Common/Button/bt_tab_c_off_handled",
            ":/Common/Button/bt_tab_c_on", ":/Common/Button/bt_tab_c_on_handled" },
        { "ButtonCategoryOther", "OTHER", ":/Common/Button/bt_tab_r_off", ":/Common/Button/bt_tab_r_off_handled",
            ":/Common/Button/bt_tab_r_on", ":/Common/Button/bt_tab_r_on_handled" },
    };

    struct OtherSwitch {
        const char* text;
        int32_t x;
        int32_t y;
        int32_t width;
        const char* path;
    };
    // The text also becomes the button's object name, so it should stay unique within this list.
    const OtherSwitch kOtherSwitches[] = {
        { "Input Patch", 306, 29, 167, "/Setup/RecallSafe:0/PZ:0/InputPatch:0/SafeOn:0" },
        { "Output Patch", 496, 29, 167, "/Setup/RecallSafe:0/PZ:0/OutputPatch:0/SafeOn:0" },
        { "Channel Link", 306, 99, 167, "/Setup/RecallSafe:0/PZ:0/ChannelLink:0/SafeOn:0" },
        { "Mix 1/2", 306, 169, 117, "/Setup/RecallSafe:0/PZ:0/MixSetup:0/SafeOn:0" },
        { "Mix 3/4", 426, 169, 117, "/Setup/RecallSafe:0/PZ:0/MixSetup:1/SafeOn:0" },
        { "Mix 5/6", 546, 169, 117, "/Setup/RecallSafe:0/PZ:0/MixSetup:2/SafeOn:0" },
        { "Mtrx 1/2", 306, 219, 117, "/Setup/RecallSafe:0/PZ:0/MatrixSetup:0/SafeOn:0" },
    };
    const struct {
        const char* text;
        int32_t y;
    } kOtherLabels[] = { { "Patch", 29 }, { "Channel Link", 99 }, { "Bus Setup", 169 } };
    // Each of the first three lines runs 15 pixels above a label, such as 84 above 99. The last
    // closes the block under the lowest switch, which ends at 219 + 42 = 261.
    const int32_t kOtherLines[] = { 14, 84, 154, 274 };

    QString caption(const char* name)
    {
        return QString::fromLatin1(kCaptionDir) + QString::fromLatin1(name);
    }

    // The panel is owned by its parent widget; the returned pointer is for further setup or for
    // showing and hiding it.
    UIWidgets::PABase* imagePanel(QWidget* parent, const QRect& place, const char* image, const char* name)
    {
        auto* panel = new UIWidgets::PABase(parent);
        panel->setObjectName(QString::fromLatin1(name));
        panel->setGeometry(place);
        panel->setBackground(KVariant(), UIWidgets::BackgroundImage, image);
        // The pictures are translucent (the shade over the list's first row): what lies under them shows.
        panel->setOpaquePaintEvent(false);
        return panel;
    }

    // Both objects are static because the record keeps a pointer to the property block. buildPage
    // finds the finished bar by the object name given here. The bar starts at x 753, exactly where
    // the table area ends (40 + 713).
    const ZephraWidgetRecord* scrollBarLayout()
    {
        static const Widget_ScrollBarProperty bar { nullptr, UIWidgets::PAScrollArea::kVertical,
            KVariant(int32_t { 0 }), UIWidgets::BackgroundColour, nullptr, KVariant(int32_t { 0 }),
            UIWidgets::BackgroundColour, nullptr, -1, 0, 1, 1.0F, KVariant(int32_t { 0 }), 0, "white", nullptr, nullptr,
            UIWidgets::BackgroundNone, nullptr, nullptr, 0 };
        static const ZephraWidgetRecord table[] = {
            { ZephraWidgetFactory::ConsoleScrollBar, "ScrollBarVertical", 0, kScrollBarPlace.x(), kScrollBarPlace.y(),
                kScrollBarPlace.width(), kScrollBarPlace.height(), nullptr, nullptr, nullptr, 1, 0, 0, nullptr, nullptr,
                &bar, nullptr },
            ZephraWidgetRecord {},
        };
        return table;
    }

    // Convertibility is tested first because QVariant::value returns a default object for an
    // unsuitable type. When the type fits but the channel is invalid, the result is false although
    // channel has been overwritten.
    bool readChannel(const QVariant& value, ZephraChInfo& channel)
    {
        if (!value.canConvert<ZephraChInfo>())
            return false;
        channel = value.value<ZephraChInfo>();
        return channel.isValid();
    }
} // namespace

View_SettingRecallSafe::View_SettingRecallSafe(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractSetting(viewInfo, parent)
{
    // The view filters its own events as well, so that a press on its bare background also gives
    // the table the focus.
    installEventFilter(this);
    setObjectName(QStringLiteral("View_SettingRecallSafe"));
    buildTabs();
    m_textBase = imagePanel(this, QRect(0, 118, 800, 50), ":/Setting/RecallSafe/rcs_bg_textbase", "BaseBGText");
    setTitle(QStringLiteral(":/Setting/Background/stt_ttl_recallsafe"));
    m_topShade = imagePanel(this, QRect(15, 168, 770, 12), ":/Setting/RecallSafe/rcs_list_shade_top", "ShadeTop");
    // The shade lies over the top 12 pixels of the table, from y 168, and would otherwise take
    // presses meant for the first row.
    m_topShade->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setParameterName(QString::fromLatin1(kSelectedChannel), kSelectedChannelSlot, false);
    setParameterName(QString::fromLatin1(kPage), kPageSlot, false);
    for (const QString& image : preloadedImages())
        (void)UIWidgets::ResourceCache::instance().registerPixmap(image, true);
    // With 16 inputs the tab reads "CH1-16".
    if (auto* first = findChild<UIWidgets::PAButton*>(QString::fromLatin1(kTabs[0].name)))
        first->setText(QStringLiteral("CH1-%1").arg(ZephraChInfo::getTotalInputChCount()));
}

// The tabs are bound to one common page parameter. Each has an off state with value -1 and an on
// state whose value is its own page number, so the stored page determines which tab is lit.
void View_SettingRecallSafe::buildTabs()
{
    for (int32_t page = 0; page < kPageCount; ++page) {
        const Tab& tab = kTabs[page];
        auto* button = new UIWidgets::PAButton(this, 3, QString::fromLatin1(tab.text), 0);
        button->setObjectName(QString::fromLatin1(tab.name));
        // The tabs stand edge to edge: page 5 starts at 88 + 520 = 608 and ends at 712.
        button->setGeometry(88 + 104 * page, 63, 104, 42);
        button->setClickable(true);
        button->addState(KVariant(int32_t { -1 }), kTabFont, "#dadada", nullptr, nullptr,
            UIWidgets::BackgroundNinePatch, tab.off, tab.offHandled);
        button->addState(KVariant(page), kTabFont, "#FFFFFF", nullptr, nullptr, UIWidgets::BackgroundNinePatch, tab.on,
            tab.onHandled);
        button->setParameterName(QString::fromLatin1(kPage), 0, false);
    }
}

// Gives 28 names: 11 captions, 6 button pictures each with a handled variant, and 5 background and
// shade pictures.
QStringList View_SettingRecallSafe::preloadedImages()
{
    QStringList images;
    for (const char* name :
        { "rcs_bg_all", "rcs_bg_fader_on", "rcs_bg_fx", "rcs_bg_geq", "rcs_bg_ha", "rcs_bg_inputselect", "rcs_bg_name",
            "rcs_bg_on", "rcs_bg_processing", "rcs_bg_sendto", "rcs_bg_withsend" })
        images << caption(name);
    for (const char* button : { "bt_arw_off", "bt_arw_on", "bt_sf_off", "bt_sf_on", "bt_rnd_off", "bt_rnd_on" })
        images << caption(button) << caption(button) + QStringLiteral("_handled");
    for (const char* name :
        { "rcs_bg_cell1", "rcs_bg_cell2", "rcs_bg_textbase", "rcs_list_shade_top", "rcs_list_shade_bottom" })
        images << caption(name);
    return images;
}

// A page outside the range yields the entry of page 0 instead of reading past the table.
const RecallSafePageInfo& View_SettingRecallSafe::pageInfo(int32_t page)
{
    return kPages[page >= 0 && page < kPageCount ? page : 0];
}

// Turns a channel into a page and the pixel offset of its row. An invalid channel, or a kind
// without a case here, gives page 0 with offset -1, which selectPage takes as no scrolling.
View_SettingRecallSafe::Place View_SettingRecallSafe::pageOfChannel(const ZephraChInfo& channel)
{
    const int32_t number = channel.getNumber();
    const int32_t mixes = ZephraChInfo::getMixChCount();
    // The stereo counts are halved to count pairs, since a pair shares one row. The number / 2 in
    // the cases below matches that: numbers 0 and 1 fall on the same row.
    const int32_t stereoMixes = ZephraChInfo::getStMixChCount(false) / 2;
    const int32_t stereos = ZephraChInfo::getStereoChCount(false) / 2;
    const int32_t monos = ZephraChInfo::getMonoChCount();
    int32_t page = 0;
    int32_t row = -1;
    switch (channel.isValid() ? channel.getKind() : -1) {
    case ZephraChInfo::kInput:
        row = number;
        break;
    // These channels follow directly after the last kInput row, so their numbers are shifted by
    // the kInput count.
    case ZephraChInfo::kInput2:
        row = number + ZephraChInfo::getInputChCount();
        break;
    // The ST IN, FX RTN and FX pages have one or two rows and no scroll bar, so row 0 serves
    // whatever the number is.
    case ZephraChInfo::kStereoInput:
        page = 1;
        row = 0;
        break;
    case ZephraChInfo::kFxReturn:
        page = 2;
        row = 0;
        break;
    case ZephraChInfo::kFxBus:
        page = 3;
        row = 0;
        break;
    case ZephraChInfo::kMix:
        page = 4;
        row = number;
        break;
    case ZephraChInfo::kStereoMix:
        page = 4;
        row = mixes + number / 2;
        break;
    case ZephraChInfo::kStereo:
        page = 4;
        row = mixes + stereoMixes + number / 2;
        break;
    case ZephraChInfo::kMono:
        page = 4;
        row = mixes + stereoMixes + stereos + number;
        break;
    // With 6 mixes, no stereo mixes, one stereo pair and no mono channel, matrix number 1 gives 6
    // + 0 + 1 + 0 + 1 = 8, the last row of kOutputRows.
    case ZephraChInfo::kMatrix:
        page = 4;
        row = mixes + stereoMixes + stereos + monos + number;
        break;
    default:
        break;
    }
    return { page, row < 0 ? -1 : row * kRowHeight };
}

// A stored value outside the page range counts as page 0, so callers can use the result as an
// index.
int32_t View_SettingRecallSafe::storedPage() const
{
    const int32_t page = parameterInt(kPageSlot);
    return page >= 0 && page < kPageCount ? page : 0;
}

// The first key present decides: _ChInfo, then _SelectedChannel, then _Category. A key with an
// unusable value does not fall through to the next one; the stored page is then kept without
// scrolling.
int32_t View_SettingRecallSafe::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = View_AbstractSetting::eventOpen(rect, properties);
    setGeometry(rect);
    Place place { storedPage(), -1 };
    ZephraChInfo channel;
    if (properties.contains(QStringLiteral("_ChInfo"))) {
        if (readChannel(properties.value(QStringLiteral("_ChInfo")), channel))
            place = pageOfChannel(channel);
    } else if (properties.contains(QStringLiteral("_SelectedChannel"))) {
        bool ok = false;
        const uint32_t id = properties.value(QStringLiteral("_SelectedChannel")).toUInt(&ok);
        channel = ZephraChInfo(id);
        if (ok && channel.isValid()) {
            // Opening by _SelectedChannel also writes the selected channel parameter, whereas
            // _ChInfo just brings the channel's row into view.
            setParameterValue(KVariant(id), kSelectedChannelSlot);
            place = pageOfChannel(channel);
        }
    } else if (properties.contains(QStringLiteral("_Category"))) {
        bool ok = false;
        const int32_t page = properties.value(QStringLiteral("_Category")).toInt(&ok);
        // A number outside the page range opens page 0, while a value that is not a number keeps
        // the stored page.
        if (ok)
            place.page = page >= 0 && page < kPageCount ? page : 0;
    }
    selectPage(place.page, place.offset);
    return result;
}

int32_t View_SettingRecallSafe::eventRefresh()
{
    const int32_t result = View_AbstractSetting::eventRefresh();
    if (m_table != nullptr) {
        for (int32_t row = 0; row < m_table->cellCount(); ++row) {
            // The cast also covers a null cell, for which qobject_cast gives null, so rows without
            // a cell are skipped.
            if (auto* cell = qobject_cast<Widget_RecallSafeCell*>(m_table->cell(row)))
                cell->plate()->invalidate();
        }
    }
    return result;
}

// A new selected channel brings its page and row into view, and an invalid one falls back to the
// stored page. A new page value changes the page without scrolling to a row.
int32_t View_SettingRecallSafe::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    if (slot == kSelectedChannelSlot) {
        const ZephraChInfo channel(static_cast<uint32_t>(parameterInt(kSelectedChannelSlot)));
        const Place place = channel.isValid() ? pageOfChannel(channel) : Place { storedPage(), -1 };
        selectPage(place.page, place.offset);
    } else if (slot == kPageSlot) {
        showPage(storedPage());
    }
    return View_AbstractSetting::modelValueChanged(slot, modelData);
}

int32_t View_SettingRecallSafe::title(QString& text) const
{
    text = QStringLiteral("RECALL SAFE");
    return UIWidgets::kResultOk;
}

// Saved under the key that eventOpen reads, so a bookmark reopens the same page; the scroll
// position is not kept.
int32_t View_SettingRecallSafe::bookmarkProperties(QVariantMap& properties) const
{
    properties.insert(QStringLiteral("_Category"), m_currentPage < kPageCount ? m_currentPage : 0);
    return UIWidgets::kResultOk;
}

// Fails on the page of separate switches, where m_table is null and there is no list to focus.
int32_t View_SettingRecallSafe::setDefaultFocus()
{
    if (!isTopView() || m_table == nullptr)
        return UIWidgets::kResultFailed;
    m_table->setFocus(Qt::OtherFocusReason);
    return UIWidgets::kResultOk;
}

// A press on the view, the table or the scroll bar moves the focus to the table. The event is not
// swallowed for that; the base class decides what happens to it.
bool View_SettingRecallSafe::eventFilter(QObject* watched, QEvent* event)
{
    const bool watchedHere = watched == this || (m_table != nullptr && watched == m_table)
        || (m_scrollBar != nullptr && watched == m_scrollBar);
    if (watchedHere && event->type() == QEvent::MouseButtonPress && m_table != nullptr)
        m_table->setFocus(Qt::OtherFocusReason);
    return View_AbstractSetting::eventFilter(watched, event);
}

// Should storing the page lead back here through modelValueChanged, the contents are still built
// once, because showPage returns at once when the page is already current.
int32_t View_SettingRecallSafe::selectPage(int32_t page, int32_t offset)
{
    setParameterValue(KVariant(page), kPageSlot);
    if (showPage(page) != UIWidgets::kResultOk)
        return static_cast<int32_t>(0x80000006);
    if (offset >= 0 && m_table != nullptr) {
        // A row counts as visible when its top edge is. With the table at offset 0 and 245 pixels
        // high, offset 244 stays put and 245 scrolls.
        const int32_t top = m_table->offsetValue();
        if (offset < top || offset >= top + m_table->height())
            m_table->setOffsetValue(offset);
    }
    return UIWidgets::kResultOk;
}

// The pointers are cleared at once although the widgets live on until the event loop deletes them,
// so later calls cannot reach into the old page. The event filters go for the same reason.
void View_SettingRecallSafe::retireContents()
{
    if (m_table != nullptr)
        m_table->removeEventFilter(this);
    if (m_scrollBar != nullptr)
        m_scrollBar->removeEventFilter(this);
    m_table = nullptr;
    m_scrollBar = nullptr;
    if (m_contents == nullptr)
        return;
    // A page change may come from a slot of one of the page's own buttons: the old page goes
    // once that event is done.
    m_contents->hide();
    // Without its name the old page cannot be found by a lookup of "ContentsBase" while it waits
    // next to the new one.
    m_contents->setObjectName(QString());
    m_contents->deleteLater();
    m_contents = nullptr;
}

int32_t View_SettingRecallSafe::showPage(int32_t page)
{
    if (page == m_currentPage)
        return UIWidgets::kResultOk;
    retireContents();
    m_currentPage = page;
    const RecallSafePageInfo& info = pageInfo(page);
    m_rows = info.rows;
    // Page 0 alone takes its length from the console; the limit of 16 keeps the count inside
    // kInputRows.
    m_rowCount = page == 0 ? std::min(ZephraChInfo::getTotalInputChCount(), kFirstRows) : info.rowCount;
    m_contents = new UIWidgets::PABase(this);
    m_contents->setObjectName(QStringLiteral("ContentsBase"));
    m_contents->setGeometry(kContentsPlace);
    m_contents->setBackground(KVariant(), UIWidgets::BackgroundNone, nullptr);
    if (page == kOtherPage) {
        buildOtherPage(*m_contents);
        m_textBase->hide();
        m_topShade->hide();
    } else {
        buildPage(*m_contents);
        m_textBase->show();
        m_topShade->show();
        // Qt stacks a new child above its older siblings, so the shade has to be brought back over
        // the contents just created.
        m_topShade->raise();
    }
    // A child created under an already visible parent stays hidden until it is shown.
    m_contents->show();
    return UIWidgets::kResultOk;
}

// The safe header must be created first and the column labels in order, since buildHeaderButtons
// takes a label's place among the children as its column. The scroll bar has to exist before
// buildTable, which couples it to the table.
int32_t View_SettingRecallSafe::buildPage(UIWidgets::PABase& container)
{
    const RecallSafePageInfo& info = pageInfo(m_currentPage);
    auto* safeHeader = new UIWidgets::PALabel(&container);
    safeHeader->setTag(kSafeHeaderTag);
    safeHeader->setGeometry(140, 0, 68, 50);
    safeHeader->setBackground(KVariant(), UIWidgets::BackgroundNone, nullptr);
    for (int32_t column = 0; column < info.columnCount; ++column) {
        auto* header = new UIWidgets::PALabel(&container);
        header->setTag(kColumnHeaderTag);
        // Columns are 60 pixels wide from x 209, so the eighth and last on the channel pages ends
        // at 689.
        header->setGeometry(209 + 60 * column, 0, 60, 50);
        header->setBackground(KVariant(), UIWidgets::BackgroundImage, info.captions[column]);
    }
    auto* area = new UIWidgets::PABase(&container);
    area->setObjectName(QStringLiteral("OnOffContentsBase"));
    area->setGeometry(kTableArea);
    area->setBackground(KVariant("#000000", 7), UIWidgets::BackgroundColour, "#000000");
    if (info.scrollBar) {
        ZephraWidgetFactory factory;
        if (factory.build(&container, scrollBarLayout()) != UIWidgets::kResultOk)
            K_DBGBRK();
        m_scrollBar = container.findChild<Widget_ScrollBar*>(QStringLiteral("ScrollBarVertical"));
    }
    buildHeaderButtons(container);
    buildTable(*area);
    return UIWidgets::kResultOk;
}

// Puts a button on each header label and binds it to that column's parameter in the rows of the
// page, with the row as slot number. Label 0 covers the safe column, and label i takes its mask
// from masks[i - 1].
void View_SettingRecallSafe::buildHeaderButtons(UIWidgets::PABase& container)
{
    int32_t index = 0;
    for (UIWidgets::PALabel* label :
        container.findChildren<UIWidgets::PALabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        const int32_t i = index++;
        if (label->tag() != kSafeHeaderTag && label->tag() != kColumnHeaderTag) {
            label->setEditable(false);
            continue;
        }
        auto* button = new WidgetButtonForMultiBits(
            label, label->tag() == kSafeHeaderTag ? kSafeHeaderLook : kColumnHeaderLook, 0);
        button->setGeometry(label->rect());
        for (int32_t row = 0; row < m_rowCount; ++row) {
            const RecallSafeRowInfo& record = m_rows[row];
            const uint32_t slot = static_cast<uint32_t>(row);
            if (i == 0) {
                button->addParameter(recallSafePath(record, "SafeOn:0"), 1, slot, false);
                continue;
            }
            // A row with fewer masks than the page has columns simply gets no binding for the
            // missing ones.
            if (record.maskCount <= i - 1)
                continue;
            const uint32_t mask = record.masks[i - 1];
            // On the OUTPUT page the first mask column binds rows 0 to 5, 7 and 8: the stereo row
            // 6 is skipped and its slot number stays unused.
            if (mask == RecallSafeRowInfo::kNoButton)
                continue;
            // WithSend is a parameter of its own, bound with 1, while the other columns of a row
            // share one Target parameter and differ by mask.
            if (mask == RecallSafeRowInfo::kWithSend)
                button->addParameter(recallSafePath(record, "WithSend:0"), 1, slot, false);
            else
                button->addParameter(recallSafePath(record, "Target:0"), mask, slot, false);
        }
        button->setClickable(true);
    }
}

// The view passes itself to the table, which obtains its cells and row heights through createCell
// and cellLength below.
void View_SettingRecallSafe::buildTable(UIWidgets::PABase& area)
{
    m_table = new RecallSafeTable(&area, UIWidgets::PAScrollArea::kVertical, m_rowCount, this);
    m_table->setGeometry(area.rect());
    // Snapping by whole rows suits the offsets from pageOfChannel, which are multiples of
    // kRowHeight.
    m_table->setSnapUnit(kRowHeight);
    m_table->setFocusPolicy(Qt::ClickFocus);
    m_table->setFocus(Qt::OtherFocusReason);
    m_table->installEventFilter(this);
    if (m_scrollBar != nullptr) {
        m_scrollBar->setBuddy(m_table);
        m_scrollBar->installEventFilter(this);
    }
    connect(m_table, &UIWidgets::PAWidget::delegatePaintEvent, this, &View_SettingRecallSafe::paintContentsArea);
    // This shade is a child of the table, 9 pixels high at y 236, and lets presses through to the
    // row beneath it.
    imagePanel(m_table, QRect(0, kTableArea.height() - 9, kTableArea.width(), 9),
        ":/Setting/RecallSafe/rcs_list_shade_bottom", "ShadeBottom")
        ->setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

// Each switch is bound straight to its own parameter, with state 0 for the off picture and 1 for
// the on picture, so m_rows and the table play no part on this page.
void View_SettingRecallSafe::buildOtherPage(UIWidgets::PABase& container)
{
    for (const auto& entry : kOtherLabels) {
        auto* label = new UIWidgets::PALabel(&container);
        label->setGeometry(123, entry.y, 128, 42);
        label->setBackground(KVariant(), UIWidgets::BackgroundNone, nullptr);
        label->setText(QString::fromLatin1(entry.text));
        label->setTextColor(QColor(QStringLiteral("#bebebe")));
        label->setFontKey(kOtherFont);
        label->setAlignment(kRightAligned);
    }
    for (const OtherSwitch& entry : kOtherSwitches) {
        auto* button = new UIWidgets::PAButton(&container, 0, QString::fromLatin1(entry.text), 0);
        button->setObjectName(QString::fromLatin1(entry.text));
        button->setGeometry(entry.x, entry.y, entry.width, 42);
        button->setClickable(true);
        button->setAlignment(kCentred);
        button->addState(KVariant(int32_t { 0 }), kOtherFont, "#a6a6a6", nullptr, nullptr,
            UIWidgets::BackgroundNinePatch, ":/Common/Button/bt_off", ":/Common/Button/bt_off_handled");
        button->addState(KVariant(int32_t { 1 }), kOtherFont, "#181818", nullptr, nullptr,
            UIWidgets::BackgroundNinePatch, ":/Common/Button/bt_on", ":/Common/Button/bt_on_handled");
        button->setParameterName(QString::fromLatin1(entry.path), 0, false);
    }
    // The container is created anew with the page, so this connection ends when the container is
    // deleted.
    connect(&container, &UIWidgets::PAWidget::delegatePaintEvent, this, &View_SettingRecallSafe::paintBaseContents);
}

// Returns null when the page has no rows or the index lies outside them; on page 0 that limit is
// the cut-down count, not the 16 records. The new cell is owned by the parent widget.
UIWidgets::PATableCell* View_SettingRecallSafe::createCell(UIWidgets::PATable*, int32_t index, QWidget* parent)
{
    if (m_rows == nullptr || index < 0 || index >= m_rowCount)
        return nullptr;
    auto* cell = new Widget_RecallSafeCell(parent, index, m_rows[index]);
    cell->setObjectName(QStringLiteral("RecallSafeCell"));
    cell->resize(Widget_RecallSafeCell::kWidth, Widget_RecallSafeCell::kHeight);
    return cell;
}

// A cell receives its row record when createCell makes it, so nothing is left to fill in here.
void View_SettingRecallSafe::updateCell(UIWidgets::PATable*, int32_t, UIWidgets::PATableCell*) { }

// Must stay equal to the factor used in pageOfChannel, or the offsets computed there would miss
// their rows.
int32_t View_SettingRecallSafe::cellLength(UIWidgets::PATable*, int32_t)
{
    return kRowHeight;
}

void View_SettingRecallSafe::paintContentsArea(UIWidgets::PAWidget& widget, QPaintEvent& event, bool&)
{
    QPainter painter(&widget);
    // Filling just the exposed rectangle is enough, since the rest of the area keeps its earlier
    // painting.
    painter.fillRect(event.rect(), QColor(QStringLiteral("#242424")));
}

void View_SettingRecallSafe::paintBaseContents(UIWidgets::PAWidget& widget, QPaintEvent&, bool&)
{
    if (m_currentPage != kOtherPage)
        return;
    QPainter painter(&widget);
    painter.setPen(QColor(QStringLiteral("#666666")));
    // The lines start at x 123, the left edge of the labels, and end at 665, two pixels beyond the
    // right edge of the switches at 663.
    for (int32_t y : kOtherLines)
        painter.drawLine(123, y, 665, y);
}

} // namespace ZEPHRA
