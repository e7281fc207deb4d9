/*
 * Runs the page on which a scene's title, comment and fade time are typed, either to store a new
 * scene or to change the texts of an existing one. eventOpen reads the mode, bank and texts from
 * the open parameters and loads the fading; executeOk writes the fade time to the model and then
 * takes the store or the update path. The fade time has two widgets in one place, a label bound to
 * the model and a line edit for typing, and syncFadeTime carries the value between them. Focus
 * decides which of the two on-screen keyboards is visible.
 */
#include "ZephraGUI/Common/view_KeyboardScene.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "ModelFramework/IModelData.h"
#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "ZephraCoreServices/ZephraSceneList.h"
#include "ZephraCoreServices/ZephraSceneListFacade.h"
#include "ZephraCoreServices/ZephraStoreWarning.h"
#include "ZephraGUI/Common/widget_LengthNote.h"
#include "ZephraGUI/Common/widget_LineEdit.h"
#include "ZephraGUI/Common/widget_SoftKeyboard.h"
#include "ZephraGUI/Common/widget_ZephraLineEdit.h"
#include "ZephraGUI/Service/ListCacheSupport.h"
#include "ZephraGUI/Service/SceneItemCacheList.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "ZephraGUI/ZephraWidgetRecord.h"
#include "klib/Report.h"
#include "wmsg/ShowWarning.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QRegExpValidator>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ZEPHRA {

namespace {
    using UIWidgets::PAButtonProperty;
    using UIWidgets::PALabelProperty;

    // The position in this array is also the slot number on the page, so kRelationSlots must equal
    // its length; modelValueChanged relies on slots 0 to 2 being these relations.
    const char* const kRelations[]
        = { "/Mixing/InputChannel/Signal/Relation", "/Mixing/Mix/Signal/Relation", "/Mixing/Matrix/Signal/Relation" };
    constexpr uint32_t kRelationSlots = 3;
    constexpr int32_t kReadOnlyScene = static_cast<int32_t>(0x80000007);
    constexpr int32_t kBoxFont = 13;
    constexpr int32_t kLeftCentred = 0x81;
    constexpr int32_t kTitleTag = 0;
    constexpr int32_t kCommentTag = 1;
    constexpr int32_t kFadeTimeEditTag = 2;
    constexpr int32_t kFadeTimeLabelTag = 3;
    const QRect kTitleRect(120, 70, 350, 48);
    const QRect kCommentRect(120, 115, 350, 48);
    const QRect kFadeTimeEditRect(615, 115, 115, 48);
    const QRect kFadeTimeLabelRect(615, 118, 115, 42);

    KVariant number(int32_t value)
    {
        return KVariant(value);
    }

    // The records hold pointers to the property objects, so those are static like the table
    // itself. The factory gets no record count, which is why the table ends with an empty record.
    // The constructor looks up "FadeBackground", "FadeTime" and "Jump" by these names, so a rename
    // has to be made in both places.
    const ZephraWidgetRecord* layoutTable()
    {
        static const PALabelProperty title { false, 12, "#bebebe", kLeftCentred, "Title", KVariant(), 0, nullptr };
        static const PALabelProperty comment { false, 12, "#bebebe", kLeftCentred, "Comment", KVariant(), 0, nullptr };
        static const UIWidgets::PABaseProperty fadeBackground { KVariant(), UIWidgets::BackgroundImage,
            ":/Service/Scene/fadetime_btn_bg" };
        static const PAButtonProperty fading { 0, true, "FadeTime", 0x84, 2,
            { { number(0), 3, "#a6a6a6", nullptr, nullptr, UIWidgets::BackgroundNinePatch, ":/Common/Button/bt_off",
                  ":/Common/Button/bt_off_handled" },
                { number(1), 3, "#181818", nullptr, nullptr, UIWidgets::BackgroundNinePatch, ":/Common/Button/bt_on",
                    ":/Common/Button/bt_on_handled" } },
            0 };
        static const PAButtonProperty jump { 2, false, nullptr, 0x84, 1,
            { { number(0), 0, "white", nullptr, nullptr, UIWidgets::BackgroundImage, ":/Common/Button/bt_jump_off",
                  ":/Common/Button/bt_jump_off_handled" },
                {} },
            0 };
        static const ZephraWidgetRecord table[] = {
            { ZephraWidgetFactory::TypeLabel, "LabelTitle", 0, 35, 70, 111, 48, nullptr, nullptr, nullptr, 0, 0, 0,
                nullptr, nullptr, &title, nullptr },
            { ZephraWidgetFactory::TypeLabel, "LabelComment", 0, 35, 115, 111, 48, nullptr, nullptr, nullptr, 0, 0, 0,
                nullptr, nullptr, &comment, nullptr },
            { ZephraWidgetFactory::TypeBase, "FadeBackground", 0, 488, 117, 290, 44, nullptr, nullptr, nullptr, 0, 0, 0,
                nullptr, nullptr, &fadeBackground, nullptr },
            { ZephraWidgetFactory::TypeButton, "FadeTime", 0, 492, 118, 112, 42,
                "/ConsoleStatus/GUI:0/View_ServiceScene:0/Fading:0/On:0", nullptr, nullptr, 1, 0, 0, nullptr, nullptr,
                &fading, nullptr },
            { ZephraWidgetFactory::TypeButton, "Jump", 0, 747, 126, 52, 51, nullptr, nullptr, nullptr, 1, 0, 0, nullptr,
                nullptr, &jump, nullptr },
            ZephraWidgetRecord {},
        };
        return table;
    }

