#pragma once

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraMMS/ZephraMMSLinkControl.h"
#include "editor/ChNames/ChNamesToolBarState.h"

#include <QList>
#include <QTableView>
#include <QVector>

#include <cstdint>

class QMenu;
class QMimeData;

namespace ZEPHRA {

class ZephraEditorChNamesModel;
class ZephraEditorChNamesStLinkIcon;
class ZephraEditorChNamesTableHeader;
class ZephraEditorChNamesTableLabel;

// One table of a channel-names page. It makes the selection itself from clicks and keys
// (selection mode NoSelection): a plain click selects a cell (a whole row in the channel
// column), Shift extends within a column from the model's anchor, Ctrl adds cells; a click on
// the current icon or name opens its editor, on a colour toggles it. It also copies, pastes and
// resets by the shape of the selection and pairs stereo channels.
class ZephraEditorChNamesTableView : public QTableView {
    Q_OBJECT
public:
    static constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);

    struct CellActionRequest {
        int32_t mode = 0; // 1 clear; 2, 3 clear and anchor; 4 anchor; 5 clear, keep the anchor
        int32_t shape = 0; // 1 all; 2 the columns of the type; 3 anchor to the row's end; 4 anchor to target
        int32_t edit = 0;
        int32_t toggle = 0;
    };
    enum SelectionKind : int32_t { kNoSelection = 0, kEverything = 1, kWholeColumns = 2, kWholeRows = 3, kCells = 4 };
    enum SelectionCount : int32_t { kNoCount = 0, kAllCount = 1, kSingle = 2, kMultiple = 3 };
    struct SelectionInfo {
        int32_t kind = kNoSelection;
        int32_t count = kNoCount;
        QVector<int32_t> columnTypes { 0 };
    };

    ~ZephraEditorChNamesTableView() override;

    // kFailed (nothing kept) when an action is missing.
    int32_t setActions(const ChNamesActionBlock& actions);
    virtual QString mimeFormat() const = 0;
    // Appends the columns of a column type (icon, name or colour); kFailed for another type.
    int32_t columnsOfType(QVector<int>& columns, int32_t type) const;
    int32_t columnType(int column) const;
    ZephraEditorChNamesModel* chNamesModel() const;
    ZephraChInfo channelOfIndex(const QModelIndex& index) const;
    ZephraChInfo channelAt(int row, int column) const;

    int32_t applyCellAction(const QModelIndex& target, const CellActionRequest& request);
    int32_t selectCells(const QModelIndex& target, int32_t mode, int32_t shape);
    const CellActionRequest& lastRequest() const { return m_lastRequest; }
    // The row of the current cell, when exactly one cell is selected.
    int32_t selectChannel();
    int32_t selectLabelColumns(ZephraEditorChNamesTableLabel* label);
    ZephraEditorChNamesTableLabel* titleLabel(int32_t columnType) const;

    int32_t classifySelection(SelectionInfo& info) const;
    // kFailed (state untouched) without a clipboard or its data.
    int32_t computeToolBarState(ChNames::ToolBarActionState& state) const;
    int32_t emitToolBarState();
    // The commands by the shape of the selection.
    int32_t copySelection();
    int32_t pasteSelection();
    int32_t setDefaultSelection();

    int32_t copyCells();
    int32_t copyColumns(const QVector<int32_t>& columnTypes);
    int32_t copyRows();
    int32_t pasteCells();
    int32_t pasteColumns(const QVector<int32_t>& columnTypes);
    int32_t pasteRows();
    int32_t setDefaultCells();
    int32_t setDefaultAll();
    int32_t setDefaultColumns(const QVector<int32_t>& columnTypes);
    int32_t setDefaultRows();

    int32_t placeStLinkIcons();
    int32_t updateTitleLabelPositions();
    void hideTitleLabel(int32_t columnType);
    const QList<ZephraEditorChNamesStLinkIcon*>& stLinkIcons() const { return m_stLinkIcons; }
    QMenu* contextMenu() const { return m_contextMenu; }
    // Updates the check marks of the link actions from the channel's pairing; kFailed when the
    // user may not change its link.
    int32_t updateLinkActionChecks(const ZephraChInfo& channel);

signals:
    void dataWillBeChanged(bool& proceed, QString message);
    void toolBarActionStateChanged(ZEPHRA::ChNames::ToolBarActionState state);
    void cursorWillMoveToHiddenIndex(QModelIndex index);
    void finishedActionCell();

public slots:
    void onCustomMenuRequested(const QPoint& position);
    void onClickTitleLabel(bool checked);
    // Every cell repainted from the model and the link marks updated.
    void updateParams();
    void setDefaultData();
    void copyData();
    void pasteData();
    void selectCh();
    void updateStLinkIcon();
    void setStLink(bool checked);
    void actCellActionForTab(Qt::Key key, Qt::KeyboardModifiers modifiers);

protected:
    ZephraEditorChNamesTableView(ZephraEditorChNamesModel* model, QWidget* page);

    // Delegates, scroll bars, header and title labels, as the derived constructor calls them.
    void buildParts();
    virtual int32_t prepareStereoLinkActions(const QModelIndex& index, bool show);
    // Whether the context menu offers pairing for this selection.
    virtual bool offersStereoLink(const SelectionInfo& info) const = 0;
    int32_t addStLinkIcon(const ZephraChInfo& first, const ZephraChInfo& second, int32_t state, int row);
    QAction* action(int slot) const { return m_actions[static_cast<size_t>(slot)]; }
    void mapMenuPosition(QObject* sender, QPoint& position) const;
    void selectForContextMenu(QObject* sender, const QPoint& position);

    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // A printable key on the selected, current name cell opens its editor with that key.
    bool startEditingWith(QKeyEvent* event);
    void resizeEvent(QResizeEvent* event) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    CellActionRequest makeRequest(const QModelIndex& target, Qt::KeyboardModifiers modifiers, bool action) const;
    int32_t createDelegates();
    void setupScrollBars();
    int32_t createHeader();
    void createTitleLabels();
    ZephraEditorChNamesTableLabel* createTitleLabel(int firstSection, int lastSection, const QString& text, int boxHeight);
    int32_t placeTitleLabel(ZephraEditorChNamesTableLabel* label, int left, int right);
    int32_t createContextMenu();
    QVector<int32_t> collectColumnTypes(const QModelIndexList& cells) const;
    bool isUniformTextSelection(const QModelIndexList& cells) const;
    bool allOfChannelKind(const QModelIndexList& cells, int32_t kind) const;
    int32_t pasteInto(const QModelIndexList& cells);
    int32_t pasteOwnText(const QModelIndexList& cells, const QString& text);
    int32_t pastePlainText(const QModelIndexList& cells, const QString& text);
    int32_t pasteLines(const QModelIndexList& cells, const QStringList& lines, bool dropEmptyLast);
    int32_t placeText(const QByteArray& bytes, const char* kindFormat) const;
    bool askToProceed(const QString& message);
    QByteArray cellTexts(const QModelIndexList& cells) const;

    CellActionRequest m_lastRequest;
    ZephraEditorChNamesTableHeader* m_header = nullptr;
    QList<ZephraEditorChNamesTableLabel*> m_titleLabels; // CH, NAME, ICON, Color
    ChNamesActionBlock m_actions {};
    QMenu* m_contextMenu = nullptr;
    QList<ZephraEditorChNamesStLinkIcon*> m_stLinkIcons;
    MMSFUNC::FieldCollectionForPZ m_fields;
    ZephraMMSLinkControl m_linkControl;

protected:
    ZephraMMSLinkControl& linkControl() { return m_linkControl; }
};

} // namespace ZEPHRA
