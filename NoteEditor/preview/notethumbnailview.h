#pragma once

#include "NoteEditor/store/notesummary.h"

#include <QtWidgets/QWidget>

#include <optional>

class QGraphicsDropShadowEffect;

namespace NoteEditor {

// A note's abstract page preview (the grey lines of its summary) drawn as a small page with a
// soft shadow. It reads nothing but the summary.
class NoteThumbnailView : public QWidget
{
    Q_OBJECT

public:
    explicit NoteThumbnailView(QWidget *parent = nullptr);

    const std::optional<NoteSummary> &summary() const { return m_summary; }
    void setSummary(const std::optional<NoteSummary> &summary);

    // 0.08 with a summary, 0 without.
    double shadowOpacity() const { return m_shadowOpacity; }
    // A quarter of the width, at most 6.
    double cornerRadius() const;
    bool isDark() const;
    int redrawCount() const { return m_redraws; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void redraw();

    std::optional<NoteSummary> m_summary;
    QGraphicsDropShadowEffect *m_shadow = nullptr;
    double m_shadowOpacity = 0;
    int m_redraws = 0;
};

} // namespace NoteEditor
