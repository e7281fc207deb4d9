/*
 * Builds the user defined keys screen from static layout tables and paints the key panels as one
 * picture. Every repaint of the key area first reads the selected bank's assignments into the
 * labels, then draws frames, numbers, texts and jump buttons into an off-screen image whose
 * opacity depends on the DAW remote switch. Parameter changes therefore need only request a
 * repaint. The child widgets paint nothing themselves: they supply position, text and mouse input,
 * and the labels hand their mouse events to the key's jump button. Releasing that button opens the
 * assignment view for the key if the user level permits it.
 */
#include "ZephraGUI/Setting/view_SettingUserDefined.h"

#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_TextPainting.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "UI/GUIWidget/gui_PAWidgetFactory.h"
#include "ZephraCoreServices/ZephraUserLevelFacade.h"
#include "ZephraGUI/Common/util_userDefinedLists.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "ZephraGUI/ZephraWidgetRecord.h"
#include "klib/Report.h"
#include "wmsg/ShowWarning.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <vector>

namespace ZEPHRA {

namespace {
    using UIWidgets::PABaseProperty;
    using UIWidgets::PAButtonProperty;
    using UIWidgets::PALabelProperty;
    using UIWidgets::PAWidgetFactory;

    // The two alignments are the values of Qt::AlignCenter and of Qt::AlignLeft combined with
    // Qt::AlignVCenter.
    constexpr int32_t kCentred = 0x84;
    constexpr int32_t kLeftCentred = 0x81;
    constexpr int32_t kCheckBoxFont = 10;
    constexpr int32_t kFunctionFont = 13;
    constexpr int32_t kParameterFont = 12;
    constexpr int32_t kAssignRight = 20;
    // Used twice, as the check box's parameter and as the path of DawRemoteSlot, so both must keep
    // naming the same value.
    const char* const kDawRemote = "/ConsoleSetup/DAWRemote:0/DAWRemoteKeys:0/Enable:0";
    // Filled in by assignmentText: bank 0, key 2 and "Function" give
    // "/ConsoleSetup/UserDefinedKeys:0/Bank:0/Key:2/Function:0".
    const char* const kKeyNode = "/ConsoleSetup/UserDefinedKeys:0/Bank:%1/Key:%2/%3:0";
    // These paths carry no bank or key index and serve only to report changes; the values
    // themselves are read through kKeyNode.
    const char* const kAssignmentNodes[] = {
        "/ConsoleSetup/UserDefinedKeys/Bank/Key/Function",
        "/ConsoleSetup/UserDefinedKeys/Bank/Key/Parameter1",
        "/ConsoleSetup/UserDefinedKeys/Bank/Key/Parameter2",
        "/ConsoleSetup/UserDefinedKeys/Bank/Key/Option",
    };

    // Where the parts of key k's panel stand in the key area.
    struct KeyPanel {
        // The points are top-left corners relative to the key area. The sizes are the same for
        // every key and stand in keyPanelTable.
        QPoint frame;
        QPoint number;
        QPoint function;
        QPoint parameter1;
        QPoint parameter2;
        QPoint jump;
    };
    // Keys run left to right, then down: index 1 is the right panel of the first row, index 2 the
    // left panel of the second.
    const KeyPanel kPanels[View_SettingUserDefined::kKeyCount] = {
        { { 91, 8 }, { 95, 29 }, { 165, 11 }, { 165, 46 }, { 165, 68 }, { 338, 63 } },
        { { 429, 8 }, { 433, 29 }, { 503, 11 }, { 503, 46 }, { 503, 68 }, { 678, 63 } },
        { { 91, 109 }, { 95, 129 }, { 165, 111 }, { 165, 146 }, { 165, 168 }, { 338, 163 } },
        { { 429, 109 }, { 433, 129 }, { 503, 111 }, { 503, 146 }, { 503, 168 }, { 678, 163 } },
        { { 91, 209 }, { 95, 229 }, { 165, 211 }, { 165, 246 }, { 165, 268 }, { 338, 263 } },
        { { 429, 209 }, { 433, 229 }, { 503, 211 }, { 503, 246 }, { 503, 268 }, { 678, 263 } },
    };
    // The name arrays hold six entries each and are indexed up to kKeyCount, so a larger key count
    // needs more names here as well as more rows in kPanels.
    const char* const kFrameNames[] = { "Frame1", "Frame2", "Frame3", "Frame4", "Frame5", "Frame6" };
    const char* const kNumberNames[] = { "Number1", "Number2", "Number3", "Number4", "Number5", "Number6" };
    const char* const kFunctionNames[]
        = { "Function1", "Function2", "Function3", "Function4", "Function5", "Function6" };
    const char* const kParameter1Names[]
        = { "Parameter1_1", "Parameter1_2", "Parameter1_3", "Parameter1_4", "Parameter1_5", "Parameter1_6" };
    const char* const kParameter2Names[]
        = { "Parameter2_1", "Parameter2_2", "Parameter2_3", "Parameter2_4", "Parameter2_5", "Parameter2_6" };
    const char* const kJumpNames[] = { "Jump1", "Jump2", "Jump3", "Jump4", "Jump5", "Jump6" };

