// Row and card fills, surfaces, the accent modifier and the tinted glass, by pixel probes.
#include "Vostrel/values/accentcolor.h"
#include "Vostrel/values/appaccentcolorkey.h"
#include "Vostrel/values/appearancesettings.h"
#include "Vostrel/values/theme.h"
#include "Vostrel/ui/presentation/accentglassmodifier.h"
#include "Vostrel/ui/presentation/appaccentmodifier.h"
#include "Vostrel/ui/presentation/collectionrowstylemodifier.h"
#include "Vostrel/ui/presentation/rowdividermodifier.h"
#include "Vostrel/ui/presentation/surfacebackgrounds.h"
#include "platform/settings.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

using namespace Vostrel;

namespace {

int distance(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// `paint` into a white or black image of `size` points at 2 device pixels per point.
template<typename Paint>
QImage painted(QSizeF size, const QColor &ground, Paint paint)
{
    QImage image((size * 2).toSize(), QImage::Format_ARGB32);
    image.setDevicePixelRatio(2);
    image.fill(ground);
    QPainter painter(&image);
    paint(painter, QRectF(QPointF(0, 0), size));
    return image;
}

QColor at(const QImage &image, QPointF point)
{
    return image.pixelColor(int(point.x() * 2), int(point.y() * 2));
}

QColor over(const QColor &top, const QColor &ground)
{
    return Theme::composite(top, ground);
}

} // namespace

TEST(CollectionRowStyle, FillsByStateAndScheme)
{
    const QColor accent(0xE0, 0x30, 0x80);
    struct Case
    {
        ColorScheme scheme;
        TaskRowState state;
        bool divider; // with showsDivider true
    } cases[] = {
        {ColorScheme::light, TaskRowState::none, true},      {ColorScheme::light, TaskRowState::hovered, true},
        {ColorScheme::light, TaskRowState::selected, true},  {ColorScheme::dark, TaskRowState::selected, true},
        {ColorScheme::light, TaskRowState::dragged, false},  {ColorScheme::dark, TaskRowState::draggingPreview, false},
    };
    for (const Case &c : cases) {
        const CollectionRowStyleModifier style(c.scheme, accent, c.state, true);
        const auto n = [&](const char16_t *name) { return Theme::named(QStringView(name), c.scheme); };
        EXPECT_EQ(style.showsDividerNow(), c.divider);
        switch (c.state) {
        case TaskRowState::selected:
        case TaskRowState::dragged:
            if (c.scheme == ColorScheme::light) {
                EXPECT_EQ(style.stateFill().rgb(), accent.rgb());
                EXPECT_NEAR(style.stateFill().alphaF(), 0.09, 0.005);
            } else {
                EXPECT_EQ(style.stateFill(), n(u"Background2Transparent"));
            }
            break;
        case TaskRowState::hovered:
            EXPECT_EQ(style.stateFill(), n(u"RowHover"));
            break;
        default:
            EXPECT_EQ(style.stateFill().alpha(), 0);
        }
        EXPECT_EQ(style.underFill().alpha() > 0, c.state == TaskRowState::dragged);
        if (c.state == TaskRowState::dragged) {
            EXPECT_EQ(style.underFill(), n(u"SourceBackgroundInverted"));
        }
        if (c.state == TaskRowState::draggingPreview) {
            EXPECT_EQ(style.previewFill(), n(c.scheme == ColorScheme::dark ? u"Background2" : u"Background1"));
        }

        // Painted on the window: the fill stands 4.5 points inside, the divider on the bottom edge.
        const QColor ground = Theme::windowBackground(c.scheme);
        const QImage image = painted(QSizeF(300, 44), ground, [&](QPainter &p, const QRectF &r) { style.paint(p, r); });
        QColor expected = ground;
        for (const QColor &fill : {style.underFill(), style.stateFill(), style.previewFill()})
            expected = over(fill, expected);
        EXPECT_LE(distance(at(image, QPointF(150, 22)), expected), 6) << int(c.state);
        EXPECT_LE(distance(at(image, QPointF(150, 2)), ground), 3); // outside the background
        const QColor bottom = at(image, QPointF(150, 43.8));
        EXPECT_EQ(distance(bottom, ground) > 3, c.divider) << int(c.state);
    }
    EXPECT_TRUE(CollectionRowStyleModifier::animatesChange(TaskRowState::none, TaskRowState::hovered));
    EXPECT_TRUE(CollectionRowStyleModifier::animatesChange(TaskRowState::hovered, TaskRowState::selected));
    EXPECT_FALSE(CollectionRowStyleModifier::animatesChange(TaskRowState::none, TaskRowState::selected));
    EXPECT_EQ(CollectionRowStyleModifier::hoverAnimation().response(), 0.15);
    EXPECT_EQ(CollectionRowStyleModifier::contentMargins(), QMarginsF(15, 4.5, 15, 4.5));
}

TEST(RowDivider, FromTheGuideToTheTrailingEdge)
{
    const RowDividerModifier hidden(false, Qt::black);
    EXPECT_TRUE(hidden.lineRect(QRectF(0, 0, 200, 40)).isEmpty());
    const RowDividerModifier shown(true, Qt::black);
    EXPECT_EQ(shown.lineRect(QRectF(0, 0, 200, 40)), QRectF(0, 39.5, 200, 0.5));
    // A row that moves the guide to its title: the line starts there and is cut at the end.
    EXPECT_EQ(shown.lineRect(QRectF(0, 0, 200, 40), 36), QRectF(36, 39.5, 164, 0.5));
}

TEST(SurfaceBackgrounds, WindowPageAndSearchBar)
{
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const bool dark = scheme == ColorScheme::dark;
        QColor layer = Theme::named(dark ? u"SourceBackground" : u"Background1", scheme);
        layer.setAlphaF(layer.alphaF() * (dark ? 0.85 : 0.55));
        EXPECT_EQ(MainWindowBackgroundModifier(scheme).layerColor(), layer);

        const PageViewBackgroundModifier page(scheme);
        EXPECT_EQ(page.borderColor(), Theme::named(dark ? u"RowSeparator" : u"Border1", scheme));
        const QImage image = painted(QSizeF(200, 120), Qt::black, [&](QPainter &p, const QRectF &r) { page.paint(p, r); });
        EXPECT_LE(distance(at(image, QPointF(100, 60)), over(page.pageColor(), Qt::black)), 6);
        // Nothing outside the rounded outline: the corner stays as it was.
        EXPECT_EQ(at(image, QPointF(1, 1)), QColor(Qt::black));
        EXPECT_FALSE(page.clipPath(QRectF(0, 0, 200, 120)).contains(QPointF(2, 2)));
        EXPECT_TRUE(page.clipPath(QRectF(0, 0, 200, 120)).contains(QPointF(100, 1)));

        for (const bool glass : {false, true}) {
            const QImage bar = painted(QSizeF(100, 30), Qt::black, [&](QPainter &p, const QRectF &r) {
                SearchBarBackgroundModifier(true, glass, Qt::white).paint(p, r.adjusted(2, 2, -2, -2), scheme);
            });
            EXPECT_EQ(at(bar, QPointF(50, 15)), QColor(Qt::white)) << glass;
        }
        const QImage none = painted(QSizeF(100, 30), Qt::black, [&](QPainter &p, const QRectF &r) {
            SearchBarBackgroundModifier(false, false, Qt::white).paint(p, r, scheme);
        });
        EXPECT_EQ(at(none, QPointF(50, 15)), QColor(Qt::black));
    }
}

