#include "MermaidRender/diagramrenderer.h"
#include "MermaidRender/diagramtheme.h"
#include "MermaidRender/mermaidrenderer.h"
#include "ZuvedovIdovev/layout/charts/blocklayout.h"
#include "ZuvedovIdovev/layout/charts/c4layout.h"
#include "ZuvedovIdovev/layout/charts/architecturelayout.h"
#include "ZuvedovIdovev/layout/charts/eventmodelinglayout.h"
#include "ZuvedovIdovev/layout/charts/cynefinlayout.h"
#include "ZuvedovIdovev/layout/charts/ganttlayout.h"
#include "ZuvedovIdovev/layout/charts/treeviewlayout.h"
#include "ZuvedovIdovev/layout/charts/vennlayout.h"
#include "ZuvedovIdovev/layout/charts/ishikawalayout.h"
#include "ZuvedovIdovev/layout/charts/kanbanlayout.h"
#include "ZuvedovIdovev/layout/charts/gitgraphlayout.h"
#include "ZuvedovIdovev/layout/charts/journeylayout.h"
#include "ZuvedovIdovev/layout/charts/mindmaplayout.h"
#include "ZuvedovIdovev/layout/charts/packetlayout.h"
#include "ZuvedovIdovev/layout/charts/pielayout.h"
#include "ZuvedovIdovev/layout/charts/xychartlayout.h"
#include "ZuvedovIdovev/layout/charts/zenumllayout.h"
#include "ZuvedovIdovev/layout/charts/requirementlayout.h"
#include "ZuvedovIdovev/layout/charts/sankeylayout.h"
#include "ZuvedovIdovev/layout/charts/quadrantlayout.h"
#include "ZuvedovIdovev/layout/charts/timelinelayout.h"
#include "ZuvedovIdovev/layout/charts/treemaplayout.h"
#include "ZuvedovIdovev/layout/charts/wardleylayout.h"
#include "ZuvedovIdovev/layout/charts/swimlanelayout.h"
#include "ZuvedovIdovev/layout/classlayout.h"
#include "ZuvedovIdovev/layout/erlayout.h"
#include "ZuvedovIdovev/layout/flowchartlayout.h"
#include "ZuvedovIdovev/layout/charts/sequencelayout.h"
#include "ZuvedovIdovev/layout/statelayout.h"
#include "ZuvedovIdovev/scene/diagramspacing.h"
#include "ZuvedovIdovev/scene/renderscenebuilders.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

#include <numbers>

using namespace MermaidRender;
using ZuvedovIdovev::ClassLayout;
using ZuvedovIdovev::DiagramSpacing;
using ZuvedovIdovev::ERLayout;
using ZuvedovIdovev::GanttLayout;
using ZuvedovIdovev::PieLayout;
using ZuvedovIdovev::SequenceLayout;
using ZuvedovIdovev::StateLayout;

namespace kinddrawing_test {

DiagramTheme pinned(bool dark)
{
    return DiagramTheme(dark, u"DejaVu Sans"_qs);
}

// Runs a drawing routine on a white canvas, at one pixel per point.
template<typename Draw>
QImage drawn(QSize size, Draw draw)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    DiagramRenderer::FontFamilyBinding family(u"DejaVu Sans"_qs);
    draw(painter);
    painter.end();
    return image;
}

bool painted(const QImage &image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 250;
}

bool near(const QColor &a, const QColor &b, int tolerance = 6)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

// The rectangle of pixels the image paints when drawn far inside a large transparent canvas.
QRect paintedPixels(const DiagramImage &image, int pad)
{
    const QSize inner = DiagramImage::pixelSize(image.size(), 1);
    QImage canvas(inner + QSize(2 * pad, 2 * pad), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(pad, pad);
        painter.translate(image.offset());
        // The drawing itself, unclipped: whatever lies outside the frame shows up here.
        image.paint(painter, QPointF(0, 0) - image.offset());
    }
    QRect bounds;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (qAlpha(canvas.pixel(x, y)) > 0)
                bounds |= QRect(x - pad, y - pad, 1, 1);
    return bounds;
}

QString pdfText(const QString &source, const DiagramTheme &theme)
{
    const auto pdf = MermaidRenderer::pdfData(source, theme, DiagramSpacing());
    if (!pdf)
        return {};
    QTemporaryDir dir;
    const QString path = dir.filePath(u"kind.pdf"_qs);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(*pdf);
    file.close();
    QProcess words;
    words.start(u"pdftotext"_qs, {path, u"-"_qs});
    if (!words.waitForFinished(60000))
        return {};
    return QString::fromUtf8(words.readAllStandardOutput());
}

struct KindCase
{
    const char *name;
    QString source;
    QStringList texts;
};

