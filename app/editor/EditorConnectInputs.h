#pragma once

#include <QLineEdit>
#include <QWidget>

#include <cstdint>
#include <functional>

class QPaintEvent;
class QTimerEvent;

namespace ZEPHRA {

// The connect popup's password box: at most 8 characters, hidden, letters and digits, no edit
// menu.
QLineEdit* createPasswordBox(QWidget* parent, const QRect& geometry);

// The connect popup's IPv4 box: one dotted address of four decimal octets 0..255.
class Widget_EditorAddressBox : public QLineEdit {
    Q_OBJECT
public:
    Widget_EditorAddressBox(QWidget* parent, const QRect& geometry);
    // Every one of the four octets holds a number.
    bool isComplete() const;
    bool hasFocusWithin() const { return hasFocus(); }
};

// Where the connection views show their messages (a modal warning box with the application's
// name as title and one OK button); tests replace it so that nothing blocks. Answers the
// previous one.
using ConnectionMessageSink = std::function<void(QWidget* parent, const QString& text, Qt::TextFormat format)>;
ConnectionMessageSink setConnectionMessageSink(ConnectionMessageSink sink);
void showConnectionMessage(QWidget* parent, const QString& text, Qt::TextFormat format);

} // namespace ZEPHRA
