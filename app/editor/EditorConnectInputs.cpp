/*
 * Passes connection messages to one replaceable sink, which is a warning box by default.
 */
#include "editor/EditorConnectInputs.h"

#include "editor/EditorIdentity.h"

#include <QMessageBox>

namespace ZEPHRA {

namespace {
    void showWarningBox(QWidget* parent, const QString& text, Qt::TextFormat format)
    {
        QMessageBox box(QMessageBox::Warning, QString(), text, QMessageBox::Ok, desktopWindowOf(parent));
        giveEditorIdentity(box);
        box.setTextFormat(format);
        // Blocks the caller until the box is closed.
        box.exec();
    }

    ConnectionMessageSink& messageSink()
    {
        // Built on first use and shared by the setter and the display function.
        static ConnectionMessageSink sink = showWarningBox;
        return sink;
    }
} // namespace

ConnectionMessageSink setConnectionMessageSink(ConnectionMessageSink sink)
{
    ConnectionMessageSink previous = messageSink();
    // An empty sink brings the warning box back, so there is something to call for each message.
    messageSink() = sink ? std::move(sink) : ConnectionMessageSink(showWarningBox);
    return previous;
}

void showConnectionMessage(QWidget* parent, const QString& text, Qt::TextFormat format)
{
    messageSink()(parent, text, format);
}

} // namespace ZEPHRA
