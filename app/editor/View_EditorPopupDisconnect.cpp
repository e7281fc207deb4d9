/*
 * Builds a fixed-size confirmation panel from a static layout table, asks one question, and turns
 * a button release or a key press into an answer. The constructor creates the child widgets and
 * finds them again by object name, eventOpen writes the question, and eventOpened takes the focus
 * after the base class has run. Mouse and keyboard meet in answer(), which works on button names,
 * so the layout rows, the lookups, the key handler and the comparison must all spell those names
 * alike.
 */
#include "editor/View_EditorPopupDisconnect.h"

#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "ZephraGUI/ZephraWidgetRecord.h"
#include "editor/EditorConnectionLayout.h"
#include "klib/Report.h"

#include <QKeyEvent>
#include <QResizeEvent>

namespace ZEPHRA {

namespace {
    using UIWidgets::BackgroundColour;
    using UIWidgets::BackgroundImage;
    using UIWidgets::BackgroundNinePatch;
    using UIWidgets::PABaseProperty;
    using UIWidgets::PAButtonProperty;
    using UIWidgets::PALabelProperty;

    constexpr int32_t kPanelWidth = 432;
    constexpr int32_t kPanelHeight = 211;
    constexpr const char* kWarningIcon = ":/Common/Confirmation/cfm_icon_warn";

    PAButtonProperty confirmationButton(const char* text, int32_t fontKey)
    {
        return pushButtonBlock(text, fontKey, "#dadada", BackgroundNinePatch, ":/Common/Confirmation/cfm_bt",
            ":/Common/Confirmation/cfm_bt_handled");
    }

    // Built once; the factory keeps pointers into the blocks only while building.
    struct DisconnectLayout {
        PABaseProperty base { KVariant(), BackgroundImage, ":/Common/Confirmation/cfm_bg" };
        PAButtonProperty disconnect = confirmationButton("Disconnect", 7);
        PAButtonProperty cancel = confirmationButton("Cancel", 6);
        PALabelProperty message { false, 12, "#dadada", kAlignCentred, "", KVariant(), BackgroundColour, "transparent" };
        PALabelProperty title { false, 0, "white", kAlignCentred, "", KVariant(), BackgroundColour, "transparent" };
        ZephraWidgetRecord rows[5];
        ZephraWidgetRecord top[2];

        // The records hold pointers to this object's own members, so the properties are declared
        // before rows, and rows before top, to exist when their addresses are taken. Both arrays
        // end with an empty record. The buttons span x 82 to 202 and 230 to 350, which leaves 82
        // pixels on either side of the 432-pixel panel.
        DisconnectLayout()
            : rows { layoutRecord(ZephraWidgetFactory::TypeButton, "DisonnectButton", 230, 137, 120, 50, true, &disconnect),
                layoutRecord(ZephraWidgetFactory::TypeButton, "Cancel", 82, 137, 120, 50, true, &cancel),
                layoutRecord(ZephraWidgetFactory::TypeLabel, "MessageLabel", 16, 69, 400, 54, false, &message),
                layoutRecord(ZephraWidgetFactory::TypeLabel, "TitleLabel", 197, 23, 39, 39, false, &title), {} }
            , top { layoutRecord(ZephraWidgetFactory::TypeBase, "Base", 0, 0, kPanelWidth, kPanelHeight, false, &base,
                        rows),
                {} }
        {
        }
    };