    // Fills the fields that are the same for all widgets of this screen. The property block and
    // the children are kept as bare pointers, so they must outlive the record; the tables below
    // pass statics.
    ZephraWidgetRecord record(uint32_t type, const char* name, int32_t tag, int32_t x, int32_t y, int32_t width,
        int32_t height, const char* parameter, const void* block, const ZephraWidgetRecord* children = nullptr)
    {
        return ZephraWidgetRecord { type, name, tag, x, y, width, height, parameter, nullptr, nullptr, 1, 0, 0, nullptr,
            nullptr, block, children };
    }

    ZephraWidgetRecord panelRecord(
        uint32_t type, const char* name, int32_t tag, const QPoint& at, const QSize& size, const void* block)
    {
        return record(type, name, tag, at.x(), at.y(), size.width(), size.height(), nullptr, block);
    }

    // Frames first, so the key area paints the numbers, texts and jump buttons over them.
    const ZephraWidgetRecord* keyPanelTable()
    {
        // Frames and numbers have no text or font of their own, because paintKeyChild draws an
        // image at their place.
        static const PALabelProperty plain { false, 0, "white", kCentred, "", KVariant(), UIWidgets::BackgroundColour,
            "transparent" };
        static const PALabelProperty function { false, kFunctionFont, "#1c1c1c", kCentred, "", KVariant(),
            UIWidgets::BackgroundColour, "transparent" };
        static const PALabelProperty parameter { false, kParameterFont, "#6e6e6e", kCentred, "", KVariant(),
            UIWidgets::BackgroundColour, "transparent" };
        static const PAButtonProperty jump { 2, false, "", kCentred, 1,
            { { KVariant(int32_t { 0 }), 0, "white", nullptr, nullptr, UIWidgets::BackgroundImage,
                  ":/Common/Button/bt_jump_off", ":/Common/Button/bt_jump_off_handled" },
                {} },
            0 };
        // Built once, on the first call. The vector is never changed afterwards, so the pointer
        // from data() stays valid for every later view.
        static const std::vector<ZephraWidgetRecord> table = [] {
            std::vector<ZephraWidgetRecord> made;
            using K = View_SettingUserDefined;
            for (int32_t k = 0; k < K::kKeyCount; ++k)
                made.push_back(panelRecord(PAWidgetFactory::TypeLabel, kFrameNames[k], K::kFirstFrameTag + k,
                    kPanels[k].frame, QSize(280, 88), &plain));
            for (int32_t k = 0; k < K::kKeyCount; ++k) {
                const KeyPanel& panel = kPanels[k];
                made.push_back(panelRecord(PAWidgetFactory::TypeLabel, kNumberNames[k], K::kFirstNumberTag + k,
                    panel.number, QSize(64, 48), &plain));
                made.push_back(panelRecord(PAWidgetFactory::TypeLabel, kFunctionNames[k], K::kFirstFunctionTag + k,
                    panel.function, QSize(182, 30), &function));
                made.push_back(panelRecord(PAWidgetFactory::TypeLabel, kParameter1Names[k], K::kFirstParameter1Tag + k,
                    panel.parameter1, QSize(182, 22), &parameter));
                made.push_back(panelRecord(PAWidgetFactory::TypeLabel, kParameter2Names[k], K::kFirstParameter2Tag + k,
                    panel.parameter2, QSize(182, 22), &parameter));
                made.push_back(panelRecord(PAWidgetFactory::TypeButton, kJumpNames[k], K::kFirstJumpTag + k, panel.jump,
                    QSize(26, 29), &jump));
            }
            // An empty record closes the table, since only a bare pointer without a length is
            // handed on.
            made.push_back(ZephraWidgetRecord {});
            return made;
        }();
        return table.data();
    }

