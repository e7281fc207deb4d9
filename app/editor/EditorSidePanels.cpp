/*
 * Builds the editor's side panels: the context menu, mute, FX, home and library, and channel name
 * keys. The shared base sizes each panel from its layer and moves it to a fixed place on opening.
 * FX, home and library keys become HUIButtonEvents for the object named "GUISystem", the channel
 * names key calls the GUI directly, and menu keys invoke the items of the view named in
 * "_CurrentView". The menu has to be bound to that view before its texts, states and painting have
 * anything to work on, so a notification binds first and refreshes second.
 */
#include "editor/EditorSidePanels.h"

#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_GUIEventTypes.h"
#include "UI/GUISystem/gui_HUIButtonEvent.h"
#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_PanelId.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_TextPainting.h"
#include "UI/GUISystem/gui_ViewHolder.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUISystem/gui_ViewLayer.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PAWidgetProperties.h"
#include "ZephraGUI/ZephraContextMenu.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "editor/EditorConnectionLayout.h"
#include "editor/Widget_EditorBusKeys.h"
#include "editor/ZephraClientGUI.h"
#include "klib/KVariant.h"
#include "klib/Report.h"

#include <QCoreApplication>
#include <QPainter>

#include <new>

namespace ZEPHRA {

namespace {

    using UIWidgets::BackgroundImage;

    // 132 is 0x84, the value of the layout header's constant of the same name. Inside this unnamed
    // namespace it hides that one; code after the namespace that used the bare name would find
    // both and not compile.
    constexpr int32_t kAlignCentred = 132;
    constexpr int32_t kFxKeyBase = 0x200;
    constexpr int32_t kHomeKey = 0x40000;
    constexpr int32_t kLibraryKey = 0x50000;

    // Looked up by name on each call, so no pointer is kept that could outlive the object. Callers
    // must expect null.
    QObject* guiSystemObject()
    {
        QCoreApplication* application = QCoreApplication::instance();
        return application != nullptr ? application->findChild<QObject*>(QStringLiteral("GUISystem")) : nullptr;
    }

    void sendKey(int32_t panelId, QEvent::Type type)
    {
        QObject* system = guiSystemObject();
        if (system == nullptr)
            return;
        // sendEvent delivers before it returns, so the event can live on the stack and the key has
        // been handled when sendKey ends.
        UIWidgets::HUIButtonEvent event { UIWidgets::PanelId(panelId), type };
        QCoreApplication::sendEvent(system, &event);
    }

    void postKeyPress(int32_t panelId)
    {
        QObject* system = guiSystemObject();
        if (system == nullptr)
            return;
        // postEvent takes ownership and delivers later from the event loop, so the event must come
        // from the heap. The button's own release handling is over by the time the key is handled.
        QCoreApplication::postEvent(system,
            new UIWidgets::HUIButtonEvent(
                UIWidgets::PanelId(panelId), UIWidgets::GUIEventTypes::instance().buttonPress));
    }

    // Tag 0 gives 0x200 and tag 1 gives 0x201. Tags above 255 would leave the range 0x200 to 0x2FF
    // and give -1.
    int32_t fxKeyOf(const UIWidgets::PAButton& button)
    {
        return button.tag() > 255 ? -1 : kFxKeyBase + button.tag();
    }

    // Both states share one background, so only the icon changes while the key is pressed.
    UIWidgets::PAButtonProperty iconKey(const char* icon, const char* pressedIcon, const char* background)
    {
        return UIWidgets::PAButtonProperty { 2, false, nullptr, kAlignCentred, 1,
            { { KVariant(static_cast<int32_t>(0)), 0, "white", icon, pressedIcon, BackgroundImage, background,
                  background },
                {} },
            0 };
    }

    UIWidgets::PALabelProperty keyLabel(const char* text, const char* colour)
    {
        return UIWidgets::PALabelProperty { false, 9, colour, kAlignCentred, text, KVariant(),
            UIWidgets::BackgroundNone, nullptr };
    }