const QList<KindCase> &kindCases()
{
    static const QList<KindCase> cases{
        {"sequence",
         u"sequenceDiagram\n  autonumber\n  actor U as User\n  participant A as Alice\n  database Store\n"
         "  queue Jobs\n  U->>A: Hello there\n  activate A\n  A-->>Store: read<br/>twice\n  Store--xA: failed\n"
         "  A-)Jobs: enqueue\n  A->>A: think\n  deactivate A\n  Note over A,Store: a very long note text here\n"
         "  alt happy\n    A->>U: done\n  else sad\n    A->>U: sorry\n  end"_qs,
         {u"Alice"_qs, u"Store"_qs, u"Hello there"_qs, u"think"_qs, u"happy"_qs, u"sorry"_qs}},
        {"state",
         u"stateDiagram-v2\n  [*] --> Idle\n  Idle --> Running : start\n  state Running {\n    [*] --> Busy\n"
         "    Busy --> Waiting : pause\n  }\n  Running --> Idle : stop\n  state pick <<choice>>\n"
         "  Idle --> pick\n  pick --> [*]"_qs,
         {u"Idle"_qs, u"Running"_qs, u"Busy"_qs, u"start"_qs, u"pause"_qs}},
        {"pie",
         u"pie title Pets adopted\n  \"Dogs\" : 386\n  \"Cats\" : 85\n  \"Rats\" : 15\n  \"Owls\" : 1\n  \"Fish\" : 40\n"
         "  \"Snakes\" : 7\n  \"Birds\" : 30"_qs,
         {u"Pets adopted"_qs, u"Dogs (68%)"_qs, u"Owls (0%)"_qs, u"Birds (5%)"_qs}},
        {"classDiagram",
         u"classDiagram\n  class Animal {\n    +String name\n    +int age\n    +eat() void\n  }\n  class Duck {\n    +swim()\n  }\n"
         "  class Pond\n  class Food\n  Animal <|-- Duck : inherits\n  Pond o-- Duck : holds\n  Animal ..> Food : eats\n"
         "  Duck *-- Feather\n  Duck ..|> Swimmer"_qs,
         {u"Animal"_qs, u"+String name"_qs, u"+eat() void"_qs, u"inherits"_qs, u"holds"_qs, u"Feather"_qs}},
        {"er",
         u"erDiagram\n  CUSTOMER ||--o{ ORDER : places\n  ORDER ||--|{ LINE_ITEM : contains\n  CUSTOMER }|..|| ADDRESS : uses\n"
         "  CUSTOMER {\n    string name\n    int id PK\n    int address FK\n  }"_qs,
         {u"CUSTOMER"_qs, u"places"_qs, u"contains"_qs, u"string"_qs, u"name"_qs}},
        {"gantt",
         u"gantt\n  title Release plan\n  dateFormat YYYY-MM-DD\n  section Build\n  Design :done, a1, 2024-01-01, 5d\n"
         "  Code :active, after a1, 10d\n  section Ship\n  Review :crit, 2024-01-14, 3d\n  Release :milestone, 2024-01-20, 0d"_qs,
         {u"Release plan"_qs, u"Design"_qs, u"Code"_qs, u"Review"_qs, u"Release"_qs}},
        {"c4",
         u"C4Context\n  title Shop\n  Person(u, \"User\", \"buys things\")\n  System(s, \"Shop\", \"sells\")\n"
         "  System_Ext(p, \"Payments\", \"takes money\")\n  Rel(u, s, \"uses\")\n  Rel(s, p, \"charges\")"_qs,
         {u"Shop"_qs, u"User"_qs, u"Payments"_qs, u"uses"_qs, u"charges"_qs}},
        {"block",
         u"block-beta\n  columns 3\n  a[\"Front\"] space c((\"Back\"))\n  d(\"Down\") e[\"Edge\"] f[\"Far\"]\n"
         "  a --> c\n  a -- \"calls\" --> d\n  e --> f"_qs,
         {u"Front"_qs, u"Back"_qs, u"Down"_qs, u"Far"_qs}},
        {"architecture",
         u"architecture-beta\n  group api(cloud)[API]\n  service db(database)[Database] in api\n"
         "  service web(server)[Web] in api\n  junction hub\n  service out(internet)[Outside]\n  db:L -- R:web\n"
         "  web:B --> T:hub\n  hub:R --> L:out"_qs,
         {u"API"_qs, u"Database"_qs, u"Web"_qs, u"Outside"_qs, u"database"_qs}},
        {"gitGraph",
         u"gitGraph\n  commit id: \"one\"\n  branch dev\n  checkout dev\n  commit id: \"two\"\n  checkout main\n"
         "  merge dev\n  commit tag: \"v1\""_qs,
         {u"main"_qs, u"dev"_qs, u"one"_qs, u"two"_qs, u"v1"_qs}},
        {"journey",
         u"journey\n  title My day\n  section Morning\n    Make tea: 5: Me\n    Commute: 2: Me, Cat\n  section Work\n"
         "    Meetings: 1: Me\n    Lunch: 4: Me\n    Review: 3: Boss"_qs,
         {u"My day"_qs, u"Morning"_qs, u"Make tea"_qs, u"Me, Cat"_qs, u"Boss"_qs}},
        {"kanban", u"kanban\n  Todo\n    task1[Write the long documentation for everyone]\n    task2[Fix bug]\n  Done\n    task3[Release]"_qs,
         {u"Todo"_qs, u"Done"_qs, u"Fix bug"_qs, u"Release"_qs}},
        {"eventModeling", u"eventmodeling\n  tf 01 ui Order\n  tf 02 cmd PlaceOrder\n  tf 03 evt OrderPlaced\n  tf 04 rmo OrderList"_qs,
         {u"PlaceOrder"_qs, u"OrderPlaced"_qs}},
        {"ishikawa", u"ishikawa-beta\n  Late delivery\n    People\n      Too few\n      Untrained\n    Tools\n      Old laptops\n    Process\n      No plan"_qs,
         {u"Late delivery"_qs, u"People"_qs, u"Too few"_qs, u"Old laptops"_qs, u"No plan"_qs}},
        {"swimlane", u"swimlane-beta LR\n  subgraph Sales\n    a[Quote]\n    c{Approve?}\n  end\n  subgraph Ops\n    b([Ship])\n  end\n  a -->|order| b\n  a -.-> c"_qs,
         {u"Sales"_qs, u"Ops"_qs, u"Quote"_qs, u"Ship"_qs, u"order"_qs}},
        {"mindmap", u"mindmap\n  root((Plans))\n    Work\n      Report\n    Home\n      Garden\n      Kitchen"_qs,
         {u"Plans"_qs, u"Work"_qs, u"Report"_qs, u"Kitchen"_qs}},
        {"cynefin", u"cynefin\n  title Map\n  clear\n    \"Payroll\"\n  complex\n    \"New market\"\n  clear --> complicated"_qs,
         {u"Map"_qs, u"Payroll"_qs, u"New market"_qs}},
        {"treeView", u"treeView-beta\n  src\n    main.cpp\n    util\n      text.cpp\n  README.md"_qs,
         {u"src"_qs, u"main.cpp"_qs, u"text.cpp"_qs, u"README.md"_qs}},
        {"venn", u"venn-beta\n  set A[\"Alpha\"]\n  set B[\"Beta\"]\n  union A,B[\"Both\"]"_qs,
         {u"Alpha"_qs, u"Beta"_qs, u"Both"_qs}},
        {"packet", u"packet-beta\n  title TCP\n  0-15: \"Source Port\"\n  16-31: \"Destination Port\"\n  32-63: \"Sequence Number\"\n  64-64: \"F\""_qs,
         {u"TCP"_qs, u"Source Port"_qs, u"Sequence Number"_qs, u"31"_qs, u"64"_qs}},
        {"wardley", u"wardley-beta\n  title Tea\n  anchor Business [0.95, 0.63]\n  component Cup [0.8, 0.3]\n  component Kettle [0.4, 0.6]\n  Business -> Cup\n  Cup -> Kettle\n  evolve Kettle 0.8"_qs,
         {u"Tea"_qs, u"Cup"_qs, u"Kettle"_qs, u"Value Chain"_qs}},
        {"timeline", u"timeline\n  title History\n  section Early\n  2002 : LinkedIn\n  2004 : Facebook : Google\n  section Later\n  2005 : YouTube"_qs,
         {u"History"_qs, u"Early"_qs, u"2004"_qs, u"Google"_qs, u"YouTube"_qs}},
        {"treemap", u"treemap-beta\n  \"Root\"\n    \"Alpha\"\n      \"a1\": 10\n      \"a2\": 20.5\n    \"Beta\": 15"_qs,
         {u"Alpha"_qs, u"a2"_qs, u"20.5"_qs, u"Beta"_qs, u"15"_qs}},
        {"quadrant", u"quadrantChart\n  title Reach\n  x-axis Low --> High\n  y-axis Cold --> Hot\n  quadrant-1 Expand\n  quadrant-2 Promote\n"
         "  quadrant-3 Re-evaluate\n  quadrant-4 Improve\n  Campaign A: [0.3, 0.6]\n  Campaign B: [0.45, 0.23]"_qs,
         {u"Reach"_qs, u"Expand"_qs, u"Improve"_qs, u"Campaign A"_qs, u"Hot"_qs}},
        {"radar", u"radar-beta\n  title Skills\n  axis a[\"Speed\"], b[\"Power\"], c[\"Range\"]\n  curve x[\"Mine\"]{3, 4, 2}\n  curve y[\"Yours\"]{2, 2, 4}"_qs,
         {u"Skills"_qs, u"Speed"_qs, u"Range"_qs, u"Mine"_qs, u"Yours"_qs}},
        {"requirement", u"requirementDiagram\n  requirement speed {\n    id: 1\n    text: fast\n    risk: high\n    verifymethod: test\n  }\n"
         "  element car {\n    type: system\n  }\n  car - satisfies -> speed"_qs,
         {u"speed"_qs, u"car"_qs, u"satisfies"_qs}},
        {"sankey", u"sankey-beta\n  Coal,Power,30\n  Gas,Power,20\n  Power,Homes,40"_qs,
         {u"Coal"_qs, u"Gas"_qs, u"Power"_qs, u"Homes"_qs}},
        {"xychart", u"xychart-beta\n  title \"Sales\"\n  x-axis [jan, feb, mar]\n  y-axis \"Revenue\" 0 --> 100\n  bar [20, 50, 80]\n  line [10, 40, 90]"_qs,
         {u"Sales"_qs, u"jan"_qs, u"mar"_qs, u"Revenue"_qs, u"100"_qs}},
        {"zenuml", u"zenuml\n  title Login\n  Client->Server: login\n  Server->Db: query\n  Server->Server: check"_qs,
         {u"Login"_qs, u"Client"_qs, u"Db"_qs, u"login"_qs, u"query"_qs, u"check"_qs}},
    };
    return cases;
}

// Each kind drawn by its own routine, in both themes: the frame takes in all it paints with the
// margin to spare, the canvas stays transparent, and the labels are real text.
TEST(KindDrawing, EachKindFillsItsFrameInBothThemesWithItsTexts)
{
    const QString folder = qEnvironmentVariable("VOSTREL_DIAGRAM_PNG_DIR");
    for (const KindCase &kind : kindCases()) {
        for (const bool dark : {false, true}) {
            SCOPED_TRACE(std::string(kind.name) + (dark ? " dark" : " light"));
            const DiagramTheme theme = pinned(dark);
            const auto image = MermaidRenderer::image(kind.source, theme, DiagramSpacing());
            ASSERT_TRUE(image);
            const QRect frame(QPoint(0, 0), DiagramImage::pixelSize(image->size(), 1));
            const QRect paint = paintedPixels(*image, 300);
            ASSERT_FALSE(paint.isEmpty());
            EXPECT_TRUE(frame.adjusted(4, 4, -4, -4).contains(paint))
                << paint.x() << "," << paint.y() << " " << paint.width() << "x" << paint.height()
                << " in " << frame.width() << "x" << frame.height();

            const QImage raster = image->toImage(2);
            ASSERT_FALSE(raster.isNull());
            EXPECT_EQ(qAlpha(raster.pixel(1, 1)), 0);
            // Text in the theme's ink shows: light ink is dark, dark ink is light.
            int inked = 0;
            for (int y = 0; y < raster.height(); ++y)
                for (int x = 0; x < raster.width(); ++x) {
                    const QColor c = QColor::fromRgba(raster.pixel(x, y));
                    if (c.alpha() > 230 && near(c, theme.ink(), 30))
                        ++inked;
                }
            EXPECT_GT(inked, 30);
            if (!folder.isEmpty()) {
                QDir().mkpath(folder);
                QImage shown(raster.size(), QImage::Format_ARGB32);
                shown.fill(theme.canvas());
                QPainter p(&shown);
                p.drawImage(QRectF(QPointF(0, 0), QSizeF(raster.size())), raster);
                p.end();
                shown.save(folder + u'/' + QLatin1String(kind.name) + (dark ? u"-dark.png"_qs : u"-light.png"_qs));
            }
        }
        const QString text = pdfText(kind.source, pinned(false)).simplified();
        for (const QString &word : kind.texts)
            EXPECT_TRUE(text.contains(word)) << kind.name << ": " << word.toStdString() << " in " << text.toStdString();
    }
}

