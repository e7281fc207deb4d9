#pragma once

#include "editor/ChNames/ChNamesToolBarState.h"

#include <QModelIndex>
#include <QWidget>

#include <cstdint>

namespace ZEPHRA {

class ZephraEditorChNamesModel;
class ZephraEditorChNamesTableView;

// One tab of the "Ch Names" window: a model in two tables on top of each other. The main table
// shows every column and scrolls; the frozen table covers its left edge with the channel, icon
// and name, so these stay in view. Both share one selection and the scroll positions.
class ZephraEditorChNamesPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);

    virtual int32_t setActions(const ChNamesActionBlock& actions);
    virtual int32_t setDefault();
    virtual int32_t copy();
    virtual int32_t paste();
    virtual int32_t selectChannel();
    // The main table's state into `state`; always 0 (the state stays when none can be computed).
    virtual int32_t toolBarState(ChNames::ToolBarActionState& state);
    virtual QString mimeFormat() const = 0;

    int32_t fitToContents();
    // The widths of the columns first..last as their cells ask for them.
    int columnsWidth(int first, int last) const;

    ZephraEditorChNamesModel* model() const { return m_model; }
    ZephraEditorChNamesTableView* mainTable() const { return m_mainTable; }
    ZephraEditorChNamesTableView* frozenTable() const { return m_frozenTable; }

signals:
    void dataWillBeChanged(bool& proceed, QString message);
    void toolBarActionStateChanged(ZEPHRA::ChNames::ToolBarActionState state);

public slots:
    void updateParams();
    void moveCursorToHiddenIndex(const QModelIndex& index);
    void changeCurrentTable();
    void scrollTableView();
    void updateTableGeometry();
    void updateTitleHeaderPosition();
    void updateStIconPosition();

protected:
    explicit ZephraEditorChNamesPage(QWidget* parent);

    void setParts(ZephraEditorChNamesModel* model, ZephraEditorChNamesTableView* mainTable,
        ZephraEditorChNamesTableView* frozenTable);
    int32_t layoutTables();
    void resizeEvent(QResizeEvent* event) override;

private:
    ZephraEditorChNamesModel* m_model = nullptr;
    ZephraEditorChNamesTableView* m_mainTable = nullptr;
    ZephraEditorChNamesTableView* m_frozenTable = nullptr;
    int m_bottomSpace = 0; // below the main table's viewport, once found
};

} // namespace ZEPHRA
