/*
 * Makes no window: the factory ignores its parent and returns null.
 */
#include "editor/EditorToolWindows.h"

namespace ZEPHRA {

namespace EditorToolWindows {

    QWidget* createLibrarySceneManager(QWidget*)
    {
        return nullptr;
    }

} // namespace EditorToolWindows

} // namespace ZEPHRA