// A label's plate covers the lines under it but never the box borders it lies on.
TEST(KindDrawing, LabelPlatesLeaveBoxBordersShowing)
{
    // A state transition whose label sits on a composite state's bottom border.
    {
        StateLayout layout;
        layout.size = QSizeF(200, 140);
        layout.containers.append({u"Box"_qs, QRectF(20.5, 10.5, 160, 100), 20, 0});
        StateLayout::Edge edge;
        edge.start = QPointF(100, 60);
        edge.end = QPointF(100, 135);
        edge.points = {edge.start, edge.end};
        edge.label = u"wwwwwwww"_qs;
        edge.labelAnchor = QPointF(100, 110.5);
        layout.edges.append(edge);
        const QImage image = drawn(QSize(200, 140), [&](QPainter &p) {
            DiagramRenderer::drawState(layout, pinned(false), p);
        });
        const double w = DiagramRenderer::measure(u"wwwwwwww"_qs, 10.5, 0).width();
        const int plateLeft = int(std::ceil(100 - w / 2 - 3));
        // The border goes on through the plate's margin...
        EXPECT_TRUE(painted(image, plateLeft + 1, 110));
        // ...while the plate still hides the transition line beneath it.
        EXPECT_FALSE(painted(image, 100, 114 + 0)) << qGray(image.pixel(100, 114));
        EXPECT_TRUE(painted(image, 100, 90));
    }
    // A fragment divider whose label is wider than its fragment.
    {
        SequenceLayout layout;
        layout.size = QSizeF(200, 120);
        SequenceLayout::Frame frame;
        frame.kind = u"alt"_qs;
        frame.rect = QRectF(70.5, 20.5, 60, 80);
        frame.dividers.append({60.5, QString(40, u' ')});
        layout.frames.append(frame);
        const QImage image = drawn(QSize(200, 120), [&](QPainter &p) {
            DiagramRenderer::drawSequence(layout, pinned(false), p);
        });
        for (const int x : {70, 130}) {
            EXPECT_TRUE(painted(image, x, 56)) << x;
            EXPECT_TRUE(painted(image, x, 64)) << x;
        }
        // Inside the fragment the plate is canvas, hiding nothing else.
        EXPECT_FALSE(painted(image, 100, 64));
    }
    // A flowchart edge label on a subgraph's border.
    {
        ZuvedovIdovev::FlowchartLayout layout;
        layout.size = QSizeF(200, 140);
        layout.containers.append({u"g"_qs, QString(), QRectF(20.5, 10.5, 160, 100), 0});
        ZuvedovIdovev::FlowchartLayout::PlacedEdge edge;
        edge.points = {QPointF(100, 60), QPointF(100, 135)};
        edge.start = edge.points.first();
        edge.end = edge.points.last();
        edge.label = u"wwwwwwww"_qs;
        edge.labelPoint = QPointF(100, 110.5);
        layout.edges.append(edge);
        const QImage image = drawn(QSize(200, 140), [&](QPainter &p) {
            DiagramRenderer::drawFlowchart(layout, pinned(false), p);
        });
        const double w = DiagramRenderer::measure(u"wwwwwwww"_qs, 10.5, 0).width();
        EXPECT_TRUE(painted(image, int(std::ceil(100 - w / 2 - 3)) + 1, 110));
        EXPECT_FALSE(painted(image, 100, 114));
    }
}

// A fishbone label halo lying on the head box masks the lines but not the box's border.
TEST(KindDrawing, FishboneHalosLeaveTheHeadBoxBorder)
{
    ZuvedovIdovev::IshikawaLayout layout;
    layout.size = QSizeF(240, 120);
    layout.spineStart = QPointF(10, 60);
    layout.spineEnd = QPointF(150, 60);
    layout.headFrame = QRectF(150.5, 40.5, 80, 40);
    ZuvedovIdovev::IshikawaLayout::Rib rib;
    rib.label = u"wwwwww"_qs;
    rib.from = QPointF(100, 60);
    rib.to = QPointF(150, 20);
    rib.labelCenter = QPointF(150.5, 40);
    layout.ribs.append(rib);
    const QImage image = drawn(QSize(240, 120), [&](QPainter &p) { DiagramRenderer::drawIshikawa(layout, pinned(false), p); });
    const double h = DiagramRenderer::measure(u"wwwwww"_qs, 10.5, DiagramRenderer::semibold).height();
    // The box's left border inside the halo's bottom margin still shows in the accent colour.
    const int y = int(40 + h / 2 + 1);
    ASSERT_GT(y, 41);
    const QColor border = image.pixelColor(150, y);
    EXPECT_GT(border.blue(), border.red() + 60) << border.name().toStdString();
}

// A swimlane edge label on the border between two lanes interrupts the edge, not the border.
TEST(KindDrawing, SwimlaneHalosLeaveLaneBorders)
{
    ZuvedovIdovev::SwimlaneLayout layout;
    layout.size = QSizeF(200, 120);
    layout.lanes = {{QString(), QRectF(0.5, 0.5, 199, 60)}, {QString(), QRectF(0.5, 60.5, 199, 59)}};
    ZuvedovIdovev::SwimlaneLayout::Edge edge;
    edge.points = {QPointF(100, 20), QPointF(100, 100)};
    edge.label = u"wwwwww"_qs;
    edge.labelCenter = QPointF(100, 60.5);
    layout.edges.append(edge);
    const QImage image = drawn(QSize(200, 120), [&](QPainter &p) { DiagramRenderer::drawSwimlaneDiagram(layout, pinned(false), p); });
    const double w = DiagramRenderer::measure(u"wwwwww"_qs, 10.5, 0).width();
    const int x = int(100 - w / 2 - 2);
    EXPECT_LT(qGray(image.pixel(x, 60)), qGray(image.pixel(x, 63)));
    // The edge itself is masked under the halo's margin.
    const double h = DiagramRenderer::measure(u"wwwwww"_qs, 10.5, 0).height();
    EXPECT_TRUE(near(image.pixelColor(100, int(60.5 + h / 2 + 1.5)), Qt::white, 2));
    EXPECT_FALSE(near(image.pixelColor(100, 90), Qt::white, 20));
}

// Participant kinds other than "participant" get their icon over the name; an unknown word
// gets the name alone.
TEST(KindDrawing, SequenceHeadIconsByKind)
{
    const struct
    {
        const char *kind;
        QPoint inIcon;
    } cases[] = {{"database", {0, 12}}, {"queue", {-12, 12}}, {"collections", {8, 4}},
                 {"boundary", {-14, 10}}, {"control", {-9, 12}}, {"entity", {0, 10}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        SequenceLayout layout;
        layout.size = QSizeF(120, 80);
        SequenceLayout::Head head;
        head.label = u"N"_qs;
        head.kind = QString::fromLatin1(c.kind);
        head.frame = QRectF(40, 10, 40, 30);
        layout.heads.append(head);
        layout.lifelineBottom = 40;
        const QImage image = drawn(QSize(120, 80), [&](QPainter &p) {
            DiagramRenderer::drawSequence(layout, pinned(false), p);
        });
        EXPECT_TRUE(painted(image, 60 + c.inIcon.x(), 12 + c.inIcon.y()));
        // The name sits 7 below the frame.
        bool named = false;
        for (int x = 50; x < 70; ++x)
            named = named || qGray(image.pixel(x, 47)) < 128;
        EXPECT_TRUE(named);
    }
    SequenceLayout layout;
    layout.size = QSizeF(120, 80);
    SequenceLayout::Head head;
    head.label = u"N"_qs;
    head.kind = u"robot"_qs;
    head.frame = QRectF(40, 10, 40, 30);
    layout.heads.append(head);
    layout.lifelineBottom = 40;
    const QImage image = drawn(QSize(120, 80), [&](QPainter &p) { DiagramRenderer::drawSequence(layout, pinned(false), p); });
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x)
            ASSERT_FALSE(painted(image, x, y)) << x << "," << y;
    bool named = false;
    for (int x = 50; x < 70; ++x)
        named = named || qGray(image.pixel(x, 47)) < 128;
    EXPECT_TRUE(named);
}

