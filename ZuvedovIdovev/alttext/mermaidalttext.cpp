#include "ZuvedovIdovev/alttext/mermaidalttext.h"

#include "ZuvedovIdovev/model/architecturediagram.h"
#include "ZuvedovIdovev/model/blockdiagram.h"
#include "ZuvedovIdovev/model/c4diagram.h"
#include "ZuvedovIdovev/model/classdiagram.h"
#include "ZuvedovIdovev/model/cynefindiagram.h"
#include "ZuvedovIdovev/model/erdiagram.h"
#include "ZuvedovIdovev/model/eventmodelingdiagram.h"
#include "ZuvedovIdovev/model/flowchart.h"
#include "ZuvedovIdovev/model/ganttchart.h"
#include "ZuvedovIdovev/model/gitgraph.h"
#include "ZuvedovIdovev/model/ishikawadiagram.h"
#include "ZuvedovIdovev/model/kanbanboard.h"
#include "ZuvedovIdovev/model/mindmap.h"
#include "ZuvedovIdovev/model/packetdiagram.h"
#include "ZuvedovIdovev/model/piechart.h"
#include "ZuvedovIdovev/model/quadrantchart.h"
#include "ZuvedovIdovev/model/radarchart.h"
#include "ZuvedovIdovev/model/requirementdiagram.h"
#include "ZuvedovIdovev/model/sankeydiagram.h"
#include "ZuvedovIdovev/model/sequencediagram.h"
#include "ZuvedovIdovev/model/statediagram.h"
#include "ZuvedovIdovev/model/swimlanediagram.h"
#include "ZuvedovIdovev/model/timeline.h"
#include "ZuvedovIdovev/model/treemap.h"
#include "ZuvedovIdovev/model/treeviewdiagram.h"
#include "ZuvedovIdovev/model/userjourney.h"
#include "ZuvedovIdovev/model/venndiagram.h"
#include "ZuvedovIdovev/model/wardleymap.h"
#include "ZuvedovIdovev/model/xychart.h"
#include "ZuvedovIdovev/model/zenuml.h"
#include "ZuvedovIdovev/parse/mermaidparser.h"
#include "ZuvedovIdovev/text/diagramtext.h"

#include <QtCore/QSet>

#include <cmath>
#include <limits>
#include <vector>

