#pragma once

#include "MMSFunc/config/mmsf_LoadItemSelectorForPZ.h"
#include "MMSFunc/mmsf_ListItemHandle.h"
#include "ZephraGUI/Common/view_AbstractConfirmation.h"
#include "ZephraGUI/Service/FileItemCache.h"

#include <QString>

namespace ZEPHRA {

// "View_ConfirmSaveLoad": the questions and refusals around project files on the storage (save
// over, paste over, delete, rename, load, clear the lock image), and the overflow a project load
// would cause in the libraries. "_Mode" picks one of them.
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

    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t executeOk() override;

    int32_t mode() const { return m_mode; }
    const MMSFUNC::LoadItemSelectorForPZ& loadSelector() const { return m_loadSelector; }

private:
    // The mode's question or refusal; false when a parameter it needs is missing.
    bool readMode(const QString& mode, const QVariantMap& properties, QString& message);
    QString overflowMessage(const QVariant& estimate);
    void updateRecorder();
    void deleteItem();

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
};

} // namespace ZEPHRA
