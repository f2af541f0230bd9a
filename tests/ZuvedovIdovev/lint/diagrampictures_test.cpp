// Small diagrams whose pictures used to be plainly wrong: edges through boxes, two edges on one
// line or one arrowhead, labels off their lines or stacked on each other. The layout checks and
// plain geometry are the oracles.

#include "ZuvedovIdovev/lint/diagramlayoutlinter.h"
#include "ZuvedovIdovev/parse/mermaidparser.h"
#include "ZuvedovIdovev/scene/diagramscene.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ZuvedovIdovev;

namespace diagrampictures_test {

QSizeF measure(const QString &text, double fontSize)
{
    return QSizeF(0.6 * fontSize * double(text.size()), 1.2 * fontSize);
}

DiagramScene sceneOf(const QString &source, double scale = 1)
{
    const auto diagram = MermaidParser::parse(source);
    EXPECT_TRUE(diagram) << source.toStdString();
    if (!diagram)
        return {};
    DiagramSpacing spacing;
    spacing.setTextScale(scale);
    return DiagramScene::build(*diagram, spacing, measure);
}

QStringList findings(const DiagramScene &scene, const QStringList &kinds)
{
    QStringList out;
    for (const auto &v : DiagramLayoutLinter::lint(scene))
        if (kinds.contains(v.kind))
            out.append(v.kind + u": " + v.detail);
    return out;
}

double distanceToPolyline(const QPointF &p, const QList<QPointF> &line)
{
    double best = HUGE_VAL;
    for (qsizetype k = 0; k + 1 < line.size(); ++k)
        best = std::min(best, DiagramLayoutLinter::pointSegmentDistance(p, line[k], line[k + 1]));
    return best;
}

// Pairs of edges whose arrow tips (last points) lie within `d` of each other.
QStringList sharedTips(const DiagramScene &scene, double d)
{
    QStringList out;
    for (qsizetype i = 0; i < scene.edges.size(); ++i)
        for (qsizetype j = i + 1; j < scene.edges.size(); ++j) {
            const auto &a = scene.edges[i].polyline;
            const auto &b = scene.edges[j].polyline;
            if (!a.isEmpty() && !b.isEmpty() && std::hypot(a.last().x() - b.last().x(), a.last().y() - b.last().y()) < d)
                out.append(QStringLiteral("edges #%1 and #%2 end on one point").arg(i).arg(j));
        }
    return out;
}

struct Picture
{
    const char *name;
    const char *source;
};

// Two nodes feeding two nodes: the two crossing edges used to share their run between the
// layers; now every edge has a line and an arrowhead of its own.
TEST(DiagramPictures, CrossingEdgesKeepTheirOwnLines)
{
    const QList<Picture> pictures{
        {"flowchart TD", "flowchart TD\n  A & B --> C & D\n"},
        {"flowchart LR", "flowchart LR\n  A & B --> C & D\n"},
        {"three by two", "flowchart TD\n  A & B & C --> D & E\n"},
        {"state", "stateDiagram-v2\n  A --> C\n  A --> D\n  B --> C\n  B --> D\n"},
        {"state fan-in", "stateDiagram-v2\n  [*] --> S0\n  S2 --> S3\n  S3 --> S1\n  S4 --> S1\n  S0 --> S3\n"
                         "  S1 --> S2\n  S4 --> S2\n"},
    };
    for (const Picture &picture : pictures) {
        SCOPED_TRACE(picture.name);
        for (const double scale : {1.0, 2.0}) {
            const DiagramScene scene = sceneOf(QString::fromUtf8(picture.source), scale);
            EXPECT_EQ(findings(scene, {u"edges-doubled"_qs, u"edge-occludes-node"_qs, u"edge-end-hooked"_qs}),
                      QStringList());
            EXPECT_EQ(sharedTips(scene, 4), QStringList());
        }
    }
}

// Every transition or link label sits on its own line (a loop's label beside its loop), clear of
// the other labels and of every fixture the checks know.
TEST(DiagramPictures, LabelsStayOnTheirLinesAndNeverStack)
{
    const QList<Picture> pictures{
        {"state machine", "stateDiagram-v2\n  [*] --> Idle\n  Idle --> Running : start\n  Running --> Idle : stop\n"
                          "  Running --> Paused : pause\n  Paused --> Running : resume\n  Paused --> Idle : reset\n"
                          "  Idle --> Paused : preload\n  Running --> [*] : finish\n"},
        {"fan-out with a long label", "flowchart TD\n  n3 -->|a longer label| n0\n  n3 --> n7\n  n3 --> n2\n  n7 --> n4\n"},
        {"label beside a long edge", "flowchart TD\n  n7 -->|x| n6\n  n7 --> n4\n  n7 --> n2\n  n7 --> n5\n"
                                     "  n3 -->|a longer label| n4\n  n5 --> n1\n  n1 --> n2\n  n6 --> n3\n  n7 --> n1\n"},
        {"label near the left edge", "flowchart TD\n  n6 --> n1\n  n4 -->|a longer label| n6\n  n0 --> n2\n"
                                     "  n6 -->|review the draft| n2\n"},
        {"labels on both ways", "flowchart LR\n  A -->|request| B\n  B -->|reply| A\n  A -->|again| B\n"},
    };
    for (const Picture &picture : pictures) {
        SCOPED_TRACE(picture.name);
        for (const double scale : {1.0, 2.0}) {
            const DiagramScene scene = sceneOf(QString::fromUtf8(picture.source), scale);
            EXPECT_EQ(findings(scene, {u"label-on-fixture"_qs, u"label-crowds-edge"_qs, u"label-cut-by-own-edge"_qs,
                                       u"labels-overlap"_qs, u"label-over-node"_qs, u"off-canvas"_qs}),
                      QStringList());
            for (const auto &label : scene.labels) {
                if (!label.anchorEdge)
                    continue;
                const auto &line = scene.edges[*label.anchorEdge].polyline;
                EXPECT_LT(distanceToPolyline(label.frame.center(), line), 0.5) << label.text.toStdString();
            }
        }
    }
}

// Self-relations loop out beside their own box, a second one on its other side, never through
// the box next to it; their labels stay inside the drawing.
TEST(DiagramPictures, SelfLoopsStayBesideTheirBox)
{
    const QList<Picture> pictures{
        {"two loops and a neighbour", "erDiagram\n  E4 ||--o{ E4 : has5\n  E1 ||--o{ E1 : has4\n  E4 ||--o{ E1 : has3\n"
                                      "  E3 ||--o{ E3 : has2\n  E4 ||--o{ E4 : has1\n"},
        {"state loops", "stateDiagram-v2\n  [*] --> A\n  A --> A : retry\n  A --> A : again\n  A --> B : go\n  B --> B\n"
                        "  B --> [*]\n"},
    };
    for (const Picture &picture : pictures) {
        SCOPED_TRACE(picture.name);
        for (const double scale : {1.0, 2.0}) {
            const DiagramScene scene = sceneOf(QString::fromUtf8(picture.source), scale);
            EXPECT_EQ(findings(scene, {u"edge-occludes-node"_qs, u"off-canvas"_qs, u"labels-overlap"_qs,
                                       u"label-on-fixture"_qs, u"edges-doubled"_qs}),
                      QStringList());
        }
    }
}

} // namespace diagrampictures_test