    ZephraWidgetRecord taggedRecord(uint32_t type, const char* name, const QRect& at, int32_t tag, const void* block)
    {
        ZephraWidgetRecord record = layoutRecord(type, name, at.x(), at.y(), at.width(), at.height(), true, block);
        // layoutRecord sets the tag to 0, so it is filled in afterwards.
        record.tag = tag;
        return record;
    }

    // The rows point at the property blocks in the same object. The blocks must be declared before
    // the rows, so that they are built first, and the object must not be copied, since a copy's
    // rows would still point into the original. An empty record closes the table.
    struct LibraryHomeLayout {
        UIWidgets::PAButtonProperty home = iconKey(
            ":/Editor/HomeLib/home_bt_icon", ":/Editor/HomeLib/home_icon_bt_handled", ":/Editor/HomeLib/home_bg");
        UIWidgets::PALabelProperty homeLabel = keyLabel("HOME", "#b4b4b4");
        UIWidgets::PAButtonProperty library = iconKey(":/Editor/HomeLib/library_bt_icon",
            ":/Editor/HomeLib/library_icon_bt_handled", ":/Editor/HomeLib/library_bt_bg");
        UIWidgets::PALabelProperty libraryLabel = keyLabel("LIBRARY", "#B4B4B4");
        ZephraWidgetRecord rows[5];

        // Each label lies inside its key: HOME at y 36 in a key from 0 to 68, LIBRARY at y 112 in
        // a key from 78 to 146.
        LibraryHomeLayout()
            : rows { taggedRecord(ZephraWidgetFactory::TypeButton, "HomeButton", QRect(0, 0, 114, 68), 100, &home),
                taggedRecord(ZephraWidgetFactory::TypeLabel, "HomeLabel", QRect(0, 36, 114, 20), 102, &homeLabel),
                taggedRecord(ZephraWidgetFactory::TypeButton, "LibraryButton", QRect(0, 78, 114, 68), 101, &library),
                taggedRecord(
                    ZephraWidgetFactory::TypeLabel, "LibraryLabel", QRect(0, 112, 114, 20), 103, &libraryLabel),
                {} }
        {
        }
    };

    // Rows point into this same object, under the same rules as LibraryHomeLayout.
    struct ChNamesLayout {
        UIWidgets::PAButtonProperty button = iconKey(":/Editor/ChNames/chnames_bt_icon",
            ":/Editor/ChNames/chnames_bt_icon_handled", ":/Editor/ChNames/chnames_bt_bg");
        UIWidgets::PALabelProperty label = keyLabel("CH NAMES", "#b4b4b4");
        ZephraWidgetRecord rows[3];

        ChNamesLayout()
            : rows { taggedRecord(ZephraWidgetFactory::TypeButton, "ChNamesButton", QRect(0, 0, 114, 68), 0, &button),
                taggedRecord(ZephraWidgetFactory::TypeLabel, "ChNamesLabel", QRect(0, 36, 114, 20), 1, &label), {} }
        {
        }
    };

    // Labels let clicks through to the key beneath.
    QWidget* passThroughLabel(QWidget& panel, const char* name)
    {
        QWidget* label = panel.findChild<QWidget*>(QLatin1String(name));
        if (label != nullptr)
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
        return label;
    }

    void paintBlack(QWidget& panel)
    {
        QPainter painter(&panel);
        painter.fillRect(panel.rect(), Qt::black);
    }

    void paintImage(QWidget& panel, const char* image)
    {
        QPainter painter(&panel);
        UIWidgets::paintBackground(painter, panel.rect(), BackgroundImage, QLatin1String(image));
    }

