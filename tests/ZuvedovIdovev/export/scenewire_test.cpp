#include "randomscenes.h"

#include "ZuvedovIdovev/export/scenewire.h"
#include "ZuvedovIdovev/export/themewire.h"

#include "ZuvedovIdovev/scene/renderscene.h"
#include "ZuvedovIdovev/scene/rendertheme.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

#include <gtest/gtest.h>

using namespace ZuvedovIdovev;

namespace {

RenderScene sampleScene()
{
    RenderScene::Text label;
    label.string = u"Start & go"_qs;
    label.center = {10.123, 20};
    label.fontSize = 12.5;
    label.weight = RenderScene::FontWeight::semibold;
    label.color = DiagramColor(1, 0.5, 0, 1);
    label.backing = DiagramColor(1, 1, 1, 0.9);
    label.rotation = 0.3;
    RenderScene::Text bare = label;
    bare.backing.reset();
    return RenderScene{
        QSizeF(300.3, 200),
        DiagramColor(1, 1, 1, 1),
        {RenderScene::Shape{RenderScene::RoundedRect{{1, 2, 30, 40}, 3.5}, DiagramColor(0.2, 0.4, 0.6, 1),
                            RenderScene::Stroke{DiagramColor(0, 0, 0, 1), 1.5, true}},
         RenderScene::Shape{RenderScene::Ellipse{{5, 5, 10, 10}}, std::nullopt, std::nullopt},
         RenderScene::Shape{RenderScene::Polygon{{{0, 0}, {1.001, 2}}}, DiagramColor(0, 1, 0, 0.5), std::nullopt},
         RenderScene::Shape{RenderScene::Path{{RenderScene::Move{{0, 0}}, RenderScene::Line{{1, 1}},
                                               RenderScene::Quad{{2, 2}, {3, 3}}, RenderScene::Close{}}},
                            std::nullopt, RenderScene::Stroke{DiagramColor(0, 0, 1, 1), 2, false}},
         RenderScene::Polyline{{{0, 0}, {50, 0.1}}, {DiagramColor(0, 0, 0, 1), 1, false}, true, false},
         label, bare}};
}

QJsonObject viaText(const QJsonObject &object)
{
    return QJsonDocument::fromJson(QJsonDocument(object).toJson()).object();
}

} // namespace

TEST(SceneWire, QuantisesLengthsToA256thGrid)
{
    EXPECT_EQ(SceneWire::q(10.123), 10.12109375);
    EXPECT_EQ(SceneWire::q(0.001953125), 0.00390625);
    EXPECT_EQ(SceneWire::q(-0.001953125), -0.00390625);
    EXPECT_EQ(SceneWire::q(5), 5.0);
}

TEST(SceneWire, WritesTheDocumentLayout)
{
    const QJsonObject doc = SceneWire(sampleScene()).toJson();
    EXPECT_EQ(doc.value(u"version"_qs).toInt(), 1);
    EXPECT_EQ(doc.value(u"background"_qs).toString(), u"#FFFFFFFF"_qs);
    EXPECT_EQ(doc.value(u"size"_qs).toObject().value(u"w"_qs).toDouble(), SceneWire::q(300.3));
    const QJsonArray elements = doc.value(u"elements"_qs).toArray();
    ASSERT_EQ(elements.size(), 7);
    const QJsonObject rect = elements[0].toObject();
    EXPECT_EQ(rect.value(u"type"_qs).toString(), u"shape"_qs);
    EXPECT_EQ(rect.value(u"fill"_qs).toString(), u"#336699FF"_qs);
    EXPECT_EQ(rect.value(u"path"_qs).toObject().value(u"type"_qs).toString(), u"roundedRect"_qs);
    EXPECT_TRUE(rect.value(u"stroke"_qs).toObject().value(u"dashed"_qs).toBool());
    EXPECT_EQ(elements[1].toObject().keys(), QStringList({u"path"_qs, u"type"_qs}));
    const QJsonArray verbs = elements[3].toObject().value(u"path"_qs).toObject().value(u"verbs"_qs).toArray();
    EXPECT_EQ(verbs[3].toObject().keys(), QStringList({u"type"_qs}));
    EXPECT_EQ(verbs[2].toObject().value(u"control"_qs).toObject().value(u"x"_qs).toDouble(), 3);
    const QJsonObject text = elements[5].toObject();
    EXPECT_EQ(text.value(u"type"_qs).toString(), u"text"_qs);
    EXPECT_EQ(text.value(u"weight"_qs).toString(), u"semibold"_qs);
    EXPECT_EQ(text.value(u"color"_qs).toString(), u"#FF8000FF"_qs);
    EXPECT_EQ(text.value(u"backing"_qs).toString(), u"#FFFFFFE6"_qs);
    EXPECT_EQ(text.value(u"center"_qs).toObject().value(u"x"_qs).toDouble(), 10.12109375);
    EXPECT_FALSE(elements[6].toObject().contains(u"backing"_qs));
    EXPECT_EQ(RenderScene{}.elements.size(), 0);
    EXPECT_TRUE(SceneWire(RenderScene{}).toJson().value(u"elements"_qs).isArray());
}

