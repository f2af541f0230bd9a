#pragma once

#include "NoteEditor/document/block.h"

#include <QtCore/QHash>
#include <QtCore/QSizeF>
#include <QtCore/QUuid>

#include <memory>
#include <utility>
#include <optional>

namespace NoteEditor {

class TextBlockRenderer;
class TextHeightEstimator;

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
    int measureCount() const { return m_measures; }

    static constexpr double fileHeight = 56 + 12;

private:
    double textHeight(const Block &block, double width);
    double tableHeight(const Block &block, double width);
    double measure(const Block &block, const std::optional<QSizeF> &mediaSize, double width);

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
};

} // namespace NoteEditor
