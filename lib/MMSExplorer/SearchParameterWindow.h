#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace UI {

class ModelParameterList;
class MonitoringParameterList;

// Finds nodes of the model tree by a part of their name; a double-clicked parameter is added to
// the monitoring list.
class SearchParameterWindow : public QDialog {
    Q_OBJECT
public:
    static const char* const kParameterPrefix;
    static const char* const kCollectionPrefix;

    SearchParameterWindow();

    void setModelTree(ModelParameterList* tree) { m_tree = tree; }
    void setMonitoringList(MonitoringParameterList* list) { m_list = list; }

public slots:
    void searchButtonPressed();
    void itemDoubleClicked(QListWidgetItem* p_targetItem);

private:
    void buildForm();

    QPushButton* m_searchButton = nullptr;
    QLineEdit* m_textBar = nullptr;
    QListWidget* m_resultView = nullptr;
    QCheckBox* m_caseSensitivity = nullptr;
    MonitoringParameterList* m_list = nullptr;
    ModelParameterList* m_tree = nullptr;
};

} // namespace UI
