// Bookmarks come back from stored data: whatever parses must make a bookmark that parses again
// to the same title, view and properties.
#include "ZephraGUI/ZephraGUIUtil.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<int>(size));
    QString title;
    QString view;
    QVariantMap properties;
    if (ZEPHRA::ZephraGUIUtil::parseBookmark(title, view, properties, text) != 0)
        return 0;
    if (view.isEmpty())
        std::abort();
    QString made;
    ZEPHRA::ZephraGUIUtil::makeBookmark(made, title, view, properties);
    QString title2;
    QString view2;
    QVariantMap properties2;
    if (ZEPHRA::ZephraGUIUtil::parseBookmark(title2, view2, properties2, made) != 0 || title2 != title
        || view2 != view || properties2 != properties)
        std::abort();
    return 0;
}
