#pragma once

#include "NoteEditor/document/inlinestyles.h"

#include <QtCore/QString>

#include <optional>
#include <span>
#include <vector>

namespace NoteEditor {

// Immutable-by-value styled text: the characters and the inline styles over them. Positions and
// lengths are UTF-16 code units. Runs are kept normalised (no empty runs, no two neighbours with
// equal styles, unstyled stretches are runs with empty styles), so == compares characters and
// styles over the same ranges. Most texts are one unstyled run; such a text keeps no run list.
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

    // The runs in order. A plain text's one run lives in the view itself, so keep the view, not
    // pointers into it.
    class Runs
    {
    public:
        const Run *begin() const { return m_plain ? &*m_plain : m_list->data(); }
        const Run *end() const { return begin() + size(); }
        size_t size() const { return m_plain ? 1 : m_list->size(); }
        bool empty() const { return size() == 0; }

    private:
        friend class AttributedText;
        explicit Runs(const AttributedText &text);

        const std::vector<Run> *m_list;
        std::optional<Run> m_plain;
    };

    AttributedText() = default;
    explicit AttributedText(QString string, const InlineStyles &styles = {});

    const QString &string() const { return m_string; }
    qsizetype length() const { return m_string.size(); }
    bool isEmpty() const { return m_string.isEmpty(); }
    Runs runs() const { return Runs(*this); }

    // The styles at a position (empty outside the text).
    InlineStyles stylesAt(qsizetype position) const;

    void append(QStringView string, const InlineStyles &styles = {});
    void append(const AttributedText &other);
    // Appends text already split into normalised runs, positioned from the start of `string`;
    // the runs' styles are moved from. Grows each buffer once, to its final size when empty.
    void appendRuns(QStringView string, std::span<Run> runs);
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
    // Makes the implicit run of a plain text explicit before an edit.
    void materialise();

    QString m_string;
    // Empty for a plain text (one unstyled run over all of it, or no characters).
    std::vector<Run> m_runs;
};

// For every run of `source` inside [start, start + length) that carries `key`, adds the same value
// under the same key over the same range of `target`. Absence never removes anything.
void copyAttributeValue(AttributedText &target, QStringView key, const AttributedText &source,
                        qsizetype start, qsizetype length);

} // namespace NoteEditor
