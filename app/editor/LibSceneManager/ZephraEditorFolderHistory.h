#pragma once

#include <QString>
#include <QStringList>

namespace ZEPHRA {

// The PC folders a manager page has shown, for its back and forward buttons.
class ZephraEditorFolderHistory {
public:
    // Entering the folder shown already adds nothing; otherwise the forward entries go and the
    // path becomes the current entry.
    void push(const QString& path);
    void clear();
    // Empty when there is no entry.
    QString current() const;
    void back();
    void forward();
    bool canGoBack() const;
    bool canGoForward() const;

    const QStringList& paths() const { return m_paths; }
    int index() const { return m_index; }

private:
    QStringList m_paths;
    int m_index = -1;
};

} // namespace ZEPHRA