    const ZephraWidgetRecord* layoutTable()
    {
        // Two faces, chosen by value: 0 shows the box unticked, 1 ticked.
        static const PAButtonProperty checkBox { 0, true, "", kCentred, 2,
            { { KVariant(int32_t { 0 }), 0, "white", nullptr, nullptr, UIWidgets::BackgroundImage,
                  ":/Common/Button/bt_checkbox_off", ":/Common/Button/bt_checkbox_off_handled" },
                { KVariant(int32_t { 1 }), 0, "white", nullptr, nullptr, UIWidgets::BackgroundImage,
                    ":/Common/Button/bt_checkbox_on", ":/Common/Button/bt_checkbox_on_handled" } },
            0 };
        static const PALabelProperty checkBoxText { false, kCheckBoxFont, "#dadada", kLeftCentred,
            "DAW Remote Keys Enable", KVariant(), UIWidgets::BackgroundColour, "#242424" };
        static const PABaseProperty keyArea { KVariant(), UIWidgets::BackgroundColour, "transparent" };
        // Overlaps the key area, both starting at y 110. Which of the two is seen follows the DAW
        // remote switch: this image is shown when it is on, the panels are painted when it is off.
        static const PALabelProperty dawImage { false, 0, "white", kCentred,
            ":/Setting/UserDefined/ud_keys_bg_disabled", KVariant(), UIWidgets::BackgroundColour, "transparent" };
        static const ZephraWidgetRecord table[] = {
            record(PAWidgetFactory::TypeButton, "DAWRemoteKeys", View_SettingUserDefined::kCheckBoxTag, 272, 60, 40, 40,
                kDawRemote, &checkBox),
            record(PAWidgetFactory::TypeLabel, "DAWRemoteKeysText", 3, 312, 69, 200, 20, nullptr, &checkBoxText),
            record(PAWidgetFactory::TypeBase, "KEY", View_SettingUserDefined::kKeyAreaTag, 0, 110, 800, 300, nullptr,
                &keyArea, keyPanelTable()),
            record(PAWidgetFactory::TypeLabel, "DAWImg", 0, 232, 110, 320, 310, nullptr, &dawImage),
            ZephraWidgetRecord {},
        };
        return table;
    }

