#include "ZephraGUI/Artwork/ArtworkResource.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void initArtworkResource()
{
    Q_INIT_RESOURCE(artwork);
}

namespace ZephraArtwork {

void registerArtwork()
{
    static const bool registered = (initArtworkResource(), true);
    (void)registered;
}

} // namespace ZephraArtwork
