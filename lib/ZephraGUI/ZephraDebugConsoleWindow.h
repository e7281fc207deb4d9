#pragma once

#include <QByteArray>
#include <QMainWindow>
#include <QString>

class QLineEdit;
class QTextCodec;
class QTextEdit;

namespace ZEPHRA {

// The developer's text terminal for the debug console: an output pane, a one-line input and a
// File menu that replays a command file. Closing it never ends the application.
class ZephraDebugConsoleWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr qint64 kReplayBlockSize = 200;

    explicit ZephraDebugConsoleWindow(QWidget* parent = nullptr);
    ~ZephraDebugConsoleWindow() override;

    QTextEdit* outputPane() const { return m_output; }
    QLineEdit* inputField() const { return m_input; }

signals:
    void keyInput(QByteArray bytes);

public slots:
    void newFile();
    // A null path asks with a file dialog; a file that cannot be opened sends nothing.
    void openFile(QString path);
    void openFile();
    void output(QByteArray bytes);
    void editted();

private:
    QTextEdit* m_output;
    QLineEdit* m_input;
    QTextCodec* m_codec;
};

} // namespace ZEPHRA
