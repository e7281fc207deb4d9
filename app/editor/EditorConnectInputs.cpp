#include "editor/EditorConnectInputs.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace ZEPHRA {

namespace {
    constexpr int kPasswordLength = 8;
    const char* const kOctet = "(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])";

    void showWarningBox(QWidget* parent, const QString& text, Qt::TextFormat format)
    {
        QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(), text, QMessageBox::Ok, parent);
        box.setTextFormat(format);
        box.exec();
    }

    ConnectionMessageSink& messageSink()
    {
        static ConnectionMessageSink sink = showWarningBox;
        return sink;
    }

    QRegularExpression addressExpression(bool partial)
    {
        // While typing an octet may still be empty.
        const QString octet = QString::fromLatin1(kOctet) + (partial ? QStringLiteral("?") : QString());
        return QRegularExpression(QStringLiteral("^%1\\.%1\\.%1\\.%1$").arg(octet));
    }
} // namespace

QLineEdit* createPasswordBox(QWidget* parent, const QRect& geometry)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QStringLiteral("Password"));
    box->setGeometry(geometry);
    box->setMaxLength(kPasswordLength);
    box->setEchoMode(QLineEdit::Password);
    box->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[a-zA-Z0-9]{8}")), box));
    box->setContextMenuPolicy(Qt::NoContextMenu);
    return box;
}

Widget_EditorAddressBox::Widget_EditorAddressBox(QWidget* parent, const QRect& geometry)
    : QLineEdit(parent)
{
    setGeometry(geometry);
    setValidator(new QRegularExpressionValidator(addressExpression(true), this));
}

bool Widget_EditorAddressBox::isComplete() const
{
    return addressExpression(false).match(text()).hasMatch();
}

ConnectionMessageSink setConnectionMessageSink(ConnectionMessageSink sink)
{
    ConnectionMessageSink previous = messageSink();
    messageSink() = sink ? std::move(sink) : ConnectionMessageSink(showWarningBox);
    return previous;
}

void showConnectionMessage(QWidget* parent, const QString& text, Qt::TextFormat format)
{
    messageSink()(parent, text, format);
}

} // namespace ZEPHRA
