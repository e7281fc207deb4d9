#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace ZEPHRA {

// Where the connection views show their messages (a modal warning box with the application's
// name as title and one OK button); tests replace it so that nothing blocks. Answers the
// previous one.
using ConnectionMessageSink = std::function<void(QWidget* parent, const QString& text, Qt::TextFormat format)>;
ConnectionMessageSink setConnectionMessageSink(ConnectionMessageSink sink);
void showConnectionMessage(QWidget* parent, const QString& text, Qt::TextFormat format);

} // namespace ZEPHRA