    // True for the kKeyCount consecutive tags from first. With first 20 and six keys, 20 to 25
    // match and 26 does not.
    bool isInRange(int32_t tag, int32_t first)
    {
        return tag >= first && tag < first + View_SettingUserDefined::kKeyCount;
    }
} // namespace

View_SettingUserDefined::View_SettingUserDefined(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractUserSetting(viewInfo, parent)
{
    setObjectName(QStringLiteral("View_SettingUserDefined"));
    // A failed build does not end construction, so the other methods check m_keyArea and
    // m_dawImage for null before using them.
    ZephraWidgetFactory factory;
    if (factory.build(this, layoutTable()) != UIWidgets::kResultOk)
        K_DBGBRK();
    setTitle(QStringLiteral(":/Setting/Background/stt_ttl_userdefinedkeys"));

    setParameterName(QStringLiteral("/ConsoleStatus/GUI:0/View_SettingUserDefined:0/Tab:0/Page:0"), PageSlot, false);
    setParameterName(QStringLiteral("/ConsoleSetup/UserDefinedKeys:0/BankSelect:0"), BankSlot, false);
    setParameterName(QString::fromLatin1(kDawRemote), DawRemoteSlot, false);
    // The nodes take consecutive slots in array order. modelValueChanged tests the range up to
    // LastAssignmentSlot, so a node added to the array must also be covered by that constant.
    uint32_t slot = FirstAssignmentSlot;
    for (const char* node : kAssignmentNodes)
        setParameterName(QString::fromLatin1(node), slot++, false);

    m_keyArea = findChildByTag(kKeyAreaTag, -1);
    // Looked up by name, because its record has tag 0 and cannot be told apart by tag.
    m_dawImage = findChild<UIWidgets::PALabel*>(QStringLiteral("DAWImg"), Qt::FindDirectChildrenOnly);
    // Has to come after the build and after m_keyArea is set, since it connects the children that
    // exist at this moment.
    wireKeyArea();
}

View_SettingUserDefined::~View_SettingUserDefined() = default;

// Routes painting of the key area to paintEventBase, silences the children's own painting, and
// splits their input: jump buttons report their release, while other children forward the mouse to
// the jump button.
void View_SettingUserDefined::wireKeyArea()
{
    if (m_keyArea == nullptr)
        return;
    connect(m_keyArea, &UIWidgets::PAWidget::delegatePaintEvent, this, &View_SettingUserDefined::paintEventBase);
    for (UIWidgets::PAWidget* child :
        m_keyArea->findChildren<UIWidgets::PAWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Without this the children would also paint themselves, on top of the composed image and
        // regardless of its opacity.
        connect(child, &UIWidgets::PAWidget::delegatePaintEvent, this, &View_SettingUserDefined::paintEventNonDraw);
        if (isInRange(child->tag(), kFirstJumpTag)) {
            if (auto* button = qobject_cast<UIWidgets::PAButton*>(child))
                connect(button, &UIWidgets::PAButton::released, this, &View_SettingUserDefined::releaseButtonSetup);
        } else {
            connect(
                child, &UIWidgets::PAWidget::delegateMouseEvent, this, &View_SettingUserDefined::mouseEventKeyLabel);
        }
    }
}

// Maps a label of a key to that key's jump button by keeping the offset within the range:
// kFirstFrameTag + 2 becomes kFirstJumpTag + 2. Returns 0 for other tags, jump tags included,
// which the caller takes as no button.
int32_t View_SettingUserDefined::jumpTagOf(int32_t tag)
{
    for (int32_t first :
        { kFirstNumberTag, kFirstFrameTag, kFirstFunctionTag, kFirstParameter1Tag, kFirstParameter2Tag }) {
        if (isInRange(tag, first))
            return tag - first + kFirstJumpTag;
    }
    return 0;
}

// An optional "_TabPage" property is written to the page parameter before updatePage reads it
// back, so the parameter remains the one source of the page.
int32_t View_SettingUserDefined::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    int32_t result = View_AbstractSetting::eventOpen(rect, properties);
    setGeometry(rect);
    const QString pageKey = QStringLiteral("_TabPage");
    if (properties.contains(pageKey)) {
        bool readable = false;
        const uint32_t page = properties.value(pageKey).toUInt(&readable);
        // An unreadable number, a missing parameter and a rejected write all count as failure, and
        // the page is then not updated.
        if (!readable || modelData(PageSlot) == nullptr || setParameterValue(KVariant(page), PageSlot) < 0)
            result |= UIWidgets::kResultFailed;
    }
    if (result == UIWidgets::kResultOk)
        result = updatePage();
    return result;
}

// Copies the page parameter into m_page, which title, bookmarkProperties and modelValueChanged
// rely on, and shows the key area on page 0 only. Fails and keeps the old page when the parameter
// has no model data.
int32_t View_SettingUserDefined::updatePage()
{
    if (modelData(PageSlot) == nullptr)
        return UIWidgets::kResultFailed;
    m_page = parameterInt(PageSlot);
    if (m_keyArea != nullptr)
        m_keyArea->setVisible(m_page == 0);
    return UIWidgets::kResultOk;
}

int32_t View_SettingUserDefined::eventRefresh()
{
    const int32_t result = View_AbstractSetting::eventRefresh();
    if (m_dawImage != nullptr)
        m_dawImage->setVisible(parameterBool(DawRemoteSlot));
    return result;
}

// A page change is handled completely by updatePage. Other slots only switch the DAW image or
// request a repaint, and the repaint fetches the new texts.
int32_t View_SettingUserDefined::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    UIWidgets::PAWidget::modelValueChanged(slot, modelData);
    if (slot == PageSlot)
        return updatePage();
    if (slot == DawRemoteSlot && m_dawImage != nullptr)
        m_dawImage->setVisible(parameterBool(DawRemoteSlot));
    // Assignment changes matter only while the keys are on show; on other pages the key area is
    // hidden.
    const bool keysChanged = slot >= FirstAssignmentSlot && slot <= LastAssignmentSlot && m_page == 0;
    if ((slot == BankSlot || slot == DawRemoteSlot || keysChanged) && m_keyArea != nullptr)
        m_keyArea->update();
    return UIWidgets::kResultOk;
}