    // Indexed by mute group, three to a row, so group 3 starts the second row. Keys are 62 by 36
    // at steps of 60 and 34, so neighbours overlap by two pixels.
    const QRect kMuteKeys[] = { QRect(4, 41, 62, 36), QRect(64, 41, 62, 36), QRect(124, 41, 62, 36),
        QRect(4, 75, 62, 36), QRect(64, 75, 62, 36), QRect(124, 75, 62, 36) };
    const QRect kFxKeys[] = { QRect(9, 29, 96, 36), QRect(9, 69, 96, 36) };

} // namespace

View_EditorSidePanel::View_EditorSidePanel(
    UIWidgets::ViewInfo* viewInfo, QWidget* parent, const char* objectName, const QPoint& place)
    : ZephraView(viewInfo, parent)
    , m_place(place)
{
    setObjectName(QLatin1String(objectName));
    // The layer is named by the view info; without one the panel keeps the size it has.
    if (viewInfo != nullptr)
        setFixedSize(guiSystem().layer(viewInfo->layerName()).rect().size());
}

int32_t View_EditorSidePanel::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = ZephraView::eventOpen(rect, properties);
    if (result < 0)
        return result;
    // Done after the base has opened, so the panel's own place holds whatever rect was passed in.
    move(m_place);
    return UIWidgets::kResultOk;
}

int32_t View_EditorSidePanel::eventRefresh()
{
    const int32_t result = ZephraView::eventRefresh();
    // Positive results are folded into kResultOk, while negative ones reach the caller unchanged.
    return result > 0 ? UIWidgets::kResultOk : result;
}

int32_t View_EditorSidePanel::eventClose()
{
    const int32_t result = ZephraView::eventClose();
    return result > 0 ? UIWidgets::kResultOk : result;
}

View_EditorMenu::View_EditorMenu(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_EditorSidePanel(viewInfo, parent, "View_EditorMenu", QPoint(926, 126))
{
    // Four pixels are kept back from the height: a panel 404 high gives rows of 80, the first
    // starting at y 2. The divisions round down, so a remainder stays empty at the bottom or
    // right.
    const int rowHeight = (height() - 4) / 5;
    const int columnWidth = width() / 2;
    for (int i = 0; i < kKeys; ++i) {
        auto* key = new (std::nothrow) UIWidgets::PAButton(this, 2, QString(), 0);
        if (key == nullptr) {
            K_DBGBRK();
            continue;
        }
        // Keys fill the panel column by column, five to a column: key 7 lands in column 1, row 2.
        key->setGeometry(i / 5 * columnWidth, i % 5 * rowHeight + 2, columnWidth, rowHeight);
        key->setTag(i);
        // paintButton draws only an icon and text, so the panel's grey has to show through behind
        // them.
        key->setOpaquePaintEvent(false);
        connect(key, &UIWidgets::PAWidget::delegatePaintEvent, this, &View_EditorMenu::paintButton);
        m_keys[static_cast<size_t>(i)] = key;
    }
}

int32_t View_EditorMenu::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = View_EditorSidePanel::eventOpen(rect, properties);
    if (result < 0)
        return result;
    // The result is not passed on: the panel opens even when there is no menu to bind. Item texts
    // are set by refreshItems, not here.
    bindMenu(properties.value(QStringLiteral("_CurrentView")).toString());
    return UIWidgets::kResultOk;
}

int32_t View_EditorMenu::eventNotify(const QVariantMap& properties)
{
    // When the name is missing or leads to no view, the earlier binding stays and the refresh
    // below works on that menu.
    bindMenu(properties.value(QStringLiteral("_CurrentView")).toString());
    refreshItems();
    return UIWidgets::kResultOk;
}

int32_t View_EditorMenu::eventRefresh()
{
    refreshItems();
    return UIWidgets::kResultOk;
}

int32_t View_EditorMenu::eventClose()
{
    // A null receiver and slot cut every connection of the signal, so a closed panel can no longer
    // invoke a view's commands. Opening it again binds the keys anew.
    for (UIWidgets::PAButton* button : findChildren<UIWidgets::PAButton*>())
        disconnect(button, &UIWidgets::PAButton::released, nullptr, nullptr);
    m_menuView = nullptr;
    return UIWidgets::kResultOk;
}

