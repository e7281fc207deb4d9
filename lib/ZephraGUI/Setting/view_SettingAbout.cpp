/*
 * Shows the console's about screen as two full-size pages, version rows and licence texts, of
 * which one at most is visible. The page number lives in a model parameter bound by the view and
 * by both tab buttons; opening writes it, and a change or refresh passes through showPage to the
 * matching page. How much the version page reveals depends on a debug state kept by the bridge
 * thread, read on refresh and changed by press gestures. The licence page paints its texts line by
 * line into the scroll content. Both pages must exist before one is shown, since showing either
 * touches the other.
 */
#include "ZephraGUI/Setting/view_SettingAbout.h"

#include "TMS/AbstractThread.h"
#include "TMS/ThreadRepository.h"
#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_TextPainting.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraGUI/Common/widget_FocusableLabel.h"
#include "ZephraGUI/Common/widget_ScrollBar.h"
#include "ZephraGUI/Setting/util_LicenceTexts.h"
#include "ZephraGUI/ZephraGUIBridgeThread.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "ZephraGUI/ZephraWidgetRecord.h"
#include "klib/Report.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>

#include <cstring>
#include <string>

namespace ZEPHRA {

namespace {
    // Bound three times, by the view as kPageSlot and by each tab button, so the tabs and the
    // shown page work from the same number.
    const char* const kPageParameter = "/ConsoleStatus/GUI:0/View_SettingAbout:0/Tab:0/Page:0";
    constexpr uint32_t kPageSlot = 0;
    constexpr int32_t kVersionButtonTag = 100;
    constexpr int32_t kLicenseButtonTag = 101;
    constexpr int32_t kVersionBaseTag = 102;
    constexpr int32_t kLicenseBaseTag = 103;
    constexpr int32_t kMainVersionTag = 109;
    constexpr int32_t kDanteCaptionTag = 108;
    constexpr int32_t kDanteVersionTag = 110;
    constexpr int32_t kRecPlayCaptionTag = 116;
    // The tag of a row decides its visibility in showVersionPage: 111 to 129 is the debug group,
    // 130 to 138 the fan group, and lower tags do not depend on the debug state. A new row needs a
    // tag from the range whose rule it should follow.
    constexpr int32_t kFirstDebugTag = 111;
    constexpr int32_t kFirstFanTag = 130;
    constexpr int32_t kLastFanTag = 138;
    constexpr int32_t kTemperatureTag = 132;
    constexpr int32_t kFanModeTag = 134;
    constexpr int32_t kSwitchOnTag = 136;
    constexpr int32_t kSwitchOffTag = 138;
    constexpr int32_t kDanteMixerType = 6;
    constexpr int32_t kSmallFont = 7;
    constexpr int32_t kLargeFont = 13;
    constexpr int32_t kTabFont = 13;
    const char* const kCaptionColour = "#bebebe";
    const char* const kValueColour = "#dfdfdf";
    constexpr uint8_t kLeftCorner = 0x1;
    constexpr uint8_t kRightCorner = 0x2;

    // A row is either a caption with fixed text or, with a null caption, a value. A value whose
    // component is -1 gets its text another way: the Dante version is joined from three parts and
    // the fan values come from bound parameters.
    struct VersionRow {
        int32_t tag;
        const char* name;
        QRect geometry;
        const char* caption; // null for a value label
        int32_t font;
        int32_t component; // version component of a value label, -1 for none
        int32_t alignment;
    };