// On a page other than 0 the caller's text is left untouched, yet the result is still success.
int32_t View_SettingUserDefined::title(QString& text) const
{
    if (m_page == 0)
        text = QStringLiteral("USER DEFINED KEYS");
    return UIWidgets::kResultOk;
}

// Stores the page under the key that eventOpen reads, so a view opened with these properties
// returns to the same page.
int32_t View_SettingUserDefined::bookmarkProperties(QVariantMap& properties) const
{
    properties.insert(QStringLiteral("_TabPage"), static_cast<uint32_t>(m_page));
    return UIWidgets::kResultOk;
}

// Reads one item of one key straight from the parameter tree. A value that is not a string, or a
// null string, gives an empty text.
QString View_SettingUserDefined::assignmentText(int32_t bank, int32_t key, const char* item) const
{
    const KVariant value = valueOf(QString::fromLatin1(kKeyNode).arg(bank).arg(key).arg(QLatin1String(item)));
    const char* text = value.getType() == KVariant::TypeString ? value.getString() : nullptr;
    return text != nullptr ? QString::fromLatin1(text) : QString();
}

// Fills the three labels of every key from the selected bank. It stops at the first missing label;
// keys before it already have their new texts, but paintEventBase then draws nothing.
int32_t View_SettingUserDefined::updateKeyTexts()
{
    if (m_keyArea == nullptr)
        return UIWidgets::kResultFailed;
    const int32_t bank = parameterInt(BankSlot);
    for (int32_t key = 0; key < kKeyCount; ++key) {
        auto* function = qobject_cast<UIWidgets::PALabel*>(m_keyArea->findChildByTag(kFirstFunctionTag + key, -1));
        auto* parameter1 = qobject_cast<UIWidgets::PALabel*>(m_keyArea->findChildByTag(kFirstParameter1Tag + key, -1));
        auto* parameter2 = qobject_cast<UIWidgets::PALabel*>(m_keyArea->findChildByTag(kFirstParameter2Tag + key, -1));
        if (function == nullptr || parameter1 == nullptr || parameter2 == nullptr)
            return UIWidgets::kResultFailed;
        QString functionName;
        QString parameter1Name;
        QString parameter2Name;
        if (!describeAssignment(assignmentText(bank, key, "Function"), assignmentText(bank, key, "Parameter1"),
                assignmentText(bank, key, "Parameter2"), assignmentText(bank, key, "Option"), functionName,
                parameter1Name, parameter2Name)) {
            // An assignment that cannot be described shows the name of function 0. The parameter
            // texts are cleared so that nothing left in them by the failed call appears.
            functionName = functionDisplayName(0);
            parameter1Name.clear();
            parameter2Name.clear();
        }
        function->setText(functionName);
        parameter1->setText(parameter1Name);
        parameter2->setText(parameter2Name);
    }
    return UIWidgets::kResultOk;
}

// Paints the whole key area in one pass: texts are refreshed, the children are drawn into an
// image, and the image is put on the widget. The event is marked consumed even when it returns
// early.
void View_SettingUserDefined::paintEventBase(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    returnConsumed = true;
    if (&widget != m_keyArea || updateKeyTexts() != UIWidgets::kResultOk)
        return;
    const bool dawRemote = parameterBool(DawRemoteSlot);
    // Composing off screen lets a single opacity apply to all panels together. The image has the
    // size of the widget, so child geometry can be used as image coordinates unchanged.
    QImage panels(widget.size(), QImage::Format_ARGB32_Premultiplied);
    panels.fill(Qt::transparent);
    {
        // This painter lives in its own block so that it has finished with the image before the
        // image is drawn on the widget.
        QPainter painter(&panels);
        for (UIWidgets::PAWidget* child :
            widget.findChildren<UIWidgets::PAWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            // Enabling happens here, during painting, so a switch of DAW remote reaches the keys
            // only through the repaint that modelValueChanged requests. Disabled keys do not take
            // clicks while they are invisible.
            child->setEnabled(!dawRemote);
            paintKeyChild(painter, *child);
        }
    }
    QPainter painter(&widget);
    // The keys belong to DAW remote control: the panels vanish.
    painter.setOpacity(dawRemote ? 0.0 : 1.0);
    painter.drawImage(QPoint(0, 0), panels);
}

