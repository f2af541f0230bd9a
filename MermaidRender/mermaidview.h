#pragma once

#include "MermaidRender/diagramimage.h"
#include "MermaidRender/diagramtheme.h"
#include "ZuvedovIdovev/scene/diagramspacing.h"

#include <QtCore/QFutureWatcher>
#include <QtWidgets/QWidget>

#include <optional>

namespace MermaidRender {

// Shows the picture of one diagram source, scaled down to fit and never up. The theme follows the
// light or dark setting unless one is given; the text scale follows the reading size (points,
// 17 the default). A cache miss renders on a pool thread while the last picture, or the source in
// a quiet monospaced box, stays on screen; a source that cannot be drawn shows that box with the
// reason as its accessible name.
class MermaidView : public QWidget
{
public:
    explicit MermaidView(QString source, std::optional<DiagramTheme> theme = std::nullopt,
                         ZuvedovIdovev::DiagramSpacing spacing = {}, QWidget *parent = nullptr);

    void setDark(bool dark);
    void setReadingSize(double points);

    ZuvedovIdovev::DiagramSpacing effectiveSpacing() const;
    static double textScaleFor(double spacingTextScale, double readingPoints);
    DiagramTheme theme() const;
    // The message shown instead of a picture; empty while a picture is shown or on its way.
    QString placeholderMessage() const { return m_message; }
    bool hasPicture() const { return m_picture.has_value(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    QString m_source;
    std::optional<DiagramTheme> m_explicitTheme;
    ZuvedovIdovev::DiagramSpacing m_spacing;
    bool m_dark = false;
    double m_readingPoints = 17;
    std::optional<DiagramImage> m_picture;
    QString m_message;
    QFutureWatcher<std::optional<DiagramImage>> m_watcher;
};

} // namespace MermaidRender