// Null while no view is bound, which refreshItems and paintButton check before they touch an item.
ZephraContextMenu* View_EditorMenu::menu() const
{
    return m_menuView.isNull() ? nullptr : &m_menuView->contextMenu();
}

void View_EditorMenu::unbindKeys()
{
    for (UIWidgets::PAButton* key : m_keys) {
        if (key == nullptr)
            continue;
        disconnect(key, &UIWidgets::PAButton::released, nullptr, nullptr);
        key->hide();
    }
}

// Ends in one of three ways. An empty name or one without a live ZephraView fails and leaves the
// present binding alone; a view with an empty menu fails and clears the binding; otherwise each
// key is tied to the item with its index.
int32_t View_EditorMenu::bindMenu(const QString& viewName)
{
    if (viewName.isEmpty())
        return UIWidgets::kResultFailed;
    UIWidgets::ViewHolder* holder = guiSystem().holder(viewName);
    auto* view = holder != nullptr ? qobject_cast<ZephraView*>(holder->instance()) : nullptr;
    if (view == nullptr)
        return UIWidgets::kResultFailed;
    m_menuView = view;
    ZephraContextMenu& items = view->contextMenu();
    if (items.count() == 0) {
        // A hidden view's commands must not stay on the keys.
        m_menuView = nullptr;
        unbindKeys();
        return UIWidgets::kResultFailed;
    }
    for (int i = 0; i < kKeys; ++i) {
        UIWidgets::PAButton* key = m_keys[static_cast<size_t>(i)];
        if (key == nullptr)
            continue;
        // Binding is repeated with every notification. Without this, one release would invoke the
        // same item several times, or the previous view's item as well.
        disconnect(key, &UIWidgets::PAButton::released, nullptr, nullptr);
        key->setTag(i);
        // With three items, keys 0 to 2 are shown and the rest are hidden.
        ZephraContextMenuItem* item = i < items.count() ? items.item(i) : nullptr;
        if (item != nullptr) {
            // The item is the receiver, so Qt drops the connection by itself when the item is
            // destroyed.
            connect(key, &UIWidgets::PAButton::released, item, &ZephraContextMenuItem::invoke);
            key->show();
        } else {
            key->hide();
        }
    }
    return UIWidgets::kResultOk;
}

int32_t View_EditorMenu::refreshItems()
{
    ZephraContextMenu* items = menu();
    if (items == nullptr)
        return 8;
    // Bounded by both counts: items beyond the last key get no key, and keys beyond the last item
    // keep their old text, hidden by bindMenu.
    for (int i = 0; i < kKeys && i < items->count(); ++i) {
        ZephraContextMenuItem* item = items->item(i);
        UIWidgets::PAButton* key = m_keys[static_cast<size_t>(i)];
        if (item == nullptr || key == nullptr)
            continue;
        key->setText(item->text);
        key->setEnabled(item->enabled != 0);
    }
    return UIWidgets::kResultOk;
}