    constexpr int32_t kLeftCentred = Qt::AlignLeft | Qt::AlignVCenter;
    // Rows are looked up by tag, in fillVersionLabel and replaceWithField, and not by object name,
    // so a tag may stand here only once.
    const VersionRow kVersionRows[] = {
        { 107, "about_version_label_system", QRect(280, 150, 80, 30), "Main", kLargeFont, -1, kLeftCentred },
        { kMainVersionTag, "about_version_system", QRect(370, 150, 350, 30), nullptr, kLargeFont, 0, kLeftCentred },
        { kDanteCaptionTag, "about_version_label_dante", QRect(280, 200, 80, 30), "Dante", kLargeFont, -1,
            kLeftCentred },
        { kDanteVersionTag, "about_version_dante", QRect(370, 200, 350, 30), nullptr, kLargeFont, -1, kLeftCentred },
        { 111, "about_version_label_boot", QRect(300, 265, 140, 30), "Boot", kSmallFont, -1, kLeftCentred },
        { 117, "about_version_boot", QRect(370, 265, 70, 30), nullptr, kSmallFont, 1, kLeftCentred },
        { 112, "about_version_label_kernel", QRect(300, 285, 140, 30), "System", kSmallFont, -1, kLeftCentred },
        { 118, "about_version_kernel", QRect(370, 285, 70, 30), nullptr, kSmallFont, 2, kLeftCentred },
        { 113, "about_version_label_pnc", QRect(300, 305, 110, 30), "Sub", kSmallFont, -1, kLeftCentred },
        { 119, "about_version_pnc", QRect(370, 305, 70, 30), nullptr, kSmallFont, 5, kLeftCentred },
        { 114, "about_version_label_fpga", QRect(300, 325, 110, 30), "FPGA", kSmallFont, -1, kLeftCentred },
        { 120, "about_version_pnc", QRect(370, 325, 70, 30), nullptr, kSmallFont, 6, kLeftCentred },
        { 115, "about_version_label_dsp", QRect(300, 345, 110, 30), "DSP", kSmallFont, -1, kLeftCentred },
        { 121, "about_version_dsp", QRect(370, 345, 70, 30), nullptr, kSmallFont, 4, kLeftCentred },
        { kRecPlayCaptionTag, "about_version_label_recplay", QRect(300, 365, 110, 30), "RecPlay", kSmallFont, -1,
            kLeftCentred },
        { 122, "about_version_recplay", QRect(370, 365, 70, 30), nullptr, kSmallFont, 3, kLeftCentred },
        { 130, "", QRect(500, 245, 150, 30), "FAN", kLargeFont, -1, Qt::AlignCenter },
        { 131, "", QRect(500, 265, 70, 30), "Temp", kSmallFont, -1, kLeftCentred },
        { kTemperatureTag, "", QRect(580, 265, 70, 30), nullptr, kSmallFont, -1, kLeftCentred },
        { 133, "", QRect(500, 285, 70, 30), "Selection", kSmallFont, -1, kLeftCentred },
        { kFanModeTag, "", QRect(580, 285, 70, 30), nullptr, kSmallFont, -1, kLeftCentred },
        { 135, "", QRect(500, 305, 70, 30), "On Temp", kSmallFont, -1, kLeftCentred },
        { kSwitchOnTag, "", QRect(580, 305, 70, 30), nullptr, kSmallFont, -1, kLeftCentred },
        { 137, "", QRect(500, 325, 70, 30), "Off Temp", kSmallFont, -1, kLeftCentred },
        { kSwitchOffTag, "", QRect(580, 325, 70, 30), nullptr, kSmallFont, -1, kLeftCentred },
    };

    // The value is the page number the button stands for. It has to agree with kVersionPage and
    // kLicencePage, with which showPage compares the parameter.
    struct Tab {
        int32_t tag;
        const char* name;
        QRect geometry;
        const char* caption;
        int32_t value;
        const char* off;
        const char* offHandled;
        const char* on;
        const char* onHandled;
    };
    const Tab kTabs[] = {
        { kVersionButtonTag, "VersionButton", QRect(258, 67, 142, 42), "Version", 0, ":/Common/Button/bt_tab_l_off",
            ":/Common/Button/bt_tab_l_off_handled", ":/Common/Button/bt_tab_l_on", ":/Common/Button/bt_tab_l_on_handled" },
        { kLicenseButtonTag, "LicenseButton", QRect(400, 67, 142, 42), "License", 1, ":/Common/Button/bt_tab_r_off",
            ":/Common/Button/bt_tab_r_off_handled", ":/Common/Button/bt_tab_r_on", ":/Common/Button/bt_tab_r_on_handled" },
    };

    const char* const kTemperatureParameter = "/ConsoleStatus/Fan:0/Temperature:0/Current:0";
    const char* const kFanModeParameter = "/StaticSetup/Fan:0/Mode:0";
    const char* const kSwitchOnParameter = "/StaticSetup/Fan:0/Temperature:0/On:0";
    const char* const kSwitchOffParameter = "/StaticSetup/Fan:0/Temperature:0/Off:0";

    // Licence renderer.
    const char kSeparatorMark[] = "##--";
    const char kHeadingMark[] = "##* ";
    // Both marks must be exactly this long: paintLicenseText compares this many bytes and cuts the
    // same number off the front of a heading.
    constexpr int32_t kMarkLength = 4;
    constexpr int32_t kLineSearchLimit = 256;
    constexpr int32_t kSeparatorHeight = 26;
    constexpr int32_t kHeadingHeight = 26;
    constexpr int32_t kLineHeight = 16;
    constexpr int32_t kTextFont = 2;
    // Taken off the right end of a separator: with x 50 and width 660 the rule runs from 50 to 50
    // + 660 - 100 = 610.
    constexpr int32_t kSeparatorShort = 100;
    constexpr int32_t kTextTop = 10;
    constexpr int32_t kTextLeft = 50;