namespace ZuvedovIdovev::MermaidAltText {

namespace {

using Kind = MermaidDiagram::Kind;

QString number(qint64 n)
{
    return QString::number(n);
}

template<typename List, typename Name>
QList<QString> names(const List &items, Name name)
{
    QList<QString> result;
    result.reserve(items.size());
    for (const auto &item : items)
        result.append(name(item));
    return result;
}

// The whole-number percentage of one slice, halves away from zero. A share that is not a
// finite number within range (only infinite or extreme values give one) still yields a number.
qint64 percentage(double value, double total)
{
    if (!(total > 0))
        return 0;
    const double share = std::round(value / total * 100);
    if (std::isnan(share))
        return 0;
    constexpr double limit = 9223372036854775807.0; // 2^63, the first value out of range
    if (share >= limit)
        return std::numeric_limits<qint64>::max();
    if (share < -limit)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(share);
}

QString pieSlices(const PieChart &chart)
{
    double total = 0;
    for (const PieChart::Slice &slice : chart.slices)
        total += slice.value;
    QStringList pieces;
    for (qsizetype i = 0; i < chart.slices.size() && i < 4; ++i) {
        const PieChart::Slice &slice = chart.slices.at(i);
        pieces.append(slice.label + u' ' + number(percentage(slice.value, total)) + u" percent");
    }
    QString result = pieces.join(u", ");
    if (chart.slices.size() > 4)
        result += u", and " + number(chart.slices.size() - 4) + u" more";
    return result;
}

QString flowchartSummary(const Flowchart &chart)
{
    qint64 visible = 0;
    for (const Flowchart::Edge &edge : chart.edges) {
        if (!edge.invisible)
            ++visible;
    }
    if (!chart.nodes.isEmpty()) {
        return u"Flowchart with " + countPhrase(chart.nodes.size(), u"node") + u" and "
            + countPhrase(visible, u"connection") + u": "
            + listPhrase(names(chart.nodes, [](const auto &n) { return n.label; })) + u'.';
    }
    if (chart.subgraphs.isEmpty())
        return u"Empty flowchart."_qs;
    QString text = u"Flowchart with no nodes, only "
        + countPhrase(chart.subgraphs.size(), u"empty group");
    if (visible > 0)
        text += u" and " + countPhrase(visible, u"connection");
    return text + u": " + listPhrase(names(chart.subgraphs, [](const auto &s) { return s.label; }))
        + u'.';
}

QString label(const auto &item)
{
    return item.label;
}

QString sequenceSummary(const SequenceDiagram &m)
{
    return u"Sequence diagram: " + countPhrase(m.messages.size(), u"message") + u" between "
        + listPhrase(names(m.participants, [](const auto &p) { return label(p); })) + u'.';
}

QString pieSummary(const PieChart &m)
{
    return u"Pie chart" + titledPhrase(m.title) + u" with " + countPhrase(m.slices.size(), u"slice")
        + u": " + pieSlices(m) + u'.';
}

QString classSummary(const ClassDiagram &m)
{
    return u"Class diagram with " + countPhrase(m.classes.size(), u"class", u"classes") + u" and "
        + countPhrase(m.relations.size(), u"relation") + u": "
        + listPhrase(names(m.classes, [](const auto &c) { return c.label(); })) + u'.';
}

QString erSummary(const ERDiagram &m)
{
    return u"Entity-relationship diagram with "
        + countPhrase(m.entities.size(), u"entity", u"entities") + u" and "
        + countPhrase(m.relations.size(), u"relation") + u": "
        + listPhrase(names(m.entities, [](const auto &e) { return e.name; })) + u'.';
}

QString stateSummary(const StateDiagram &m)
{
    return u"State diagram with " + countPhrase(m.nodes.size(), u"state") + u" and "
        + countPhrase(m.edges.size(), u"transition") + u": "
        + listPhrase(names(m.nodes, [](const auto &n) { return label(n); })) + u'.';
}

QString timelineSummary(const Timeline &m)
{
    QString text = u"Timeline" + titledPhrase(m.title) + u" with "
        + countPhrase(m.periods.size(), u"period");
    if (!m.sections.isEmpty())
        text += u" across sections " + listPhrase(m.sections);
    return text + u'.';
}

QString mindmapSummary(const Mindmap &m)
{
    return u"Mind map rooted at " + quoted(m.root.label) + u" with "
        + countPhrase(m.root.children.size(), u"main branch", u"main branches") + u": "
        + listPhrase(names(m.root.children, [](const auto &n) { return label(n); })) + u'.';
}

QString journeySummary(const UserJourney &m)
{
    return u"User journey" + titledPhrase(m.title) + u" with "
        + countPhrase(m.tasks.size(), u"step") + u" across " + countPhrase(m.sections.size(), u"section") + u": " + listPhrase(m.sections)
        + u'.';
}

QString quadrantSummary(const QuadrantChart &m)
{
    return u"Quadrant chart" + titledPhrase(m.title) + u" plotting "
        + countPhrase(m.points.size(), u"item") + u": "
        + listPhrase(names(m.points, [](const auto &p) { return label(p); })) + u'.';
}

QString packetSummary(const PacketDiagram &m)
{
    return u"Packet diagram" + titledPhrase(m.title) + u" with "
        + countPhrase(m.fields.size(), u"field") + u": "
        + listPhrase(names(m.fields, [](const auto &f) { return label(f); })) + u'.';
}

QString xychartSummary(const XYChart &m)
{
    return u"XY chart" + titledPhrase(m.title) + u" with "
        + countPhrase(m.series.size(), u"series", u"series") + u" over "
        + countPhrase(m.categories.size(), u"category", u"categories") + u'.';
}

QString kanbanSummary(const KanbanBoard &m)
{
    qint64 cards = 0;
    for (const KanbanBoard::Column &column : m.columns)
        cards += column.cards.size();
    return u"Kanban board with " + countPhrase(cards, u"card") + u" across "
        + countPhrase(m.columns.size(), u"column") + u": "
        + listPhrase(names(m.columns, [](const auto &c) { return c.title; })) + u'.';
}

QString radarSummary(const RadarChart &m)
{
    return u"Radar chart" + titledPhrase(m.title) + u" with "
        + countPhrase(m.curves.size(), u"curve") + u" over " + countPhrase(m.axes.size(), u"axis", u"axes") + u": "
        + listPhrase(names(m.axes, [](const auto &a) { return label(a); })) + u'.';
}

QString treemapSummary(const Treemap &m)
{
    return u"Treemap rooted at " + quoted(m.root.label) + u" with "
        + countPhrase(m.root.children.size(), u"top-level group") + u": "
        + listPhrase(names(m.root.children, [](const auto &n) { return label(n); })) + u'.';
}

QString vennSummary(const VennDiagram &m)
{
    QString text = u"Venn diagram of " + countPhrase(m.sets.size(), u"set") + u": "
        + listPhrase(names(m.sets, [](const auto &s) { return s.label.value_or(s.id); }));
    if (!m.overlaps.isEmpty())
        text += u", with " + countPhrase(m.overlaps.size(), u"labeled overlap");
    return text + u'.';
}

QString gitGraphSummary(const GitGraph &m)
{
    return u"Git graph with " + countPhrase(m.commits.size(), u"commit") + u" on "
        + countPhrase(m.branches.size(), u"branch", u"branches") + u": " + listPhrase(m.branches)
        + u'.';
}

QString sankeySummary(const SankeyDiagram &m)
{
    return u"Sankey diagram with " + countPhrase(m.nodes.size(), u"node") + u" and "
        + countPhrase(m.links.size(), u"flow") + u": " + listPhrase(m.nodes) + u'.';
}

QString ganttSummary(const GanttChart &m)
{
    return u"Gantt chart" + titledPhrase(m.title) + u" with " + countPhrase(m.tasks.size(), u"task")
        + u" across " + countPhrase(m.sections.size(), u"section") + u": " + listPhrase(m.sections)
        + u'.';
}

QString treeViewSummary(const TreeViewDiagram &m)
{
    // Walked with a stack of its own, so no depth of nesting can exhaust the call stack.
    qint64 entries = 0;
    std::vector<const TreeViewNode *> pending;
    for (const TreeViewNode &root : m.roots)
        pending.push_back(&root);
    while (!pending.empty()) {
        const TreeViewNode *node = pending.back();
        pending.pop_back();
        ++entries;
        for (const TreeViewNode &child : node->children)
            pending.push_back(&child);
    }
    return u"Tree view with " + countPhrase(entries, u"entry", u"entries") + u": "
        + listPhrase(names(m.roots, [](const auto &n) { return label(n); })) + u'.';
}

QString cynefinSummary(const CynefinDiagram &m)
{
    qint64 items = 0;
    for (const QList<QString> &texts : m.items)
        items += texts.size();
    return u"Cynefin framework diagram with " + countPhrase(items, u"item") + u" across "
        + countPhrase(m.items.size(), u"domain") + u" and "
        + countPhrase(m.transitions.size(), u"transition") + u'.';
}

QString wardleySummary(const WardleyMap &m)
{
    return u"Wardley map" + titledPhrase(m.title) + u" with "
        + countPhrase(m.components.size(), u"component") + u" and "
        + countPhrase(m.links.size(), u"dependency", u"dependencies") + u": "
        + listPhrase(names(m.components, [](const auto &c) { return c.name; })) + u'.';
}

QString ishikawaSummary(const IshikawaDiagram &m)
{
    return u"Fishbone diagram for " + quoted(m.problem) + u" with "
        + countPhrase(m.causes.size(), u"major cause") + u": "
        + listPhrase(names(m.causes, [](const auto &c) { return label(c); })) + u'.';
}

QString eventModelingSummary(const EventModelingDiagram &m)
{
    QSet<int> lanes;
    for (const EventModelingDiagram::Frame &frame : m.frames)
        lanes.insert(static_cast<int>(frame.kind));
    return u"Event model with " + countPhrase(m.frames.size(), u"frame") + u" across "
        + countPhrase(lanes.size(), u"lane") + u": "
        + listPhrase(names(m.frames, [](const auto &f) { return f.entity; })) + u'.';
}

QString swimlaneSummary(const SwimlaneDiagram &m)
{
    return u"Swimlane diagram with " + countPhrase(m.nodes.size(), u"step") + u" across "
        + countPhrase(m.lanes.size(), u"lane") + u": "
        + listPhrase(names(m.lanes, [](const auto &l) { return label(l); })) + u'.';
}

QString requirementSummary(const RequirementDiagram &m)
{
    return u"Requirement diagram with " + countPhrase(m.requirements.size(), u"requirement") + u", "
        + countPhrase(m.elements.size(), u"element") + u", and "
        + countPhrase(m.relations.size(), u"relation") + u'.';
}

QString zenumlSummary(const ZenUML &m)
{
    return u"ZenUML sequence diagram: " + countPhrase(m.messages.size(), u"message") + u" between "
        + listPhrase(names(m.participants, [](const auto &p) { return p.name; })) + u'.';
}

QString c4Summary(const C4Diagram &m)
{
    return u"C4 diagram with " + countPhrase(m.elements.size(), u"element") + u" and "
        + countPhrase(m.relations.size(), u"relationship") + u": "
        + listPhrase(names(m.elements, [](const auto &e) { return label(e); })) + u'.';
}

QString architectureSummary(const ArchitectureDiagram &m)
{
    return u"Architecture diagram with " + countPhrase(m.services.size(), u"service") + u" in "
        + countPhrase(m.groups.size(), u"group") + u": "
        + listPhrase(names(m.groups, [](const auto &g) { return label(g); })) + u'.';
}

QString blockSummary(const BlockDiagram &m)
{
    return u"Block diagram with " + countPhrase(m.blocks.size(), u"block") + u": "
        + listPhrase(names(m.blocks, [](const auto &b) { return label(b); })) + u'.';
}

template<typename Model>
std::optional<QString> summarise(const MermaidDiagram &diagram, QString (*write)(const Model &))
{
    if (const Model *model = diagram.model<Model>())
        return write(*model);
    return std::nullopt;
}

std::optional<QString> kindSummary(const MermaidDiagram &diagram)
{
    switch (diagram.kind()) {
    case Kind::flowchart: return summarise(diagram, &flowchartSummary);
    case Kind::sequence: return summarise(diagram, &sequenceSummary);
    case Kind::pie: return summarise(diagram, &pieSummary);
    case Kind::classDiagram: return summarise(diagram, &classSummary);
    case Kind::er: return summarise(diagram, &erSummary);
    case Kind::state: return summarise(diagram, &stateSummary);
    case Kind::timeline: return summarise(diagram, &timelineSummary);
    case Kind::mindmap: return summarise(diagram, &mindmapSummary);
    case Kind::journey: return summarise(diagram, &journeySummary);
    case Kind::quadrant: return summarise(diagram, &quadrantSummary);
    case Kind::packet: return summarise(diagram, &packetSummary);
    case Kind::xychart: return summarise(diagram, &xychartSummary);
    case Kind::kanban: return summarise(diagram, &kanbanSummary);
    case Kind::radar: return summarise(diagram, &radarSummary);
    case Kind::treemap: return summarise(diagram, &treemapSummary);
    case Kind::venn: return summarise(diagram, &vennSummary);
    case Kind::gitGraph: return summarise(diagram, &gitGraphSummary);
    case Kind::sankey: return summarise(diagram, &sankeySummary);
    case Kind::gantt: return summarise(diagram, &ganttSummary);
    case Kind::treeView: return summarise(diagram, &treeViewSummary);
    case Kind::cynefin: return summarise(diagram, &cynefinSummary);
    case Kind::wardley: return summarise(diagram, &wardleySummary);
    case Kind::ishikawa: return summarise(diagram, &ishikawaSummary);
    case Kind::eventModeling: return summarise(diagram, &eventModelingSummary);
    case Kind::swimlane: return summarise(diagram, &swimlaneSummary);
    case Kind::requirement: return summarise(diagram, &requirementSummary);
    case Kind::zenuml: return summarise(diagram, &zenumlSummary);
    case Kind::c4: return summarise(diagram, &c4Summary);
    case Kind::architecture: return summarise(diagram, &architectureSummary);
    case Kind::block: return summarise(diagram, &blockSummary);
    }
    return std::nullopt;
}

// One sentence of the metadata lead-in: trimmed, ending in ".", "!" or "?".
QString sentence(QStringView text)
{
    QString result = DiagramText::trimmed(text).toString();
    if (!(result.endsWith(u'.') || result.endsWith(u'!') || result.endsWith(u'?')))
        result += u'.';
    return result;
}

} // namespace

QString quoted(QStringView text)
{
    return u"\u201C" + text.toString() + u"\u201D";
}

QString countPhrase(qint64 n, QStringView singular, std::optional<QStringView> plural)
{
    QString noun;
    if (n == 1)
        noun = singular.toString();
    else if (plural)
        noun = plural->toString();
    else
        noun = singular + u's';
    return number(n) + u' ' + noun;
}

QString listPhrase(const QList<QString> &names, qsizetype limit)
{
    QStringList kept;
    qsizetype beyond = 0;
    for (const QString &name : names) {
        if (name.isEmpty())
            continue;
        if (kept.size() < limit)
            kept.append(name);
        else
            ++beyond;
    }
    if (kept.isEmpty())
        return u"unnamed"_qs;
    QString result = kept.join(u", ");
    if (beyond > 0)
        result += u", and " + number(beyond) + u" more";
    return result;
}

QString titledPhrase(const std::optional<QString> &title)
{
    if (!title || title->isEmpty())
        return QString();
    return u" titled " + quoted(*title);
}

QString withMetadataLeadIn(const DiagramMetadata &metadata, const QString &text)
{
    QStringList sentences;
    if (metadata.accessibilityTitle)
        sentences.append(sentence(*metadata.accessibilityTitle));
    else if (metadata.title)
        sentences.append(sentence(*metadata.title));
    if (metadata.accessibilityDescription)
        sentences.append(sentence(*metadata.accessibilityDescription));
    sentences.append(text);
    return sentences.join(u' ');
}

QString describe(const MermaidDiagram &diagram)
{
    if (std::optional<QString> text = kindSummary(diagram))
        return *text;
    // A model that does not belong to its kind (only a caller's mistake builds one) still
    // gets a sentence.
    QString name = diagram.typeName();
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    return name + u'.';
}

QString describe(const MermaidDiagram &diagram, const DiagramMetadata &metadata)
{
    return withMetadataLeadIn(metadata, describe(diagram));
}

std::optional<QString> describe(QStringView source)
{
    if (DiagramText::characterCount(source) > MermaidParser::maxTextSize)
        return std::nullopt;
    const auto parsed = MermaidParser::parseWithMetadata(source);
    if (!parsed)
        return std::nullopt;
    return describe(parsed->diagram, parsed->metadata);
}

} // namespace ZuvedovIdovev::MermaidAltText
