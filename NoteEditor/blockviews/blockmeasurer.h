#pragma once

#include "NoteEditor/document/block.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QSizeF>
#include <QtCore/QUuid>

#include <memory>
#include <utility>
#include <optional>

namespace NoteEditor {

class TextBlockRenderer;
class TextHeightEstimator;

// Tells a measurer's owner that heights it was given are out of date.
class BlockMeasurerNotifier : public QObject
{
    Q_OBJECT

Q_SIGNALS:
    // A diagram's size became known after its blocks were measured with the placeholder
    // height; `blocks` lost their cached heights and measure anew.
    void remeasureNeeded(const QList<QUuid> &blocks, const QString &diagramSource);
};

// The heights the editor gives blocks, spacing included, with a cache. Made over the text
// renderer (exact, from real layout) or over a text height estimator (fast, no layout).
class BlockMeasurer
{
public:
    explicit BlockMeasurer(TextBlockRenderer &renderer);
    explicit BlockMeasurer(std::unique_ptr<TextHeightEstimator> estimator);
    ~BlockMeasurer();

    double height(const Block &block, const std::optional<QSizeF> &mediaSize, double width);
    // One table cell: its text at the width as paragraph text, with the paragraph spacing.
    double cellHeight(const AttributedText &cell, double width);

    bool isEstimate() const { return m_estimator != nullptr; }
    // Diagrams are measured without blocking: a diagram the render cache does not hold yet gets
    // the placeholder height while it renders on a pool thread, then this tells the owner.
    BlockMeasurerNotifier &notifier() { return *m_notifier; }
    int measureCount() const { return m_measures; }

    static constexpr double fileHeight = 56 + 12;
    static constexpr double diagramPlaceholderHeight = 120 + 12;

private:
    double textHeight(const Block &block, double width);
    double tableHeight(const Block &block, double width);
    double measure(const Block &block, const std::optional<QSizeF> &mediaSize, double width);
    // The diagram's size in points: known (none when it cannot be drawn), or pending (outer none).
    std::optional<std::optional<QSizeF>> diagramSize(const QString &source);
    void diagramRendered(const QString &source, const std::optional<QSizeF> &size);

    struct Entry
    {
        Block block;
        double width = 0;
        std::optional<QSizeF> mediaSize;
        double height = 0;
    };

    TextBlockRenderer *m_renderer = nullptr;
    std::unique_ptr<TextHeightEstimator> m_estimator;
    QHash<std::pair<QUuid, double>, Entry> m_cache; // by block id and width
    int m_measures = 0;
    QHash<QString, std::optional<QSizeF>> m_diagramSizes; // by source, once rendered
    QSet<QString> m_diagramRenders;                       // sources rendering now
    // Last: goes first, with the watchers of renders still running.
    std::unique_ptr<BlockMeasurerNotifier> m_notifier;
};

} // namespace NoteEditor
