/*
 * Collects the title, comment and category of a library item and hands them to the library
 * functions when OK is pressed. On opening, the channel type fixes which category codes are on
 * offer, and the mode decides which apply method OK will run. The button, the popup and the final
 * call all work from m_category, and the popup speaks in positions within categoryCodes(). The
 * apply methods return a negative code on failure, and only a result of 0 or more closes the page.
 */
#include "ZephraGUI/Common/view_KeyboardLibrary.h"

#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "ZephraCoreServices/ZephraStoreWarning.h"
#include "ZephraGUI/Common/widget_LengthNote.h"
#include "ZephraGUI/Common/widget_LineEdit.h"
#include "ZephraGUI/Common/widget_PopupMenu.h"
#include "ZephraGUI/Common/widget_SoftKeyboard.h"
#include "ZephraGUI/Service/LibraryItemCacheList.h"
#include "ZephraGUI/Service/ListCacheSupport.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "ZephraGUI/ZephraWidgetRecord.h"
#include "klib/Report.h"
#include "wmsg/ShowWarning.h"

#include <QKeyEvent>

#include <algorithm>

namespace ZEPHRA {

namespace {
    using UIWidgets::PAButtonProperty;
    using UIWidgets::PALabelProperty;

    // Both codes have the top bit set and so are negative as int32_t, which the tests for a result
    // below 0 rely on.
    constexpr int32_t kRefused = static_cast<int32_t>(0x80000006);
    constexpr int32_t kUnsupported = static_cast<int32_t>(0x80000002);
    constexpr int32_t kBoxFont = 13;
    constexpr int32_t kLeftCentred = 0x81;
    constexpr int32_t kMenuWidth = 200;
    constexpr int32_t kMenuTop = 20;
    // Caps the height of the popup, not the number of its items. The longest list, the one for
    // inputs, has nine codes and just fits.
    constexpr int32_t kMenuRows = 9;
    constexpr int32_t kNozzleAbove = 30;

    const ZephraWidgetRecord* layoutTable()
    {
        static const PALabelProperty title { false, 12, "#bebebe", kLeftCentred, "Title", KVariant(), 0, nullptr };
        static const PALabelProperty comment { false, 12, "#bebebe", kLeftCentred, "Comment", KVariant(), 0, nullptr };
        static const PALabelProperty category { false, 12, "#bebebe", kLeftCentred, "Category", KVariant(), 0,
            nullptr };
        static const PAButtonProperty pullDown { 2, false, "Category", 0x84, 1,
            { { KVariant(static_cast<int32_t>(0)), kBoxFont, "#FFFFFF", nullptr, nullptr,
                  UIWidgets::BackgroundNinePatch, ":/Common/PullDown/pulldown_bt",
                  ":/Common/PullDown/pulldown_bt_handled" },
                {} },
            0 };
        // The records point at the property blocks above, so these are static as well. The
        // button's name "Category" is what the constructor searches for; renaming it here alone
        // would leave m_categoryButton null.
        static const ZephraWidgetRecord table[] = {
            { ZephraWidgetFactory::TypeLabel, "LabelTitle", 0, 39, 75, 111, 48, nullptr, nullptr, nullptr, 0, 0, 0,
                nullptr, nullptr, &title, nullptr },
            { ZephraWidgetFactory::TypeLabel, "LabelComment", 0, 39, 123, 111, 48, nullptr, nullptr, nullptr, 0, 0, 0,
                nullptr, nullptr, &comment, nullptr },
            { ZephraWidgetFactory::TypeLabel, "LabelCategory", 0, 484, 75, 111, 48, nullptr, nullptr, nullptr, 0, 0, 0,
                nullptr, nullptr, &category, nullptr },
            { ZephraWidgetFactory::TypeButton, "Category", 2, 569, 76, 200, 42, nullptr, nullptr, nullptr, 1, 0, 0,
                nullptr, nullptr, &pullDown, nullptr },
            ZephraWidgetRecord {},
        };
        return table;
    }

