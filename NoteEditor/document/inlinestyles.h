#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <optional>

namespace NoteEditor {

// The six inline style keys a block's text carries.
namespace StyleKey {
inline constexpr QStringView bold = u"blk.bold";
inline constexpr QStringView italic = u"blk.italic";
inline constexpr QStringView underline = u"blk.underline";
inline constexpr QStringView strike = u"blk.strike";
inline constexpr QStringView highlight = u"blk.highlight";
inline constexpr QStringView link = u"blk.link";
} // namespace StyleKey

// "blk.link", "blk.highlight", "blk.underline", "blk.strike", "blk.bold", "blk.italic": the order in
// which formatting is read, cleared and carried over.
const QStringList &inlineStyleKeys();

// The inline styles of one run of text. The four flags count by presence only; the highlight holds
// whatever text it was given (only the six raw values of HighlightColor colour anything) and the
// link holds the address as text.
class InlineStyles
{
public:
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    std::optional<QString> highlight;
    std::optional<QString> link;

    bool isEmpty() const;
    bool has(QStringView key) const;
    // The value under a key: true for a present flag, the text for highlight and link; an
    // invalid QVariant when absent or the key is not one of the six.
    QVariant value(QStringView key) const;
    // Sets the key; for a flag any value makes it present. Unknown keys are ignored.
    void set(QStringView key, const QVariant &value);
    void remove(QStringView key);

    friend bool operator==(const InlineStyles &, const InlineStyles &) = default;
};

} // namespace NoteEditor
