#pragma once

#include <QAbstractButton>
#include <QDialog>

namespace UI {

// "About": the recorder's version.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    AboutDialog(QWidget* parent, const QString& versionText);

public slots:
    void onClickEvent(QAbstractButton* pButton);
};

} // namespace UI
