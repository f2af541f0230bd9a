#include "ZuvedovIdovev/scene/diagramtextscale.h"

#include <cmath>

namespace ZuvedovIdovev {

namespace {
thread_local double boundScale = 1.0;
}

double DiagramTextScale::current() { return boundScale; }

DiagramTextScale::Binding::Binding(double value)
    : m_previous(boundScale)
{
    boundScale = value;
}

DiagramTextScale::Binding::~Binding() { boundScale = m_previous; }

double effectiveTextScale()
{
    const double value = DiagramTextScale::current();
    return std::isnan(value) || value < 1 ? 1.0 : value;
}

double scaledTextSize(double points) { return points * effectiveTextScale(); }

QSizeF scaledMeasure(const TextMeasure &measure, const QString &text, double fontSize,
                     double factor)
{
    return measure(text, fontSize * factor);
}

} // namespace ZuvedovIdovev