    QString text(const QVariantMap& properties, const char* key)
    {
        return properties.value(QString::fromLatin1(key)).toString();
    }

    bool isReturn(const QKeyEvent& key)
    {
        // Qt reports the main Return key and the Enter key of a number block as different keys.
        return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    }

    // Seconds as typed into whole milliseconds; what lies outside the 32-bit range is clamped
    // before the conversion, the model then limits it to the parameter's range.
    uint32_t milliseconds(const QString& seconds)
    {
        bool ok = false;
        // Trimming takes off the blank that "%4.1f" puts before short values in syncFadeTime. For
        // example " 2.5" becomes 2.5, then 2500.5 with the rounding half, and floor gives 2500.
        const double value = seconds.trimmed().toDouble(&ok);
        const double scaled = ok ? value * 1000.0 + 0.5 : 0.0;
        // The negated comparison also catches NaN, which compares false with everything. Text that
        // is no number, zero and negative values all end here as 0, while an infinite value goes
        // on and is cut to the ceiling.
        if (!(scaled > 0.0))
            return 0;
        const double ceiling = static_cast<double>(std::numeric_limits<uint32_t>::max());
        return static_cast<uint32_t>(std::min(std::floor(scaled), ceiling));
    }

    void showWithFocus(QWidget* shown, QWidget* hidden)
    {
        // The focus is read before anything changes, and the new widget is shown and focused
        // before the old one hides, because Qt moves the focus elsewhere when the widget that has
        // it is hidden.
        const bool hadFocus = Widget_TextBoxBase::focusWithin(*hidden);
        shown->show();
        if (hadFocus)
            shown->setFocus(Qt::OtherFocusReason);
        hidden->hide();
    }
} // namespace

void viewKeyBordWidget_FocusableLabel::keyPressEvent(QKeyEvent* event)
{
    // The base handler is not called, and Qt delivers key events already accepted, so a key the
    // page ignores does not travel on to the parent either.
    emit keyPress(this, event);
}

