#pragma once

#include "ZuvedovIdovev/model/packetdiagram.h"
#include "ZuvedovIdovev/model/piechart.h"
#include "ZuvedovIdovev/model/quadrantchart.h"
#include "ZuvedovIdovev/model/timeline.h"
#include "ZuvedovIdovev/parse/mermaidparser.h"

#include <QtCore/QStringList>

#include <string>

// One-line descriptions of parsed chart models, so that tables of cases state the whole result.
namespace ChartDescribe {

inline QString optional(const std::optional<QString> &text)
{
    return text ? u'"' + *text + u'"' : QStringLiteral("-");
}

inline QString number(double value)
{
    return QString::number(value, 'g', 15);
}

inline std::string pie(const ZuvedovIdovev::PieChart &chart)
{
    QStringList parts{u"title " + optional(chart.title)};
    for (const auto &slice : chart.slices)
        parts.append(u'"' + slice.label + u"\"=" + number(slice.value));
    return parts.join(u"; ").toStdString();
}

inline std::string packet(const ZuvedovIdovev::PacketDiagram &diagram)
{
    QStringList parts{u"title " + optional(diagram.title)};
    for (const auto &field : diagram.fields)
        parts.append(QString::number(field.startBit) + u'-' + QString::number(field.endBit) + u' '
                     + field.label);
    return parts.join(u"; ").toStdString();
}

inline std::string quadrant(const ZuvedovIdovev::QuadrantChart &chart)
{
    QStringList parts{u"title " + optional(chart.title),
                      u"x " + optional(chart.xAxisLeft) + u".." + optional(chart.xAxisRight),
                      u"y " + optional(chart.yAxisBottom) + u".." + optional(chart.yAxisTop)};
    QStringList names;
    for (const auto &name : chart.quadrants)
        names.append(optional(name));
    parts.append(u"q " + names.join(u','));
    for (const auto &point : chart.points)
        parts.append(point.label + u'(' + number(point.x) + u',' + number(point.y) + u')');
    return parts.join(u"; ").toStdString();
}

inline std::string timeline(const ZuvedovIdovev::Timeline &timeline)
{
    QStringList parts{u"title " + optional(timeline.title),
                      u"sections [" + timeline.sections.join(u',') + u']'};
    for (const auto &period : timeline.periods)
        parts.append(period.section + u'/' + period.label + u'[' + period.events.join(u',') + u']');
    return parts.join(u"; ").toStdString();
}

// The model of the kind parsed from the text, described; "none" without a diagram.
template<typename Model, typename Describe>
std::string parsed(const QString &source, Describe describe)
{
    const auto diagram = ZuvedovIdovev::MermaidParser::parse(source);
    if (!diagram)
        return "none";
    const Model *model = diagram->template model<Model>();
    if (!model)
        return "other kind";
    return describe(*model);
}

} // namespace ChartDescribe
