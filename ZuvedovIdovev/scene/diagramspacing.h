#pragma once

#include <QtCore/QString>

#include <optional>

namespace ZuvedovIdovev {

// Spacing settings of the diagram layouts. An absent gap or margin means the layout's own
// default times `scale`; an absent `gridSnap` means no snapping. `textScale` is the text size
// factor the layout entries bind as the task's text scale while they run. The default changes
// nothing.
//
// Every value is stored as `cacheKey` shows it (scale to two decimals, the optional lengths to
// one), so two spacings with one key always give one layout. Construction and the setters apply
// the same rules: a scale below 0.4 becomes 0.4, a text scale is kept within 0.5...3, a
// non-finite scale or text scale becomes 1, a non-finite optional length becomes absent, and a
// negative gap, margin or grid step becomes 0.
class DiagramSpacing
{
public:
    DiagramSpacing() = default;
    explicit DiagramSpacing(double scale, std::optional<double> nodeGap = std::nullopt,
                            std::optional<double> layerGap = std::nullopt,
                            std::optional<double> margin = std::nullopt,
                            std::optional<double> gridSnap = std::nullopt,
                            double textScale = 1.0);

    static DiagramSpacing defaultSpacing();
    static DiagramSpacing compact();
    static DiagramSpacing spacious();

    double scale() const { return m_scale; }
    std::optional<double> nodeGap() const { return m_nodeGap; }
    std::optional<double> layerGap() const { return m_layerGap; }
    std::optional<double> margin() const { return m_margin; }
    std::optional<double> gridSnap() const { return m_gridSnap; }
    double textScale() const { return m_textScale; }

    void setScale(double scale);
    void setNodeGap(std::optional<double> gap);
    void setLayerGap(std::optional<double> gap);
    void setMargin(std::optional<double> margin);
    void setGridSnap(std::optional<double> step);
    void setTextScale(double textScale);

    // "s1.00|-|-|-|g-|t1.0" for the default: the text form image caches are keyed by.
    QString cacheKey() const;

    friend bool operator==(const DiagramSpacing &, const DiagramSpacing &) = default;
    friend size_t qHash(const DiagramSpacing &spacing, size_t seed) noexcept;

private:
    double m_scale = 1.0;
    std::optional<double> m_nodeGap;
    std::optional<double> m_layerGap;
    std::optional<double> m_margin;
    std::optional<double> m_gridSnap;
    double m_textScale = 1.0;
};

inline size_t qHash(const DiagramSpacing &spacing) noexcept { return qHash(spacing, 0); }

} // namespace ZuvedovIdovev
