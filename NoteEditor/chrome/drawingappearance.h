#pragma once

#include <QtCore/QString>

#include <functional>

namespace NoteEditor {

// The name of an appearance to draw under: "light" or "dark" here. Colours that depend on the
// appearance are resolved from the one made current by perform().
class DrawingAppearance
{
public:
    static inline const QString light = QStringLiteral("light");
    static inline const QString dark = QStringLiteral("dark");

    DrawingAppearance() = default;
    explicit DrawingAppearance(QString name) : m_name(std::move(name)) {}

    QString name() const { return m_name; }
    bool operator==(const DrawingAppearance &) const = default;

    static bool isDark(const DrawingAppearance &appearance);
    // The appearance current for drawing on this thread; light outside any perform().
    static DrawingAppearance current();
    // Makes the named appearance (light when the name gives none) current while drawing runs.
    static void perform(const DrawingAppearance &appearance, const std::function<void()> &drawing);

private:
    QString m_name = light;
};

} // namespace NoteEditor
