#pragma once

#include "editor/ChNames/ChNamesToolBarState.h"

#include <QMainWindow>

#include <cstdint>

class QTabWidget;
class QToolBar;

namespace ZEPHRA {

class ZephraEditorChNamesInputTablePage;
class ZephraEditorChNamesOutputTablePage;
class ZephraEditorChNamesPage;

// "Ch Names": the names, icons and colours of every input and output channel in two tabs, with
// Copy, Paste and Default for the selection of the current tab. Closing hides it and keeps its
// geometry in the editor's settings.
class ZephraEditorChNamesWnd : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);

    explicit ZephraEditorChNamesWnd(QWidget* parent = nullptr);
    ~ZephraEditorChNamesWnd() override;

    // The stored geometry, moved back onto the desktop when the screens changed; kFailed (the
    // window as it is) when none is stored.
    int32_t restoreWindowGeometry();
    // The width that shows every column of the widest page whole, frames and scroll bar included.
    int fittingWidth() const;

    ZephraEditorChNamesInputTablePage* inputPage() const { return m_inputPage; }
    ZephraEditorChNamesOutputTablePage* outputPage() const { return m_outputPage; }
    QTabWidget* tabs() const { return m_tabs; }
    QToolBar* toolBar() const { return m_toolBar; }
    const ChNamesActionBlock& actions() const { return m_actions; }

public slots:
    void updateView();
    void updateToolBarIconState(int index);
    void updatePageSize(int index);
    void setCopyAction();
    void setPasteAction();
    void setDefaultAction();
    void setChSelected();
    void setToolBarIconState(ZEPHRA::ChNames::ToolBarActionState state);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    int32_t createActions();
    int32_t createPages();
    ZephraEditorChNamesPage* currentPage() const;

    ZephraEditorChNamesInputTablePage* m_inputPage = nullptr;
    ZephraEditorChNamesOutputTablePage* m_outputPage = nullptr;
    QTabWidget* m_tabs = nullptr;
    QToolBar* m_toolBar = nullptr;
    ChNamesActionBlock m_actions {};
};

} // namespace ZEPHRA