void View_EditorMenu::paintButton(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    // Set before the checks, so a key without an item also reports its painting as done.
    returnConsumed = true;
    ZephraContextMenu* items = menu();
    auto* key = qobject_cast<UIWidgets::PAButton*>(&widget);
    // The tag is the item's index, and it is checked again because the menu can be shorter now
    // than when the keys were bound.
    if (items == nullptr || key == nullptr || key->tag() < 0 || key->tag() >= items->count())
        return;
    ZephraContextMenuItem* item = items->item(key->tag());
    if (item == nullptr)
        return;
    QPainter painter(key);
    // Set before anything is drawn, so it dims icon and text alike.
    if (item->enabled == 0)
        painter.setOpacity(UIWidgets::kDisabledOpacity);
    // The pressed picture is found by name: an icon "x" needs a second image "x_handled".
    const QString image = key->isPressed() ? item->icon + QStringLiteral("_handled") : item->icon;
    const QSize imageSize = UIWidgets::imageSize(image);
    UIWidgets::paintImage(painter, QPoint((key->width() - imageSize.width()) / 2, 0), image);
    // The text starts five pixels above the icon's lower edge and reaches the key's bottom: an
    // icon 50 high in a key 80 high leaves y 45 and a height of 35.
    const QRect textArea(0, imageSize.height() - 5, key->width(), key->height() - imageSize.height() + 5);
    const QStringList lines = key->text().split(QLatin1Char('\n'));
    // Only a text of exactly two lines is split; one line, or three and more, is drawn in one
    // piece.
    const QString upper = lines.size() == 2 ? lines[0] : key->text();
    const QColor colour(QStringLiteral("#b4b4b4"));
    constexpr int32_t kAlignTopCentred = 36;
    UIWidgets::paintText(painter, textArea, upper, 6, colour, kAlignTopCentred, -1, nullptr, false);
    // The second line starts half way down the text area, 17 pixels lower when that is 35 high.
    if (lines.size() == 2 && !lines[1].isEmpty())
        UIWidgets::paintText(painter, textArea.adjusted(0, textArea.height() / 2, 0, 0), lines[1], 1, colour,
            kAlignTopCentred, -1, nullptr, false);
}

void View_EditorMenu::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(QStringLiteral("#242424")));
}