    // A thread that is not registered and one that reports isNull() both come back as null, so
    // callers have a single case to test.
    TMS::AbstractThread* bridgeThread()
    {
        TMS::AbstractThread* bridge = TMS::ThreadRepository::findThread(ZephraGUIBridgeThread::kName);
        return bridge != nullptr && !bridge->isNull() ? bridge : nullptr;
    }

    // Yields 0 also when the bridge is missing or the read fails, which leaves just the plain
    // version rows. State 1 adds the component rows, and state 2 the fan rows on top of them.
    int32_t readDebugState()
    {
        TMS::AbstractThread* bridge = bridgeThread();
        KVariant state;
        if (bridge == nullptr || bridge->getSystemInfo(state, "DebugState", 0) < 0)
            return 0;
        return state.toInt();
    }

    // The caption settles both colour and text. A value label starts without text;
    // fillVersionLabel sets it later, or a paint handler draws the value.
    UIWidgets::PALabel* makeLabel(QWidget* parent, const VersionRow& row)
    {
        auto* label = new UIWidgets::PALabel(parent);
        label->setObjectName(QString::fromLatin1(row.name));
        label->setTag(row.tag);
        label->setGeometry(row.geometry);
        label->setFontKey(row.font);
        label->setTextColor(QColor(row.caption != nullptr ? kCaptionColour : kValueColour));
        label->setAlignment(row.alignment);
        label->setBackground(KVariant(), UIWidgets::BackgroundNone, nullptr);
        // Rows are closer than they are high: an opaque row would cut the descenders of the one above.
        label->setOpaquePaintEvent(false);
        if (row.caption != nullptr)
            label->setText(QString::fromLatin1(row.caption));
        return label;
    }
} // namespace

View_SettingAbout::View_SettingAbout(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractSetting(viewInfo, parent)
{
    setObjectName(QStringLiteral("View_SettingAbout"));
    buildVersionPage();
    buildLicencePage();
    // The tabs stand above the pages.
    buildTabs();
    // Both pages cover 800 by 430 from the view's corner, so the title and the close button are
    // raised; otherwise they could lie beneath the pages.
    setTitle(QStringLiteral(":/Setting/Background/stt_ttl_about"));
    if (QWidget* title = findChild<QWidget*>(QStringLiteral("TitleLabel"), Qt::FindDirectChildrenOnly))
        title->raise();
    if (QWidget* back = closeButton())
        back->raise();
    // Bound after the pages are built, because a change of this slot runs showPage, which uses the
    // members of both pages.
    setParameterName(QString::fromLatin1(kPageParameter), kPageSlot, false);
}

View_SettingAbout::~View_SettingAbout() = default;

void View_SettingAbout::buildTabs()
{
    for (const Tab& tab : kTabs) {
        auto* button = new UIWidgets::PAButton(this, 3, QString::fromLatin1(tab.caption), 0);
        button->setObjectName(QString::fromLatin1(tab.name));
        button->setTag(tab.tag);
        button->setGeometry(tab.geometry);
        // The unlit face is keyed to -1, which is no tab's page number; the lit face is keyed to
        // the tab's own page.
        button->addState(KVariant(int32_t { -1 }), kTabFont, "#dadada", nullptr, nullptr,
            UIWidgets::BackgroundNinePatch, tab.off, tab.offHandled);
        button->addState(KVariant(tab.value), kTabFont, "#FFFFFF", nullptr, nullptr, UIWidgets::BackgroundNinePatch,
            tab.on, tab.onHandled);
        button->setUseModelState(true);
        button->setParameterName(QString::fromLatin1(kPageParameter), 0, false);
        connect(button, &UIWidgets::PAButton::released, this, &View_SettingAbout::releaseButton);
    }
}

// Turns the row table into children of the page. The two switching temperatures become focusable
// fields, the other rows labels, and a few labels get a mouse or paint handler chosen by tag.
void View_SettingAbout::buildVersionPage()
{
    auto* page = new UIWidgets::PABase(this);
    page->setObjectName(QStringLiteral("VersionBase"));
    page->setTag(kVersionBaseTag);
    page->setGeometry(0, 0, 800, 430);
    page->setBackground(KVariant(), UIWidgets::BackgroundNone, nullptr);
    // Has to be set before the loop, since replaceWithField makes its field a child of
    // m_versionPage.
    m_versionPage = page;
    for (const VersionRow& row : kVersionRows) {
        if (row.tag == kSwitchOnTag) {
            m_switchOnField = replaceWithField(row.tag, kSwitchOnParameter);
            continue;
        }
        if (row.tag == kSwitchOffTag) {
            m_switchOffField = replaceWithField(row.tag, kSwitchOffParameter);
            continue;
        }
        UIWidgets::PALabel* label = makeLabel(page, row);
        if (row.tag == kMainVersionTag)
            connect(label, &UIWidgets::PAWidget::delegateMouseEvent, this, &View_SettingAbout::versionNumberMouseEvent);
        else if (row.tag == kRecPlayCaptionTag)
            connect(label, &UIWidgets::PAWidget::delegateMouseEvent, this, &View_SettingAbout::recPlayVerMouseEvent);
        else if (row.tag == kTemperatureTag) {
            // No text is set on this label; paintCurrentTemp formats the bound value at every
            // paint.
            label->setParameterName(QString::fromLatin1(kTemperatureParameter), 0, false);
            connect(label, &UIWidgets::PAWidget::delegatePaintEvent, this, &View_SettingAbout::paintCurrentTemp);
        } else if (row.tag == kFanModeTag) {
            label->setParameterName(QString::fromLatin1(kFanModeParameter), 0, false);
            connect(label, &UIWidgets::PAWidget::delegatePaintEvent, this, &View_SettingAbout::paintFanMode);
        }
        const bool dante
            = ZephraProductInfo::getInstance().getMixerType(ZephraProductInfo::kCurrentType) == kDanteMixerType;
        // Hidden for the life of the view: tags 108 and 110 lie below the debug range, so
        // showVersionPage fills these labels but does not make them visible again.
        if ((row.tag == kDanteCaptionTag || row.tag == kDanteVersionTag) && !dante)
            label->hide();
    }
    for (const char* name : { "modeButtonL", "modeButtonR" }) {
        auto* corner = new UIWidgets::PAButton(page, 2, QString(), 0);
        corner->setObjectName(QString::fromLatin1(name));
        // Index 10 is the final letter, L or R. The tags 128 and 129 fall into the debug range,
        // which is why showVersionPage also asks there whether a child is a label. The right
        // button ends at the page edge, 735 + 65 = 800.
        corner->setTag(name[10] == 'L' ? 128 : 129);
        corner->setGeometry(name[10] == 'L' ? QRect(0, 360, 65, 70) : QRect(735, 360, 65, 70));
        // Unseen: one blank face (a button without faces paints a grey block), not opaque.
        corner->addState(KVariant(int32_t { 0 }), kTabFont, nullptr, nullptr, nullptr, UIWidgets::BackgroundNone,
            nullptr, nullptr);
        corner->setOpaquePaintEvent(false);
        connect(corner, &UIWidgets::PAWidget::delegateMouseEvent, this, &View_SettingAbout::versionModeBtnMouseEvent);
    }
    page->hide();
}

// Makes the editable counterpart of a table row, taking just the geometry from the table. The tag
// must be present in kVersionRows, as the row found is used without a further check, and
// m_versionPage must already be set.
Widget_FocusableLabel* View_SettingAbout::replaceWithField(int32_t tag, const char* parameter)
{
    const VersionRow* row = nullptr;
    for (const VersionRow& candidate : kVersionRows) {
        if (candidate.tag == tag)
            row = &candidate;
    }
    auto* field = new Widget_FocusableLabel(m_versionPage);
    field->setTag(tag);
    field->setGeometry(row->geometry);
    field->setFontKey(kSmallFont);
    field->setTextColor(QColor(kValueColour));
    field->setParameterName(QString::fromLatin1(parameter), 0, false);
    field->show();
    return field;
}

void View_SettingAbout::buildLicencePage()
{
    auto* page = new UIWidgets::PABase(this);
    page->setObjectName(QStringLiteral("LicenseBase"));
    page->setTag(kLicenseBaseTag);
    page->setGeometry(0, 0, 800, 430);
    page->setBackground(KVariant(), UIWidgets::BackgroundNone, nullptr);
    m_licencePage = page;
    m_licenceArea = new UIWidgets::PAScrollArea(page);
    m_licenceArea->setObjectName(QStringLiteral("about_license_scroll_area"));
    m_licenceArea->setTag(105);
    m_licenceArea->setGeometry(50, 128, 710, 290);
    m_licenceArea->setOrientation(UIWidgets::PAScrollArea::kVertical);
    auto* content = new UIWidgets::PABase();
    content->setObjectName(QStringLiteral("about_license_content"));
    content->setBackground(KVariant(), UIWidgets::BackgroundNone, nullptr);
    // The height is fixed and not measured from the texts. It has to cover the sum of the line
    // heights paintLicenseText adds up, or the end of the last text cannot be scrolled into view.
    content->resize(m_licenceArea->width(), kLicenceContentHeight);
    connect(content, &UIWidgets::PAWidget::delegatePaintEvent, this, &View_SettingAbout::paintLicenseContent);
    if (m_licenceArea->setContent(content) != UIWidgets::kResultOk)
        K_DBGBRK();
    m_licenceArea->setFlickEnabled(true);
    static const Widget_ScrollBarProperty bar { nullptr, UIWidgets::PAScrollArea::kVertical, KVariant(),
        UIWidgets::BackgroundColour, nullptr, KVariant(), UIWidgets::BackgroundColour, nullptr, -1, 0, 1, 1.0F,
        KVariant(), 0, "white", nullptr, nullptr, UIWidgets::BackgroundNone, nullptr, nullptr, 0 };
    // The bar stands directly right of the scroll area, 50 + 710 = 760, with the same top 128 and
    // height 290. Moving the area means changing these numbers too.
    static const ZephraWidgetRecord scrollBar[] = {
        { ZephraWidgetFactory::ConsoleScrollBar, "about_license_scrollbar", 106, 760, 128, 23, 290, nullptr, nullptr,
            nullptr, 1, 0, 0, nullptr, nullptr, &bar, nullptr },
        ZephraWidgetRecord {},
    };
    ZephraWidgetFactory factory;
    if (factory.build(page, scrollBar) != UIWidgets::kResultOk)
        K_DBGBRK();
    // Found by the object name given in the record above, so the two strings must stay equal;
    // without a match the area is left without a linked bar.
    m_licenceScrollBar = page->findChild<Widget_ScrollBar*>(QStringLiteral("about_license_scrollbar"));
    if (m_licenceScrollBar != nullptr)
        m_licenceScrollBar->setBuddy(m_licenceArea);
    page->hide();
}

// Chooses the starting page: the number under "_TabPage", as bookmarkProperties stores it, or page
// 0 when the entry is missing or not a number. Held corners and counted presses on the version
// number start from zero at each opening.
int32_t View_SettingAbout::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = View_AbstractSetting::eventOpen(rect, properties);
    m_cornerButtons = 0;
    bool isNumber = false;
    const uint32_t page = properties.value(QStringLiteral("_TabPage")).toUInt(&isNumber);
    rebindParameters(false);
    setParameterValue(KVariant(isNumber ? page : 0u), kPageSlot);
    // Drops focus left inside the view from earlier use; showing a page and setDefaultFocus hand
    // it out again.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    m_versionPresses = 0;
    return result;
}

int32_t View_SettingAbout::eventRefresh()
{
    const int32_t result = View_AbstractSetting::eventRefresh();
    // Read before showPage, because showVersionPage decides from m_debugState which rows appear.
    // This is where a state set by a gesture reaches the page.
    m_debugState = readDebugState();
    showPage(parameterInt(kPageSlot));
    return result;
}

int32_t View_SettingAbout::eventClose()
{
    hideShownPage();
    return View_AbstractSetting::eventClose();
}

// The base class handles the change first and its result is returned; a change of the page slot
// then switches the page.
int32_t View_SettingAbout::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    const int32_t result = View_AbstractSetting::modelValueChanged(slot, modelData);
    if (slot == kPageSlot)
        showPage(parameterInt(kPageSlot));
    return result;
}

