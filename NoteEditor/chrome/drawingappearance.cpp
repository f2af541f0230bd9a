#include "NoteEditor/chrome/drawingappearance.h"

namespace NoteEditor {

namespace {
// Drawing runs on the main thread only; a plain stack of names is enough.
thread_local QString currentName = DrawingAppearance::light;
} // namespace

bool DrawingAppearance::isDark(const DrawingAppearance &appearance)
{
    return appearance.name() == dark;
}

DrawingAppearance DrawingAppearance::current()
{
    return DrawingAppearance(currentName);
}

void DrawingAppearance::perform(const DrawingAppearance &appearance,
                                const std::function<void()> &drawing)
{
    const QString name = appearance.name() == dark ? dark : light;
    const QString saved = currentName;
    currentName = name;
    drawing();
    currentName = saved;
}

} // namespace NoteEditor
