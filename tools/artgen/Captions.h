#pragma once

#include <QString>
#include <QStringList>

namespace ArtGen {

// The caption a picture carries, or an empty string for one without text: the listed text of its
// screen when there is one, else the words of its name.
QString captionOf(const QString& path);

// Whether the picture is a key, tab or title whose face carries text.
bool carriesText(const QString& path);

// The names (without their state words) whose caption is listed rather than derived.
QStringList listedCaptionNames();

} // namespace ArtGen