// Leaves the text as it was when the parameter holds neither page number, and still reports
// success.
int32_t View_SettingAbout::title(QString& text) const
{
    const int32_t page = parameterInt(kPageSlot);
    if (page == kVersionPage)
        text = QStringLiteral("VERSION");
    else if (page == kLicencePage)
        text = QStringLiteral("LICENCE");
    return UIWidgets::kResultOk;
}

// Stores the page under the key eventOpen reads, so reopening with these properties returns to the
// same page.
int32_t View_SettingAbout::bookmarkProperties(QVariantMap& properties) const
{
    properties.insert(QStringLiteral("_TabPage"), parameterInt(kPageSlot));
    return UIWidgets::kResultOk;
}

// Refuses unless this is the top view. On the version page the switch-on field gets the focus just
// when it is visible, which takes debug state 2; on the licence page the field gives its focus up.
int32_t View_SettingAbout::setDefaultFocus()
{
    if (!isTopView())
        return UIWidgets::kResultFailed;
    const int32_t page = parameterInt(kPageSlot);
    if (page == kVersionPage && m_switchOnField != nullptr && m_switchOnField->isVisible())
        m_switchOnField->setFocus(Qt::OtherFocusReason);
    else if (page == kLicencePage && m_switchOnField != nullptr)
        m_switchOnField->clearFocus();
    return UIWidgets::kResultOk;
}