View_KeyboardScene::View_KeyboardScene(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractIncoming(viewInfo, parent)
{
    setObjectName(QStringLiteral("View_KeyboardScene"));
    ZephraWidgetFactory factory;
    if (factory.build(this, layoutTable()) != UIWidgets::kResultOk)
        K_DBGBRK();
    // findChild returns null when a widget was not built, so each of the three is checked or kept
    // as a pointer that may be null.
    if (auto* background = findChild<UIWidgets::PAWidget*>(QStringLiteral("FadeBackground"))) {
        background->setDebuggable(false);
        // The backdrop spans 488 to 778 across, and both the fade button and the fade time label
        // lie within it; it must not catch mouse events meant for them.
        background->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    m_fadingButton = findChild<UIWidgets::PAButton*>(QStringLiteral("FadeTime"));
    m_jumpButton = findChild<UIWidgets::PAButton*>(QStringLiteral("Jump"));
    if (m_jumpButton != nullptr)
        connect(m_jumpButton, &UIWidgets::PAButton::released, this, &View_KeyboardScene::releaseButton);

    m_keyboard = new Widget_SoftKeyboard(this, Widget_SoftKeyboard::kFullLayout);
    // Both keyboards are placed at the same spot, so just one may be visible; from here on
    // showNumericPad switches them as a pair.
    m_keyboard->move(0, height() - Widget_SoftKeyboard::kHeight);
    m_keyboard->hide();
    m_wiring.attachKeyboard(*m_keyboard, false);
    m_numericPad = new Widget_SoftKeyboard(this, Widget_SoftKeyboard::kNumericPad);
    m_numericPad->move(0, height() - Widget_SoftKeyboard::kHeight);

    m_title = addLineEdit("Title", kTitleRect, kTitleTag);
    m_comment = addLineEdit("Comment", kCommentRect, kCommentTag);
    m_fadeTimeEdit = addLineEdit("FadeTimeLineEdit", kFadeTimeEditRect, kFadeTimeEditTag);
    // The page starts with the label in this place; the edit box appears once the user begins to
    // enter a time.
    m_fadeTimeEdit->hide();
    // Beside the title, above the fade settings.
    auto* lengthNote = new Widget_LengthNote(this, QRect(488, 70, 290, 44));
    // The note gets the same limits that eventOpen puts into the validators, so the two have to
    // change together.
    lengthNote->watch(*m_title, tr("Title"), kTitleLength);
    lengthNote->watch(*m_comment, tr("Comment"), kCommentLength);

    m_fadeTimeLabel = new viewKeyBordWidget_FocusableLabel(this);
    m_fadeTimeLabel->setObjectName(QStringLiteral("FadeTimeLabel"));
    m_fadeTimeLabel->setGeometry(kFadeTimeLabelRect);
    m_fadeTimeLabel->setTag(kFadeTimeLabelTag);
    m_fadeTimeLabel->setFontKey(kBoxFont);
    m_fadeTimeLabel->setTextColor(QColor(QStringLiteral("#dadada")));
    m_fadeTimeLabel->setFocusPolicy(Qt::StrongFocus);
    // This binding is the page's way to the fade time in the model: syncFadeTime reads and writes
    // through slot 0 of the label, even while the label is hidden.
    m_fadeTimeLabel->setParameterName(
        QStringLiteral("/ConsoleStatus/GUI:0/View_ServiceScene:0/Fading:0/FadeTime:0"), 0, false);
    connect(m_fadeTimeLabel, &UIWidgets::PAWidget::delegateFocusEvent, this, &View_KeyboardScene::changedFocusLabel);
    connect(m_fadeTimeLabel, &Widget_FocusableLabel::releasedOnFocus, this, &View_KeyboardScene::releasedOnFocusLabel);
    connect(m_fadeTimeLabel, &viewKeyBordWidget_FocusableLabel::keyPress, this,
        &View_KeyboardScene::keyPressFocusableLabel);

    setTitle(QStringLiteral(":/Service/Scene/scn_ttl_keyboard"));
    for (uint32_t slot = 0; slot < kRelationSlots; ++slot)
        setParameterName(QString::fromLatin1(kRelations[slot]), slot, false);
}

Widget_LineEdit* View_KeyboardScene::addLineEdit(const char* name, const QRect& geometry, int32_t tag)
{
    auto* box = new Widget_LineEdit(this, geometry, kBoxFont, true);
    box->setObjectName(QString::fromLatin1(name));
    box->setTag(tag);
    // All boxes share these two handlers, which tell them apart by comparing pointers with the
    // members.
    connect(box, &Widget_LineEdit::keyPress, this, &View_KeyboardScene::keyPressLineEditChar);
    connect(box, &Widget_LineEdit::focusIn, this, &View_KeyboardScene::focusInLineEdit);
    return box;
}

void View_KeyboardScene::replaceValidator(Widget_LineEdit* box, QRegExpValidator*& validator, int length)
{
    // A validator is made on each opening, so the one before is deleted first instead of piling up
    // under the box until the page goes. The reference parameter keeps the member pointing at the
    // new one. With a length of 8 the pattern is "^.{0,8}$", which also accepts an empty text;
    // empty titles are refused only on OK.
    delete validator;
    validator = new QRegExpValidator(QRegExp(QStringLiteral("^.{0,%1}$").arg(length), Qt::CaseSensitive), box);
    box->setValidator(validator);
}

int32_t View_KeyboardScene::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    slideAnimation().setCurrentTime(0);
    const int32_t result = View_AbstractIncoming::eventOpen(rect, properties);
    if (result < 0)
        return result;
    // Bank and mode must be set before loadFading, which chooses the list and the source scene
    // from them.
    m_bank = readEnumParameter(properties.value(QStringLiteral("_Bank")), SceneItemCacheList::kBankA);
    m_number = text(properties, "_Number");
    m_title->setText(text(properties, "_Title"));
    replaceValidator(m_title, m_titleValidator, kTitleLength);
    m_comment->setText(text(properties, "_Comment"));
    replaceValidator(m_comment, m_commentValidator, kCommentLength);
    // A missing "_Mode" converts to false, so the page then edits an existing scene.
    m_storeMode = properties.value(QStringLiteral("_Mode")).toBool();
    loadFading(properties);
    if (viewInfo() != nullptr)
        viewInfo()->setProperty(QStringLiteral("_StoreMode"), m_storeMode);
    m_keyboard->setShift(false);
    // Runs after loadFading so that the edit box takes over the loaded time. The label is then
    // shown again, because an earlier opening may have ended with the edit box visible.
    syncFadeTime(true);
    showFadeTimeLabel();
    return result;
}

void View_KeyboardScene::loadFading(const QVariantMap& properties)
{
    if (!m_storeMode) {
        m_item = readHandleParameter(properties.value(QStringLiteral("_Handle")));
        // Bank A is list 0; every other bank value leads to list 1.
        MMSFUNC::ISceneList* list = ZephraSceneListFacade().getSceneList(m_bank == SceneItemCacheList::kBankA ? 0 : 1);
        if (list != nullptr)
            loadSceneFading(*list, m_item);
        return;
    }
    // A store starts with the fading of the scene last stored or recalled.
    const MMSFUNC::FieldCollectionForPZ fields;
    // The address object is given a pointer to fields, so fields is declared first and destroyed
    // last.
    const MMSFUNC::MMSAddress lastScene(&fields, MMSFUNC::FieldCollectionForPZ::kSetupRow, nullptr, "Scene/LastScene");
    KVariant name;
    // If the last scene cannot be read, no fading is loaded and the page shows the fade time the
    // model already holds.
    if (lastScene.getValue(name) < 0)
        return;
    MMSFUNC::ISceneList* list = getSceneListOf(name);
    if (list != nullptr)
        loadSceneFading(*list, getSceneItemHandle(name));
}

int32_t View_KeyboardScene::eventClose()
{
    // The fade-time view opened from here lives on the library layer.
    guiSystem().closeView(QStringLiteral("LayerLibrary"), QString(), true);
    return View_AbstractIncoming::eventClose();
}

int32_t View_KeyboardScene::eventNotify(const QVariantMap& properties)
{
    const int32_t result = View_AbstractIncoming::eventNotify(properties);
    const auto command = properties.find(QStringLiteral("_Command_OK"));
    // The command takes the same path as OK, but its outcome is dropped and the sender gets the
    // base class's result.
    if (command != properties.end() && command->toString() == QLatin1String("store"))
        executeOk();
    return result;
}

int32_t View_KeyboardScene::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    const int32_t result = View_AbstractIncoming::modelValueChanged(slot, modelData);
    // Editing an existing scene is not affected by pairing, so only store mode goes on from here.
    if (!m_storeMode || slot >= kRelationSlots || modelData == nullptr)
        return result;
    // A new stereo pairing makes the scene to be stored another one.
    if (modelData->getValue(0, nullptr, nullptr).getInteger() != 0)
        guiSystem().closeView(QStringLiteral("LayerIncoming"), QStringLiteral("View_KeyboardScene"), true);
    return result;
}

