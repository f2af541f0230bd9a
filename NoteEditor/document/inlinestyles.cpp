#include "NoteEditor/document/inlinestyles.h"

namespace NoteEditor {

const QStringList &inlineStyleKeys()
{
    static const QStringList keys = {
        StyleKey::link.toString(),   StyleKey::highlight.toString(), StyleKey::underline.toString(),
        StyleKey::strike.toString(), StyleKey::bold.toString(),      StyleKey::italic.toString(),
    };
    return keys;
}

bool InlineStyles::isEmpty() const
{
    return !bold && !italic && !underline && !strike && !highlight && !link;
}

bool InlineStyles::has(QStringView key) const
{
    if (key == StyleKey::bold)
        return bold;
    if (key == StyleKey::italic)
        return italic;
    if (key == StyleKey::underline)
        return underline;
    if (key == StyleKey::strike)
        return strike;
    if (key == StyleKey::highlight)
        return highlight.has_value();
    if (key == StyleKey::link)
        return link.has_value();
    return false;
}

QVariant InlineStyles::value(QStringView key) const
{
    if (!has(key))
        return {};
    if (key == StyleKey::highlight)
        return *highlight;
    if (key == StyleKey::link)
        return *link;
    return true;
}

void InlineStyles::set(QStringView key, const QVariant &value)
{
    if (key == StyleKey::bold)
        bold = true;
    else if (key == StyleKey::italic)
        italic = true;
    else if (key == StyleKey::underline)
        underline = true;
    else if (key == StyleKey::strike)
        strike = true;
    else if (key == StyleKey::highlight)
        highlight = value.toString();
    else if (key == StyleKey::link)
        link = value.toString();
}

void InlineStyles::remove(QStringView key)
{
    if (key == StyleKey::bold)
        bold = false;
    else if (key == StyleKey::italic)
        italic = false;
    else if (key == StyleKey::underline)
        underline = false;
    else if (key == StyleKey::strike)
        strike = false;
    else if (key == StyleKey::highlight)
        highlight.reset();
    else if (key == StyleKey::link)
        link.reset();
}

} // namespace NoteEditor
