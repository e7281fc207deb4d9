/*
 * Builds the extraction form in code, checks the chosen folder and runs the extraction
 * synchronously on the GUI thread. The Extract button leads to onExecExtract, which has
 * prepareDestination approve the typed path and then passes this dialog to the project file as its
 * observer. The observer calls become setProgressText signals, whose slot updates the label and
 * lets it repaint. m_failureShown is cleared at the start of a run and, once set, blocks later
 * progress texts.
 */
#include "editor/LibSceneManager/ZephraEditorExtractProjectFileDlg.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_ZephraEditorProjectFile.h"
#include "editor/LibSceneManager/ManagerExtractionHelpers.h"
#include "editor/LibSceneManager/ManagerMessages.h"
#include "editor/LibSceneManager/ZephraEditorAbstractFileModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace ZEPHRA {

namespace {

    constexpr const char* kFormName = "ZephraEditorExtractProjectFile";
    constexpr int kWidth = 454;
    constexpr int kHeight = 126;
    constexpr int kFontPoints = 12;
    constexpr int kProgressFontPoints = 14;
    constexpr int kChooserButtonSize = 32;

    // Looks the text up under the form's name, not under the class context that tr() uses, so the
    // form's labels and the messages below are translated in two different contexts.
    QString formText(const char* text) { return QCoreApplication::translate(kFormName, text); }

    QSpacerItem* sideSpacer() { return new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum); }

    // "<folder>/<name up to its first dot>" of the project file.
    QString defaultDestination(const QString& projectFilePath)
    {
        const QFileInfo project(projectFilePath);
        // For "/shows/Tour.v2.tz8f" this gives "/shows/Tour": section 0 of the name ends at the
        // first dot, so "v2" is dropped as well.
        return QDir::toNativeSeparators(project.absolutePath() + QLatin1Char('/') + project.fileName().section(QLatin1Char('.'), 0, 0));
    }

} // namespace

ZephraEditorExtractProjectFileDlg::ZephraEditorExtractProjectFileDlg(QWidget* parent, const QString& projectFilePath)
    : QDialog(parent)
    , m_projectFilePath(projectFilePath)
{
    // Must come first: it creates the buttons, the line edit and the label that the lines below
    // connect and fill.
    setupForm();
    setModal(true);
    setWindowTitle(QCoreApplication::applicationName());
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    connect(m_buttonSelectExportDir, &QPushButton::clicked, this, &ZephraEditorExtractProjectFileDlg::onSelectDir);
    connect(m_buttonExtract, &QPushButton::clicked, this, &ZephraEditorExtractProjectFileDlg::onExecExtract);
    // Direct: the label is painted while the run holds the GUI thread.
    connect(this, &ZephraEditorExtractProjectFileDlg::setProgressText, this,
        &ZephraEditorExtractProjectFileDlg::onSetProgressText, Qt::DirectConnection);
    // Only a suggestion in the text field; the folder is not created before Extract is pressed.
    m_lineEditExportDirectory->setText(defaultDestination(m_projectFilePath));
    m_labelProgress->clear();
}

ZephraEditorExtractProjectFileDlg::~ZephraEditorExtractProjectFileDlg() = default;

