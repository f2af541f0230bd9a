#include "Vostrel/values/keywordsearchindex.h"

#include <QtCore/QTextBoundaryFinder>

namespace Vostrel {

namespace {

bool isSeparator(char32_t c)
{
    // White space and line breaks, and every punctuation category.
    switch (QChar::category(c)) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
        return true;
    default:
        return (c >= 0x09 && c <= 0x0D) || c == 0x85;
    }
}

} // namespace

QString foldForSearch(QStringView text)
{
    const QString decomposed = text.toString().toCaseFolded().normalized(QString::NormalizationForm_D);
    QString folded;
    folded.reserve(decomposed.size());
    for (const char32_t c : QStringView(decomposed).toUcs4()) {
        if (QChar::category(c) == QChar::Mark_NonSpacing)
            continue;
        folded.append(QChar::fromUcs4(c));
    }
    return folded;
}

QStringList searchTokens(QStringView text)
{
    const QString folded = foldForSearch(text);
    QStringList tokens;
    QString current;
    for (const char32_t c : QStringView(folded).toUcs4()) {
        if (isSeparator(c)) {
            if (!current.isEmpty())
                tokens.append(std::exchange(current, QString()));
            continue;
        }
        current.append(QChar::fromUcs4(c));
    }
    if (!current.isEmpty())
        tokens.append(current);
    return tokens;
}

qsizetype perceivedLength(QStringView text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.toString());
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

} // namespace Vostrel