View_EditorMute::View_EditorMute(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_EditorSidePanel(viewInfo, parent, "View_EditorMute", QPoint(926, 4))
{
    for (int32_t group = 0; group < 6; ++group) {
        // The loop index is both the group given to the key and its place in kMuteKeys, so
        // reordering that table moves the groups on screen.
        auto* key = new (std::nothrow) Widget_EditorMuteButton(this, group);
        if (key == nullptr) {
            K_DBGBRK();
            continue;
        }
        key->setGeometry(kMuteKeys[group]);
    }
}

void View_EditorMute::paintEvent(QPaintEvent*)
{
    paintImage(*this, ":/Editor/Mute/mute_bg");
}

View_EditorFxEdit::View_EditorFxEdit(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_EditorSidePanel(viewInfo, parent, "View_EditorFxEdit", QPoint(4, 664))
{
    for (int32_t fx = 0; fx < 2; ++fx) {
        auto* key = new (std::nothrow) Widget_EditorFxButton(this, fx);
        if (key == nullptr) {
            K_DBGBRK();
            continue;
        }
        // The tag carries the FX number: fxKeyOf derives the key code from it and setFxButtonState
        // finds the button by it.
        key->setTag(fx);
        key->setGeometry(kFxKeys[fx]);
        // Press and release are sent separately, so the receiver can tell how long the key is
        // held.
        connect(key, &UIWidgets::PAButton::pressed, this, &View_EditorFxEdit::pressedFxButtonEvent);
        connect(key, &UIWidgets::PAButton::released, this, &View_EditorFxEdit::releasedFxButtonEvent);
    }
}

int32_t View_EditorFxEdit::setFxButtonState(int32_t fxNumber, bool on)
{
    // Stops at the first FX key with this number; a number without a key, such as 2, ends in
    // kResultFailed.
    for (QObject* child : children()) {
        auto* key = qobject_cast<Widget_EditorFxButton*>(child);
        if (key == nullptr || key->tag() != fxNumber)
            continue;
        const int32_t result = key->setState(on ? 1 : 0, false);
        key->update();
        return result;
    }
    return UIWidgets::kResultFailed;
}

void View_EditorFxEdit::pressedFxButtonEvent(UIWidgets::PAButton* button)
{
    if (button != nullptr)
        sendKey(fxKeyOf(*button), UIWidgets::GUIEventTypes::instance().buttonPress);
}

void View_EditorFxEdit::releasedFxButtonEvent(UIWidgets::PAButton* button)
{
    if (button != nullptr)
        sendKey(fxKeyOf(*button), UIWidgets::GUIEventTypes::instance().buttonRelease);
}

void View_EditorFxEdit::paintEvent(QPaintEvent*)
{
    paintImage(*this, ":/Editor/Fx/fx_bg");
}

View_EditorLibraryHome::View_EditorLibraryHome(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_EditorSidePanel(viewInfo, parent, "View_EditorLibraryHome", QPoint(4, 4))
{
    // Static, so the property blocks and names the records point at stay valid after build, and
    // all panels of this class share one table.
    static const LibraryHomeLayout layout;
    ZephraWidgetFactory factory;
    // A failed build does not end the constructor, so the lookups below allow for widgets that are
    // not there.
    if (factory.build(this, layout.rows) != UIWidgets::kResultOk)
        K_DBGBRK();
    if (auto* home = findChild<UIWidgets::PAButton*>(QStringLiteral("HomeButton")))
        connect(home, &UIWidgets::PAButton::released, this, &View_EditorLibraryHome::releaseHomeButtonEvent);
    auto* library = findChild<UIWidgets::PAButton*>(QStringLiteral("LibraryButton"));
    if (library != nullptr)
        connect(library, &UIWidgets::PAButton::released, this, &View_EditorLibraryHome::releaseLibraryButtonEvent);
    // Kept for eventNotify together with the label, and null when the button was not built.
    m_libraryButton = library;
    passThroughLabel(*this, "HomeLabel");
    m_libraryLabel = passThroughLabel(*this, "LibraryLabel");
}

int32_t View_EditorLibraryHome::eventNotify(const QVariantMap& properties)
{
    ZephraView::eventNotify(properties);
    if (m_libraryButton == nullptr || m_libraryLabel == nullptr)
        return 8;
    const QString led = properties.value(QStringLiteral("_LibraryLED")).toString();
    // Any other value, or none, leaves the key as it was, so notifications about other matters do
    // not change it.
    if (led == QLatin1String("_ON") || led == QLatin1String("_OFF")) {
        m_libraryButton->setEnabled(led == QLatin1String("_ON"));
        m_libraryLabel->setEnabled(led == QLatin1String("_ON"));
    }
    return UIWidgets::kResultOk;
}

void View_EditorLibraryHome::releaseHomeButtonEvent(UIWidgets::PAButton*)
{
    // The key acts when let go and posts a press alone; no release follows from here, unlike the
    // FX keys.
    postKeyPress(kHomeKey);
}

void View_EditorLibraryHome::releaseLibraryButtonEvent(UIWidgets::PAButton*)
{
    postKeyPress(kLibraryKey);
}

void View_EditorLibraryHome::paintEvent(QPaintEvent*)
{
    paintBlack(*this);
}

View_EditorChNames::View_EditorChNames(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_EditorSidePanel(viewInfo, parent, "View_EditorChNames", QPoint(4, 160))
{
    static const ChNamesLayout layout;
    ZephraWidgetFactory factory;
    if (factory.build(this, layout.rows) != UIWidgets::kResultOk)
        K_DBGBRK();
    if (auto* button = findChild<UIWidgets::PAButton*>(QStringLiteral("ChNamesButton")))
        connect(button, &UIWidgets::PAButton::released, this, &View_EditorChNames::releasedChNamesButton);
    // The label pointer is not kept, since nothing changes this label later.
    passThroughLabel(*this, "ChNamesLabel");
}

void View_EditorChNames::releasedChNamesButton(UIWidgets::PAButton*)
{
    // The cast gives null when there is no GUI system or it is of another class, and the click
    // then does nothing.
    if (auto* gui = dynamic_cast<ZephraClientGUI*>(guiSystemObject()))
        gui->openChNamesWindow();
}

void View_EditorChNames::paintEvent(QPaintEvent*)
{
    paintBlack(*this);
}

} // namespace ZEPHRA
