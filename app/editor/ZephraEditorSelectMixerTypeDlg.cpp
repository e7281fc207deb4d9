/*
 * Asks which of two mixer types to edit, with one radio button per table row and a start button.
 * The button group uses the mixer type itself as button id, so checking a row, reading the choice
 * and storing it in the product settings need no mapping. exec tries the environment variable
 * first and, when that names a row, runs the start button's slot without showing the dialog.
 */
#include "editor/ZephraEditorSelectMixerTypeDlg.h"

#include "UI/GUISystem/gui_Painting.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "editor/Widget_EditorBase.h"
#include "editor/Widget_EditorPushButton.h"
#include "editor/Widget_EditorRadioButton.h"
#include "editor/ZephraEditorSetting.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QPainter>

namespace ZEPHRA {

namespace {

    struct MixerTypeRow {
        int32_t value;
        const char* text;
        const char* checkedLabel;
        const char* uncheckedLabel;
    };
    // The table order is the order on screen. The layout is sized for two rows: a third would
    // cover y 140 to 169 and run into the start button, which begins at 58 + 22 + 88 = 168.
    const MixerTypeRow kRows[] = {
        { 5, "TZ8 STANDARD", ":/Editor/SelectMixer/select_mixer_TZ8S_on", ":/Editor/SelectMixer/select_mixer_TZ8S_off" },
        { 6, "TZ8", ":/Editor/SelectMixer/select_mixer_TZ8_on", ":/Editor/SelectMixer/select_mixer_TZ8_off" },
    };

    constexpr int32_t kDefaultMixerType = 5;
    constexpr const char* kBackground = ":/Editor/SelectMixer/select_mixer_bg";

    // Centred in the dialog's width.
    QRect centred(int y, int width, int height)
    {
        // The 304-wide title lands at x = (350 - 304) / 2 = 23, a 200-wide row at x = 75.
        return QRect((ZephraEditorSelectMixerTypeDlg::kWidth - width) / 2, y, width, height);
    }

    constexpr int kRowWidth = 200;
    constexpr int kRowHeight = 29;
    constexpr int kRowGap = 11;
    constexpr int kRowTop = 60;
    constexpr int kButtonWidth = 96;
    constexpr int kButtonHeight = 36;
    // Below the rows' block, whose height is two rows and the gaps around them.
    constexpr int kButtonTop = (2 * kRowHeight + 22) + 88;

} // namespace

ZephraEditorSelectMixerTypeDlg::ZephraEditorSelectMixerTypeDlg(QWidget* parent)
    : QDialog(parent)
{
    setModal(true);
    setWindowTitle(QCoreApplication::applicationName());
    setSizeGripEnabled(false);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFixedSize(kWidth, kHeight);

    auto* title = new Widget_EditorBase(this);
    title->setImage(":/Editor/SelectMixer/select_mixer_title");
    title->setGeometry(centred(18, 304, 25));

    m_group = new QButtonGroup(this);
    int row = 0;
    for (const MixerTypeRow& entry : kRows) {
        auto* button = new Widget_EditorRadioButton(this);
        m_group->addButton(button, entry.value);
        button->setImages(":/Editor/Common/bt_radio_on", ":/Editor/Common/bt_radio_off");
        button->setLabelImages(entry.checkedLabel, entry.uncheckedLabel);
        // Rows start 29 + 11 = 40 apart, so the first is at y = 60 and the second at y = 100.
        button->setGeometry(centred(kRowTop + row * (kRowHeight + kRowGap), kRowWidth, kRowHeight));
        // The labels are images, so this name is what gives assistive tools the row's text.
        button->setAccessibleName(QString::fromLatin1(entry.text));
        ++row;
    }
    // The stored model when it has a row, else the standard one.
    if (!checkMixerType(ZephraEditorSetting::getInstance().mixerType))
        checkMixerType(kDefaultMixerType);

    auto* start = new Widget_EditorPushButton(this);
    // Without the opaque attribute Qt paints the dialog's background behind the button first, so
    // see-through parts of its images show that background.
    start->setAttribute(Qt::WA_OpaquePaintEvent, false);
    start->setImages(":/Editor/SelectMixer/select_mixer_btn_start", ":/Editor/SelectMixer/select_mixer_btn_start_handled");
    start->setGeometry(centred(kButtonTop, kButtonWidth, kButtonHeight));
    start->setObjectName(QStringLiteral("startButton"));
    connect(start, &QAbstractButton::clicked, this, &ZephraEditorSelectMixerTypeDlg::startButtonClicked);
}

ZephraEditorSelectMixerTypeDlg::~ZephraEditorSelectMixerTypeDlg() = default;

int32_t ZephraEditorSelectMixerTypeDlg::mixerTypeFromEnvironment()
{
    return ZephraEditorSetting::mixerTypeOfName(QString::fromLatin1(qgetenv(kMixerTypeVariable)));
}

int ZephraEditorSelectMixerTypeDlg::exec()
{
    // Type 0 has no row.
    if (checkMixerType(mixerTypeFromEnvironment())) {
        // accept sets the dialog's result, so result() is valid although no event loop has run.
        startButtonClicked();
        return result();
    }
    return QDialog::exec();
}

int32_t ZephraEditorSelectMixerTypeDlg::checkedMixerType() const
{
    return m_group->checkedId();
}

bool ZephraEditorSelectMixerTypeDlg::checkMixerType(int32_t type)
{
    // The group returns null for an id it doesn't hold, such as the 0 that stands for no model;
    // the row checked before then stays checked.
    QAbstractButton* button = m_group->button(type);
    if (button == nullptr)
        return false;
    button->setChecked(true);
    return true;
}

void ZephraEditorSelectMixerTypeDlg::startButtonClicked()
{
    // Stored before accept, which ends the event loop and lets the caller of exec go on.
    ZephraProductInfo::getInstance().setMixerType(m_group->checkedId());
    accept();
}

void ZephraEditorSelectMixerTypeDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    UIWidgets::paintImage(painter, QPoint(0, 0), QString::fromLatin1(kBackground));
}

} // namespace ZEPHRA
