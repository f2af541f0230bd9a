#include "scenedescribe.h"

#include "ZuvedovIdovev/parse/mermaidparser.h"
#include "ZuvedovIdovev/scene/diagramtextscale.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

#include <gtest/gtest.h>

#include <numbers>

using namespace ZuvedovIdovev;
using SceneDescribe::describe;

namespace {

// Width: 10 per character; height: 14 for "a", 16 for "b", else the font size.
QSizeF lineMeasure(const QString &text, double fontSize)
{
    const double height = text == u"a" ? 14 : text == u"b" ? 16 : fontSize;
    return QSizeF(text == u"a" ? 10 : text == u"b" ? 30 : 10.0 * double(text.size()), height);
}

RenderScene::Text textAt(const QString &string, std::optional<DiagramColor> backing = std::nullopt,
                         double rotation = 0)
{
    return {string, {100, 50}, 12, RenderScene::FontWeight::regular, DiagramColor::fromRGB(0x101010), backing,
            rotation};
}

const DiagramColor canvas = DiagramColor::fromRGB(0xFFFFFF);

} // namespace

TEST(RenderSceneAssemble, SplitsMultiLineTextsAboutTheirCentre)
{
    struct Case
    {
        const char *name;
        RenderScene::Text text;
        QStringList expected;
    };
    const Case cases[] = {
        {"noBreakStaysAsIs", textAt(u"  hi  "_qs, canvas), {u"text '  hi  ' 100,50 12 regular ink on canvas"_qs}},
        {"oneLineAfterTrimKeepsBacking", textAt(u"  Start\n"_qs, canvas), {u"text 'Start' 100,50 12 regular ink on canvas"_qs}},
        {"twoLines", textAt(u"a<br/>b"_qs), {u"text 'a' 100,42 12 regular ink"_qs, u"text 'b' 100,57 12 regular ink"_qs}},
        {"twoLinesWithPlate", textAt(u"a<br/>b"_qs, canvas),
         {u"rect 82,32 36x36 r0 fill canvas"_qs, u"text 'a' 100,42 12 regular ink"_qs, u"text 'b' 100,57 12 regular ink"_qs}},
        {"turnedPlate", textAt(u"a\\nb"_qs, canvas, std::numbers::pi / 2),
         {u"polygon 118,32 118,68 82,68 82,32 fill canvas"_qs, u"text 'a' 108,50 12 regular ink rot 1.5708"_qs,
          u"text 'b' 93,50 12 regular ink rot 1.5708"_qs}},
        {"blankLinesVanish", textAt(u" \n "_qs), {}},
        {"blankLinesLeaveAPlate", textAt(u" \n "_qs, canvas), {u"rect 97,41 6x18 r0 fill canvas"_qs}},
        {"incompleteTagIsOneLine", textAt(u"a<br b"_qs, canvas), {u"text 'a<br b' 100,50 12 regular ink on canvas"_qs}},
        {"negativeZeroRotationIsAxisAligned", textAt(u"a<br>b"_qs, canvas, -0.0),
         {u"rect 82,32 36x36 r0 fill canvas"_qs, u"text 'a' 100,42 12 regular ink"_qs, u"text 'b' 100,57 12 regular ink"_qs}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const RenderScene scene = RenderScene::assemble({c.text}, {200, 100}, canvas, lineMeasure);
        EXPECT_EQ(describe(scene), c.expected);
    }
    const RenderScene empty = RenderScene::assemble({}, {30, 40}, canvas, lineMeasure);
    EXPECT_TRUE(empty.elements.isEmpty());
    EXPECT_EQ(empty.size, QSizeF(30, 40));
}

TEST(RenderScenePointAlong, WalksTheLengthNotThePoints)
{
    const QList<QPointF> bend{{0, 0}, {10, 0}, {10, 10}};
    EXPECT_EQ(pointAlong({}), QPointF(0, 0));
    EXPECT_EQ(pointAlong({{3, 4}}), QPointF(3, 4));
    EXPECT_EQ(pointAlong(bend, 0.5), QPointF(10, 0));
    EXPECT_EQ(pointAlong(bend, 0.75), QPointF(10, 5));
    EXPECT_EQ(pointAlong(bend, -1), QPointF(0, 0));
    EXPECT_EQ(pointAlong(bend, 2), QPointF(10, 10));
    EXPECT_EQ(pointAlong({{2, 2}, {2, 2}, {2, 2}}, 0.7), QPointF(2, 2));
    EXPECT_EQ(estimatedTextSize(QString()), QSizeF(6, 14));
    EXPECT_EQ(estimatedTextSize(u"e\u0301"_qs), QSizeF(6, 14));
    EXPECT_EQ(estimatedTextSize(u"abcd"_qs), QSizeF(24, 14));
    EXPECT_EQ(estimatedTextOrigin(u"abcd"_qs, {100, 50}), QPointF(88, 43));
}

TEST(RenderSceneBuild, AppliesTheTextScaleOnce)
{
    const auto diagram = MermaidParser::parse(u"flowchart TD\n  A[Start] --> B"_qs);
    ASSERT_TRUE(diagram);
    for (const auto &[bound, textScale] : {std::pair{1.0, 1.5}, std::pair{1.0, 1.0}, std::pair{2.0, 2.0}}) {
        SCOPED_TRACE(textScale);
        DiagramTextScale::Binding outer(bound);
        QList<double> asked;
        double seenScale = 0;
        const TextMeasure measure = [&](const QString &text, double size) {
            asked.append(size);
            seenScale = DiagramTextScale::current();
            return QSizeF(6.0 * double(text.size()), size);
        };
        DiagramSpacing spacing;
        spacing.setTextScale(textScale);
        const RenderScene scene = RenderScene::build(*diagram, SceneDescribe::testTheme(), measure, spacing);
        EXPECT_EQ(DiagramTextScale::current(), bound);
        EXPECT_EQ(seenScale, textScale);
        ASSERT_FALSE(asked.isEmpty());
        // Already bound: the caller's measure is passed on unscaled.
        const double factor = bound == textScale ? 1.0 : textScale;
        EXPECT_TRUE(std::all_of(asked.begin(), asked.end(), [&](double size) {
            return size == 12 * factor || size == 10.5 * factor || size == 12.5 * factor;
        }));
        QList<double> sizes;
        for (const auto &e : scene.elements)
            if (const auto *t = std::get_if<RenderScene::Text>(&e))
                sizes.append(t->fontSize);
        EXPECT_EQ(sizes, (QList<double>{12 * textScale, 12 * textScale}));
    }
}

TEST(RenderSceneCodedForm, RoundTripsEveryRecord)
{
    const DiagramColor red(1, 0, 0, 1);
    DiagramColor wild;
    wild.red = 2;
    const RenderScene scene{
        {200, 100},
        canvas,
        {RenderScene::Shape{RenderScene::Ellipse{{0, 0, 10, 10}}, red, std::nullopt},
         RenderScene::Shape{RenderScene::RoundedRect{{1, 2, 3, 4}, -5}, std::nullopt, RenderScene::Stroke{wild, 1.5, true}},
         RenderScene::Shape{RenderScene::Polygon{{{0, 0}, {5, 5}}}, red, std::nullopt},
         RenderScene::Shape{RenderScene::Path{{RenderScene::Move{{0, 0}}, RenderScene::Line{{1, 1}},
                                               RenderScene::Quad{{2, 2}, {3, 3}}, RenderScene::Close{}}},
                            std::nullopt, RenderScene::Stroke{red, 1, false}},
         RenderScene::Polyline{{{0, 0}, {4, 4}}, {red, 2, false}, true, false},
         RenderScene::Text{u"hi"_qs, {5, 6}, 12, RenderScene::FontWeight::semibold, red, canvas, 0.5},
         RenderScene::Text{u"plain"_qs, {5, 6}, 9, RenderScene::FontWeight::medium, red, std::nullopt, 0}}};
    const QJsonObject json = scene.toJson();
    const QByteArray first = QJsonDocument(json.value(u"elements"_qs).toArray().first().toObject()).toJson(QJsonDocument::Compact);
    EXPECT_EQ(first, QByteArray(R"({"shape":{"_0":{"fill":{"alpha":1,"blue":0,"green":0,"red":1},"path":{"ellipse":{"_0":[[0,0],[10,10]]}}}}})"));
    const QJsonObject plain = json.value(u"elements"_qs).toArray().last().toObject().value(u"text"_qs).toObject().value(u"_0"_qs).toObject();
    EXPECT_EQ(plain.value(u"rotation"_qs), QJsonValue(0));
    EXPECT_FALSE(plain.contains(u"backing"_qs));
    const auto back = RenderScene::fromJson(json);
    ASSERT_TRUE(back) << back.error().toStdString();
    EXPECT_EQ(describe(*back), describe(scene));
    EXPECT_EQ(back->toJson(), json);
}

TEST(RenderSceneCodedForm, RefusesBadEnumerationsAndWeights)
{
    auto sceneWith = [](const QJsonValue &element) {
        return QJsonObject{{u"size"_qs, QJsonArray{1, 1}},
                           {u"background"_qs, canvas.toJson()},
                           {u"elements"_qs, QJsonArray{element}}};
    };
    const QJsonObject shape{{u"_0"_qs, QJsonObject{{u"path"_qs, QJsonObject{{u"close"_qs, QJsonObject{}}}}}}};
    const QJsonObject ellipse{{u"_0"_qs, QJsonObject{{u"path"_qs, QJsonObject{{u"ellipse"_qs, QJsonObject{{u"_0"_qs, QJsonArray{QJsonArray{0, 0}, QJsonArray{1, 1}}}}}}}}}};
    for (const QJsonValue &bad : {QJsonValue(QJsonObject{}), QJsonValue(QJsonObject{{u"shape"_qs, ellipse}, {u"text"_qs, ellipse}}),
                                  QJsonValue(QJsonObject{{u"shape"_qs, shape}})}) {
        const auto read = RenderScene::fromJson(sceneWith(bad));
        ASSERT_FALSE(read);
    }
    EXPECT_TRUE(RenderScene::fromJson(sceneWith(QJsonObject{{u"shape"_qs, ellipse}, {u"other"_qs, 1}})));
    EXPECT_TRUE(RenderScene::fromJson(sceneWith(QJsonObject{})).error().contains(u"Invalid number of keys found, expected one."_qs));
    QJsonObject text{{u"string"_qs, u"x"_qs}, {u"center"_qs, QJsonArray{0, 0}}, {u"fontSize"_qs, 9},
                     {u"weight"_qs, u"bold"_qs}, {u"color"_qs, canvas.toJson()}};
    EXPECT_FALSE(RenderScene::fromJson(sceneWith(QJsonObject{{u"text"_qs, QJsonObject{{u"_0"_qs, text}}}})));
    text.insert(u"weight"_qs, u"medium"_qs);
    const auto read = RenderScene::fromJson(sceneWith(QJsonObject{{u"text"_qs, QJsonObject{{u"_0"_qs, text}}}}));
    ASSERT_TRUE(read);
    EXPECT_EQ(std::get<RenderScene::Text>(read->elements.first()).rotation, 0);
}
