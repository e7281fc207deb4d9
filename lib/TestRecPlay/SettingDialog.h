#pragma once

#include <QDialog>
#include <QDir>

class QLineEdit;

namespace UI {

// "Setting": the output folder of new recordings.
class SettingDialog : public QDialog {
    Q_OBJECT
public:
    explicit SettingDialog(QWidget* parent);

    void setOutputFolder(const QDir& folder);
    QDir outputFolder() const { return QDir(m_path); }

public slots:
    void clickedButtonBrowse();

private:
    QLineEdit* m_textOutputFolder;
    QString m_path;
};

} // namespace UI
