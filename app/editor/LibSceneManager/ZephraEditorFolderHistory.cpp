/*
 * Keeps the visited paths as a list with a cursor: push cuts what lies after the cursor before it
 * appends, while back and forward only move the cursor. The index is -1 exactly while the list is
 * empty.
 */
#include "editor/LibSceneManager/ZephraEditorFolderHistory.h"

namespace ZEPHRA {

void ZephraEditorFolderHistory::push(const QString& path)
{
    if (m_index != -1 && m_paths.at(m_index) == path)
        return;
    // With the index at 1 of four paths, the last two go and the new one lands at index 2.
    while (m_paths.size() > m_index + 1)
        m_paths.removeLast();
    m_paths.append(path);
    ++m_index;
}

void ZephraEditorFolderHistory::clear()
{
    m_paths.clear();
    m_index = -1;
}

QString ZephraEditorFolderHistory::current() const
{
    return m_index == -1 ? QString() : m_paths.at(m_index);
}

void ZephraEditorFolderHistory::back()
{
    if (m_index > 0)
        --m_index;
}

void ZephraEditorFolderHistory::forward()
{
    if (m_index + 1 < m_paths.size())
        ++m_index;
}

bool ZephraEditorFolderHistory::canGoBack() const
{
    return m_index > 0;
}

bool ZephraEditorFolderHistory::canGoForward() const
{
    return !m_paths.isEmpty() && m_index != m_paths.size() - 1;
}

} // namespace ZEPHRA