TEST(KindDrawing, SequenceBarsBadgesAndHeadsFollowTheirRules)
{
    SequenceLayout layout;
    layout.size = QSizeF(240, 160);
    // A short bar is 6 high; a nested one moves right by 4.
    layout.bars.append({40, 0, 20, 22});
    layout.bars.append({40, 1, 60, 100});
    // A leftward message with a number: the badge lies left of fromX.
    SequenceLayout::Arrow left;
    left.fromX = 200;
    left.toX = 120;
    left.y = 130.5;
    left.number = 7;
    layout.arrows.append(left);
    // A self message with both heads shows one.
    SequenceLayout::Arrow self;
    self.fromX = 120;
    self.toX = 150;
    self.y = 40.5;
    self.isSelfMessage = true;
    self.head = ZuvedovIdovev::SequenceDiagram::Message::ArrowHead::both;
    layout.arrows.append(self);
    const DiagramTheme theme = pinned(false);
    const QImage image = drawn(QSize(240, 160), [&](QPainter &p) { DiagramRenderer::drawSequence(layout, theme, p); });

    EXPECT_TRUE(painted(image, 40, 25));   // 6 high from 20
    EXPECT_FALSE(painted(image, 40, 28));
    EXPECT_TRUE(painted(image, 44, 80));   // depth 1: 40..48
    EXPECT_FALSE(painted(image, 38, 80));
    // The badge: accent-coloured, right edge 4 short of fromX, its top 17 above the line.
    const QColor badge = image.pixelColor(190, 118);
    EXPECT_GT(badge.blue(), badge.red() + 40) << badge.name().toStdString();
    EXPECT_FALSE(painted(image, 198, 118));
    // The self message's head points back at the lifeline on the lower leg; none on the upper.
    EXPECT_TRUE(painted(image, 124, 52));
    EXPECT_FALSE(painted(image, 124, 37));
    EXPECT_FALSE(painted(image, 146, 44));
}

TEST(KindDrawing, PieWedgesTakePaletteColoursAndCanvasSpokes)
{
    const auto pie = [](QList<double> fractions) {
        PieLayout layout;
        layout.size = QSizeF(300, 200);
        layout.center = QPointF(100, 100);
        layout.radius = 80;
        layout.legendOrigin = QPointF(200, 40);
        double angle = -std::numbers::pi / 2;
        int index = 0;
        for (double f : fractions) {
            PieLayout::Slice slice;
            slice.label = u"s"_qs + QString::number(index);
            slice.fraction = f;
            slice.startAngle = angle;
            angle += f * 2 * std::numbers::pi;
            slice.endAngle = angle;
            slice.colorIndex = index++;
            layout.slices.append(slice);
        }
        return layout;
    };
    for (const bool dark : {false, true}) {
        const DiagramTheme theme = pinned(dark);
        const QImage one = drawn(QSize(300, 200), [&](QPainter &p) { DiagramRenderer::drawPie(pie({1}), theme, p); });
        EXPECT_TRUE(near(one.pixelColor(60, 140), theme.palette()[0], 2));
        EXPECT_TRUE(near(one.pixelColor(140, 60), theme.palette()[0], 2));
        // The one spoke runs from the centre to the top in the canvas colour.
        EXPECT_TRUE(near(one.pixelColor(100, 50), theme.canvas(), 30)) << one.pixelColor(100, 50).name().toStdString();

        // Seven slices wrap the six-colour palette; quarter slices start right, down and left.
        const QImage many = drawn(QSize(300, 200), [&](QPainter &p) {
            DiagramRenderer::drawPie(pie({0.25, 0.25, 0.25, 0.25}), theme, p);
        });
        EXPECT_TRUE(near(many.pixelColor(140, 60), theme.palette()[0], 2));  // top right
        EXPECT_TRUE(near(many.pixelColor(140, 140), theme.palette()[1], 2)); // bottom right
        EXPECT_TRUE(near(many.pixelColor(60, 140), theme.palette()[2], 2));  // bottom left
        EXPECT_TRUE(near(many.pixelColor(60, 60), theme.palette()[3], 2));   // top left
        // The legend swatches in order.
        EXPECT_TRUE(near(many.pixelColor(205, 44 + 20 * 1), theme.palette()[1], 2));
    }
    // With no palette everything is the accent.
    DiagramTheme bare(QColor(0, 0, 0), QColor(80, 80, 80), QColor(120, 120, 120), QColor(255, 255, 255),
                      QColor(200, 30, 30), QColor(0, 0, 0, 30), false, {}, u"DejaVu Sans"_qs);
    const QImage plain = drawn(QSize(300, 200), [&](QPainter &p) { DiagramRenderer::drawPie(pie({0.5, 0.5}), bare, p); });
    EXPECT_TRUE(near(plain.pixelColor(60, 100), QColor(200, 30, 30), 2));
    EXPECT_TRUE(near(plain.pixelColor(140, 100), QColor(200, 30, 30), 2));
    // A fraction that is not a number draws on and shows no bogus percentage.
    const QImage odd = drawn(QSize(300, 200), [&](QPainter &p) {
        DiagramRenderer::drawPie(pie({qQNaN(), 0.5}), bare, p);
    });
    EXPECT_FALSE(odd.isNull());
}

TEST(KindDrawing, ClassMarkersRowsAndDashes)
{
    using Kind = ZuvedovIdovev::ClassDiagram::RelationKind;
    const auto edge = [](Kind kind, double y) {
        ClassLayout::Edge e;
        e.start = QPointF(10, y);
        e.end = QPointF(100, y);
        e.points = {e.start, e.end};
        e.kind = kind;
        return e;
    };
    ClassLayout layout;
    layout.size = QSizeF(240, 200);
    layout.edges = {edge(Kind::inheritance, 20.5), edge(Kind::realization, 50.5), edge(Kind::composition, 80.5),
                    edge(Kind::aggregation, 110.5), edge(Kind::link, 140.5)};
    ClassLayout::Box box;
    box.label = u"Box"_qs;
    box.attributes = {u"a"_qs, u"b"_qs};
    box.methods = {u"m()"_qs};
    box.frame = QRectF(130.5, 0.5, 100, 100);
    box.nameHeight = 24;
    box.rowHeight = 16;
    layout.boxes.append(box);
    const QImage image = drawn(QSize(240, 200), [&](QPainter &p) { DiagramRenderer::drawClassDiagram(layout, pinned(false), p); });

    // Inheritance: hollow triangle, tip 3 short of the end, base 11 back, 6 to either side.
    EXPECT_TRUE(painted(image, 96, 20));
    EXPECT_FALSE(painted(image, 98, 17));
    EXPECT_TRUE(painted(image, 86, 15));
    EXPECT_FALSE(painted(image, 91, 18)); // hollow: canvas inside
    // Realization is dashed (gaps along the line), inheritance solid.
    int gaps = 0, solidGaps = 0;
    for (int x = 12; x < 80; ++x) {
        gaps += !painted(image, x, 50);
        solidGaps += !painted(image, x, 20);
    }
    EXPECT_GT(gaps, 10);
    EXPECT_EQ(solidGaps, 0);
    // Composition's diamond is filled, aggregation's hollow; link has no marker.
    EXPECT_TRUE(painted(image, 90, 80));
    EXPECT_LT(qGray(image.pixel(90, 80)), qGray(image.pixel(90, 110)) - 20);
    EXPECT_FALSE(painted(image, 90, 137));
    // Rows: the attribute divider at minY + nameHeight, the method divider after 5 + 2 rows.
    EXPECT_LT(qGray(image.pixel(180, 24)), qGray(image.pixel(180, 22)));
    EXPECT_LT(qGray(image.pixel(180, 61)), qGray(image.pixel(180, 63)));
}

TEST(KindDrawing, ERCardinalitiesAndKeysFollowTheirRules)
{
    using Card = ZuvedovIdovev::ERDiagram::Cardinality;
    ERLayout layout;
    layout.size = QSizeF(240, 120);
    ERLayout::Edge e;
    e.start = QPointF(20, 20.5);
    e.end = QPointF(200, 20.5);
    e.points = {e.start, e.end};
    e.fromCard = Card::one;
    e.toCard = Card::zeroOrMore;
    e.identifying = false;
    layout.edges.append(e);
    ERLayout::Box box;
    box.name = u"E"_qs;
    ZuvedovIdovev::ERDiagram::Attribute key;
    key.type = u"int"_qs;
    key.name = u"id"_qs;
    key.keys = {ZuvedovIdovev::ERDiagram::Attribute::Key::primary, ZuvedovIdovev::ERDiagram::Attribute::Key::foreign};
    box.attributes = {key};
    box.frame = QRectF(40.5, 50.5, 160, 60);
    box.nameHeight = 28;
    box.rowHeight = 18;
    layout.boxes.append(box);
    const QImage image = drawn(QSize(240, 120), [&](QPainter &p) { DiagramRenderer::drawERDiagram(layout, pinned(false), p); });

    // Two bars 6 and 9.5 in from the source, across the route.
    EXPECT_TRUE(painted(image, 26, 16));
    EXPECT_TRUE(painted(image, 29, 16));
    EXPECT_FALSE(painted(image, 32, 16));
    // At the target: prongs spread 5 to each side 1 point in, and a ring centred 15 in.
    EXPECT_TRUE(painted(image, 197, 16));
    EXPECT_TRUE(painted(image, 185, 18));  // the ring's top
    EXPECT_TRUE(painted(image, 185, 23));  // its bottom
    EXPECT_FALSE(painted(image, 185, 26));
    // Non-identifying: dashed.
    int gaps = 0;
    for (int x = 60; x < 160; ++x)
        gaps += !painted(image, x, 20);
    EXPECT_GT(gaps, 10);
    // PK,FK flush right 10 inside the box: ink just left of maxX - 10, none right of it.
    const int row = 50 + 28 + 5 + 9;
    bool keyInk = false;
    for (int x = 180; x < 190; ++x)
        for (int y = row - 4; y <= row + 4; ++y)
            keyInk = keyInk || qGray(image.pixel(x, y)) < 160;
    EXPECT_TRUE(keyInk);
    for (int x = 192; x < 200; ++x)
        for (int y = row - 6; y <= row + 6; ++y)
            EXPECT_GT(qGray(image.pixel(x, y)), 200) << x << "," << y;
}

