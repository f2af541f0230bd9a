#include "MermaidRender/mermaidview.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace MermaidRender;

TEST(MermaidView, ReadingSizeScalesTextWithinBounds)
{
    const struct
    {
        double spacing, points, expected;
    } cases[] = {{1.0, 17, 1.0}, {1.0, 53, 3.0}, {0.5, 14, 0.5}, {1.0, 28, 28.0 / 17}, {1.0, qQNaN(), 1.0}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(MermaidView::textScaleFor(c.spacing, c.points), c.expected) << c.points;
}

TEST(MermaidView, ShowsThePictureOrTheReasonItHasNone)
{
    MermaidView view(u"graph LR\nViewA[Alpha] --> ViewB[Beta]"_qs);
    view.resize(400, 200);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.hasPicture(); }, 60000));
    EXPECT_TRUE(view.placeholderMessage().isEmpty());
    const QImage shown = view.grab().toImage();
    EXPECT_FALSE(shown.isNull());
    if (const QString dir = qEnvironmentVariable("VOSTREL_DIAGRAM_PNG_DIR"); !dir.isEmpty())
        shown.save(dir + u"/view-light.png"_qs);

    MermaidView empty(QString{});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !empty.placeholderMessage().isEmpty(); }, 60000));
    EXPECT_EQ(empty.placeholderMessage(), u"Unrecognized diagram source"_qs);
    EXPECT_EQ(empty.accessibleName(), u"Unrecognized diagram source"_qs);
}
