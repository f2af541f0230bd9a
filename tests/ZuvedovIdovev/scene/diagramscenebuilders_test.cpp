#include "diagramscenetables.h"
#include "scenedescribe.h"
#include "scenefixtures.h"

#include "ZuvedovIdovev/lint/diagramlayoutlinter.h"
#include "ZuvedovIdovev/model/diagrammetadata.h"
#include "ZuvedovIdovev/parse/mermaidparser.h"
#include "ZuvedovIdovev/scene/diagramtextscale.h"

#include <QtCore/QJsonDocument>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

using namespace ZuvedovIdovev;
using SceneDescribe::number;
using SceneDescribe::point;
using SceneDescribe::rect;

namespace {

QSizeF measure(const QString &text, double fontSize)
{
    return QSizeF(0.6 * fontSize * double(text.size()), 1.2 * fontSize);
}

// "node A 10,20 30x40 container decision", "edge 0,0 10,0 'label'", "label 'x' 0,0 10x14 @2 backed"
QStringList describe(const DiagramScene &scene)
{
    QStringList lines{u"scene "_qs + scene.name + u' ' + number(scene.size.width()) + u'x' + number(scene.size.height())};
    for (const auto &node : scene.nodes)
        lines.append(u"node '"_qs + node.id + u"' " + rect(node.frame) + (node.isContainer ? u" container"_qs : QString())
                     + (node.isDecision ? u" decision"_qs : QString()));
    for (const auto &edge : scene.edges) {
        QStringList points;
        for (const QPointF &p : edge.polyline)
            points.append(point(p));
        lines.append(u"edge "_qs + points.join(u' ') + (edge.label ? u" '"_qs + *edge.label + u'\'' : QString()));
    }
    for (const auto &label : scene.labels)
        lines.append(u"label '"_qs + label.text + u"' " + rect(label.frame)
                     + (label.anchorEdge ? u" @"_qs + QString::number(*label.anchorEdge) : QString())
                     + (label.backed ? u" backed"_qs : QString()));
    return lines;
}

void print(const char *name, double scale, const QStringList &lines)
{
    std::printf("    // %s at text scale %g\n", name, scale);
    for (const QString &line : lines)
        std::printf("    u\"%s\"_qs,\n", line.toUtf8().replace("\"", "\\\"").constData());
}

} // namespace

TEST(DiagramSceneBuilders, EveryBuilderGivesItsTable)
{
    const bool printing = std::getenv("SCENE_TABLES_PRINT") != nullptr;
    for (const auto &table : DiagramSceneTables::tables()) {
        for (const double scale : {1.0, 2.0}) {
            SCOPED_TRACE(std::string(table.name) + " at " + std::to_string(scale));
            DiagramTextScale::Binding binding(scale);
            const QStringList lines = describe(table.build(measure));
            if (printing)
                print(table.name, scale, lines);
            else
                EXPECT_EQ(lines, scale == 1.0 ? table.atScale1 : table.atScale2);
        }
    }
}

TEST(DiagramSceneBuilders, FixedWidthFlowchartCountsCharacters)
{
    FlowchartLayout layout = SceneFixtures::flowchart();
    layout.edges[0].label = u"ab\ncde"_qs;
    layout.edges[3].label = u"e\u0301"_qs;
    const DiagramScene scene = DiagramScene::fromFlowchartLayoutFixedWidth(layout);
    ASSERT_GE(scene.labels.size(), 2);
    EXPECT_EQ(scene.labels[0].frame.width(), 21);
    EXPECT_EQ(scene.labels[1].frame.width(), 7);
}

TEST(DiagramSceneBuilders, TreemapIdsSurviveHugeCoordinates)
{
    EXPECT_EQ(DiagramScene::treemapCellNode(u"Sales"_qs, {10.7, 20.2, 200, 120}, 1, false).id, u"Sales#d1@10,20"_qs);
    EXPECT_EQ(DiagramScene::treemapCellNode(u"x"_qs, {-3.7, 0, 1, 1}, 2, true).id, u"x#d2@-3,0"_qs);
    EXPECT_EQ(DiagramScene::treemapCellNode(u"x"_qs, {1e300, std::numeric_limits<double>::quiet_NaN(), 1, 1}, 2, true).id,
              u"x#d2@?,?"_qs);
}