// Draws one child according to its tag range, in key area coordinates. A child whose tag fits none
// of the ranges draws nothing.
void View_SettingUserDefined::paintKeyChild(QPainter& painter, UIWidgets::PAWidget& child) const
{
    const int32_t tag = child.tag();
    const QRect box = child.geometry();
    if (isInRange(tag, kFirstJumpTag)) {
        auto* button = qobject_cast<UIWidgets::PAButton*>(&child);
        if (button == nullptr)
            return;
        // Repeats the images of the jump face in keyPanelTable; a change of picture has to be made
        // in both places.
        const UIWidgets::FaceStyle face { 0, QColor(Qt::white), nullptr, nullptr, UIWidgets::BackgroundImage,
            ":/Common/Button/bt_jump_off", ":/Common/Button/bt_jump_off_handled" };
        painter.save();
        // Moves the origin to the button, so the face is painted into a rectangle that starts at
        // 0, 0; restore() then brings the origin back for the next child.
        painter.translate(box.topLeft());
        UIWidgets::paintFace(
            painter, QRect(QPoint(0, 0), box.size()), kCentred, button->text(), face, button->isHandled(), false, -1);
        painter.restore();
    } else if (isInRange(tag, kFirstNumberTag)) {
        // The image number is the tag minus 11, so tag 12 picks ud_keys_title_1. Renumbering the
        // number tags would change the pictures.
        UIWidgets::paintImage(
            painter, box.topLeft(), QStringLiteral(":/Setting/UserDefined/ud_keys_title_%1").arg(tag - 11));
    } else if (isInRange(tag, kFirstFrameTag)) {
        UIWidgets::paintImage(painter, box.topLeft(), QStringLiteral(":/Setting/UserDefined/ud_keys_title_bg"));
    } else if (tag >= kFirstFunctionTag && tag <= kLastTextTag) {
        // Covers function and parameter texts alike; font, colour and alignment come from the
        // label, so the property blocks in keyPanelTable decide their look.
        if (auto* label = qobject_cast<UIWidgets::PALabel*>(&child))
            UIWidgets::paintText(painter, box, label->text(), static_cast<uint32_t>(label->fontKey()),
                label->textColor(), label->alignment(), -1, nullptr, false);
    }
}

void View_SettingUserDefined::paintEventNonDraw(UIWidgets::PAWidget&, QPaintEvent&, bool& returnConsumed)
{
    returnConsumed = true;
}

// Makes the whole panel act as its jump button: the event is sent on synchronously, and the
// button's release then leads to releaseButtonSetup. Labels without a matching button ignore it.
void View_SettingUserDefined::mouseEventKeyLabel(UIWidgets::PAWidget& widget, QMouseEvent& event, bool&)
{
    const int32_t jumpTag = jumpTagOf(widget.tag());
    UIWidgets::PAWidget* jump = jumpTag != 0 && m_keyArea != nullptr ? m_keyArea->findChildByTag(jumpTag, -1) : nullptr;
    if (jump != nullptr)
        QCoreApplication::sendEvent(jump, &event);
}

void View_SettingUserDefined::releaseButtonSetup(UIWidgets::PAButton* pButton)
{
    if (pButton == nullptr || !isInRange(pButton->tag(), kFirstJumpTag))
        return;
    // The right is checked at each release rather than when the screen opens, so a change of user
    // level takes effect on the next press.
    if (!ZephraUserLevelFacade().isPermitted(kAssignRight, 0)) {
        showWarning("WMID_PERMISSION_DENIED");
        return;
    }
    // The view gets the key's index counted from 0: "Jump3" passes 2. The bank is not passed
    // along.
    guiSystem().openView(QStringLiteral("View_SettingUserDefinedKey"),
        { { QStringLiteral("_Index"), static_cast<uint32_t>(pButton->tag() - kFirstJumpTag) } }, true);
}

} // namespace ZEPHRA
