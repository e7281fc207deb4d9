#include "TestRecPlay/AboutDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace UI {

AboutDialog::AboutDialog(QWidget* parent, const QString& versionText)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("AboutDialog"));
    setWindowTitle(QStringLiteral("About"));
    setModal(true);
    resize(426, 120);
    setMinimumSize(320, 120);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout_2"));
    auto* version = new QLabel(versionText, this);
    version->setObjectName(QStringLiteral("labelVersion"));
    version->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    QFont font;
    font.setPointSize(10);
    version->setFont(font);
    version->setAlignment(Qt::AlignCenter);
    layout->addWidget(version);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, Qt::Horizontal, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    buttons->setCenterButtons(true);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::clicked, this, &AboutDialog::onClickEvent);
}

void AboutDialog::onClickEvent(QAbstractButton*)
{
    close();
}

} // namespace UI