TEST(DiagramSceneCodedForm, WritesTheKeysAndReadsThemBack)
{
    DiagramScene scene = DiagramScene::fromFlowchartLayout(SceneFixtures::flowchart(), measure);
    scene.accessibilityDescription = u"desc"_qs;
    const QJsonObject json = scene.toJson();
    EXPECT_FALSE(json.contains(u"title"_qs));
    EXPECT_TRUE(json.contains(u"accessibilityDescription"_qs));
    const QJsonObject firstNode = json.value(u"nodes"_qs).toArray().first().toObject();
    EXPECT_EQ(firstNode.keys(), (QStringList{u"frame"_qs, u"id"_qs, u"isContainer"_qs}));
    const auto back = DiagramScene::fromJson(json);
    ASSERT_TRUE(back) << back.error().toStdString();
    QStringList expected = describe(scene);
    expected.replaceInStrings(u" decision"_qs, QString()); // not part of the coded form
    EXPECT_EQ(describe(*back), expected);
    EXPECT_EQ(back->accessibilityDescription, scene.accessibilityDescription);

    QJsonObject label{{u"text"_qs, u"t"_qs}, {u"frame"_qs, QJsonArray{QJsonArray{0, 0}, QJsonArray{1, 1}}}};
    QJsonObject bad = json;
    bad.insert(u"labels"_qs, QJsonArray{label});
    EXPECT_FALSE(DiagramScene::fromJson(bad));
    label.insert(u"backed"_qs, true);
    label.insert(u"anchorEdge"_qs, QJsonValue());
    bad.insert(u"labels"_qs, QJsonArray{label});
    bad.insert(u"extra"_qs, 5);
    const auto read = DiagramScene::fromJson(bad);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->labels.first().anchorEdge);
    bad.remove(u"size"_qs);
    EXPECT_FALSE(DiagramScene::fromJson(bad));
}

TEST(DiagramSceneBuild, AddsTheTitleWhereTheBuilderPlacedNone)
{
    const auto journey = MermaidParser::parse(u"journey\n  title Pets\n  section Day\n    Walk: 5: Me"_qs);
    ASSERT_TRUE(journey);
    auto titleLabels = [](const DiagramScene &scene) {
        QStringList found;
        for (const auto &label : scene.labels)
            if (label.text == u"Pets")
                found.append(rect(label.frame));
        return found;
    };
    const DiagramScene plain = DiagramScene::build(*journey, measure);
    EXPECT_EQ(titleLabels(plain), QStringList{rect(QRectF(plain.size.width() / 2 - 15, 7, 30, 14))});
    DiagramSpacing doubled;
    doubled.setTextScale(2);
    const DiagramScene big = DiagramScene::build(*journey, doubled, measure);
    EXPECT_EQ(titleLabels(big), QStringList{rect(QRectF(big.size.width() / 2 - 30, 14, 60, 28))});
    DiagramSpacing half;
    half.setTextScale(0.5);
    const DiagramScene small = DiagramScene::build(*journey, half, measure);
    EXPECT_EQ(titleLabels(small), QStringList{rect(QRectF(small.size.width() / 2 - 7.5, 7, 15, 14))});
    // The pie builder places its own title near the top: no second one.
    const auto pie = MermaidParser::parse(u"pie title Pets\n  \"Dogs\" : 3\n  \"Cats\" : 5"_qs);
    ASSERT_TRUE(pie);
    EXPECT_EQ(titleLabels(DiagramScene::build(*pie, measure)).size(), 1);
    const auto flowchart = MermaidParser::parse(u"flowchart TD\n A-->B"_qs);
    ASSERT_TRUE(flowchart);
    EXPECT_TRUE(DiagramScene::build(*flowchart, measure).labels.isEmpty());
}