TEST(SceneWire, RoundTripsThroughJsonAndScene)
{
    const SceneWire wire(sampleScene());
    const auto read = SceneWire::fromJson(viaText(wire.toJson()));
    ASSERT_TRUE(read) << read.error().description.toStdString();
    EXPECT_EQ(*read, wire);
    const auto scene = read->scene();
    ASSERT_TRUE(scene);
    EXPECT_EQ(SceneWire(*scene), wire);
    // Numbers are kept as read; quantising happens only on the way from a scene.
    SceneWire loose = wire;
    std::get<SceneWire::Polyline>(loose.elements[4]).points[0].x = 0.1;
    const auto looseScene = loose.scene();
    ASSERT_TRUE(looseScene);
    EXPECT_EQ(std::get<RenderScene::Polyline>(looseScene->elements[4]).points[0].x(), 0.1);
    EXPECT_EQ(std::get<SceneWire::Polyline>(SceneWire(*looseScene).elements[4]).points[0].x, 0.1015625);
}

TEST(SceneWire, ColoursReadLenientlyAndComeBackCanonical)
{
    QJsonObject doc = SceneWire(RenderScene{QSizeF(1, 1), DiagramColor(0, 0, 0, 1), {}}).toJson();
    doc.insert(u"background"_qs, u"ff8000"_qs);
    const auto read = SceneWire::fromJson(doc);
    ASSERT_TRUE(read);
    const auto scene = read->scene();
    ASSERT_TRUE(scene);
    EXPECT_EQ(SceneWire(*scene).background, u"#FF8000FF"_qs);
}

TEST(SceneWire, ConversionReportsTheFirstBadString)
{
    using Kind = SceneWire::DecodeError::Kind;
    const SceneWire good(sampleScene());
    const struct
    {
        std::function<void(SceneWire &)> spoil;
        SceneWire::DecodeError error;
    } cases[] = {
        {[](SceneWire &w) { w.background = u" #FFFFFF"_qs; }, {Kind::badColor, u" #FFFFFF"_qs}},
        {[](SceneWire &w) { w.background = u"#FFFFFFF"_qs; std::get<SceneWire::Shape>(w.elements[0]).fill = u"x"_qs; },
         {Kind::badColor, u"#FFFFFFF"_qs}},
        {[](SceneWire &w) {
             auto &shape = std::get<SceneWire::Shape>(w.elements[0]);
             shape.fill = u"#GG0000"_qs;
             shape.stroke->color = u"nope"_qs;
         },
         {Kind::badColor, u"#GG0000"_qs}},
        {[](SceneWire &w) { std::get<SceneWire::Shape>(w.elements[0]).stroke->color = u"##000000"_qs; },
         {Kind::badColor, u"##000000"_qs}},
        {[](SceneWire &w) { std::get<SceneWire::Polyline>(w.elements[4]).stroke.color = u""_qs; }, {Kind::badColor, u""_qs}},
        {[](SceneWire &w) {
             auto &text = std::get<SceneWire::Text>(w.elements[5]);
             text.weight = u"bold"_qs;
             text.color = u"x"_qs;
         },
         {Kind::badWeight, u"bold"_qs}},
        {[](SceneWire &w) { std::get<SceneWire::Text>(w.elements[5]).weight = u"Regular"_qs; }, {Kind::badWeight, u"Regular"_qs}},
        {[](SceneWire &w) {
             auto &text = std::get<SceneWire::Text>(w.elements[5]);
             text.color = u"1"_qs;
             text.backing = u"2"_qs;
         },
         {Kind::badColor, u"1"_qs}},
        {[](SceneWire &w) { std::get<SceneWire::Text>(w.elements[5]).backing = u"2"_qs; }, {Kind::badColor, u"2"_qs}},
    };
    for (const auto &c : cases) {
        SceneWire wire = good;
        c.spoil(wire);
        const auto scene = wire.scene();
        ASSERT_FALSE(scene);
        EXPECT_EQ(scene.error(), c.error) << c.error.string.toStdString();
    }
}

