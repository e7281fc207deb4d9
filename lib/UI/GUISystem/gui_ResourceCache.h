#pragma once

#include <QFont>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>

namespace UIWidgets {

// The process-wide cache of fonts by key and images by resource path, filled once at start-up
// so that painting never decodes an image. Entries are never removed. GUI thread only.
class ResourceCache {
public:
    static ResourceCache& instance();

    // Replaces an earlier font of the key; 0.
    int32_t registerFont(uint32_t fontKey, const QFont& font);
    // 0x80000000 when the path is already registered (the first pixmap stays); else 0. Without
    // loading the path stays an empty pixmap.
    int32_t registerPixmap(const QString& path, bool loadNow);

    // The registered font, or a default font.
    QFont font(uint32_t fontKey) const;
    // The cached pixmap of a registered path (even an empty one); an unregistered path is loaded
    // on the spot for this call only (empty when it does not load).
    QPixmap pixmap(const QString& path) const;

    // The paths that failed to load (registered with loading, or asked for unregistered), in the
    // order they first failed. Each is reported once as a "[W]" line: a missing picture of some
    // widgets (a slider groove) paints plain black, so only this list shows it.
    QStringList missingPaths() const { return m_missing; }
    // Forgets the failed paths, so that a later failure is listed and reported again.
    void clearMissingPaths() { m_missing.clear(); }

private:
    ResourceCache() = default;
    void noteMissing(const QString& path) const;

    std::map<uint32_t, QFont> m_fonts;
    std::map<QString, QPixmap> m_pixmaps;
    // Unregistered paths that loaded: kept, so a repaint copies the picture instead of looking
    // the file up again (which costs more than the drawing).
    mutable std::map<QString, QPixmap> m_loaded;
    mutable QStringList m_missing;
};

} // namespace UIWidgets
