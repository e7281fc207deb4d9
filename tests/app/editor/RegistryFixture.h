#pragma once

// The fixtures the registry's tests share: a bare controller, and one whose model runs so that
// holders can read the home key mode and the selected channel.

#include "EditorTestSupport.h"

#include "klib/KVariant.h"

#include <QString>
#include <QVariantMap>

#include <cstdint>

namespace EditorTest {

inline QString name(const char* text)
{
    return QString::fromLatin1(text);
}

using RegistryTest = EditorFixture;

// The controller with its model running, so that holders can read the home key mode and the
// selected channel.
class ModelHolderTest : public ModelRunningFixture {
protected:
    void write(const char* path, const KVariant& value)
    {
        ASSERT_GE(m_gui.setParameterValue(name(path), value), 0) << path;
    }
    int32_t open(const char* view, bool bookmark)
    {
        QVariantMap properties;
        if (bookmark)
            properties.insert(QStringLiteral("_Reason"), QStringLiteral("Bookmark"));
        return m_gui.doOpenView(name(view), properties);
    }
};

inline const char* const kHomeKeyMode = "/StaticSetup/Preference:0/HomeKey:0/Mode:0";

} // namespace EditorTest
