#include "UI/GUISystem/gui_FittingFont.h"

#include "UI/GUISystem/gui_ResourceCache.h"

#include <QFont>
#include <QFontMetrics>

namespace UIWidgets {

namespace {
    // The font keys the screens register lie below this.
    constexpr uint32_t kKeysLooked = 64;

    bool sameFace(const QFont& a, const QFont& b)
    {
        return a.family() == b.family() && a.styleName() == b.styleName() && a.weight() == b.weight()
            && a.italic() == b.italic();
    }

    bool fits(const QFont& font, const QString& text, int32_t width)
    {
        return QFontMetrics(font).horizontalAdvance(text) <= width;
    }
} // namespace

uint32_t fittingFont(const QString& text, uint32_t fontKey, int32_t width, int smaller)
{
    const ResourceCache& cache = ResourceCache::instance();
    const QFont wanted = cache.font(fontKey);
    if (fits(wanted, text, width) || wanted.pixelSize() <= 0)
        return fontKey;
    for (int less = 1; less <= smaller; ++less) {
        for (uint32_t key = 0; key < kKeysLooked; ++key) {
            const QFont font = cache.font(key);
            if (key != fontKey && sameFace(font, wanted) && font.pixelSize() == wanted.pixelSize() - less
                && fits(font, text, width))
                return key;
        }
    }
    return fontKey;
}

} // namespace UIWidgets