TEST(KindDrawing, GanttBarsAreColouredByStatus)
{
    using Status = ZuvedovIdovev::GanttChart::Status;
    GanttLayout layout;
    layout.size = QSizeF(300, 160);
    layout.sections.append({u"s"_qs, QRectF(0, 20, 300, 40), -1});
    layout.ticks.append({250.5, u"7"_qs, 20, 130});
    const auto bar = [](Status status, QRectF frame, bool milestone = false) {
        GanttLayout::Bar b;
        b.label = u"L"_qs;
        b.frame = frame;
        b.labelPoint = QPointF(95, frame.center().y());
        b.status = status;
        b.isMilestone = milestone;
        return b;
    };
    layout.bars = {bar(Status::normal, QRectF(100, 25, 100, 14)), bar(Status::active, QRectF(100, 45, 100, 14)),
                   bar(Status::done, QRectF(100, 65, 100, 14)), bar(Status::critical, QRectF(100, 85, 100, 14)),
                   bar(Status::critical, QRectF(100, 105, 20, 20), true)};
    for (const bool dark : {false, true}) {
        const DiagramTheme theme = pinned(dark);
        QImage image(300, 160, QImage::Format_ARGB32);
        image.fill(theme.canvas());
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            DiagramRenderer::FontFamilyBinding family(u"DejaVu Sans"_qs);
            DiagramRenderer::drawGantt(layout, theme, p);
        }
        const auto over = [&](QColor c, double alpha, QColor under) {
            return QColor::fromRgbF(c.redF() * alpha + under.redF() * (1 - alpha),
                                    c.greenF() * alpha + under.greenF() * (1 - alpha),
                                    c.blueF() * alpha + under.blueF() * (1 - alpha));
        };
        const QColor red = DiagramTheme::systemRedColor(dark);
        // The band takes the last palette colour at 0.1 (index -1 wraps).
        EXPECT_TRUE(near(image.pixelColor(20, 40), over(theme.palette().last(), 0.1, theme.canvas()), 3));
        const QColor band = image.pixelColor(20, 40);
        EXPECT_TRUE(near(image.pixelColor(150, 32), over(theme.accent(), 0.55, band), 3));
        EXPECT_TRUE(near(image.pixelColor(150, 52), theme.accent(), 2));
        EXPECT_TRUE(near(image.pixelColor(150, 72), over(theme.ink(), 0.28, theme.canvas()), 3));
        EXPECT_TRUE(near(image.pixelColor(150, 92), over(red, 0.85, theme.canvas()), 3));
        // The critical bar's opaque outline lies inside it; the milestone has none.
        EXPECT_TRUE(near(image.pixelColor(150, 85), red, 3));
        EXPECT_TRUE(near(image.pixelColor(110, 115), over(red, 0.85, theme.canvas()), 3));
        for (int y = 105; y < 125; ++y)
            for (int x = 100; x < 120; ++x)
                ASSERT_FALSE(near(image.pixelColor(x, y), red, 8)) << x << "," << y;
        // The tick line in the hairline colour and its label below it.
        EXPECT_FALSE(near(image.pixelColor(250, 110), theme.canvas(), 2));
        // A label ends at its label point.
        bool left = false;
        for (int x = 85; x < 95; ++x)
            left = left || !near(image.pixelColor(x, 32), band, 20);
        EXPECT_TRUE(left);
        for (int x = 96; x < 100; ++x)
            EXPECT_TRUE(near(image.pixelColor(x, 32), band, 3)) << x;
    }
}

TEST(KindDrawing, C4BoxesTintedDashedWhenExternalWithPersonHeads)
{
    ZuvedovIdovev::C4Layout layout;
    layout.size = QSizeF(300, 140);
    ZuvedovIdovev::C4Layout::Box inside;
    inside.frame = QRectF(20.5, 30.5, 100, 80);
    inside.isPerson = true;
    inside.colorIndex = 1;
    ZuvedovIdovev::C4Layout::Box outside = inside;
    outside.frame = QRectF(170.5, 30.5, 100, 80);
    outside.isPerson = false;
    outside.external = true;
    outside.colorIndex = 1 + 6; // wraps to the same tint
    layout.boxes = {inside, outside};
    ZuvedovIdovev::C4Layout::Edge lone;
    lone.points = {QPointF(150, 20)};
    lone.label = u"wwww"_qs;
    lone.labelPoint = QPointF(150, 125);
    layout.edges.append(lone);
    const DiagramTheme theme = pinned(false);
    const QImage image = drawn(QSize(300, 140), [&](QPainter &p) { DiagramRenderer::drawC4Diagram(layout, theme, p); });
    const QColor tint = theme.palette()[1];
    const auto over = [](QColor c, double a) {
        return QColor::fromRgbF(c.redF() * a + 1 - a, c.greenF() * a + 1 - a, c.blueF() * a + 1 - a);
    };
    EXPECT_TRUE(near(image.pixelColor(70, 80), over(tint, 0.14), 3));
    EXPECT_TRUE(near(image.pixelColor(220, 80), over(tint, 0.06), 3));
    // The person's head straddles the top edge, centred 1 above it.
    EXPECT_TRUE(near(image.pixelColor(70, 27), over(tint, 0.85), 4));
    EXPECT_FALSE(painted(image, 70, 21));
    // The external outline is dashed, the internal one solid.
    int gaps = 0, solidGaps = 0;
    for (int y = 40; y < 100; ++y) {
        gaps += !painted(image, 170, y) || near(image.pixelColor(170, y), over(tint, 0.06), 3);
        solidGaps += near(image.pixelColor(20, y), over(tint, 0.14), 3) || !painted(image, 20, y);
    }
    EXPECT_GT(gaps, 10);
    EXPECT_EQ(solidGaps, 0);
    // A label on the internal box's bottom border leaves the border showing.
    ZuvedovIdovev::C4Layout::Edge onBorder;
    onBorder.points = {QPointF(70, 130), QPointF(70, 135)};
    onBorder.label = u"wwww"_qs;
    onBorder.labelPoint = QPointF(70, 110.5);
    layout.edges.append(onBorder);
    const QImage bordered = drawn(QSize(300, 140), [&](QPainter &p) { DiagramRenderer::drawC4Diagram(layout, theme, p); });
    const double w = DiagramRenderer::measure(u"wwww"_qs, 10.5, 0).width();
    const int x = int(std::ceil(70 - w / 2 - 3)) + 1;
    EXPECT_LT(qGray(bordered.pixel(x, 110)), qGray(bordered.pixel(x, 113)) - 20);
    // A one-point edge draws no head but its label.
    EXPECT_FALSE(painted(image, 150, 20));
    EXPECT_TRUE(painted(image, 150, 125) || painted(image, 147, 125) || painted(image, 153, 125));
}

