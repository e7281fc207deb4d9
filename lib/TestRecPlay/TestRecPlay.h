/*
 * Declares a Qt main window that stands between its on-screen controls and the recorder, contents
 * and event models it points to. Input comes in through slots, and state goes out mostly as
 * signals carrying one bool, a form that fits widget slots such as setEnabled and setChecked.
 * Widgets, models and delegates are held as raw pointers that start null, so code that uses them
 * depends on setup having run first. The signals have no bodies here because Qt's moc generates
 * them, so the header must be run through moc.
 */
#pragma once

#include <QMainWindow>

#include <cstdint>

// Forward declarations suffice because these types appear here only as pointers; code that calls
// into them must include their full headers.
class QAction;
class QActionGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;

namespace ModelFramework {
class ModelCore;
}

namespace UI {

class ContentsTableModel;
class MMSEventTableModel;
class OffStyledItemDelegate;
class TestRecPlayModel;

// The event recorder and player window: turns buttons, menus and list clicks into recorder
// operations and shows the recorder's state through its "changed..." signals.
class TestRecPlay : public QMainWindow {
    Q_OBJECT
public:
    static constexpr const char* kVersion = "0.8.1";

    TestRecPlay();
    ~TestRecPlay() override;

    int32_t addModel(ModelFramework::ModelCore* root);
    // Ends a run and lets go of every model core (the model is going down).
    void releaseModels();
    static int32_t scaleWidget(QWidget* widget, double factor);

    // These accessors are const but return non-const pointers, so even a const window lets its
    // caller change the models. Each returns null until its member is assigned.
    TestRecPlayModel* recorder() const { return m_model; }
    ContentsTableModel* contentsModel() const { return m_contents; }
    MMSEventTableModel* eventModel() const { return m_events; }

signals:
    void changedCanModifySetting(bool canModifySetting);
    void changedIsTimeFormatDateTime(bool isTimeFormatDateTime);
    void changedIsTimeFormatBeginning(bool isTimeFormatBeginning);
    void changedIsTimeFormatPreEvent(bool isTimeFormatPreEvent);
    void changedCanAddContents(bool canAddContents);
    void changedCanRemoveContents(bool canRemoveContents);
    void changedCanClearContentsList(bool canClearContentsList);
    void changedCanRecord(bool canRecord);
    void changedCanPlay(bool canPlay);
    void changedCanStop(bool canStop);
    void changedIsRecording(bool isRecording);
    void changedIsPlaying(bool isPlaying);
    void changedCanMoveSelectPrevious(bool canMoveSelectPrevious);
    void changedCanMoveSelectNext(bool canMoveSelectNext);
    void changedCanSwitchRepeat(bool canSwitchRepeat);
    void changedIsOnRepeat(bool isOnRepeat);
    void changedIsPlayModeStep(bool isPlayModeStep);
    void changedIsPlayModeSequence(bool isPlayModeSequence);
    void changedIsPlayModeTime(bool isPlayModeTime);
    void displayRecordingTime(QString strTimespan);
    void displayRecordingSize(QString strSize);
    void changedIsOnStopAtMark(bool isOnStopAtMark);
    void changedCanMoveMarkDown(bool canMarkDown);
    void changedCanMoveMarkUp(bool canMarkUp);
    void recallSnapShot();

public slots:
    void onMenuQuit();
    void onMenuSetting();
    void onMenuAbout();
    void onMenuViewTimeFormat(QAction* action);
    void onAddContents();
    void onRemoveContents();
    void onClearContentsList();
    void clickedButtonRecord();
    // The signature matches QAbstractButton::toggled, which also fires when setChecked changes the
    // state from code, unlike clicked. Setting the value a button already has emits nothing, which
    // ends a signal loop between button and state.
    void toggledButtonPlay(bool checked);
    void clickedButtonStop();
    void clickedButtonPrevious();
    void clickedButtonNext();
    void toggledButtonRepeat(bool checked);
    void clickedRadioButtonStep();
    void clickedRadioButtonSequence();
    void clickedRadioButtonTime();
    // A Qt check box reports its state as a Qt::CheckState number: 0 is unchecked, 1 partially
    // checked and 2 checked. Comparing with 1 would therefore miss a ticked box.
    void stateChangedCheckBoxStopAtMark(int state);
    void clickedButtonMoveMarkDown();
    void clickedButtonMoveMarkUp();
    void updateUI();
    void updateRecordingStatus();
    void updateMMSEventListView();
    void recallSnapShotEvent();
    void dpiChangedEvent();
    void fileErrorEvent(QString filePath);

protected:
    // Qt calls this only for objects on which the window was installed as a filter. Returning true
    // stops the event from reaching the watched object.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Can run more than once, since Qt sends a show event each time the window is shown again, so
    // one-time work here needs a guard.
    void showEvent(QShowEvent* event) override;

private:
    void buildForm();
    void buildController(QWidget* controller);
    void buildLists(QWidget* central);
    void buildMenus();
    void connectStates();
    // Six neighbouring parameters share the type const char*, so the compiler accepts swapped
    // arguments without a word.
    QTableView* buildList(QWidget* base, const char* baseName, const char* layoutName, const char* innerName,
        const char* labelName, const char* labelText, const char* viewName);
    void linkModels();
    void setPlayMode(int32_t mode);
    double dialogScale() const;
    bool isBusy() const;

    // From the form.
    QAction* m_actionQuit = nullptr;
    QAction* m_actionAbout = nullptr;
    QAction* m_actionSetting = nullptr;
    QAction* m_actionAddContents = nullptr;
    QAction* m_actionRemoveContents = nullptr;
    QAction* m_actionClearContentsList = nullptr;
    QAction* m_actionTimeFormat[3] = {};
    QPushButton* m_buttonPrevious = nullptr;
    QPushButton* m_buttonStop = nullptr;
    QPushButton* m_buttonPlay = nullptr;
    QPushButton* m_buttonNext = nullptr;
    QPushButton* m_buttonRecord = nullptr;
    QPushButton* m_buttonRepeat = nullptr;
    QLabel* m_labelRecordingTime = nullptr;
    QLabel* m_labelRecordingSize = nullptr;
    QRadioButton* m_radioButtonStep = nullptr;
    QRadioButton* m_radioButtonSequence = nullptr;
    QRadioButton* m_radioButtonTime = nullptr;
    QCheckBox* m_checkBoxStopAtMark = nullptr;
    QPushButton* m_pushButtonMarkUp = nullptr;
    QPushButton* m_pushButtonMarkDown = nullptr;
    QTableView* m_contentsView = nullptr;
    QTableView* m_eventsView = nullptr;

    QActionGroup* m_timeFormats = nullptr;
    TestRecPlayModel* m_model = nullptr;
    ContentsTableModel* m_contents = nullptr;
    MMSEventTableModel* m_events = nullptr;
    // A Qt view does not take ownership of the delegate or model set on it, so their lifetime must
    // come from a parent or an explicit delete.
    OffStyledItemDelegate* m_contentsDelegate = nullptr;
    OffStyledItemDelegate* m_eventsDelegate = nullptr;
    double m_scale = 0.0;
};

} // namespace UI