// Switches by the button's tag at once, without consulting the page parameter. Should the
// parameter's change reach showPage as well, the same page is merely hidden and shown again.
void View_SettingAbout::releaseButton(UIWidgets::PAButton* pButton)
{
    if (pButton == nullptr)
        return;
    if (pButton->tag() == kVersionButtonTag) {
        hideShownPage();
        showVersionPage();
    } else if (pButton->tag() == kLicenseButtonTag) {
        hideShownPage();
        showLicencePage();
    }
}

// Clearing the pointer makes a second call harmless, so each path that shows a page can begin with
// this one.
void View_SettingAbout::hideShownPage()
{
    if (m_shownPage != nullptr)
        m_shownPage->hide();
    m_shownPage = nullptr;
}

// A number that matches neither page leaves both hidden and m_shownPage null.
void View_SettingAbout::showPage(int32_t page)
{
    hideShownPage();
    if (page == kVersionPage)
        showVersionPage();
    else if (page == kLicencePage)
        showLicencePage();
}

// Takes the focus from the field on the version page and gives it to the scroll area. The page is
// recorded in m_shownPage, without which hideShownPage could not hide it later.
void View_SettingAbout::showLicencePage()
{
    if (m_switchOnField != nullptr)
        m_switchOnField->clearFocus();
    m_shownPage = m_licencePage;
    m_licencePage->show();
    m_licenceArea->setFocus(Qt::OtherFocusReason);
}

