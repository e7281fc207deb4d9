#pragma once

#include "MMSFunc/config/mmsf_LoadItemSelectorForPZ.h"
#include "MMSFunc/mmsf_ListItemHandle.h"
#include "ZephraCoreServices/ZephraStorageMountChecker.h"
#include "ZephraGUI/Common/view_AbstractConfirmation.h"
#include "ZephraGUI/Service/FileItemCache.h"

#include <QMetaType>
#include <QPointer>
#include <QProcess>
#include <QString>

#include <functional>

namespace UIWidgets {
class PABase;
}

namespace ZEPHRA {

class ZephraStorageOperator;

// One storage medium as the format takes it.
using StorageInfo = ZephraStorageMountChecker::MountPoint;

// "View_ConfirmSaveLoad": the questions and refusals around project files on the storage (save
// over, paste over, delete, rename, load, clear the lock image), and the overflow a project load
// would cause in the libraries, and a format with its turning circle. "_Mode" picks one of them.
class View_ConfirmSaveLoad : public View_AbstractConfirmation {
    Q_OBJECT
public:
    enum Mode : int32_t {
        kSave = 0,
        kDontSave = 1,
        kPaste = 2,
        kDontPaste = 3,
        kDontDeleteFile = 4,
        kDontDeleteDir = 5,
        kDelete = 6,
        kDontEditFile = 7,
        kDontEditDir = 8,
        kDontMakeDir = 9,
        kConfirmFormat = 10,
        kConfirmRename = 11,
        kFormatProgress = 12,
        kLoad = 13,
        kLoadOverflow = 14,
        kClearLockImage = 15
    };

    View_ConfirmSaveLoad(UIWidgets::ViewInfo* viewInfo, QWidget* parent);
    ~View_ConfirmSaveLoad() override;

    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventRefresh() override;
    int32_t executeOk() override;
    // Never while a format runs.
    bool isClosable() const override;

    // Asked with the project's full path before a project on the storage loads; false keeps the
    // show. The editor asks there what its File > Load asks.
    using LoadQuestion = std::function<bool(const QString& projectPath)>;
    static void setLoadQuestion(LoadQuestion question);

    int32_t mode() const { return m_mode; }
    const MMSFUNC::LoadItemSelectorForPZ& loadSelector() const { return m_loadSelector; }
    // The circle's image number, 1 to 12.
    int32_t circleImage() const { return m_tickCount % kCircleImages + 1; }
    UIWidgets::PABase* progressCircle() const { return m_circle; }

public Q_SLOTS:
    void onStorageOperateFinished(int id, int exitCode, QProcess::ExitStatus exitStatus);

protected:
    void timerEvent(QTimerEvent* event) override;
    // The console GUI system's operator; null under another GUI system.
    virtual ZephraStorageOperator* storageOperator();

private:
    static LoadQuestion& loadQuestion();
    static bool mayLoad(const QByteArray& fileName);
    // The mode's question or refusal; false when a parameter it needs is missing.
    bool readMode(const QString& mode, const QVariantMap& properties, QString& message);
    QString overflowMessage(const QVariant& estimate);
    void updateRecorder();
    void deleteItem();
    // Starts the format and the circle; false (nothing running) when the start is refused.
    bool startFormat();
    void stopFormat();

    static constexpr int32_t kCircleImages = 12;

    int32_t m_mode = kSave;
    MMSFUNC::ListItemHandle m_handle;
    MMSFUNC::LoadItemSelectorForPZ m_loadSelector;
    FileItemCache m_item;
    QString m_name;
    QString m_comment;
    QString m_newName;
    QString m_refreshView;
    bool m_updateRecorderDirectory = false;
    bool m_changeToRootDirectory = false;
    StorageInfo m_targetStorage;
    QPointer<ZephraStorageOperator> m_operator;
    UIWidgets::PABase* m_circle = nullptr;
    int m_timerId = 0;
    int32_t m_tickCount = 0;
};

} // namespace ZEPHRA

Q_DECLARE_METATYPE(ZEPHRA::StorageInfo)
