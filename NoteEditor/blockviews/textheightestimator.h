#pragma once

#include "NoteEditor/document/attributedtext.h"
#include "NoteEditor/document/blockkind.h"

#include <QtCore/QHash>

namespace NoteEditor {

class TextBlockRenderer;

// Fast text heights without text layout: each font's average advance per character, learnt once,
// gives the number of wrapped lines; wrapSlack (> 1) allows for words that wrap early.
class TextHeightEstimator
{
public:
    TextHeightEstimator(TextBlockRenderer &renderer, double wrapSlack,
                        QHash<QString, double> lineAdvances = {});

    double usedHeight(const AttributedText &text, BlockKind kind, double textWidth);
    double height(const AttributedText &text, BlockKind kind, int indent, double width);

    double wrapSlack() const { return m_wrapSlack; }

private:
    double advance(BlockKind kind);

    TextBlockRenderer &m_renderer;
    double m_wrapSlack;
    QHash<QString, double> m_lineAdvances; // average character advance by font key
};

} // namespace NoteEditor
