#pragma once

#include <QDialog>

#include <cstdint>

class QButtonGroup;
class QPaintEvent;

namespace ZEPHRA {

// The modal question at start-up which console model the editor edits: "TZ8 STANDARD" (5) or
// "TZ8" (6), preselected from the editor settings. Start sets the product settings' mixer type and
// accepts; closing or Escape rejects and leaves it. An unattended start names the model in the
// environment variable TZ8_EDITOR_MIXER_TYPE ("TZ8S" or "TZ8"): exec then accepts at once.
class ZephraEditorSelectMixerTypeDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kMixerTypeVariable = "TZ8_EDITOR_MIXER_TYPE";
    static constexpr int kWidth = 350;
    static constexpr int kHeight = 219;

    explicit ZephraEditorSelectMixerTypeDlg(QWidget* parent = nullptr);
    ~ZephraEditorSelectMixerTypeDlg() override;

    // The model of the environment variable when it names one; else the dialog runs.
    int exec() override;

    // The checked row's mixer type; -1 when none is checked.
    int32_t checkedMixerType() const;
    // Checks the row of that type; false for a type without row.
    bool checkMixerType(int32_t type);

public slots:
    void startButtonClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // 5 or 6 from the environment variable, 0 when it names no model.
    static int32_t mixerTypeFromEnvironment();

    QButtonGroup* m_group = nullptr;
};

} // namespace ZEPHRA