// Sets the visibility of each direct child by tag before the page appears. In state 1, for
// example, label 117 is shown and filled while 132 stays hidden; in state 2 both are shown; in
// state 0 neither is. Tags 1 to 110 are filled in every state.
void View_SettingAbout::showVersionPage()
{
    m_licenceArea->clearFocus();
    for (UIWidgets::PAWidget* child : m_versionPage->findChildren<UIWidgets::PAWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const int32_t tag = child->tag();
        if (tag >= kFirstFanTag && tag <= kLastFanTag) {
            child->setVisible(m_debugState == 2);
        } else if (tag >= kFirstDebugTag && tag < kFirstFanTag && qobject_cast<UIWidgets::PALabel*>(child) != nullptr) {
            child->setVisible(m_debugState != 0);
            if (m_debugState != 0)
                fillVersionLabel(*child);
        } else if (tag > 0 && tag < kFirstDebugTag) {
            fillVersionLabel(*child);
        }
    }
    // The field's tag 136 is in the fan group, so outside state 2 it is hidden and gets no focus.
    if (m_debugState == 2 && m_switchOnField != nullptr)
        m_switchOnField->setFocus(Qt::OtherFocusReason);
    m_shownPage = m_versionPage;
    m_versionPage->show();
}

// Looks up the label's version component by tag, so 117 asks for component 1. A caption has
// component -1, which leaves the text empty, and an empty text is not written: that is how "Boot"
// and the other captions survive the call.
void View_SettingAbout::fillVersionLabel(UIWidgets::PAWidget& widget)
{
    auto* label = qobject_cast<UIWidgets::PALabel*>(&widget);
    if (label == nullptr)
        return;
    const ZephraProductInfo& product = ZephraProductInfo::getInstance();
    std::string text;
    // The Dante row has no component of its own; version texts 0, 1 and 2 are joined with three
    // spaces between them.
    if (label->tag() == kDanteVersionTag) {
        text = QStringLiteral("%1   %2   %3")
                   .arg(QString::fromStdString(product.getVersionText(0)), QString::fromStdString(product.getVersionText(1)),
                       QString::fromStdString(product.getVersionText(2)))
                   .toStdString();
    } else {
        for (const VersionRow& row : kVersionRows) {
            if (row.tag == label->tag() && row.component >= 0)
                product.getVersionString(row.component, text);
        }
    }
    if (!text.empty())
        label->setText(QString::fromStdString(text));
}

