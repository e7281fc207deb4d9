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

// The busy indicator: hidden until started; turns every 125 ms while shown.
class Widget_EditorBusyIndicator : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStepMs = 125;
    static constexpr int kFrames = 12;

    explicit Widget_EditorBusyIndicator(QWidget* parent);
    void start();
    void stop();
    bool isRunning() const { return m_timerId != 0; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    int m_timerId = 0;
    int m_frame = 0;
};

// Where the connection views show their messages (a modal warning box with the application's
// name as title and one OK button); tests replace it so that nothing blocks. Answers the
// previous one.
using ConnectionMessageSink = std::function<void(QWidget* parent, const QString& text, Qt::TextFormat format)>;
ConnectionMessageSink setConnectionMessageSink(ConnectionMessageSink sink);
void showConnectionMessage(QWidget* parent, const QString& text, Qt::TextFormat format);

} // namespace ZEPHRA