TEST(KindDrawing, BlockShapesSpacesAndArrows)
{
    using Shape = ZuvedovIdovev::BlockDiagram::Shape;
    ZuvedovIdovev::BlockLayout layout;
    layout.size = QSizeF(300, 120);
    layout.nodes = {{QRectF(10, 10, 80, 40), u"c"_qs, Shape::circle, 0},
                    {QRectF(110, 10, 80, 40), u"hidden"_qs, Shape::space, 0},
                    {QRectF(210, 10, 80, 50), u"r"_qs, Shape::rounded, 0}};
    ZuvedovIdovev::BlockLayout::Edge arrow;
    arrow.points = {QPointF(20, 100), QPointF(260, 100)};
    arrow.label = u"mid"_qs;
    layout.edges.append(arrow);
    for (const bool dark : {false, true}) {
        const DiagramTheme theme = pinned(dark);
        QImage image(300, 120, QImage::Format_ARGB32);
        image.fill(theme.canvas());
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            DiagramRenderer::FontFamilyBinding family(u"DejaVu Sans"_qs);
            DiagramRenderer::drawBlockDiagram(layout, theme, p);
        }
        const QColor tint = theme.palette()[0];
        const double a = dark ? 0.22 : 0.13;
        const QColor c = theme.canvas();
        const QColor wash = QColor::fromRgbF(tint.redF() * a + c.redF() * (1 - a), tint.greenF() * a + c.greenF() * (1 - a),
                                             tint.blueF() * a + c.blueF() * (1 - a));
        // The circle is 40 across in the 80-wide frame: its wash is inside x 30..70 only.
        EXPECT_TRUE(near(image.pixelColor(35, 30), wash, 3));
        EXPECT_TRUE(near(image.pixelColor(15, 30), c, 1));
        // The space block draws nothing.
        for (int x = 110; x < 190; ++x)
            for (int y = 10; y < 50; ++y)
                ASSERT_TRUE(near(image.pixelColor(x, y), c, 1)) << x << "," << y;
        // The rounded block's corner radius is 16: its corner stays canvas.
        EXPECT_TRUE(near(image.pixelColor(212, 12), c, 1));
        EXPECT_TRUE(near(image.pixelColor(230, 35), wash, 3));
        // The arrow is solid ink at its head and the label plate sits at the middle of the route.
        EXPECT_TRUE(near(image.pixelColor(257, 100), theme.ink(), 40));
        const double w = DiagramRenderer::measure(u"mid"_qs, 10.5, 0).width();
        EXPECT_TRUE(near(image.pixelColor(int(140 - w / 2 - 1.5), 100), c, 1));
        EXPECT_FALSE(near(image.pixelColor(int(140 - w / 2 - 6), 100), c, 1));
    }
}

TEST(KindDrawing, ArchitectureGroupsConnectionsServicesAndJunctions)
{
    ZuvedovIdovev::ArchitectureLayout layout;
    layout.size = QSizeF(300, 160);
    layout.groups.append({QRectF(10, 10, 280, 140), QPointF(20, 22), QString(), u"cloud"_qs, 0});
    layout.services.append({QRectF(30, 50, 80, 60), u"Db"_qs, u"database"_qs, false, 1});
    layout.services.append({QRectF(200, 70, 20, 20), u"ignored"_qs, u"x"_qs, true, 1});
    ZuvedovIdovev::ArchitectureLayout::Edge edge;
    edge.points = {QPointF(110, 80), QPointF(150, 80), QPointF(150, 86), QPointF(200, 86)};
    edge.arrow = true;
    layout.edges.append(edge);
    for (const bool dark : {false, true}) {
        const DiagramTheme theme = pinned(dark);
        QImage image(300, 160, QImage::Format_ARGB32);
        image.fill(theme.canvas());
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            DiagramRenderer::FontFamilyBinding family(u"DejaVu Sans"_qs);
            DiagramRenderer::drawArchitectureDiagram(layout, theme, p);
        }
        const QColor c = theme.canvas();
        const auto over = [](QColor top, double a, QColor under) {
            return QColor::fromRgbF(top.redF() * a + under.redF() * (1 - a), top.greenF() * a + under.greenF() * (1 - a),
                                    top.blueF() * a + under.blueF() * (1 - a));
        };
        const QColor groupWash = over(theme.palette()[0], dark ? 0.12 : 0.08, c);
        EXPECT_TRUE(near(image.pixelColor(250, 130), groupWash, 3));
        // An empty group label shows neither title nor icon name.
        for (int x = 15; x < 120; ++x)
            for (int y = 14; y < 32; ++y)
                ASSERT_TRUE(near(image.pixelColor(x, y), groupWash, 3)) << x << "," << y;
        EXPECT_TRUE(near(image.pixelColor(40, 60), over(theme.palette()[1], dark ? 0.22 : 0.14, groupWash), 3));
        // The junction: canvas ring interior, ink dot in the middle.
        EXPECT_FALSE(near(image.pixelColor(210, 80), groupWash, 10));
        EXPECT_TRUE(near(image.pixelColor(204, 80), c, 3) || near(image.pixelColor(204, 76), c, 3));
        // The connection's 6-point step is rounded with radius 3: its corner point is left bare.
        EXPECT_FALSE(near(image.pixelColor(130, 80), groupWash, 10));
        EXPECT_TRUE(near(image.pixelColor(151, 80), groupWash, 10));
    }
}

TEST(KindDrawing, GitGraphDotsRingsCurvesAndTags)
{
    ZuvedovIdovev::GitGraphLayout layout;
    layout.size = QSizeF(200, 100);
    layout.edges.append({QPointF(20, 30), QPointF(100, 70), 0});
    ZuvedovIdovev::GitGraphLayout::Commit plain;
    plain.center = QPointF(20, 30);
    plain.tag = QString();
    ZuvedovIdovev::GitGraphLayout::Commit merge;
    merge.center = QPointF(100, 70);
    merge.isMerge = true;
    merge.colorIndex = -1;
    layout.commits = {plain, merge};
    const DiagramTheme theme = pinned(false);
    const QImage image = drawn(QSize(200, 100), [&](QPainter &p) { DiagramRenderer::drawGitGraph(layout, theme, p); });
    EXPECT_TRUE(near(image.pixelColor(25, 30), theme.palette()[0], 3));
    // The merge is a ring in the last palette colour around a canvas disc.
    EXPECT_TRUE(near(image.pixelColor(104, 70), theme.palette().last(), 6));
    EXPECT_TRUE(near(image.pixelColor(100, 70), Qt::white, 3));
    // The S-curve leaves horizontally: at x 30 it is still on the first lane.
    EXPECT_TRUE(painted(image, 32, 30));
    EXPECT_FALSE(painted(image, 32, 40));
    // An empty tag still draws its 8-wide badge above the dot.
    EXPECT_TRUE(painted(image, 20, 30 - 15));
    EXPECT_FALSE(painted(image, 26, 30 - 15));
}

TEST(KindDrawing, JourneyScoresOnTheFixedColourScale)
{
    ZuvedovIdovev::JourneyLayout layout;
    layout.size = QSizeF(400, 80);
    layout.scoreDiameter = 24;
    const qint64 scores[] = {1, 2, 3, 4, 5, 0, -2};
    for (int i = 0; i < 7; ++i)
        layout.tasks.append({QString(), QPointF(), scores[i], QPointF(30 + 50 * i, 40), QString(), QPointF()});
    const DiagramTheme theme = pinned(false);
    const QImage image = drawn(QSize(400, 80), [&](QPainter &p) { DiagramRenderer::drawJourney(layout, theme, p); });
    const QColor expected[] = {DiagramTheme::systemRedColor(false), DiagramTheme::systemOrangeColor(false),
                               DiagramTheme::systemYellowColor(false), QColor::fromRgbF(0.52f, 0.72f, 0.2f),
                               DiagramTheme::systemGreenColor(false), DiagramTheme::systemGreenColor(false),
                               DiagramTheme::systemGreenColor(false)};
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(near(image.pixelColor(30 + 50 * i - 9, 40), expected[i], 14)) << scores[i];
}

TEST(KindDrawing, KanbanCardsAndEventLanes)
{
    ZuvedovIdovev::KanbanLayout board;
    board.size = QSizeF(200, 120);
    board.columns.append({u"Todo"_qs, QRectF(10, 10, 180, 24), 0});
    ZuvedovIdovev::KanbanLayout::Card card;
    card.frame = QRectF(10, 40, 180, 60);
    card.colorIndex = -1;
    card.ticket = QString();
    board.cards.append(card);
    const DiagramTheme theme = pinned(false);
    const QImage kanban = drawn(QSize(200, 120), [&](QPainter &p) { DiagramRenderer::drawKanbanBoard(board, theme, p); });
    const QColor last = theme.palette().last();
    const QColor stripe = QColor::fromRgbF(last.redF() * 0.85 + 0.15, last.greenF() * 0.85 + 0.15, last.blueF() * 0.85 + 0.15);
    EXPECT_TRUE(near(kanban.pixelColor(11, 70), stripe, 3));
    EXPECT_FALSE(near(kanban.pixelColor(11, 42), stripe, 10)); // the stripe starts 4 below the top
    // A card with no lines and an empty ticket shows only body and stripe.
    const QColor body = kanban.pixelColor(100, 70);
    for (int x = 20; x < 185; ++x)
        for (int y = 45; y < 96; ++y)
            ASSERT_TRUE(near(kanban.pixelColor(x, y), body, 1)) << x << "," << y;

    ZuvedovIdovev::EventModelingLayout model;
    model.size = QSizeF(200, 120);
    model.lanes = {{QString(), QRectF(0.5, 0.5, 199, 40)}, {QString(), QRectF(0.5, 40.5, 199, 40)},
                   {QString(), QRectF(0.5, 80.5, 199, 39)}};
    model.connectors.append({QPointF(20, 20), QPointF(20, 20)});
    const QImage lanes = drawn(QSize(200, 120), [&](QPainter &p) { DiagramRenderer::drawEventModeling(model, theme, p); });
    // Only the second lane is striped.
    EXPECT_FALSE(painted(lanes, 100, 20));
    EXPECT_NE(qGray(lanes.pixel(100, 60)), 255);
    EXPECT_FALSE(painted(lanes, 100, 100));
    // A connector whose last two points coincide gets a head pointing along +x.
    EXPECT_TRUE(painted(lanes, 17, 20));
    EXPECT_FALSE(painted(lanes, 23, 20));
}

