#pragma once

#include "FileCache/fcache_IMBDFObserver.h"

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ZEPHRA {

// Extracts the scenes and library presets of a project file (".tz8f") into a folder of the PC
// that the user chooses, showing each extracted file's name while the run holds the GUI thread.
// Closes after a complete run; stays open after a failure so that the user may try again.
class ZephraEditorExtractProjectFileDlg : public QDialog, public FILECACHE::IMBDFObserver {
    Q_OBJECT
public:
    ZephraEditorExtractProjectFileDlg(QWidget* parent, const QString& projectFilePath);
    ~ZephraEditorExtractProjectFileDlg() override;

    void onMBDFProgressChanged(int32_t direction, uint32_t position, uint32_t total, const char* path,
        const char* text, bool finished) override;
    void onMBDFFailed(int32_t direction, const char* path, int32_t result) override;

signals:
    void setProgressText(const QString& text);

public slots:
    void onSelectDir();
    void onExecExtract();
    void onSetProgressText(const QString& text);

private:
    void setupForm();
    // True when the run may go on: the destination is a folder of its own (made when missing), and an
    // existing one was confirmed; a refusal was shown.
    bool prepareDestination(const QString& destination);

    const QString m_projectFilePath;
    // "Error Occurred!!" stays until the next run.
    bool m_failureShown = false;
    QLabel* m_label = nullptr;
    QLineEdit* m_lineEditExportDirectory = nullptr;
    QPushButton* m_buttonSelectExportDir = nullptr;
    QLabel* m_labelProgress = nullptr;
    QPushButton* m_buttonExtract = nullptr;
    QPushButton* m_buttonCancel = nullptr;
};

} // namespace ZEPHRA
