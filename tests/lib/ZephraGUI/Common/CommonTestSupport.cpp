/*
 * Brings up what the widget tests share before the first of them runs, and gives them helpers to
 * paint into images, compare pixels and drag the mouse. The environment registers itself during
 * static initialization, so it is in place before main starts the tests.
 */
#include "CommonTestSupport.h"

#include "lib/UI/GUISystem/GuiTestSupport.h"

#include "TMS/tms.h"
#include "ZephraCore/ZephraProductInfo.h"

#include <QApplication>
#include <QMouseEvent>

namespace {

class CommonEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        ASSERT_EQ(tmsInitialize(), 0);
        // No settings file here: the product settings keep their defaults.
        ASSERT_EQ(ZEPHRA::ZephraProductInfo::getInstance().initialize(), 0);
        ensureApplication();
    }
    void TearDown() override
    {
        ZEPHRA::ZephraProductInfo::getInstance().finalize();
        EXPECT_EQ(tmsFinalize(), 0);
    }
};

// Google Test takes ownership of the environment and deletes it, so nothing here may.
const auto* const g_environment = testing::AddGlobalTestEnvironment(new CommonEnvironment);

} // namespace

void CommonFixture::SetUp()
{
    ASSERT_TRUE(m_console.isActive());
}

// The old type is read in the initializer list, before the body sets the new one, so nested scopes
// unwind correctly.
MixerTypeScope::MixerTypeScope(int32_t type)
    : m_previous(ZEPHRA::ZephraProductInfo::getInstance().getMixerType(ZEPHRA::ZephraProductInfo::kCurrentType))
{
    EXPECT_EQ(ZEPHRA::ZephraProductInfo::getInstance().setMixerType(type), 0);
}

MixerTypeScope::~MixerTypeScope()
{
    ZEPHRA::ZephraProductInfo::getInstance().setMixerType(m_previous);
}

QImage paintedImage(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

QColor pixelAt(const QImage& image, int x, int y)
{
    // fromRgba keeps the alpha; the QColor constructor taking a QRgb would drop it.
    return QColor::fromRgba(image.pixel(x, y));
}

int pixelsOtherThan(const QImage& image, const QRect& area, const QColor& colour)
{
    int count = 0;
    // QRect's bottom and right are its last row and column, so a 90-high area at 0 covers rows 0
    // to 89.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixel(x, y) != colour.rgba())
                ++count;
        }
    }
    return count;
}

void sendMouseMove(QWidget& widget, const QPoint& to)
{
    // A move has no button of its own, so the held left button goes into the button state.
    QMouseEvent move(QEvent::MouseMove, to, widget.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
}
