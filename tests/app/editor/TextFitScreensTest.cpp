// Texts and figures of the service and setup screens as a user reads them: the meter screen's
// scales and block titles.
#include "TextFitSupport.h"

#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_View.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"

#include <QImage>
#include <QTest>

#include <string>
#include <vector>

namespace EditorTest {
namespace {

    using namespace TextFit;

    // The drawn pixels of a picture in a column band of its width.
    int drawnPixels(const QImage& picture, int fromX, int toX)
    {
        int drawn = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = fromX; x < toX; ++x)
                drawn += qAlpha(picture.pixel(x, y)) > 0 ? 1 : 0;
        return drawn;
    }

    // Every page of the meter screen, chosen by its tab: the scale beside the meters carries its
    // level figures (drawn left of its ticks, not a blank column), and the titles of one block
    // stand apart.
    TEST_F(TextFitTest, TheMeterScreenShowsScaleFiguresAndEveryBlockTitleWhole)
    {
        UIWidgets::View* view = open("View_ServiceMeter");
        ASSERT_NE(view, nullptr);
        const QImage scale = UIWidgets::ResourceCache::instance()
                                 .pixmap(QStringLiteral(":/Service/Meter/meter_scale"))
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(scale.isNull());
        EXPECT_GT(drawnPixels(scale, 0, scale.width() / 2), 100) << "the scale's left half holds no figures";
        for (const char* page : { "MeterBaseX1", "MeterBaseX3", "MeterBaseX9" }) {
            SCOPED_TRACE(page);
            const int tag = page[10] == '1' ? 104 : page[10] == '3' ? 105 : 106;
            UIWidgets::PAButton* tab = nullptr;
            for (UIWidgets::PAButton* key : view->findChildren<UIWidgets::PAButton*>())
                if (key->tag() == tag)
                    tab = key;
            ASSERT_NE(tab, nullptr);
            QTest::mouseClick(tab, Qt::LeftButton, Qt::NoModifier, tab->rect().center());
            auto* base = view->findChild<QWidget*>(QLatin1String(page));
            ASSERT_NE(base, nullptr);
            ASSERT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] {
                // The tab writes the page; the model's change reaches the view through the facade.
                (void)m_gui.onFacadeDataChanged();
                return base->isVisibleTo(view);
            }));
            int scales = 0;
            std::vector<std::string> faults;
            for (const QObject* child : base->findChildren<QObject*>()) {
                const auto* block = qobject_cast<const UIWidgets::PAButton*>(child);
                if (child->objectName() == QLatin1String("MeterScale"))
                    ++scales;
                if (block == nullptr)
                    continue;
                const QList<UIWidgets::PABase*> titles
                    = block->findChildren<UIWidgets::PABase*>(QStringLiteral("Block Name"), Qt::FindDirectChildrenOnly);
                for (int i = 0; i < titles.size(); ++i)
                    for (int j = i + 1; j < titles.size(); ++j)
                        if (titles[i]->geometry().intersects(titles[j]->geometry()))
                            faults.push_back(std::string(titles[i]->background().source()) + " "
                                + show(titles[i]->geometry()) + " and " + titles[j]->background().source() + " "
                                + show(titles[j]->geometry()));
            }
            EXPECT_GT(scales, 0) << "no scale on the page";
            EXPECT_TRUE(faults.empty()) << joined(faults);
        }
    }

} // namespace
} // namespace EditorTest