    const DisconnectLayout& disconnectLayout()
    {
        // A local static is built on first use and stays at one address. Handing out a copy would
        // leave the copied records pointing into the original.
        static const DisconnectLayout layout;
        return layout;
    }

} // namespace

View_EditorPopupDisconnect::View_EditorPopupDisconnect(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_EditorAbstractPopup(viewInfo, parent)
{
    setGeometry(QRect(QPoint(0, 0), size()));
    setObjectName(QStringLiteral("View_EditorPopupDisconnect"));
    setFocusPolicy(Qt::StrongFocus);
    ZephraWidgetFactory factory;
    if (factory.build(this, disconnectLayout().top) < 0)
        K_DBGBRK();

    // Wired in order; a missing child stops the wiring there.
    m_base = findChild<UIWidgets::PAWidget*>(QStringLiteral("Base"));
    // The title is looked up only if the base was found, so a single null test covers both
    // lookups. The same pattern joins the message label and the Cancel button below.
    auto* title = m_base != nullptr ? findChild<UIWidgets::PALabel*>(QStringLiteral("TitleLabel")) : nullptr;
    if (title == nullptr) {
        K_DBGBRK();
        return;
    }
    title->setText(QString::fromLatin1(kWarningIcon));
    m_messageLabel = findChild<UIWidgets::PALabel*>(QStringLiteral("MessageLabel"));
    auto* cancel = m_messageLabel != nullptr ? findChild<UIWidgets::PAButton*>(QStringLiteral("Cancel")) : nullptr;
    if (cancel == nullptr) {
        K_DBGBRK();
        return;
    }
    // Both buttons share one slot, which tells them apart by the object name of the button that
    // was released.
    connect(cancel, &UIWidgets::PAButton::released, this, &View_EditorPopupDisconnect::releaseButton);
    auto* disconnect = findChild<UIWidgets::PAButton*>(QStringLiteral("DisonnectButton"));
    if (disconnect == nullptr) {
        K_DBGBRK();
        return;
    }
    connect(disconnect, &UIWidgets::PAButton::released, this, &View_EditorPopupDisconnect::releaseButton);
}

View_EditorPopupDisconnect::~View_EditorPopupDisconnect() = default;

int32_t View_EditorPopupDisconnect::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = View_EditorAbstractPopup::eventOpen(rect, properties);
    if (result < 0)
        return result;
    // The text starts empty and is written even without "_MixerName", so a question from an
    // earlier opening cannot remain on the label.
    QString text;
    const auto mixerName = properties.constFind(QStringLiteral("_MixerName"));
    if (mixerName != properties.cend())
        text = QStringLiteral("Disconnect %1?").arg(mixerName->toString());
    if (m_messageLabel != nullptr)
        m_messageLabel->setText(text);
    return 0;
}

int32_t View_EditorPopupDisconnect::eventOpened()
{
    const int32_t result = View_EditorAbstractPopup::eventOpened();
    setFocus(Qt::OtherFocusReason);
    return result;
}

QString View_EditorPopupDisconnect::message() const
{
    return m_messageLabel != nullptr ? m_messageLabel->text() : QString();
}

void View_EditorPopupDisconnect::resizeEvent(QResizeEvent* event)
{
    View_EditorAbstractPopup::resizeEvent(event);
    // m_base is still null if a resize arrives before the constructor has found the panel, or if
    // the build did not produce it.
    if (m_base != nullptr)
        m_base->setGeometry(centredPanel(event->size(), QSize(kPanelWidth, kPanelHeight)));
}

void View_EditorPopupDisconnect::keyPressEvent(QKeyEvent* event)
{
    // The keys go through the same names as the buttons. Other keys are left to the base class and
    // return early, so that accept() below marks just the handled ones.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: answer(QStringLiteral("DisonnectButton")); break;
    case Qt::Key_Escape: answer(QStringLiteral("Cancel")); break;
    default: View_EditorAbstractPopup::keyPressEvent(event); return;
    }
    event->accept();
}

bool View_EditorPopupDisconnect::focusNextPrevChild(bool)
{
    // Returning true makes Qt treat Tab as handled although the focus has not moved, so the key
    // does not reach keyPressEvent either.
    return true;
}

void View_EditorPopupDisconnect::answer(const QString& buttonName)
{
    // Once: a key held down repeats, and the popup closes only when the posted close runs.
    if (!isVisible() || closePending())
        return;
    // The disconnect is requested before the close, while Cancel goes straight to the close. A
    // name that is neither leaves the popup open.
    if (buttonName == QStringLiteral("DisonnectButton"))
        requestDisconnect();
    else if (buttonName != QStringLiteral("Cancel"))
        return;
    closePopupLayer();
}

void View_EditorPopupDisconnect::releaseButton(UIWidgets::PAButton* pButton)
{
    if (pButton != nullptr)
        answer(pButton->objectName());
}

} // namespace ZEPHRA
