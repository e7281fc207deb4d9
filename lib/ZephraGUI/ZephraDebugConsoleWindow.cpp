#include "ZephraGUI/ZephraDebugConsoleWindow.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFont>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTextCodec>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace ZEPHRA {

ZephraDebugConsoleWindow::ZephraDebugConsoleWindow(QWidget* parent)
    : QMainWindow(parent)
    , m_output(new QTextEdit)
    , m_input(new QLineEdit)
    , m_codec(QTextCodec::codecForName("Shift-JIS"))
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(1, 1, 1, 1);

    QFont font(QStringLiteral("Courier"), 9);
    font.setFixedPitch(true);
    m_output->setFont(font);
    m_output->setFocusPolicy(Qt::ClickFocus);
    m_output->addScrollBarWidget(new QScrollBar(Qt::Vertical, m_output), Qt::AlignRight);
    m_input->setFont(font);
    layout->addWidget(m_output);
    layout->addWidget(m_input);
    setCentralWidget(central);
    m_input->setFocus(Qt::OtherFocusReason);
    connect(m_input, &QLineEdit::returnPressed, this, &ZephraDebugConsoleWindow::editted);

    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addAction(tr("&New"), this, &ZephraDebugConsoleWindow::newFile, QKeySequence::New);
    file->addAction(tr("&Open..."), this, qOverload<>(&ZephraDebugConsoleWindow::openFile), QKeySequence::Open);
    file->addAction(tr("E&xit"), qApp, &QApplication::quit, QKeySequence::Quit);

    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(tr("Debug Console"));
    setGeometry(100, 100, 800, 400);
}

ZephraDebugConsoleWindow::~ZephraDebugConsoleWindow() = default;

void ZephraDebugConsoleWindow::editted()
{
    QByteArray line = m_input->text().toLocal8Bit();
    line.append('\n');
    emit keyInput(line);
    m_input->clear();
}

void ZephraDebugConsoleWindow::newFile()
{
    m_output->clear();
}

void ZephraDebugConsoleWindow::openFile()
{
    openFile(QString());
}

void ZephraDebugConsoleWindow::openFile(QString path)
{
    if (path.isNull())
        path = QFileDialog::getOpenFileName(this, tr("Open File"), QString(), tr("command data file (*.txt)"));
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    while (!file.atEnd()) {
        const QByteArray block = file.read(kReplayBlockSize);
        if (block.isEmpty())
            break;
        emit keyInput(block);
    }
}

void ZephraDebugConsoleWindow::output(QByteArray bytes)
{
    const bool overwrite = m_output->overwriteMode();
    m_output->moveCursor(QTextCursor::End);
    m_output->setOverwriteMode(true);
    m_output->insertPlainText(m_codec ? m_codec->toUnicode(bytes) : QString::fromUtf8(bytes));
    m_output->setOverwriteMode(overwrite);
    QScrollBar* bar = m_output->verticalScrollBar();
    bar->setValue(bar->maximum());
    m_input->setFocus(Qt::OtherFocusReason);
}

} // namespace ZEPHRA