TEST(DiagramSceneBuild, MetadataReplacesAllThreeTextsOrNone)
{
    const auto diagram = MermaidParser::parse(u"flowchart TD\n A-->B"_qs);
    ASSERT_TRUE(diagram);
    DiagramMetadata metadata;
    metadata.accessibilityDescription = u"two boxes"_qs;
    const DiagramScene scene = DiagramScene::buildWithMetadata(*diagram, metadata, measure);
    EXPECT_FALSE(scene.title);
    EXPECT_FALSE(scene.accessibilityTitle);
    EXPECT_EQ(scene.accessibilityDescription, u"two boxes"_qs);
    EXPECT_FALSE(DiagramScene::buildWithMetadata(*diagram, {}, measure).accessibilityDescription);
}

TEST(DiagramSceneBuild, OnlyTheSpacedKindsChangeWithSpacing)
{
    for (const auto &[source, changes] :
         {std::pair{u"flowchart TD\n A-->B\n A-->C"_qs, true}, std::pair{u"classDiagram\n A <|-- B"_qs, true},
          std::pair{u"erDiagram\n A ||--o{ B : has"_qs, true}, std::pair{u"stateDiagram-v2\n [*] --> A\n A --> B"_qs, true},
          std::pair{u"pie\n \"a\" : 1\n \"b\" : 2"_qs, false}}) {
        const auto diagram = MermaidParser::parse(source);
        ASSERT_TRUE(diagram) << source.toStdString();
        const auto a = DiagramScene::build(*diagram, DiagramSpacing::compact(), measure);
        const auto b = DiagramScene::build(*diagram, DiagramSpacing::defaultSpacing(), measure);
        EXPECT_EQ(describe(a) != describe(b), changes) << source.toStdString();
    }
}

TEST(DiagramLintEntry, ReportsForSourceText)
{
    const QString source = u"flowchart TD\n A[Start] --> B[End]"_qs;
    const auto report = DiagramLayoutLinter::reportForSource(source, measure);
    ASSERT_TRUE(report);
    EXPECT_EQ(*report, DiagramLayoutLinter::report(DiagramScene::build(*MermaidParser::parse(source), measure)));
    EXPECT_TRUE(report->startsWith(u"flowchart: 2 nodes, 1 edges, 0 labels"_qs)) << report->toStdString();
    EXPECT_FALSE(DiagramLayoutLinter::reportForSource(u"nothing known here"_qs, measure));
    EXPECT_FALSE(DiagramLayoutLinter::reportForSource(QString(u"flowchart TD\n%%"_qs + QString(50000, u'x')), measure));
}

TEST(DiagramSceneBuilders, MessageLabelsNeverHaveANegativeHeight)
{
    SequenceLayout layout;
    layout.size = {300, 200};
    using Head = SequenceDiagram::Message::ArrowHead;
    layout.arrows = {{10, 200, 100, u"<br>"_qs, false, false, Head::filled, std::nullopt},
                     {10, 200, 150, u"one"_qs, false, false, Head::filled, std::nullopt},
                     {10, 200, 180, u"one<br>two"_qs, false, false, Head::filled, std::nullopt}};
    for (const double scale : {1.0, 2.0}) {
        DiagramTextScale::Binding binding(scale);
        const DiagramScene scene = DiagramScene::fromSequenceLayout(layout, measure);
        ASSERT_EQ(scene.labels.size(), 3);
        EXPECT_EQ(scene.labels[0].frame.height(), 14 * scale);
        EXPECT_EQ(scene.labels[0].frame.bottom() - 100, scene.labels[1].frame.bottom() - 150);
        EXPECT_GT(scene.labels[2].frame.height(), scene.labels[1].frame.height());
        EXPECT_EQ(scene.labels[2].frame.bottom() - 180, scene.labels[1].frame.bottom() - 150);
    }
}