void ZephraEditorExtractProjectFileDlg::setupForm()
{
    if (objectName().isEmpty())
        setObjectName(QLatin1String(kFormName));
    setWindowModality(Qt::ApplicationModal);
    resize(kWidth, kHeight);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QFont dialogFont = font();
    // Set on the dialog before its children are made, so they take this size unless they set their
    // own.
    dialogFont.setPointSize(kFontPoints);
    setFont(dialogFont);
    setContextMenuPolicy(Qt::NoContextMenu);
    setSizeGripEnabled(false);

    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    auto* gridLayout = new QGridLayout();
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    // The grid is made without a parent; addLayout hands it to the vertical layout, which the
    // dialog owns.
    verticalLayout->addLayout(gridLayout);

    m_label = new QLabel(formText("Extract Scene and Library files to this folder."), this);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The content uses grid columns 1 to 6, while columns 0 and 7 hold only the side spacers of
    // row 1. Below this label the path takes columns 1 to 5 and the chooser button 6; in the last
    // rows the progress label takes 1 to 4, Extract 5 and Cancel 6.
    gridLayout->addWidget(m_label, 0, 1, 1, 6);

    gridLayout->addItem(sideSpacer(), 1, 0);
    m_lineEditExportDirectory = new QLineEdit(this);
    m_lineEditExportDirectory->setObjectName(QStringLiteral("lineEditExportDirectory"));
    gridLayout->addWidget(m_lineEditExportDirectory, 1, 1, 1, 5);
    m_buttonSelectExportDir = new QPushButton(formText("..."), this);
    m_buttonSelectExportDir->setObjectName(QStringLiteral("buttonSelectExportDir"));
    m_buttonSelectExportDir->setMinimumSize(kChooserButtonSize, kChooserButtonSize);
    m_buttonSelectExportDir->setMaximumHeight(kChooserButtonSize);
    gridLayout->addWidget(m_buttonSelectExportDir, 1, 6, 1, 1);
    gridLayout->addItem(sideSpacer(), 1, 7);

    m_labelProgress = new QLabel(this);
    m_labelProgress->setObjectName(QStringLiteral("labelProgress"));
    // Starts from the label's own font so that only the point size changes.
    QFont progressFont = m_labelProgress->font();
    progressFont.setPointSize(kProgressFontPoints);
    m_labelProgress->setFont(progressFont);
    m_labelProgress->setAlignment(Qt::AlignCenter);
    gridLayout->addWidget(m_labelProgress, 2, 1, 2, 4);
    m_buttonExtract = new QPushButton(formText("Extract"), this);
    m_buttonExtract->setObjectName(QStringLiteral("buttonExtract"));
    m_buttonExtract->setContextMenuPolicy(Qt::NoContextMenu);
    // Enter in the path field therefore starts the extraction.
    m_buttonExtract->setDefault(true);
    gridLayout->addWidget(m_buttonExtract, 2, 5, 2, 1);
    m_buttonCancel = new QPushButton(formText("Cancel"), this);
    m_buttonCancel->setObjectName(QStringLiteral("buttonCancel"));
    // Push buttons in a dialog are auto-default, so without this Cancel would take over the
    // default role from Extract while it has the focus.
    m_buttonCancel->setAutoDefault(false);
    gridLayout->addWidget(m_buttonCancel, 2, 6, 2, 1);

    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void ZephraEditorExtractProjectFileDlg::onSelectDir()
{
    const QString folder = QFileDialog::getExistingDirectory(
        this, tr("Choose Extract Directory"), m_lineEditExportDirectory->text(), QFileDialog::ShowDirsOnly);
    // An empty result means the chooser was cancelled; the typed path then stays as it was.
    if (!folder.isEmpty())
        m_lineEditExportDirectory->setText(QDir::toNativeSeparators(folder));
    activateWindow();
    raise();
}

bool ZephraEditorExtractProjectFileDlg::prepareDestination(const QString& destination)
{
    const QFileInfo folder(destination);
    // The live banks of the user data are never a destination: the extraction would replace them.
    if (QDir::toNativeSeparators(folder.absoluteFilePath()) != QDir::toNativeSeparators(destination)
        || (folder.exists() && !folder.isDir()) || ZephraEditorAbstractFileModel::isInsideUserData(destination)) {
        showManagerWarning(this, tr("Cannot find. Check the spelling and try again."), QMessageBox::Yes);
        return false;
    }
    // The user's answer is the result, and nothing in the folder is touched here.
    if (folder.isDir())
        return askManagerQuestion(this, tr("Destination folder already exists. Do you want to overwrite it?"));
    // mkpath also creates missing parent folders.
    if (!QDir().mkpath(destination)) {
        showManagerWarning(this, tr("Operation Failed!"), QMessageBox::Yes);
        return false;
    }
    return true;
}

void ZephraEditorExtractProjectFileDlg::onExecExtract()
{
    const QString destination = m_lineEditExportDirectory->text();
    if (destination.isEmpty() || !prepareDestination(destination))
        return;
    // onSetProgressText processes events during the run, so an enabled Extract button could start
    // a second run inside the first.
    setEnabled(false);
    m_failureShown = false;
    MMSFUNC::FieldCollectionForPZ fields;
    // The fields and the helpers are declared before the project and so are destroyed after it;
    // what it is given stays valid for its whole life.
    const ManagerExtractionHelpers helpers;
    MMSFUNC::ZephraEditorProjectFile project(helpers);
    const QFileInfo projectFile(m_projectFilePath);
    // The project gets its folder here and the bare file name in extractFiles, both as UTF-8. The
    // temporary byte arrays live until the call returns, which is long enough only if the pointers
    // are not kept.
    int32_t result = project.initialize(&fields, projectFile.absolutePath().toUtf8().constData());
    if (result == 0) {
        result = project.extractFiles(
            projectFile.fileName().toUtf8().constData(), destination.toUtf8().constData(), nullptr, this);
    }
    // Done before the result is looked at, so that after a failure the form can be used again;
    // accept() closes it only when both calls returned 0.
    setEnabled(true);
    if (result == 0)
        accept();
}

void ZephraEditorExtractProjectFileDlg::onMBDFProgressChanged(
    int32_t, uint32_t position, uint32_t total, const char* path, const char*, bool finished)
{
    // After a failure the label keeps saying so.
    if (m_failureShown)
        return;
    // An unfinished step shows its path, or an empty label for a null one. A finished step changes
    // the label only at the end: position 3 of 5 leaves it alone, 5 of 5 shows the closing text.
    if (!finished)
        emit setProgressText(QString::fromUtf8(path ? path : ""));
    else if (position == total)
        emit setProgressText(tr("Extract Finish!!"));
}

void ZephraEditorExtractProjectFileDlg::onMBDFFailed(int32_t, const char*, int32_t result)
{
    // Only negative results count as failures; zero and positive values leave the label and the
    // flag unchanged.
    if (result >= 0)
        return;
    m_failureShown = true;
    emit setProgressText(tr("Error Occurred!!"));
}

void ZephraEditorExtractProjectFileDlg::onSetProgressText(const QString& text)
{
    m_labelProgress->setText(text);
    // The run does not return to the event loop between steps, so without this the new text would
    // not be painted until the end.
    QCoreApplication::processEvents();
}

} // namespace ZEPHRA