    // Builds an anchored pattern, so the whole text has to fit: 16 gives ^.{0,16}$. The lower
    // bound 0 lets an empty text through, which is why takeTexts() tests the title for emptiness
    // itself. The dot counts UTF-16 units, so a character outside the basic plane uses up two.
    QRegExp lengthLimit(int length)
    {
        return QRegExp(QStringLiteral("^.{0,%1}$").arg(length), Qt::CaseSensitive);
    }

    // Qt reports the main Return key and the keypad's Enter as different keys; both count here.
    bool isReturn(const QKeyEvent& key)
    {
        return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    }
} // namespace

View_KeyboardLibrary::View_KeyboardLibrary(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractIncoming(viewInfo, parent)
    , m_titleValidator(lengthLimit(kTitleLength))
    , m_commentValidator(lengthLimit(kCommentLength))
{
    setObjectName(QStringLiteral("View_KeyboardLibrary"));
    ZephraWidgetFactory factory;
    if (factory.build(this, layoutTable()) != UIWidgets::kResultOk)
        K_DBGBRK();
    m_keyboard = new Widget_SoftKeyboard(this, Widget_SoftKeyboard::kFullLayout);
    // Sets the keyboard on the bottom edge of the page. The sum uses both heights, so it has to
    // follow the creation of the keyboard.
    m_keyboard->move(0, height() - m_keyboard->height());
    m_wiring.attachKeyboard(*m_keyboard, false);
    m_title = addLineEdit("Title", QRect(124, 72, 350, 50), 0);
    m_comment = addLineEdit("Comment", QRect(124, 120, 350, 50), 1);
    // Beside the comment, below the category.
    auto* lengthNote = new Widget_LengthNote(this, QRect(488, 120, 290, 50));
    lengthNote->watch(*m_title, tr("Title"), kTitleLength);
    lengthNote->watch(*m_comment, tr("Comment"), kCommentLength);
    m_categoryLabel = findChild<UIWidgets::PAWidget*>(QStringLiteral("LabelCategory"));
    m_categoryButton = findChild<UIWidgets::PAButton*>(QStringLiteral("Category"));
    // The signal is connected only when both widgets were found. updateCategoryButton() tests the
    // pointers again, since the page goes on without them.
    if (m_categoryLabel == nullptr || m_categoryButton == nullptr)
        K_DBGBRK();
    else
        connect(m_categoryButton, &UIWidgets::PAButton::released, this, &View_KeyboardLibrary::pressButtonCategory);
    setTitle(QStringLiteral(":/Service/Library/lib_ttl_keyboard"));
    // Watches the selected channel in slot 0; modelValueChanged() closes the page when that slot
    // reports.
    setParameterName(QStringLiteral("/ConsoleSetup/Common:0/SelectedCH:0"), 0, true);
}

// Creates a box as a child of the page, which therefore deletes it. Each box reports its keys to
// keyPressLineEdit(), which tells the two apart by pointer and not by tag.
Widget_LineEdit* View_KeyboardLibrary::addLineEdit(const char* name, const QRect& geometry, int32_t tag)
{
    auto* box = new Widget_LineEdit(this, geometry, kBoxFont, true);
    box->setObjectName(QString::fromLatin1(name));
    box->setTag(tag);
    connect(box, &Widget_LineEdit::keyPress, this, &View_KeyboardLibrary::keyPressLineEdit);
    return box;
}

// Folds the channel types into the few sets that categoryCodes() knows: all mix, stereo, mono and
// matrix types, for example, share kOutputSet. A new channel type must be added here, or
// eventOpen() will refuse it.
int32_t View_KeyboardLibrary::categorySetOf(int32_t chType)
{
    switch (chType) {
    case LibraryItemCache::kChTypeCh:
    case LibraryItemCache::kChTypeStIn:
        return kInputSet;
    case LibraryItemCache::kChTypeMix:
    case LibraryItemCache::kChTypeMixStereo:
    case LibraryItemCache::kChTypeStereo:
    case LibraryItemCache::kChTypeMono:
    case LibraryItemCache::kChTypeMatrix:
        return kOutputSet;
    case LibraryItemCache::kChTypeFxBus:
        return kFxBusSet;
    case LibraryItemCache::kChTypeFxReturn:
        return kFxReturnSet;
    // A valid type without categories. kNoSet is 5 and not negative, so the page still opens, but
    // categoryCodes() comes back empty and no popup is made.
    case LibraryItemCache::kChTypeDantePatch:
        return kNoSet;
    default:
        return kRefused;
    }
}

// The validators are members passed by address, so the same two serve every opening and must not
// be deleted by others.
void View_KeyboardLibrary::setTexts(const QString& title, const QString& comment)
{
    m_title->setText(title);
    m_title->setValidator(&m_titleValidator);
    m_comment->setText(comment);
    m_comment->setValidator(&m_commentValidator);
}

int32_t View_KeyboardLibrary::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    int32_t result = View_AbstractIncoming::eventOpen(rect, properties);
    if (result >= 0) {
        // The second argument is the value to fall back on, here the plain channel type.
        m_chType = readEnumParameter(properties.value(QStringLiteral("_ChType")), LibraryItemCache::kChTypeCh);
        m_bank = readEnumParameter(properties.value(QStringLiteral("_Bank")), LibraryItemCacheList::kBankA);
        const QString mode = properties.value(QStringLiteral("_Mode")).toString();
        m_channel = properties.value(QStringLiteral("_Channel")).toUInt();
        m_category
            = readEnumParameter(properties.value(QStringLiteral("_Category")), LibraryItemCache::kCategoryInputAll);
        m_rating = readEnumParameter(properties.value(QStringLiteral("_Rating")), LibraryItemCache::kRatingNone);
        const int32_t set = categorySetOf(m_chType);
        // An unknown channel type ends the opening here, before the mode, the handle and the boxes
        // are changed.
        if (set < 0)
            return kRefused;
        m_categorySet = set;
        const QString title = properties.value(QStringLiteral("_Title")).toString();
        const QString comment = properties.value(QStringLiteral("_Comment")).toString();
        if (mode == QLatin1String("store")) {
            m_mode = kStore;
            // Names the item that applyStore() will replace. Without it the library call could not
            // tell which entry is meant.
            m_handle = readHandleParameter(properties.value(QStringLiteral("_Handle")));
            setTexts(title, comment);
        } else if (mode == QLatin1String("storeAs")) {
            // A new item has no handle yet. m_handle may still hold one from an earlier opening,
            // but applyStoreAs() does not read it. Any title and comment passed in are ignored,
            // and both boxes start empty.
            m_mode = kStoreAs;
            setTexts(QString(), QString());
        } else if (mode == QLatin1String("edit")) {
            m_mode = kEdit;
            m_handle = readHandleParameter(properties.value(QStringLiteral("_Handle")));
            setTexts(title, comment);
        } else {
            // The base result is 0 or more here, so adding these bits sets the sign bit and makes
            // it negative: 0 becomes 0x80000006. The mode is left as it was.
            result |= kRefused;
        }
    }
    m_keyboard->setShift(false);
    updateCategoryButton();
    return result;
}

// The order matters as much as the codes, for the popup is filled and read back by position. In
// the input set position 0 is code 9 and position 3 is code 3. Moving a code here moves it in the
// menu and in selectedCategory() together.
std::vector<int32_t> View_KeyboardLibrary::categoryCodes() const
{
    switch (m_categorySet) {
    case kInputSet:
        return { 9, 1, 2, 3, 4, 5, 6, 7, 8 };
    case kOutputSet:
        return { 13, 11, 12 };
    case kFxBusSet:
        return { 18, 15, 16, 17 };
    case kFxReturnSet:
        return { LibraryItemCache::kCategoryFxReturn };
    default:
        return {};
    }
}

void View_KeyboardLibrary::updateCategoryButton()
{
    if (m_categoryButton == nullptr)
        return;
    m_categoryButton->setText(QString::fromUtf8(getLibraryCategoryName(m_category)));
    // The effect return set offers a single code, so there is nothing to choose and the button
    // only shows it.
    m_categoryButton->setEnabled(m_category != LibraryItemCache::kCategoryFxReturn);
    // Label and button vanish together for the one channel type that has no categories.
    const bool shown = m_chType != LibraryItemCache::kChTypeDantePatch;
    m_categoryButton->setVisible(shown);
    if (m_categoryLabel != nullptr)
        m_categoryLabel->setVisible(shown);
}

// Returns a hidden popup that is a child of the page. The caller connects its signal and shows it.
Widget_PopupMenu* View_KeyboardLibrary::createCategoryPopup(const UIWidgets::PAButton& button, int32_t current)
{
    const std::vector<int32_t> codes = categoryCodes();
    if (codes.empty())
        return nullptr;
    QStringList items;
    for (int32_t code : codes)
        items << QString::fromUtf8(getLibraryCategoryName(code));
    const auto found = std::find(codes.begin(), codes.end(), current);
    // Turns the code into its position in the list. In the output set code 11 is position 1; a
    // code from another set, such as 1, is not found and gives -1, which matches no item.
    const int32_t selected = found != codes.end() ? static_cast<int32_t>(found - codes.begin()) : -1;
    const int32_t rows = std::min(static_cast<int32_t>(codes.size()), kMenuRows);
    // The menu's right edge meets the button's left edge: with the button at x 569 the menu starts
    // at 369 and is 200 wide.
    auto* popup = new Widget_PopupMenu(this,
        QRect(button.x() - kMenuWidth, kMenuTop, kMenuWidth, Widget_PopupMenu::popupHeight(rows)), items, selected,
        kBoxFont);
    // Follows the middle of the button, less a fixed offset. For the button in the table, at y 76
    // and 42 high, this is 76 + 21 - 30 = 67.
    popup->setNozzle(Widget_PopupMenu::NozzleRight, button.y() + button.height() / 2 - kNozzleAbove);
    popup->hide();
    return popup;
}

Widget_PopupMenu* View_KeyboardLibrary::categoryPopup() const
{
    return m_categoryPopup.data();
}

void View_KeyboardLibrary::pressButtonCategory(UIWidgets::PAButton* pButton)
{
    // Only one popup exists at a time. The QPointer turns null when its popup is deleted, wherever
    // that happens, so a popup already gone is not deleted twice, and deleting null does nothing.
    delete m_categoryPopup.data();
    if (pButton == nullptr)
        return;
    m_categoryPopup = createCategoryPopup(*pButton, m_category);
    if (m_categoryPopup.isNull())
        return;
    connect(m_categoryPopup.data(), &Widget_PopupMenu::selected, this, &View_KeyboardLibrary::selectedCategory);
    m_categoryPopup->popup(true);
}

// Reads the list again instead of keeping the one the popup was built from; both come from
// m_categorySet, so positions agree. An index outside the list, such as -1, leaves the category
// alone.
void View_KeyboardLibrary::selectedCategory(int32_t selectedIndex)
{
    const std::vector<int32_t> codes = categoryCodes();
    if (selectedIndex < 0 || selectedIndex >= static_cast<int32_t>(codes.size()))
        return;
    const int32_t code = codes[static_cast<size_t>(selectedIndex)];
    if (code == m_category)
        return;
    m_category = code;
    updateCategoryButton();
}

void View_KeyboardLibrary::keyPressLineEdit(Widget_LineEdit* pLineEdit, QKeyEvent* pKeyEvent)
{
    if (pLineEdit == nullptr || pKeyEvent == nullptr || !isReturn(*pKeyEvent))
        return;
    // Enter moves between the boxes; only OK stores.
    if (pLineEdit == m_title)
        m_comment->setFocus(Qt::OtherFocusReason);
    else if (pLineEdit == m_comment)
        m_title->setFocus(Qt::OtherFocusReason);
}

// The direction is ignored because with two boxes the next and the previous one are the same. When
// neither box has the focus it returns false and moves nothing.
bool View_KeyboardLibrary::focusNextPrevChild(bool)
{
    if (m_title == nullptr || m_comment == nullptr)
        return false;
    if (m_title->hasFocusWithin())
        m_comment->setFocus(Qt::OtherFocusReason);
    else if (m_comment->hasFocusWithin())
        m_title->setFocus(Qt::OtherFocusReason);
    else
        return false;
    return true;
}

int32_t View_KeyboardLibrary::setDefaultFocus()
{
    return setFocusIfTop(m_title);
}

// The result starts as failed, so a mode without a case closes nothing. Success and failure have
// already been reported to the user by the apply method; here the sign alone decides whether the
// page goes away.
int32_t View_KeyboardLibrary::executeOk()
{
    int32_t result = UIWidgets::kResultFailed;
    switch (m_mode) {
    case kStoreAs:
        result = applyStoreAs();
        break;
    case kStore:
        result = applyStore();
        break;
    case kEdit:
        result = applyEdit();
        break;
    default:
        break;
    }
    if (result < 0)
        return UIWidgets::kResultFailed;
    // The result of closeView() is dropped, and OK reports the kResultOk that closeKeyboard()
    // returns.
    closeView();
    return closeKeyboard();
}

int32_t View_KeyboardLibrary::executeCancel()
{
    closeKeyboard();
    return closeView();
}

int32_t View_KeyboardLibrary::closeKeyboard()
{
    guiSystem().closeView(QStringLiteral("LayerLibrarySub"), QStringLiteral("View_KeyboardLibrary"), true);
    return UIWidgets::kResultOk;
}

int32_t View_KeyboardLibrary::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    // Another selected channel: the preset would belong to another channel.
    if (slot == 0)
        closeKeyboard();
    return View_AbstractIncoming::modelValueChanged(slot, modelData);
}