int32_t View_KeyboardScene::executeOk()
{
    // Neither path below is handed the fade time as an argument, so a typed time has to be in the
    // model before they run.
    syncFadeTime(false);
    const bool done = m_storeMode ? storeNewScene() : updateSceneText();
    // The page stays open after a refusal, so the user can correct the texts and press OK again.
    if (!done)
        return UIWidgets::kResultFailed;
    return closeView();
}

int32_t View_KeyboardScene::setDefaultFocus()
{
    return setFocusIfTop(m_title);
}

// Copies the fade time between the model and the edit box. With load set, the model's value goes
// into the box. Without it, the box is written to the model, but only while it is visible; a
// hidden box is refreshed from the model instead, so old text in it cannot overwrite a newer time.
// Fails when the box or the label's model data is missing.
int32_t View_KeyboardScene::syncFadeTime(bool load)
{
    ModelFramework::IModelData* fadeTime = m_fadeTimeLabel != nullptr ? m_fadeTimeLabel->modelData(0) : nullptr;
    if (m_fadeTimeEdit == nullptr || fadeTime == nullptr)
        return UIWidgets::kResultFailed;
    if (!load && m_fadeTimeEdit->isVisible())
        return fadeTime->setValue(KVariant(milliseconds(m_fadeTimeEdit->text())), 0);
    const uint32_t shown = static_cast<uint32_t>(fadeTime->getValue(0, nullptr, nullptr).getInteger());
    // The model counts milliseconds and the box shows seconds with one decimal, so 2500 appears as
    // " 2.5" and 12345 as "12.3".
    m_fadeTimeEdit->setText(QString::asprintf("%4.1f", shown / 1000.0));
    return UIWidgets::kResultOk;
}

