#include "ZuvedovIdovev/scene/textmeasure.h"

#include <cmath>

namespace ZuvedovIdovev {

namespace {
double sane(double extent) { return std::isfinite(extent) && extent > 0 ? extent : 0.0; }
} // namespace

TextMeasure sanitizedMeasure(TextMeasure measure)
{
    return [measure = std::move(measure)](const QString &text, double fontSize) {
        if (!measure)
            return QSizeF(0, 0);
        const QSizeF size = measure(text, fontSize);
        return QSizeF(sane(size.width()), sane(size.height()));
    };
}

} // namespace ZuvedovIdovev