namespace {
    // The texts of both boxes for the library; false (warned) for an empty title.
    bool takeTexts(
        const Widget_LineEdit* title, const Widget_LineEdit* comment, QByteArray& titleText, QByteArray& commentText)
    {
        // The texts leave the page as UTF-8, so their byte length can exceed the character limit
        // of the boxes. Only the title has to be filled; the comment may stay empty. A title made
        // of blanks is not empty and passes.
        titleText = title != nullptr ? title->text().toUtf8() : QByteArray();
        commentText = comment != nullptr ? comment->text().toUtf8() : QByteArray();
        if (!titleText.isEmpty())
            return true;
        showWarning("WMID_INVALID_NAME");
        return false;
    }

    // Shows one message for either outcome and passes the result through unchanged, so that
    // executeOk() can still judge it.
    int32_t reportStore(int32_t result)
    {
        showWarning(result < 0 ? storeFailureWarning(result) : "WMID_STORED_LIBRARY");
        return result;
    }
} // namespace

int32_t View_KeyboardLibrary::applyEdit()
{
    // Both arrays must live until the library call returns, because constData() points into them.
    QByteArray title;
    QByteArray comment;
    if (!takeTexts(m_title, m_comment, title, comment))
        return UIWidgets::kResultFailed;
    // An edit passes no channel, channel type or rating, only the texts and the category. The
    // category is handed over as a key, whereas m_category holds the numeric code.
    const int32_t result = setLibraryItemInfo(
        m_bank, m_handle, title.constData(), comment.constData(), getLibraryCategoryKey(m_category));
    // Tested before the general failure, because this code is negative too and would otherwise get
    // the less exact message.
    if (result == kUnsupported)
        showWarning("WMID_READONLY_LIBRARY");
    else
        showWarning(result < 0 ? "WMID_OPERATION_FAILED" : "WMID_STORED_LIBRARY");
    return result;
}

int32_t View_KeyboardLibrary::applyStore()
{
    QByteArray title;
    QByteArray comment;
    if (!takeTexts(m_title, m_comment, title, comment))
        return UIWidgets::kResultFailed;
    // The handle picks the item to replace, and the channel supplies what is stored. The page has
    // no control for the rating, so the value read at opening is passed on.
    return reportStore(storeLibraryItemAs(m_bank, m_handle, m_chType, static_cast<int32_t>(m_channel),
        title.constData(), comment.constData(), getLibraryCategoryKey(m_category), m_rating));
}

int32_t View_KeyboardLibrary::applyStoreAs()
{
    QByteArray title;
    QByteArray comment;
    if (!takeTexts(m_title, m_comment, title, comment))
        return UIWidgets::kResultFailed;
    // Differs from applyStore() in passing neither handle nor rating, as the item does not exist
    // before this call.
    return reportStore(createLibraryItem(m_bank, m_chType, static_cast<int32_t>(m_channel), title.constData(),
        comment.constData(), getLibraryCategoryKey(m_category)));
}

} // namespace ZEPHRA
