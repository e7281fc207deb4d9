#pragma once

#include <QFont>
#include <QPixmap>
#include <QString>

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

private:
    ResourceCache() = default;

    std::map<uint32_t, QFont> m_fonts;
    std::map<QString, QPixmap> m_pixmaps;
};

} // namespace UIWidgets
