#pragma once

namespace ZephraArtwork {

// Registers the compiled-in pictures (":/Common/...", ":/Editor/...") with Qt's resource system.
// A static library's resources are only linked in when someone calls this: start-up does, before
// it loads any picture. Calling it again does nothing more.
void registerArtwork();

} // namespace ZephraArtwork
