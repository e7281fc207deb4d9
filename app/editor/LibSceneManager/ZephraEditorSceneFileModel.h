#pragma once

#include "editor/LibSceneManager/ZephraEditorAbstractFileModel.h"

class KVariant;

namespace ZEPHRA {

// The PC pane of the "Scene" tab: scene files (".tz8s"), project files (".tz8f") and every
// sub-folder. Values are read from each scene file when the view asks for them.
class ZephraEditorSceneFileModel : public ZephraEditorAbstractFileModel {
    Q_OBJECT
public:
    explicit ZephraEditorSceneFileModel(QObject* parent = nullptr);

    // Keys are numbered like the columns showing them.
    static KVariant readInfo(const QFileInfo& file, int key);
    static bool writeInfo(const QFileInfo& file, const QVariant& value, int key);

    int32_t toggleLock(const QModelIndex& index) override;
    bool loadEntries(bool topLevel) override;
    bool isLocked(const QModelIndex& index) const override;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
};

// Default widths of the pane's columns in pixels.
int sceneFileColumnWidth(int column);

} // namespace ZEPHRA
