/*
 * Keeps the general failure box from following a reason the user has already read. showReason
 * marks the attempt as explained, and the next showFailed uses up that mark instead of showing its
 * own text. reasonText only builds wording from the disconnect properties and touches no state.
 */
#include "editor/EditorConnectionNotices.h"

#include "editor/EditorConnectInputs.h"

#include <QCoreApplication>

namespace ZEPHRA {

namespace {
    // The console's text is shown as it came, within reason.
    constexpr int kShownLength = 40;

    QString translated(const char* text)
    {
        return QCoreApplication::translate("View_EditorPopupConnect", text);
    }
} // namespace

void EditorConnectionNotices::showFailed(QWidget* parent)
{
    // One reason silences one failure: after showReason, a first showFailed shows nothing and a
    // second one shows its box.
    if (m_reasonTold) {
        m_reasonTold = false;
        return;
    }
    showConnectionMessage(parent, translated("Connection Failed!"), Qt::PlainText);
}

void EditorConnectionNotices::showReason(QWidget* parent, const QString& text, Qt::TextFormat format)
{
    // Set before the box opens, because a modal box runs its own event loop and the attempt's end
    // can arrive during it.
    m_reasonTold = true;
    showConnectionMessage(parent, text, format);
}

QString EditorConnectionNotices::reasonText(const QVariantMap& properties)
{
    const QString reason = properties.value(QStringLiteral("_DisconnectedReason")).toString();
    if (reason == QStringLiteral("MetersUnavailable"))
        return translated("Connection Failed!") + QLatin1Char('\n')
            + translated("This computer cannot receive the console's level meters on port %1.")
                  .arg(properties.value(QStringLiteral("_Port")).toString().left(kShownLength));
    const QString console = properties.value(QStringLiteral("_Console")).toString().left(kShownLength);
    const QString expected = properties.value(QStringLiteral("_Expected")).toString();
    // Console and expected text go into one arg call, which fills both places in a single pass, so
    // a console name containing "%2" is left as it is.
    QString sentence;
    if (reason == QStringLiteral("WrongProduct"))
        sentence = expected.isEmpty()
            ? translated("The console's product name \"%1\" is not one this editor edits.").arg(console)
            : translated("The console's product name \"%1\" does not match this editor's \"%2\".").arg(console, expected);
    else if (reason == QStringLiteral("WrongProtocolVersion"))
        sentence = translated("The console's protocol version \"%1\" does not match this editor's \"%2\".")
                       .arg(console, expected);
    else
        return QString();
    return translated("Connection Refused!") + QLatin1Char('\n') + sentence;
}

} // namespace ZEPHRA
