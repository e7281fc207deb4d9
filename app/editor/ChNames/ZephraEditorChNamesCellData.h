#pragma once

#include "editor/ChNames/ZephraEditorChNamesModel.h"

#include <QVariant>

namespace ZEPHRA {

// What a cell of one kind of channel answers per column and role. The plain cell data serves
// every channel with label parameters; the kinds have classes of their own so that one of them
// can answer differently without touching the others.
class ZephraEditorChNamesModel::CellData {
public:
    using Model = ZephraEditorChNamesModel;

    virtual ~CellData() = default;
    virtual QVariant channelData(const Model& model, int role, int row, int colorIndex = 0) const;
    virtual QVariant nameData(const Model& model, int role, int row, int colorIndex = 0) const;
    virtual QVariant iconData(const Model& model, int role, int row, int colorIndex = 0) const;
    virtual QVariant colorData(const Model& model, int role, int row, int colorIndex) const;
    virtual Qt::ItemFlags itemFlags(const Model& model, const QModelIndex& index) const;
};

class ZephraEditorChNamesModel::InputCellData : public CellData {};
class ZephraEditorChNamesModel::StInCellData : public CellData {};
class ZephraEditorChNamesModel::FxRtnCellData : public CellData {};
class ZephraEditorChNamesModel::AuxCellData : public CellData {};
class ZephraEditorChNamesModel::StereoCellData : public CellData {};
class ZephraEditorChNamesModel::MatrixCellData : public CellData {};
class ZephraEditorChNamesModel::FxBusCellData : public CellData {};

// Monitors have no label parameters: "-" in grey, selectable only.
class ZephraEditorChNamesModel::MonitorCellData : public CellData {
public:
    QVariant nameData(const Model& model, int role, int row, int colorIndex = 0) const override;
    QVariant iconData(const Model& model, int role, int row, int colorIndex = 0) const override;
    QVariant colorData(const Model& model, int role, int row, int colorIndex) const override;
    Qt::ItemFlags itemFlags(const Model& model, const QModelIndex& index) const override;
};

// The horizontal header; the row argument is the section.
class ZephraEditorChNamesModel::HeaderData : public CellData {
public:
    QVariant channelData(const Model& model, int role, int row, int colorIndex = 0) const override;
    QVariant nameData(const Model& model, int role, int row, int colorIndex = 0) const override;
    QVariant iconData(const Model& model, int role, int row, int colorIndex = 0) const override;
    QVariant colorData(const Model& model, int role, int row, int colorIndex) const override;
};

} // namespace ZEPHRA
