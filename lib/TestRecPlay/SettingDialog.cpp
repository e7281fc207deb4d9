/*
 * Lets the user pick the output folder in a modal dialog. The text box is read-only, so a folder
 * gets in by setOutputFolder or through the Browse button, which checks the choice before it calls
 * setOutputFolder. The dialog changes no setting by itself: the caller sets the folder first, runs
 * the dialog and reads outputFolder if it was accepted.
 */
#include "TestRecPlay/SettingDialog.h"

#include "TestRecPlay/RecPlayPrompts.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace UI {

namespace {

QFont pointFont(int points, bool bold)
{
    QFont font;
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

} // namespace

SettingDialog::SettingDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("SettingDialogDesign"));
    setWindowTitle(QStringLiteral("Setting"));
    setModal(true);
    setSizeGripEnabled(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    resize(460, 200);
    setMinimumSize(460, 200);

    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    auto* group = new QGroupBox(QStringLiteral("Output Folder"), this);
    group->setObjectName(QStringLiteral("groupBoxOutputFolder"));
    group->setFont(pointFont(10, true));
    auto* grid = new QGridLayout(group);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setVerticalSpacing(0);
    m_textOutputFolder = new QLineEdit(group);
    m_textOutputFolder->setObjectName(QStringLiteral("textOutputFolder"));
    // Typing is off, because typed text would go past the checks in clickedButtonBrowse and would
    // not reach m_path.
    m_textOutputFolder->setReadOnly(true);
    // Without a font of its own, the text box would take over the group's bold one.
    m_textOutputFolder->setFont(pointFont(10, false));
    grid->addWidget(m_textOutputFolder, 0, 0, 1, 2);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
    auto* browse = new QPushButton(QStringLiteral("Browse..."), group);
    browse->setObjectName(QStringLiteral("pushButtonBrowse"));
    grid->addWidget(browse, 1, 1);
    layout->addWidget(group);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    buttons->setCenterButtons(true);
    layout->addWidget(buttons);

    connect(browse, &QPushButton::clicked, this, &SettingDialog::clickedButtonBrowse);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void SettingDialog::setOutputFolder(const QDir& folder)
{
    // m_path is what outputFolder returns; the text box just shows it, so both are set together
    // here.
    m_path = folder.path();
    m_textOutputFolder->setText(m_path);
}

void SettingDialog::clickedButtonBrowse()
{
    // Browsing starts at the current folder. Cancel gives an empty text, and then m_path stays as
    // it was.
    const QString chosen = recPlayPrompts().existingDirectory(this, QStringLiteral("Select Output Folder"), m_path);
    if (chosen.isEmpty() || !QDir(chosen).exists())
        return;
    // The settings file cuts a value at "#" or ";": such a folder could not be read back.
    if (chosen.contains(QLatin1Char('#')) || chosen.contains(QLatin1Char(';'))) {
        // Run through the prompts rather than with exec, so that replaced prompts can answer it.
        // The folder chosen before stays in place.
        QMessageBox box(QMessageBox::Warning, windowTitle(),
            QStringLiteral("The output folder cannot contain \"#\" or \";\"."), QMessageBox::Ok, this);
        recPlayPrompts().runDialog(&box);
        return;
    }
    setOutputFolder(QDir(chosen));
}

} // namespace UI
