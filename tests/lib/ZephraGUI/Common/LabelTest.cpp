/*
 * Checks how Widget_Label cuts, scrolls and paints its text, on a 60 by 20 label with white text
 * on black. Expected widths are measured with the font the label itself is given, so the figures
 * follow whatever font the machine supplies. The scroll is moved by setting its position rather
 * than by waiting for the time line, and pixels of a painted image then show where the text
 * stands.
 */
#include "CommonTestSupport.h"

#include "ZephraGUI/Common/widget_Label.h"

#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"

#include <QFontMetrics>

#include <vector>

using ZEPHRA::Widget_Label;

namespace {

constexpr int32_t kFont = 8;

class LabelTest : public CommonFixture {
protected:
    LabelTest()
    {
        m_label.setDebuggable(false);
        m_label.resize(60, 20);
        m_label.setBackground(KVariant(), UIWidgets::BackgroundColour, "#000000");
        m_label.setAlignment(0x81);
        m_label.setTextColor(Qt::white);
    }

    static int widthOf(const QString& text)
    {
        // Must use the font that setFontKey(kFont) selects; any other would give a different cut
        // and scroll span.
        return QFontMetrics(UIWidgets::ResourceCache::instance().font(kFont)).horizontalAdvance(text);
    }

    // A text wider than the label.
    QString wideText() const
    {
        QString text = QStringLiteral("M");
        // Grows the text past 120 pixels, twice the label's 60, so it is too wide in any font.
        while (widthOf(text) <= 2 * m_label.width())
            text += QLatin1Char('M');
        return text;
    }

    Widget_Label m_label;
};

TEST_F(LabelTest, ATooWideTextIsCutAndScrollsOverTextWidthPlusFifty)
{
    const QString text = wideText();
    m_label.setText(text);
    m_label.setFontKey(kFont);
    EXPECT_TRUE(m_label.elidedText().endsWith(QStringLiteral("..")));
    EXPECT_LE(widthOf(m_label.elidedText()), m_label.width());
    // One pass covers the text width plus a gap of 50 pixels, at 50 ms a pixel: a text 150 wide
    // gives a span of 200 and a pass of 10000 ms.
    const int span = widthOf(text) + 50;
    EXPECT_EQ(m_label.scrollSpan(), span);
    EXPECT_EQ(m_label.timeLine().duration(), span * 50);

    EXPECT_EQ(m_label.startScroll(true), 0);
    EXPECT_TRUE(m_label.isScrolling());
    // A start during a running scroll is refused, and so is a second stop below.
    EXPECT_EQ(m_label.startScroll(true), UIWidgets::kResultFailed);

    // Late in a pass the first copy has left and the next one enters span pixels behind it.
    ASSERT_EQ(m_label.setScrollPosition(double(span - 20) / span), 0);
    EXPECT_TRUE(m_label.isScrolling());
    const QImage image = paintedImage(m_label);
    // The text has moved span - 20 pixels left, so the first copy ends at x = -30 and the second
    // begins at 20. Columns 0 to 15 must be empty and 24 to 59 must hold text; the few between are
    // left out, as glyph edges depend on the font.
    EXPECT_EQ(pixelsOtherThan(image, QRect(0, 0, 16, 20), Qt::black), 0);
    EXPECT_GT(pixelsOtherThan(image, QRect(24, 0, 36, 20), Qt::black), 0);

    EXPECT_EQ(m_label.stopScroll(), 0);
    EXPECT_EQ(m_label.stopScroll(), UIWidgets::kResultFailed);
    // Stopped, the cut text shows again from the left.
    EXPECT_GT(pixelsOtherThan(paintedImage(m_label), QRect(0, 0, 16, 20), Qt::black), 0);
}

TEST_F(LabelTest, AFittingTextNeitherCutsNorScrolls)
{
    m_label.setFontKey(kFont);
    m_label.setText(QStringLiteral("A"));
    EXPECT_TRUE(m_label.elidedText().isEmpty());
    // Without a cut the span is the bare text width, with no gap added.
    EXPECT_EQ(m_label.scrollSpan(), widthOf(QStringLiteral("A")));
    // Starting reports success although nothing moves, so only isScrolling() tells the two cases
    // apart.
    EXPECT_EQ(m_label.startScroll(true), 0);
    EXPECT_FALSE(m_label.isScrolling());
}

TEST_F(LabelTest, TheScrollPositionIsHeldToOnePass)
{
    m_label.setFontKey(kFont);
    m_label.setText(wideText());
    struct Row {
        double asked;
        double expected;
    };
    for (const Row& row : std::vector<Row> { { 1.5, 1.0 }, { -1.0, 0.0 }, { 0.5, 0.5 } }) {
        EXPECT_EQ(m_label.setScrollPosition(row.asked), 0);
        EXPECT_NEAR(m_label.scrollPosition(), row.expected, 0.01);
    }
    EXPECT_EQ(m_label.resetScroll(), 0);
    EXPECT_NEAR(m_label.scrollPosition(), 0.0, 0.01);
}

TEST_F(LabelTest, AnImagePathIsDrawnCentredAsByThePlainLabel)
{
    m_label.resize(80, 80);
    m_label.setText(QStringLiteral(":/Common/TextBox/textbox_bg"));
    const QImage image = paintedImage(m_label);
    // The centre is red and the corner stays black, so the picture is centred and not stretched
    // over the 80 by 80 label.
    EXPECT_EQ(pixelAt(image, 40, 40), QColor(255, 0, 0));
    EXPECT_EQ(pixelAt(image, 5, 5), QColor(0, 0, 0));
}

} // namespace
