#include "ZuvedovIdovev/scene/diagramspacing.h"

#include "ZuvedovIdovev/text/diagramnumbers.h"

#include <QtCore/QHashFunctions>

#include <algorithm>
#include <cmath>

namespace ZuvedovIdovev {

namespace {
// The cache key writes the scale with two decimals and the optional lengths with one; storing
// exactly what it shows keeps one key to one layout.
constexpr int scaleDecimals = 2;
constexpr int lengthDecimals = 1;

double cleanScale(double scale)
{
    if (!std::isfinite(scale))
        scale = 1.0;
    return DiagramNumbers::quantized(std::max(scale, 0.4), scaleDecimals);
}

double cleanTextScale(double textScale)
{
    if (!std::isfinite(textScale))
        return 1.0;
    return std::clamp(textScale, 0.5, 3.0);
}

std::optional<double> cleanLength(std::optional<double> length)
{
    if (!length || !std::isfinite(*length))
        return std::nullopt;
    const double value = DiagramNumbers::quantized(std::max(*length, 0.0), lengthDecimals);
    return value == 0 ? 0.0 : value; // no -0 from a tiny negative
}

QString optionalText(std::optional<double> value)
{
    return value ? DiagramNumbers::fixed(*value, lengthDecimals) : QStringLiteral("-");
}
} // namespace

DiagramSpacing::DiagramSpacing(double scale, std::optional<double> nodeGap,
                               std::optional<double> layerGap, std::optional<double> margin,
                               std::optional<double> gridSnap, double textScale)
    : m_scale(cleanScale(scale)), m_nodeGap(cleanLength(nodeGap)),
      m_layerGap(cleanLength(layerGap)), m_margin(cleanLength(margin)),
      m_gridSnap(cleanLength(gridSnap)), m_textScale(cleanTextScale(textScale))
{
}

DiagramSpacing DiagramSpacing::defaultSpacing() { return DiagramSpacing(1.0); }
DiagramSpacing DiagramSpacing::compact() { return DiagramSpacing(0.75); }
DiagramSpacing DiagramSpacing::spacious() { return DiagramSpacing(1.35); }

void DiagramSpacing::setScale(double scale) { m_scale = cleanScale(scale); }
void DiagramSpacing::setNodeGap(std::optional<double> gap) { m_nodeGap = cleanLength(gap); }
void DiagramSpacing::setLayerGap(std::optional<double> gap) { m_layerGap = cleanLength(gap); }
void DiagramSpacing::setMargin(std::optional<double> margin) { m_margin = cleanLength(margin); }
void DiagramSpacing::setGridSnap(std::optional<double> step) { m_gridSnap = cleanLength(step); }
void DiagramSpacing::setTextScale(double textScale) { m_textScale = cleanTextScale(textScale); }

QString DiagramSpacing::cacheKey() const
{
    return u's' + DiagramNumbers::fixed(m_scale, scaleDecimals) + u'|' + optionalText(m_nodeGap)
        + u'|' + optionalText(m_layerGap) + u'|' + optionalText(m_margin) + QStringLiteral("|g")
        + optionalText(m_gridSnap) + QStringLiteral("|t") + DiagramNumbers::shortest(m_textScale);
}

size_t qHash(const DiagramSpacing &spacing, size_t seed) noexcept
{
    auto optionalHash = [](std::optional<double> value) {
        return value ? qHashMulti(0, true, *value) : size_t(0x9e3779b9);
    };
    return qHashMulti(seed, spacing.m_scale, optionalHash(spacing.m_nodeGap),
                      optionalHash(spacing.m_layerGap), optionalHash(spacing.m_margin),
                      optionalHash(spacing.m_gridSnap), spacing.m_textScale);
}

} // namespace ZuvedovIdovev