bool View_KeyboardScene::storeNewScene()
{
    const QString title = m_title != nullptr ? m_title->text() : QString();
    const QString comment = m_comment != nullptr ? m_comment->text() : QString();
    if (title.isEmpty()) {
        showWarning("WMID_INVALID_NAME");
        return false;
    }
    const MMSFUNC::FieldCollectionForPZ fields;
    const MMSFUNC::MMSAddress confirm(
        &fields, MMSFUNC::FieldCollectionForPZ::kConsoleSetupRow, nullptr, "Preference/Confirmation/Store");
    KVariant asked;
    // If the preference cannot be read, the scene is stored without asking.
    if (confirm.getValue(asked) >= 0 && asked.getInteger() != 0) {
        guiSystem().openView(QStringLiteral("View_ConfirmScene"),
            { { QStringLiteral("_Mode"), QStringLiteral("store") },
                { QStringLiteral("_Bank"), QVariant::fromValue(static_cast<SceneItemCacheList::Bank>(m_bank)) },
                { QStringLiteral("_Number"), m_number }, { QStringLiteral("_Title"), title },
                { QStringLiteral("_Comment"), comment },
                { QStringLiteral("_RequestCloseView"), QStringLiteral("View_KeyboardScene") },
                { QStringLiteral("_RequestCloseLayer"), QStringLiteral("LayerIncoming") } },
            true);
        // False here means that the work has passed to the confirmation view, not that storing
        // failed. That view receives the bank, number and texts, along with the name and layer of
        // this page as the one to close, so executeOk must not close it now.
        return false;
    }
    const QByteArray name = m_number.toLocal8Bit();
    // The byte arrays made by toUtf8() live until the end of this statement, long enough for the
    // call; their pointers must not be kept beyond it. The number is passed in the local 8-bit
    // encoding, the texts in UTF-8.
    const int32_t stored = storeScene(m_bank, name.constData(), title.toUtf8().constData(), comment.toUtf8().constData());
    if (stored < 0) {
        showWarning(storeFailureWarning(stored));
        return false;
    }
    showWarning("WMID_STORED_SCENE");
    return true;
}

bool View_KeyboardScene::updateSceneText()
{
    if (!m_item.isValid()) {
        showWarning("WMID_GENERIC_DONE");
        return false;
    }
    const QString title = m_title != nullptr ? m_title->text() : QString();
    const QString comment = m_comment != nullptr ? m_comment->text() : QString();
    if (title.isEmpty()) {
        showWarning("WMID_INVALID_NAME");
        return false;
    }
    const int32_t result = storeSceneItemInfo(m_bank, m_item, title.toUtf8().constData(), comment.toUtf8().constData());
    // As a signed 32-bit number this code is -2147483641, so it has to be tested before the
    // general check for negative results, which would otherwise hide the message that names the
    // scene.
    if (result == kReadOnlyScene) {
        const QByteArray name = m_number.toLocal8Bit();
        const KVariant argument(name.constData(), static_cast<uint32_t>(name.size()));
        showWarningWithArgs("WMID_READONLY_SCENE", &argument);
        return false;
    }
    if (result < 0) {
        showWarning("WMID_OPERATION_FAILED");
        return false;
    }
    showWarning("WMID_GENERIC_DONE");
    return true;
}

void View_KeyboardScene::showFadeTimeLabel()
{
    showWithFocus(m_fadeTimeLabel, m_fadeTimeEdit);
}

void View_KeyboardScene::showFadeTimeEdit()
{
    showWithFocus(m_fadeTimeEdit, m_fadeTimeLabel);
}

void View_KeyboardScene::showNumericPad(bool numeric)
{
    // Both are set together, so exactly one keyboard is chosen whatever was shown before.
    m_keyboard->setVisible(!numeric);
    m_numericPad->setVisible(numeric);
}