TEST(SceneWire, DecodingFailsOnMissingKeysUnknownTypesAndNewerVersions)
{
    const QJsonObject good = SceneWire(sampleScene()).toJson();
    using Kind = WireCodingError::Kind;
    auto withElement = [&](qsizetype i, const std::function<void(QJsonObject &)> &edit) {
        QJsonObject doc = good;
        QJsonArray elements = doc.value(u"elements"_qs).toArray();
        QJsonObject element = elements[i].toObject();
        edit(element);
        elements[i] = element;
        doc.insert(u"elements"_qs, elements);
        return doc;
    };
    const struct
    {
        QJsonObject doc;
        Kind kind;
        QString path;
        QString description;
    } cases[] = {
        {withElement(0, [](QJsonObject &e) { e.insert(u"type"_qs, u"arc"_qs); }), Kind::dataCorrupted,
         u"elements[0].type"_qs, u"unknown Element type \"arc\""_qs},
        {withElement(0, [](QJsonObject &e) { e.insert(u"type"_qs, u"Shape"_qs); }), Kind::dataCorrupted,
         u"elements[0].type"_qs, u"unknown Element type \"Shape\""_qs},
        {withElement(1, [](QJsonObject &e) {
             QJsonObject path = e.value(u"path"_qs).toObject();
             path.insert(u"type"_qs, u"circle"_qs);
             e.insert(u"path"_qs, path);
         }),
         Kind::dataCorrupted, u"elements[1].path.type"_qs, u"unknown ShapePath type \"circle\""_qs},
        {withElement(3, [](QJsonObject &e) {
             QJsonObject path = e.value(u"path"_qs).toObject();
             QJsonArray verbs = path.value(u"verbs"_qs).toArray();
             QJsonObject quad = verbs[2].toObject();
             quad.remove(u"control"_qs);
             verbs[2] = quad;
             path.insert(u"verbs"_qs, verbs);
             e.insert(u"path"_qs, path);
         }),
         Kind::keyNotFound, u"elements[3].path.verbs[2].control"_qs, {}},
        {withElement(4, [](QJsonObject &e) { e.insert(u"endArrow"_qs, 1); }), Kind::typeMismatch,
         u"elements[4].endArrow"_qs, {}},
        {withElement(5, [](QJsonObject &e) { e.remove(u"rotation"_qs); }), Kind::keyNotFound, u"elements[5].rotation"_qs, {}},
        {withElement(0, [](QJsonObject &e) { e.insert(u"fill"_qs, 7); }), Kind::typeMismatch, u"elements[0].fill"_qs, {}},
    };
    for (const auto &c : cases) {
        const auto read = SceneWire::fromJson(c.doc);
        ASSERT_FALSE(read) << c.path.toStdString();
        EXPECT_EQ(read.error().kind, c.kind) << c.path.toStdString();
        EXPECT_EQ(read.error().path, c.path);
        if (!c.description.isEmpty()) {
            EXPECT_EQ(read.error().description, c.description);
        }
    }
    // A null optional reads as absent.
    const auto nulled = SceneWire::fromJson(withElement(0, [](QJsonObject &e) { e.insert(u"fill"_qs, QJsonValue()); }));
    ASSERT_TRUE(nulled);
    EXPECT_FALSE(std::get<SceneWire::Shape>(nulled->elements[0]).fill);

    // A document of a newer format is refused rather than read by the rules of version 1; an
    // older or equal one reads.
    for (const auto &[version, accepted] : {std::pair{2.0, false}, {1e300, false}, {1.0, true}, {0.0, true}}) {
        QJsonObject doc = good;
        doc.insert(u"version"_qs, version);
        const auto read = SceneWire::fromJson(doc);
        EXPECT_EQ(read.has_value(), accepted) << version;
        if (!read) {
            EXPECT_TRUE(read.error().kind == Kind::unsupportedVersion || read.error().kind == Kind::typeMismatch);
        }
    }
    QJsonObject two = good;
    two.insert(u"version"_qs, 2);
    EXPECT_EQ(SceneWire::fromJson(two).error().kind, Kind::unsupportedVersion);
    QJsonObject fraction = good;
    fraction.insert(u"version"_qs, 1.5);
    EXPECT_EQ(SceneWire::fromJson(fraction).error().kind, Kind::typeMismatch);
}

