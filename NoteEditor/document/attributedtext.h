#pragma once

#include "NoteEditor/document/inlinestyles.h"

#include <QtCore/QString>

#include <vector>

namespace NoteEditor {

// Immutable-by-value styled text: the characters and the inline styles over them. Positions and
// lengths are UTF-16 code units. Runs are kept normalised (no empty runs, no two neighbours with
// equal styles, unstyled stretches are runs with empty styles), so == compares characters and
// styles over the same ranges.
class AttributedText
{
public:
    struct Run
    {
        qsizetype start = 0;
        qsizetype length = 0;
        InlineStyles styles;
        friend bool operator==(const Run &, const Run &) = default;
    };

    AttributedText() = default;
    explicit AttributedText(QString string, const InlineStyles &styles = {});

    const QString &string() const { return m_string; }
    qsizetype length() const { return m_string.size(); }
    bool isEmpty() const { return m_string.isEmpty(); }
    const std::vector<Run> &runs() const { return m_runs; }

    // The styles at a position (empty outside the text).
    InlineStyles stylesAt(qsizetype position) const;

    void append(QStringView string, const InlineStyles &styles = {});
    void append(const AttributedText &other);
    // Adds (or replaces) one key's value over a range, clamped to the text.
    void addAttribute(QStringView key, const QVariant &value, qsizetype start, qsizetype length);
    void removeAttribute(QStringView key, qsizetype start, qsizetype length);
    void setStyles(const InlineStyles &styles, qsizetype start, qsizetype length);
    AttributedText mid(qsizetype start, qsizetype length = -1) const;

    friend bool operator==(const AttributedText &, const AttributedText &) = default;

private:
    template<typename F>
    void editRange(qsizetype start, qsizetype length, F &&edit);
    void normalise();

    QString m_string;
    std::vector<Run> m_runs;
};

// For every run of `source` inside [start, start + length) that carries `key`, adds the same value
// under the same key over the same range of `target`. Absence never removes anything.
void copyAttributeValue(AttributedText &target, QStringView key, const AttributedText &source,
                        qsizetype start, qsizetype length);

} // namespace NoteEditor