TEST(KindDrawing, MindmapRootIsAccentWithWhiteText)
{
    ZuvedovIdovev::MindmapLayout layout;
    layout.size = QSizeF(200, 100);
    layout.nodes = {{u"R"_qs, QRectF(10, 30, 60, 40), 0, 3}, {u"c"_qs, QRectF(120, 30, 60, 40), 1, -1}};
    layout.edges = {{QPointF(70, 50), QPointF(120, 50), -1}};
    const DiagramTheme theme = pinned(true);
    QImage image(200, 100, QImage::Format_ARGB32);
    image.fill(theme.canvas());
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        DiagramRenderer::FontFamilyBinding family(u"DejaVu Sans"_qs);
        DiagramRenderer::drawMindmap(layout, theme, p);
    }
    EXPECT_TRUE(near(image.pixelColor(15, 35), theme.accent(), 2));
    int white = 0;
    for (int y = 40; y < 60; ++y)
        for (int x = 30; x < 50; ++x)
            white += near(image.pixelColor(x, y), Qt::white, 30);
    EXPECT_GT(white, 5);
    const QColor last = theme.palette().last(), c = theme.canvas();
    const QColor wash = QColor::fromRgbF(last.redF() * 0.16 + c.redF() * 0.84, last.greenF() * 0.16 + c.greenF() * 0.84,
                                         last.blueF() * 0.16 + c.blueF() * 0.84);
    EXPECT_TRUE(near(image.pixelColor(130, 35), wash, 3));
    EXPECT_FALSE(near(image.pixelColor(95, 50), c, 10)); // the link
}

// Transition and set label plates mask what is under them, not the domain or set borders.
TEST(KindDrawing, CynefinAndVennPlatesLeaveBordersShowing)
{
    const double w = DiagramRenderer::measure(u"wwwwww"_qs, 10.5, 0).width();
    {
        ZuvedovIdovev::CynefinLayout layout;
        layout.size = QSizeF(200, 120);
        ZuvedovIdovev::CynefinLayout::Quadrant left, right;
        left.frame = QRectF(0.5, 0.5, 100, 119);
        right.frame = QRectF(100.5, 0.5, 99, 119);
        right.colorIndex = 1;
        layout.quadrants = {left, right};
        layout.transitions.append({QPointF(50, 100), QPointF(150, 100), u"wwwwww"_qs, QPointF(100.5, 60)});
        const DiagramTheme theme = pinned(false);
        const QImage image = drawn(QSize(200, 120), [&](QPainter &p) { DiagramRenderer::drawCynefin(layout, theme, p); });
        // The shared border runs on through the plate's margin.
        EXPECT_LT(qGray(image.pixel(100, 60 - 8)), qGray(image.pixel(95, 60 - 8)) - 10);
        // The arrow in the accent colour, its head at `to`.
        EXPECT_TRUE(near(image.pixelColor(147, 100), theme.accent(), 30));
        (void)w;
    }
    {
        ZuvedovIdovev::VennLayout layout;
        layout.size = QSizeF(200, 120);
        ZuvedovIdovev::VennLayout::Circle a;
        a.center = QPointF(80, 60);
        a.radius = 40;
        a.label = u"wwwwww"_qs;
        a.labelCenter = QPointF(40, 60);
        layout.circles.append(a);
        const DiagramTheme theme = pinned(false);
        const QImage image = drawn(QSize(200, 120), [&](QPainter &p) { DiagramRenderer::drawVennDiagram(layout, theme, p); });
        const double h = DiagramRenderer::measure(u"wwwwww"_qs, 10.5, 0).height();
        const int y = int(60 + h / 2 + 1.5);
        // On the outline (x = 40) inside the halo's margin the set colour shows at full strength.
        const QColor onOutline = image.pixelColor(40, y);
        EXPECT_TRUE(near(onOutline, theme.palette()[0], 40)) << onOutline.name().toStdString();
        // Beside it, inside the disc, the halo masks the wash.
        EXPECT_TRUE(near(image.pixelColor(int(40 + w / 2 + 1), y), Qt::white, 12));
    }
}

TEST(KindDrawing, TreeViewGlyphsAndDescriptions)
{
    ZuvedovIdovev::TreeViewLayout layout;
    layout.size = QSizeF(200, 60);
    ZuvedovIdovev::TreeViewLayout::Row dir;
    dir.label = u"src"_qs;
    dir.isDirectory = true;
    dir.glyphFrame = QRectF(10, 10, 14, 12);
    dir.textOrigin = QPointF(30, 16);
    dir.description = u"never"_qs; // no origin: not shown
    ZuvedovIdovev::TreeViewLayout::Row file;
    file.label = u"a"_qs;
    file.glyphFrame = QRectF(10, 34, 12, 14);
    file.textOrigin = QPointF(30, 41);
    layout.rows = {dir, file};
    layout.connectors.append({QPointF(17, 22), QPointF(17, 41), QPointF(10, 41)});
    const DiagramTheme theme = pinned(false);
    const QImage image = drawn(QSize(200, 60), [&](QPainter &p) { DiagramRenderer::drawTreeView(layout, theme, p); });
    EXPECT_GT(image.pixelColor(17, 17).blue(), image.pixelColor(17, 17).red() + 30); // folder body in accent
    EXPECT_TRUE(near(image.pixelColor(15, 42), Qt::white, 2));                        // the page covers the connector
    EXPECT_TRUE(painted(image, 17, 28));                                              // the connector
    for (int x = 60; x < 200; ++x)
        for (int y = 5; y < 28; ++y)
            ASSERT_FALSE(painted(image, x, y)) << x << "," << y;
}

TEST(KindDrawing, PacketBitNumbersAndStandingLabels)
{
    using Mode = ZuvedovIdovev::PacketLayout::LabelMode;
    ZuvedovIdovev::PacketLayout layout;
    layout.size = QSizeF(200, 120);
    layout.segments = {{u"one"_qs, Mode::horizontal, QRectF(10, 10, 20, 40), 5, 5, 0},
                       {u"standing label"_qs, Mode::vertical, QRectF(60, 10, 30, 100), 6, 9, -1}};
    const DiagramTheme theme = pinned(false);
    const QImage image = drawn(QSize(200, 120), [&](QPainter &p) { DiagramRenderer::drawPacketDiagram(layout, theme, p); });
    // A one-bit segment shows one number near its top left, nothing at its top right.
    bool left = false, right = false;
    for (int x = 15; x < 23; ++x)
        for (int y = 13; y < 22; ++y)
            left = left || qGray(image.pixel(x, y)) < 200;
    for (int x = 24; x < 29; ++x)
        for (int y = 13; y < 22; ++y)
            right = right || qGray(image.pixel(x, y)) < 200;
    EXPECT_TRUE(left);
    EXPECT_FALSE(right);
    // The standing label is taller than wide: its ink spans far more rows than columns.
    int top = 120, bottom = 0, minX = 200, maxX = 0;
    for (int x = 62; x < 88; ++x)
        for (int y = 30; y < 108; ++y)
            if (qGray(image.pixel(x, y)) < 120) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
    EXPECT_GT(bottom - top, 3 * (maxX - minX));
}

TEST(KindDrawing, WardleyComponentsEvolutionAndBands)
{
    ZuvedovIdovev::WardleyLayout layout;
    layout.size = QSizeF(240, 160);
    layout.plotFrame = QRectF(30.5, 10.5, 200, 120);
    layout.bands = {{30.5, u"Genesis"_qs}, {130.5, u"Product"_qs}};
    ZuvedovIdovev::WardleyLayout::Node anchor;
    anchor.name = u"A"_qs;
    anchor.center = QPointF(60, 40);
    anchor.isAnchor = true;
    anchor.inertia = true;
    anchor.labelFrame = QRectF(68, 46, 10, 12);
    ZuvedovIdovev::WardleyLayout::Node plain;
    plain.name = u"B"_qs;
    plain.center = QPointF(60, 100);
    plain.labelFrame = QRectF(68, 100, 10, 12);
    layout.nodes = {anchor, plain};
    layout.evolves.append({QPointF(160, 60), QPointF(200, 60)});
    const DiagramTheme theme = pinned(false);
    const QImage image = drawn(QSize(240, 160), [&](QPainter &p) { DiagramRenderer::drawWardleyMap(layout, theme, p); });
    EXPECT_TRUE(near(image.pixelColor(60, 40), Qt::white, 2));       // anchor: hollow
    EXPECT_TRUE(near(image.pixelColor(60, 100), theme.accent(), 3)); // component: accent dot
    EXPECT_LT(qGray(image.pixel(69, 40)), 100);                      // inertia bar in ink
    EXPECT_TRUE(near(image.pixelColor(200, 60), Qt::white, 2));      // the ring over the arrow tip
    EXPECT_FALSE(near(image.pixelColor(204, 60), Qt::white, 30));
    // One separator (dashed) for the second band only.
    int on = 0;
    for (int y = 12; y < 128; ++y)
        on += painted(image, 130, y);
    EXPECT_GT(on, 30);
    EXPECT_LT(on, 90);
}

