#include "ZuvedovIdovev/layout/charts/zenumllayout.h"

#include <QtCore/QHash>

#include <algorithm>

namespace ZuvedovIdovev::DiagramLayoutEngine {

ZenUMLMetrics zenUMLMetrics()
{
    const double s = effectiveTextScale();
    return {12 * s, 25 * s, 38 * s};
}

double zenUMLLabelLift()
{
    return 9 * effectiveTextScale();
}

ZenUMLLayout layoutZenUML(const ZenUML &diagram, const TextMeasure &measure)
{
    const double s = effectiveTextScale();
    const double top = diagram.title ? 14 + 26 * s : 14;
    const double boxHeight = zenUMLMetrics().boxHeight;
    const qsizetype n = diagram.participants.size();

    QHash<QString, qsizetype> index;
    for (qsizetype i = 0; i < n; ++i)
        index.insert(diagram.participants[i].id, i);

    QList<std::optional<QString>> stereotypes;
    QList<double> widths;
    for (const ZenUML::Participant &participant : diagram.participants) {
        std::optional<QString> stereotype;
        if (participant.kind != ZenUML::ParticipantKind::plain) {
            QString word = ZenUML::participantKindText(participant.kind);
            word[0] = word[0].toUpper();
            stereotype = QStringLiteral("«") + word + QStringLiteral("»");
        }
        double textWidth = measure(participant.name, 12).width();
        if (stereotype)
            textWidth = std::max(textWidth, measure(*stereotype, 10.5).width());
        stereotypes.append(stereotype);
        widths.append(std::min(220 * s, std::max(66.0, textWidth + 28)));
    }

    QList<double> gaps(std::max<qsizetype>(n - 1, 0), 42.0);
    double extraRight = 0;
    for (const ZenUML::Message &message : diagram.messages) {
        const qsizetype from = index.value(message.from, -1);
        const qsizetype to = index.value(message.to, -1);
        if (message.isSelf) {
            if (from < 0)
                continue;
            const double wanted = measure(message.text, 10.5).width() + 26 + 18;
            if (from < n - 1)
                gaps[from] = std::max(gaps[from], wanted);
            else
                extraRight = std::max(extraRight, wanted);
        } else if (from >= 0 && to >= 0 && std::abs(from - to) == 1) {
            double &gap = gaps[std::min(from, to)];
            gap = std::max(gap, measure(message.text, 10.5).width() + 20);
        }
    }

    QList<double> centers;
    double x = 14;
    for (qsizetype i = 0; i < n; ++i) {
        centers.append(x + widths[i] / 2);
        x += widths[i];
        if (i < n - 1)
            x += gaps[i];
    }

    ZenUMLLayout layout;
    layout.title = diagram.title;
    double y = top + boxHeight + 26 * s;
    for (const ZenUML::Message &message : diagram.messages) {
        const qsizetype from = index.value(message.from, -1);
        const qsizetype to = index.value(message.to, -1);
        if (message.isSelf && from >= 0) {
            layout.arrows.append({centers[from], centers[from] + 26, y, message.text, true, 18 * s});
            y += 42 * s;
        } else if (!message.isSelf && from >= 0 && to >= 0) {
            layout.arrows.append({centers[from], centers[to], y, message.text, false, 0});
            y += 34 * s;
        }
    }
    const double lifelineEnd = y + 8;
    for (qsizetype i = 0; i < n; ++i)
        layout.participants.append({QRectF(centers[i] - widths[i] / 2, top, widths[i], boxHeight),
                                    diagram.participants[i].name, stereotypes[i], centers[i],
                                    top + boxHeight, lifelineEnd, int(i)});
    layout.size = {std::min(3999.0, std::max(108.0, x + extraRight + 14)),
                   std::min(3999.0, std::max(68.0, lifelineEnd + 14))};
    return layout;
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
