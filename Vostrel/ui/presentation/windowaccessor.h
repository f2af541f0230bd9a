#pragma once

#include <QtWidgets/QWidget>

#include <functional>

namespace Vostrel {

// An invisible view that hands its window to `onWindow` once, one event-loop turn after it is
// made, if it is in a window by then (no retry otherwise).
class WindowAccessor : public QWidget
{
    Q_OBJECT
public:
    using OnWindow = std::function<void(QWidget *window)>;

    explicit WindowAccessor(OnWindow onWindow, QWidget *parent = nullptr);

private:
    OnWindow m_onWindow;
};

// Gives the window showing a view a corner radius of its own: the window's "cornerRadius"
// property, read by frameless surfaces that round their own corners. Applied once per accessor;
// a later change of the radius does not reach the window.
class WindowCornerRadiusModifier
{
public:
    static constexpr const char *propertyName = "cornerRadius";
    static WindowAccessor *apply(QWidget *view, qreal radius);
};

} // namespace Vostrel
