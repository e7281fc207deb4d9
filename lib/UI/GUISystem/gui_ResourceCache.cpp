/*
 * Holds fonts and pixmaps for the whole process behind one instance. An image lookup tries the
 * registered pixmaps, then those loaded by an earlier request, and only then the path itself.
 * Failed loads from registration and lookup meet in one list.
 */
#include "UI/GUISystem/gui_ResourceCache.h"

#include "UI/GUISystem/gui_Result.h"
#include "klib/Report.h"

namespace UIWidgets {

ResourceCache& ResourceCache::instance()
{
    static ResourceCache cache;
    return cache;
}

int32_t ResourceCache::registerFont(uint32_t fontKey, const QFont& font)
{
    m_fonts[fontKey] = font;
    return kResultOk;
}

int32_t ResourceCache::registerPixmap(const QString& path, bool loadNow)
{
    const auto inserted = m_pixmaps.emplace(path, QPixmap());
    if (!inserted.second)
        return kResultFailed;
    // A failed load leaves the empty pixmap registered, so later lookups of this path get it
    // without another try.
    if (loadNow && !inserted.first->second.load(path))
        noteMissing(path);
    return kResultOk;
}

QFont ResourceCache::font(uint32_t fontKey) const
{
    const auto found = m_fonts.find(fontKey);
    return found != m_fonts.end() ? found->second : QFont();
}

QPixmap ResourceCache::pixmap(const QString& path) const
{
    const auto found = m_pixmaps.find(path);
    if (found != m_pixmaps.end())
        return found->second;
    const auto seen = m_loaded.find(path);
    if (seen != m_loaded.end())
        return seen->second;
    QPixmap loaded(path);
    // A failure is not cached, so the next request for this path tries to load it again.
    if (loaded.isNull())
        noteMissing(path);
    else
        m_loaded.emplace(path, loaded);
    return loaded;
}

void ResourceCache::noteMissing(const QString& path) const
{
    if (m_missing.contains(path))
        return;
    m_missing.append(path);
    reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__, "[W] ResourceCache: cannot load \"%s\"",
        path.toUtf8().constData());
}

} // namespace UIWidgets