TEST(SurfaceBackgrounds, BannerStaysInsideItsOutlineAndCastsBlue)
{
    const ColorScheme scheme = ColorScheme::light;
    const QImage image = painted(QSizeF(200, 100), Qt::white, [&](QPainter &p, const QRectF &) {
        SettingsThankYouBannerBackgroundModifier::paint(p, QRectF(20, 10, 160, 60), scheme);
    });
    // The card is blue; its corner outside the 12-point outline is not.
    const QColor middle = at(image, QPointF(100, 40));
    EXPECT_GT(middle.blue(), 200);
    EXPECT_LT(middle.red(), 120);
    const QColor corner = at(image, QPointF(20.5, 10.5));
    EXPECT_GT(corner.red(), 200);
    // Below the card, the shadow tints the white towards "BlueAccent" a little.
    const QColor below = at(image, QPointF(100, 74));
    EXPECT_LT(below.red(), 255);
    EXPECT_GT(below.red(), 200);
    EXPECT_GE(below.blue(), below.red());
    EXPECT_EQ(at(image, QPointF(100, 98)), QColor(Qt::white));

    const QImage card = painted(QSizeF(100, 60), Qt::black, [&](QPainter &p, const QRectF &r) {
        AnalyticsCellBackground::paint(p, r, scheme);
    });
    EXPECT_LE(distance(at(card, QPointF(50, 30)), over(Theme::named(u"CardBackground", scheme), Qt::black)), 4);
    EXPECT_EQ(at(card, QPointF(0.5, 0.5)), QColor(Qt::black));
}

TEST(AppAccentModifier, TintFollowsTheSetting)
{
    QTemporaryDir folder;
    Platform::Settings settings(folder.filePath(QStringLiteral("settings.json")));
    QWidget root;
    QWidget *child = new QWidget(&root);
    AppAccentModifier::appAccent(&root, settings);
    EXPECT_EQ(appAccentColor(child), color(AccentColor::blue));
    EXPECT_EQ(root.palette().color(QPalette::Highlight), color(AccentColor::blue));
    settings.setValue(AppearanceSettings::accentColorKey(), accentColorToJson(AccentColor::pink));
    EXPECT_EQ(appAccentColor(child), color(AccentColor::pink));
    EXPECT_EQ(child->palette().color(QPalette::Highlight), color(AccentColor::pink));
}

TEST(AccentGlass, PlainTintInCapsuleAndCircle)
{
    const QColor tint(0x20, 0x90, 0x40);
    const QImage capsule = painted(QSizeF(80, 20), Qt::white, [&](QPainter &p, const QRectF &r) {
        AccentGlassCapsuleModifier(tint).paint(p, r);
    });
    EXPECT_EQ(at(capsule, QPointF(40, 10)), tint);
    EXPECT_EQ(at(capsule, QPointF(10, 10)), tint);
    EXPECT_EQ(at(capsule, QPointF(0.5, 0.5)), QColor(Qt::white)); // rounded ends
    const QImage circle = painted(QSizeF(40, 20), Qt::white, [&](QPainter &p, const QRectF &r) {
        AccentGlassCircleModifier(tint).paint(p, r);
    });
    EXPECT_EQ(at(circle, QPointF(20, 10)), tint);
    EXPECT_EQ(at(circle, QPointF(5, 10)), QColor(Qt::white)); // a circle, not a capsule
}
