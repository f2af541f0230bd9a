#pragma once

#include "ZuvedovIdovev/scene/textmeasure.h"

namespace ZuvedovIdovev {

// The text scale of the work running on this thread: 1.0 unless a caller has bound another
// value for the duration of a layout or a drawing. Layouts run synchronously on one thread, so
// a per-thread stack of bindings gives each piece of work its own value and none leaks into
// another. Read it on every use; never cache it.
class DiagramTextScale
{
public:
    static double current();

    // Binds `value` until the binding is destroyed; bindings nest, the innermost one wins.
    class Binding
    {
    public:
        explicit Binding(double value);
        ~Binding();
        Binding(const Binding &) = delete;
        Binding &operator=(const Binding &) = delete;

    private:
        double m_previous;
    };

    template<typename Work>
    static decltype(auto) withValue(double value, Work &&work)
    {
        Binding binding(value);
        return work();
    }
};

// The current text scale, never below 1 (a smaller value or NaN gives 1): text grows with the
// scale but never shrinks below its base size.
double effectiveTextScale();
// `points` times the effective text scale.
double scaledTextSize(double points);
// The caller's measure of `text` at `fontSize` times `factor` (the result itself unscaled).
QSizeF scaledMeasure(const TextMeasure &measure, const QString &text, double fontSize,
                     double factor);

} // namespace ZuvedovIdovev