// Writes the state to the bridge and commits it. A missing bridge gives kResultFailed, and a
// negative result of the write is returned without a commit. m_debugState is left alone and keeps
// its old value until eventRefresh reads the state again.
int32_t View_SettingAbout::setDebugState(int32_t state)
{
    TMS::AbstractThread* bridge = bridgeThread();
    if (bridge == nullptr)
        return UIWidgets::kResultFailed;
    const int32_t set = bridge->setSystemInfo("DebugState", 0, KVariant(state));
    return set < 0 ? set : bridge->commitSystemInfo();
}

// Goes from 0 to 1, and from 1 or 2 back to 0. State 2 is reached through recPlayVerMouseEvent.
void View_SettingAbout::toggleDebugState()
{
    setDebugState(m_debugState == 0 ? 1 : 0);
}

void View_SettingAbout::versionNumberMouseEvent(UIWidgets::PAWidget&, QMouseEvent& event, bool&)
{
    // The counter stands behind the type test, so releases and moves do not count. Presses add up
    // without a time limit until kGesturePresses is reached or the view is opened again.
    if (event.type() != QEvent::MouseButtonPress || ++m_versionPresses < kGesturePresses)
        return;
    m_versionPresses = 0;
    toggleDebugState();
}

// Swaps between states 1 and 2, showing or hiding the fan rows. The label has tag 116 and so is
// visible only in a debug state, which means state 1 has to be entered by another gesture first.
void View_SettingAbout::recPlayVerMouseEvent(UIWidgets::PAWidget&, QMouseEvent& event, bool&)
{
    if (event.type() != QEvent::MouseButtonPress || ++m_recorderPresses < kGesturePresses)
        return;
    m_recorderPresses = 0;
    setDebugState(m_debugState == 1 ? 2 : 1);
}

// Tracks the held corners as two bits. With left 0x1 and right 0x2 down the mask is 0x3 and the
// hold timer starts; releasing either corner stops it, so both must stay down for the whole
// kCornerHoldMs.
void View_SettingAbout::versionModeBtnMouseEvent(UIWidgets::PAWidget& widget, QMouseEvent& event, bool&)
{
    const uint8_t bit = widget.objectName() == QLatin1String("modeButtonL") ? kLeftCorner : kRightCorner;
    if (event.type() == QEvent::MouseButtonPress) {
        m_cornerButtons |= bit;
        // The test for 0 keeps a further press from starting a second timer, whose id would
        // replace the first and leave that one running.
        if (m_cornerButtons == (kLeftCorner | kRightCorner) && m_cornerTimer == 0)
            m_cornerTimer = startTimer(kCornerHoldMs);
    } else if (event.type() == QEvent::MouseButtonRelease) {
        m_cornerButtons &= static_cast<uint8_t>(~bit);
        if (m_cornerTimer != 0)
            killTimer(m_cornerTimer);
        m_cornerTimer = 0;
    }
}

// Timers other than the corner timer belong to the base class and are passed on. An id of 0 means
// that no hold is running.
void View_SettingAbout::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_cornerTimer || m_cornerTimer == 0) {
        View_AbstractSetting::timerEvent(event);
        return;
    }
    // Qt timers repeat, so it is stopped at the first tick to toggle once per hold. With the mask
    // cleared, both corners have to be pressed again for the next toggle.
    killTimer(m_cornerTimer);
    m_cornerTimer = 0;
    m_cornerButtons = 0;
    toggleDebugState();
}

// Draws with the label's own font, colour and alignment but leaves its stored text untouched, so
// painting does not change the label. A widget that is no label is ignored.
void View_SettingAbout::paintValueText(UIWidgets::PAWidget& widget, const QString& text)
{
    auto* label = qobject_cast<UIWidgets::PALabel*>(&widget);
    if (label == nullptr)
        return;
    QPainter painter(label);
    UIWidgets::paintText(painter, label->rect(), text, static_cast<uint32_t>(label->fontKey()), label->textColor(),
        label->alignment(), 0, nullptr, false);
}

void View_SettingAbout::paintCurrentTemp(UIWidgets::PAWidget& widget, QPaintEvent&, bool&)
{
    // The parameter counts tenths of a degree: 425 is drawn as 42.5, and 400 as 40.0 with its
    // decimal kept.
    paintValueText(widget, QString::number(widget.parameterInt(0) / 10.0, 'f', 1));
}

// Mode 0 reads "Low" and 2 "High"; 1 and any other number read "Default".
void View_SettingAbout::paintFanMode(UIWidgets::PAWidget& widget, QPaintEvent&, bool&)
{
    const int32_t mode = widget.parameterInt(0);
    paintValueText(widget, mode == 0 ? QStringLiteral("Low") : mode == 2 ? QStringLiteral("High") : QStringLiteral("Default"));
}