TEST(ThemeWire, RoundTripsAndReportsTheFirstBadColour)
{
    const RenderTheme theme(DiagramColor::fromRGB(0x101010), DiagramColor::fromRGB(0x2040F0), DiagramColor::fromRGB(0xFFFFFF),
                            DiagramColor::fromRGB(0xC0C0C0), DiagramColor::fromRGB(0x505050), DiagramColor::fromRGB(0x808080),
                            {DiagramColor::fromRGB(0xE04040), DiagramColor::fromRGB(0x4040E0, 0.5)}, true);
    const ThemeWire wire(theme);
    EXPECT_EQ(wire.palette, QList<QString>({u"#E04040FF"_qs, u"#4040E080"_qs}));
    const auto read = ThemeWire::fromJson(viaText(wire.toJson()));
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, wire);
    const auto back = read->renderTheme();
    ASSERT_TRUE(back);
    EXPECT_EQ(ThemeWire(*back), wire);

    const RenderTheme empty(theme.ink, theme.accent, theme.canvas, theme.hairline, theme.secondaryText, theme.tertiaryText, {}, false);
    const QJsonObject emptyDoc = ThemeWire(empty).toJson();
    EXPECT_TRUE(emptyDoc.value(u"palette"_qs).isArray());
    EXPECT_TRUE(ThemeWire::fromJson(emptyDoc)->renderTheme()->palette.isEmpty());

    ThemeWire lower = wire;
    lower.ink = u"abcdef"_qs;
    EXPECT_EQ(ThemeWire(*lower.renderTheme()).ink, u"#ABCDEFFF"_qs);

    ThemeWire bad = wire;
    bad.canvas = u"canvas?"_qs;
    bad.palette[1] = u""_qs;
    EXPECT_EQ(bad.renderTheme().error(), ThemeWire::DecodeError{u"canvas?"_qs});
    bad.canvas = wire.canvas;
    EXPECT_EQ(bad.renderTheme().error(), ThemeWire::DecodeError{u""_qs});

    QJsonObject missing = wire.toJson();
    missing.remove(u"prefersDark"_qs);
    const auto failed = ThemeWire::fromJson(missing);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().kind, WireCodingError::Kind::keyNotFound);
    EXPECT_EQ(failed.error().path, u"prefersDark"_qs);
}

TEST(SceneWire, SeededScenesSurviveTheRecordRoundTrip)
{
    for (quint32 seed = 1; seed <= 60; ++seed) {
        const SceneWire wire(RandomScenes::scene(seed, 40));
        const auto read = SceneWire::fromJson(viaText(wire.toJson()));
        ASSERT_TRUE(read) << seed << ": " << read.error().description.toStdString();
        ASSERT_EQ(*read, wire) << seed;
        const auto scene = read->scene();
        ASSERT_TRUE(scene) << seed;
        // Written, read and written again: the same record.
        EXPECT_EQ(SceneWire(*scene), wire) << seed;
    }
}