void View_KeyboardScene::focusInLineEdit(Widget_LineEdit* pLineEdit)
{
    if (pLineEdit == m_title || pLineEdit == m_comment) {
        // The typed time must be written before the label returns, because syncFadeTime does not
        // write from a hidden edit box.
        syncFadeTime(false);
        showFadeTimeLabel();
        showNumericPad(false);
    } else if (pLineEdit == m_fadeTimeEdit) {
        showNumericPad(true);
    }
}

void View_KeyboardScene::changedFocusLabel(UIWidgets::PAWidget&, QFocusEvent& event, bool& returnConsumed)
{
    returnConsumed = false;
    // Losing the focus changes nothing here; the widget that gains it picks its own keyboard.
    if (event.gotFocus())
        showNumericPad(true);
}

void View_KeyboardScene::releasedOnFocusLabel(Widget_FocusableLabel*)
{
    // The box is filled before it appears, so it opens with the model's present time, and
    // showFadeTimeEdit hands it the label's focus.
    syncFadeTime(true);
    showFadeTimeEdit();
}

void View_KeyboardScene::keyPressFocusableLabel(const Widget_FocusableLabel* pLabel, QKeyEvent* pKeyEvent)
{
    if (pLabel == nullptr || pLabel != m_fadeTimeLabel || pKeyEvent == nullptr)
        return;
    const int key = pKeyEvent->key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        // A digit starts a new entry.
        m_fadeTimeEdit->setText(QString::number(key - Qt::Key_0));
    } else if (key == Qt::Key_Minus || key == Qt::Key_Period || key == Qt::Key_Backspace || isReturn(*pKeyEvent)
        || key == Qt::Key_Left || key == Qt::Key_Right) {
        // These keys only open the box with the current time; the key itself is not typed into it.
        // Keys outside this list leave the label as it is.
        syncFadeTime(true);
    } else {
        return;
    }
    showFadeTimeEdit();
}

void View_KeyboardScene::keyPressLineEditChar(Widget_LineEdit* pLineEdit, QKeyEvent* pKeyEvent)
{
    if (pLineEdit == nullptr || pKeyEvent == nullptr || !isReturn(*pKeyEvent))
        return;
    if (m_title == nullptr || m_comment == nullptr || m_fadeTimeEdit == nullptr)
        return;
    // Return goes round from title to comment to fade time and back to the title. From the comment
    // it goes to the label, since focusInLineEdit has put the label in place of the edit box by
    // then.
    if (pLineEdit == m_title) {
        m_comment->setFocus(Qt::OtherFocusReason);
    } else if (pLineEdit == m_comment) {
        m_fadeTimeLabel->setFocus(Qt::OtherFocusReason);
    } else if (pLineEdit == m_fadeTimeEdit) {
        syncFadeTime(false);
        m_title->setFocus(Qt::OtherFocusReason);
    }
}

bool View_KeyboardScene::focusNextPrevChild(bool)
{
    // Tab follows the same round as Return. The direction argument is unnamed and unused, so
    // Shift+Tab also moves forward. When the focus is in none of these fields the result is false
    // and the focus stays where it is.
    if (m_title == nullptr || m_comment == nullptr || m_fadeTimeEdit == nullptr || m_fadeTimeLabel == nullptr)
        return false;
    if (m_title->hasFocusWithin()) {
        m_comment->setFocus(Qt::OtherFocusReason);
    } else if (m_comment->hasFocusWithin()) {
        m_fadeTimeLabel->setFocus(Qt::OtherFocusReason);
    } else if (m_fadeTimeEdit->hasFocusWithin() || m_fadeTimeLabel->hasFocus()) {
        // The edit box may be open with a typed time, so it is written before the focus leaves; if
        // only the label is showing, this just refreshes the hidden box.
        syncFadeTime(false);
        m_title->setFocus(Qt::OtherFocusReason);
    } else {
        return false;
    }
    return true;
}

void View_KeyboardScene::releaseButton(UIWidgets::PAButton*)
{
    QVariantMap properties { { QStringLiteral("_Bank"),
                                 QVariant::fromValue(static_cast<SceneItemCacheList::Bank>(m_bank)) },
        { QStringLiteral("_StoreMode"), m_storeMode } };
    // In store mode m_item may still hold the scene of an earlier opening, because loadFading sets
    // it only when editing, so the handle is left out.
    if (!m_storeMode)
        properties.insert(QStringLiteral("_Handle"), QVariant::fromValue(m_item));
    guiSystem().openView(QStringLiteral("View_ServiceFadeTime"), properties, true);
}

} // namespace ZEPHRA