// Paints just what the scroll position exposes: background tiles first, then the texts one below
// the other. Each text is walked from the top on every paint, because the start of the next one is
// known only from the lines before it.
void View_SettingAbout::paintLicenseContent(UIWidgets::PAWidget& widget, QPaintEvent&, bool&)
{
    if (m_licenceArea == nullptr)
        return;
    QPainter painter(&widget);
    const int32_t offset = m_licenceArea->offsetValue();
    const int32_t visibleHeight = m_licenceArea->height();
    const QString tile = QStringLiteral(":/Setting/About/about_license_bg");
    // At least 1, since a height of 0, as for an image that cannot be loaded, would divide by zero
    // below and keep the loop from advancing.
    const int32_t tileHeight = std::max(1, UIWidgets::imageSize(tile).height());
    // Starts at the last tile edge at or above the visible top. With offset 130 and a tile height
    // of 50 that is 130 - 30 = 100, and tiles follow until y reaches 130 + 290 = 420.
    for (int32_t y = offset - offset % tileHeight; y < offset + visibleHeight; y += tileHeight)
        UIWidgets::paintImage(painter, QPoint(0, y), tile);
    int32_t y = kTextTop;
    for (const char* const* text = licenceTexts(); *text != nullptr; ++text) {
        QRect covered;
        if (paintLicenseText(painter, offset, visibleHeight, *text, kTextLeft, y, widget.width() - kTextLeft, covered)
            == 1)
            break;
        // QRect::bottom() is the last row inside the rectangle, so the next text starts one below
        // it. An empty text has height 0 and leaves y where it was.
        y = covered.bottom() + 1;
    }
}

const char* const* View_SettingAbout::licenceTexts()
{
    return kLicenceTexts;
}

// Lays one text out from y downwards and paints the lines that touch the visible band. The area
// covered so far is returned in out, for placing the next text. The result is 1 when lines remain
// but lie below the band, so the caller can stop, and kResultOk when the text ran to its end.
int32_t View_SettingAbout::paintLicenseText(QPainter& painter, int32_t scrollOffset, int32_t visibleHeight,
    const char* text, int32_t x, int32_t y, int32_t width, QRect& out)
{
    if (text == nullptr)
        return UIWidgets::kResultFailed;
    out = QRect(x, y, width, 0);
    const char* line = text;
    int32_t top = y;
    while (*line != '\0') {
        // A line feed is looked for in the first 256 bytes only; without one there, the whole
        // remaining text counts as a single line. Licence lines therefore need to break within
        // that length.
        const void* feed = std::memchr(line, '\n', strnlen(line, kLineSearchLimit));
        const char* end = feed != nullptr ? static_cast<const char*>(feed) : line + std::strlen(line);
        const int32_t length = static_cast<int32_t>(end - line);
        const bool separator = length >= kMarkLength && std::strncmp(line, kSeparatorMark, kMarkLength) == 0;
        const bool heading = length >= kMarkLength && std::strncmp(line, kHeadingMark, kMarkLength) == 0;
        const int32_t height = separator ? kSeparatorHeight : heading ? kHeadingHeight : kLineHeight;
        // A line partly inside the band counts as visible. At offset 100 a 16 high line at top 90
        // is painted, since 106 > 100, while one at top 84 ends exactly at 100 and is not.
        const bool visible = top + height > scrollOffset && top < scrollOffset + visibleHeight;
        if (visible && separator) {
            painter.setPen(QColor("#484848"));
            painter.drawLine(x, top + height / 2, x + width - kSeparatorShort, top + height / 2);
        } else if (visible) {
            // The length counts bytes, which suits fromUtf8. A heading loses its four mark bytes,
            // and a heading of nothing but the mark gives an empty string.
            const QString shown = QString::fromUtf8(line + (heading ? kMarkLength : 0), length - (heading ? kMarkLength : 0));
            UIWidgets::paintText(painter, QRect(x, top, width, height), shown, heading ? kLargeFont : kTextFont,
                QColor(kCaptionColour), Qt::AlignLeft | Qt::AlignVCenter, 0, nullptr, false);
        }
        // Also done for lines that are not painted; their height is what keeps the later ones in
        // place.
        top += height;
        out.setBottom(top - 1);
        // Steps over the line feed; without one, end is the terminating zero and the loop
        // finishes.
        line = feed != nullptr ? end + 1 : end;
        if (*line != '\0' && top > scrollOffset + visibleHeight)
            return 1;
    }
    return UIWidgets::kResultOk;
}

} // namespace ZEPHRA