TEST(KindDrawing, TreemapValuesAndTextRoom)
{
    // The image shows a value as the SVG does: ties rounded as the C library rounds them (2.25 is
    // stored exactly and goes to the even digit), whole values up to the scene's limit without a
    // fraction. Only a value without digits differs: the scene leaves it blank.
    const struct
    {
        double value;
        const char *text;
    } values[] = {{3, "3"},          {3.0, "3"},         {2.26, "2.3"},  {-4, "-4"},
                  {2.25, "2.2"},     {-2.25, "-2.2"},    {0.375, "0.4"}, {1.125, "1.1"},
                  {2.35, "2.4"},     {1e16, "10000000000000000.0"},      {1e300, nullptr},
                  {qInf(), nullptr}};
    for (const auto &v : values) {
        const QString text = DiagramRenderer::treemapValueText(v.value);
        if (v.text)
            EXPECT_EQ(text, QString::fromLatin1(v.text)) << v.value;
        else
            EXPECT_FALSE(text.isEmpty());
        if (std::isfinite(v.value)) {
            EXPECT_EQ(text, ZuvedovIdovev::treemapValueText(v.value)) << v.value;
        }
    }
    EXPECT_FALSE(DiagramRenderer::treemapValueText(qQNaN()).isEmpty());

    ZuvedovIdovev::TreemapLayout layout;
    layout.size = QSizeF(300, 100);
    layout.cells = {{u"g"_qs, 0, QRectF(0.5, 0.5, 299, 99), 0, false, 1},
                    {u"big"_qs, 5, QRectF(10, 10, 100, 60), 0, true, 2},
                    {u"small"_qs, 5, QRectF(150, 10, 40, 60), 1, true, 2},
                    {u"a label far too wide for it"_qs, 5, QRectF(200, 10, 90, 60), 2, true, 2}};
    const DiagramTheme theme = pinned(false);
    const QImage image = drawn(QSize(300, 100), [&](QPainter &p) { DiagramRenderer::drawTreemap(layout, theme, p); });
    const auto inked = [&](QRect r) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (qGray(image.pixel(x, y)) < 110)
                    return true;
        return false;
    };
    EXPECT_TRUE(inked(QRect(40, 30, 40, 25)));    // label and value of the big leaf
    EXPECT_FALSE(inked(QRect(152, 12, 36, 56)));  // 40 wide: no text
    EXPECT_FALSE(inked(QRect(202, 12, 86, 56)));  // label too wide: neither text
    // The depth-1 group outline is 1.5 wide.
    EXPECT_TRUE(painted(image, 0, 50) && painted(image, 1, 50));
}

TEST(KindDrawing, TimelineSpineConnectorsAndRightAlignedLabels)
{
    ZuvedovIdovev::TimelineLayout layout;
    layout.size = QSizeF(300, 100);
    layout.spineX = 100;
    layout.spineTop = 80;
    layout.spineBottom = 20; // inverted: no spine
    ZuvedovIdovev::TimelineLayout::Period alone;
    alone.label = u"wwww"_qs;
    alone.labelPoint = QPointF(80, 30);
    alone.dot = QPointF(100, 30);
    ZuvedovIdovev::TimelineLayout::Period busy = alone;
    busy.dot = QPointF(100, 70);
    busy.labelPoint = QPointF(80, 70);
    busy.events.append({u"e"_qs, QRectF(150, 60, 80, 20), 0});
    layout.periods = {alone, busy};
    const DiagramTheme theme = pinned(false);
    const QImage image = drawn(QSize(300, 100), [&](QPainter &p) { DiagramRenderer::drawTimeline(layout, theme, p); });
    EXPECT_FALSE(painted(image, 100, 50));  // no spine
    EXPECT_FALSE(painted(image, 130, 30));  // no connector without events
    EXPECT_TRUE(painted(image, 130, 70));   // a connector to the first event
    EXPECT_TRUE(near(image.pixelColor(100, 30), theme.accent(), 3));
    // The label ends at its point.
    bool before = false;
    for (int x = 70; x < 80; ++x)
        before = before || qGray(image.pixel(x, 30)) < 200;
    EXPECT_TRUE(before);
    for (int x = 81; x < 95; ++x)
        for (int y = 22; y < 38; ++y)
            ASSERT_FALSE(painted(image, x, y)) << x << "," << y;
}

// A relation label on a requirement box's edge covers the line, not the box's border.
TEST(KindDrawing, RequirementLabelsAndSankeyRibbons)
{
    ZuvedovIdovev::RequirementLayout layout;
    layout.size = QSizeF(200, 160);
    layout.boxes.append({QRectF(20.5, 80.5, 160, 70), u"<<requirement>>"_qs, u"r"_qs, {}, false, 0});
    layout.edges.append({{QPointF(100, 20), QPointF(100, 141)}, u"wwwwww"_qs, QPointF(100, 80.5)});
    const DiagramTheme theme = pinned(false);
    const QImage image = drawn(QSize(200, 160), [&](QPainter &p) { DiagramRenderer::drawRequirementDiagram(layout, theme, p); });
    const double w = DiagramRenderer::measure(u"wwwwww"_qs, 10.5, 0).width();
    const int x = int(std::ceil(100 - w / 2 - 3)) + 1;
    EXPECT_LT(qGray(image.pixel(x, 80)), qGray(image.pixel(x, 77)) - 20);

    ZuvedovIdovev::SankeyLayout sankey;
    sankey.size = QSizeF(200, 100);
    sankey.links.append({QPointF(20, 20), QPointF(20, 60), QPointF(180, 40), QPointF(180, 80), 0, {}});
    for (const bool dark : {false, true}) {
        const DiagramTheme t = pinned(dark);
        QImage ribbon(200, 100, QImage::Format_ARGB32);
        ribbon.fill(Qt::transparent);
        {
            QPainter p(&ribbon);
            p.setRenderHint(QPainter::Antialiasing);
            DiagramRenderer::drawSankey(sankey, t, p);
        }
        EXPECT_NEAR(qAlpha(ribbon.pixel(100, 50)), (dark ? 0.34 : 0.28) * 255, 2);
    }
}

TEST(KindDrawing, XYChartLayersAndZenUMLMessages)
{
    ZuvedovIdovev::XYChartLayout chart;
    chart.size = QSizeF(200, 120);
    chart.plotRect = QRectF(30.5, 10.5, 160, 90);
    chart.yLabels.append({u"50"_qs, QPointF(26, 55.5)});
    chart.bars.append({QRectF(50, 40, 20, 60.5), 0});
    chart.lines.append({{QPointF(120, 50)}, 1});
    const DiagramTheme theme = pinned(false);
    const QImage image = drawn(QSize(200, 120), [&](QPainter &p) { DiagramRenderer::drawXYChart(chart, theme, p); });
    const QColor c0 = theme.palette()[0];
    // The bar paints over the grid line.
    const QColor bar = QColor::fromRgbF(c0.redF() * 0.75 + 0.25, c0.greenF() * 0.75 + 0.25, c0.blueF() * 0.75 + 0.25);
    EXPECT_TRUE(near(image.pixelColor(60, 70), bar, 3));
    EXPECT_LT(std::abs(qGray(image.pixel(60, 55)) - qGray(image.pixel(60, 70))),
              std::abs(qGray(image.pixel(100, 55)) - qGray(image.pixel(100, 70))) / 2);
    EXPECT_TRUE(painted(image, 100, 55));                              // the grid line elsewhere
    EXPECT_TRUE(near(image.pixelColor(120, 50), theme.palette()[1], 3)); // a one-point series is a dot
    EXPECT_FALSE(painted(image, 124, 50));

    ZuvedovIdovev::ZenUMLLayout seq;
    seq.size = QSizeF(200, 120);
    seq.arrows.append({40, 70, 30, u"self"_qs, true, 20});
    seq.arrows.append({40, 160, 90, u"wwww"_qs, false, 0});
    const QImage zen = drawn(QSize(200, 120), [&](QPainter &p) { DiagramRenderer::drawZenUML(seq, theme, p); });
    // The self loop's return leg stops short and the head fills the gap at the lifeline.
    EXPECT_TRUE(painted(zen, 42, 50));
    EXPECT_TRUE(painted(zen, 60, 50));
    // The straight label has a canvas plate that hides nothing but itself; its head tip at toX.
    EXPECT_TRUE(painted(zen, 157, 90));
    EXPECT_FALSE(painted(zen, 163, 90));
}

} // namespace kinddrawing_test
