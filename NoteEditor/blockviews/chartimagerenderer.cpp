#include "NoteEditor/blockviews/chartimagerenderer.h"

#include "NoteEditor/document/seriespalette.h"

#include <QtCore/QJsonArray>
#include <QtGui/QFontDatabase>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

namespace NoteEditor {

ChartImageRenderer::ChartImageRenderer(const QColor &accent, bool dark, double width,
                                       ChartRef chart)
    : m_accent(accent), m_dark(dark), m_width(width), m_chart(std::move(chart))
{
}

double ChartImageRenderer::height() const
{
    const bool titled = m_chart.spec && !m_chart.spec->value(QStringLiteral("title")).toString().isEmpty();
    return titled ? 270 : 232;
}

QColor ChartImageRenderer::seriesColor(const QList<QColor> &palette, int index)
{
    if (palette.isEmpty())
        return QColor(0x00, 0x7A, 0xFF);
    const int n = int(palette.size());
    QColor color = palette.at(index % n);
    color.setAlphaF(float(std::pow(0.6, index / n)));
    return color;
}

std::optional<QImage> ChartImageRenderer::image() const
{
    if (!m_chart.spec || m_width <= 0)
        return std::nullopt;
    const QJsonObject &spec = *m_chart.spec;
    const double h = height();
    const double scale = m_scale > 0 ? m_scale : 1;
    QImage image(QSize(int(std::ceil(m_width * scale)), int(std::ceil(h * scale))),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = m_dark ? QColor(0xE6, 0xE7, 0xE9) : QColor(0x1F, 0x22, 0x25);
    const QColor faint = m_dark ? QColor(255, 255, 255, 40) : QColor(0, 0, 0, 30);

    QRectF plot(20, 20, m_width - 40, h - 48);
    const QString title = spec.value(QStringLiteral("title")).toString();
    if (!title.isEmpty()) {
        QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        font.setPointSizeF(13);
        font.setWeight(QFont::DemiBold);
        painter.setFont(font);
        painter.setPen(ink);
        painter.drawText(QRectF(20, 14, m_width - 40, 24), Qt::AlignLeft | Qt::AlignVCenter, title);
        plot.setTop(plot.top() + 38);
    }

    const QJsonArray series = spec.value(QStringLiteral("series")).toArray();
    QList<QList<double>> values;
    double maximum = 0;
    qsizetype groups = 0;
    for (const auto &entry : series) {
        QList<double> row;
        for (const auto &v : entry.toObject().value(QStringLiteral("values")).toArray()) {
            row.append(v.isDouble() ? std::max(v.toDouble(), 0.0) : 0.0);
            maximum = std::max(maximum, row.back());
        }
        groups = std::max(groups, row.size());
        values.append(row);
    }
    painter.fillRect(QRectF(plot.left(), plot.bottom(), plot.width(), 1), faint);
    if (groups > 0 && maximum > 0) {
        const QList<QColor> palette = seriesPalette(m_accent);
        const double groupWidth = plot.width() / double(groups);
        const double barWidth = groupWidth * 0.7 / double(values.size());
        for (qsizetype g = 0; g < groups; ++g) {
            for (qsizetype s = 0; s < values.size(); ++s) {
                const double v = g < values[s].size() ? values[s][g] : 0;
                const double barHeight = plot.height() * v / maximum;
                const QRectF bar(plot.left() + g * groupWidth + groupWidth * 0.15 + s * barWidth,
                                 plot.bottom() - barHeight, barWidth - 2, barHeight);
                painter.setPen(Qt::NoPen);
                painter.setBrush(seriesColor(palette, int(s)));
                painter.drawRoundedRect(bar, 2, 2);
            }
        }
    }
    painter.end();
    return image;
}

} // namespace NoteEditor
