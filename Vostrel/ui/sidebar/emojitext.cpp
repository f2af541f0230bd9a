#include "Vostrel/ui/sidebar/emojitext.h"

#include <QtCore/QRectF>
#include <QtCore/QTextBoundaryFinder>
#include <QtGui/QFontDatabase>
#include <QtGui/QPainter>
#include <QtGui/QTextCharFormat>
#include <QtGui/QTextOption>

#include <algorithm>
#include <iterator>
#include <memory>

namespace Vostrel {

namespace {

struct CodePointRange
{
    char32_t first;
    char32_t last;
};

// The characters of default emoji presentation (Emoji_Presentation=Yes of Unicode's
// emoji-data.txt, Emoji 15.0), adjacent ranges merged.
constexpr CodePointRange emojiPresentation[] = {
    {0x231A, 0x231B},   {0x23E9, 0x23EC},   {0x23F0, 0x23F0},   {0x23F3, 0x23F3},   {0x25FD, 0x25FE},
    {0x2614, 0x2615},   {0x2648, 0x2653},   {0x267F, 0x267F},   {0x2693, 0x2693},   {0x26A1, 0x26A1},
    {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},   {0x26CE, 0x26CE},   {0x26D4, 0x26D4},
    {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},   {0x26FA, 0x26FA},   {0x26FD, 0x26FD},
    {0x2705, 0x2705},   {0x270A, 0x270B},   {0x2728, 0x2728},   {0x274C, 0x274C},   {0x274E, 0x274E},
    {0x2753, 0x2755},   {0x2757, 0x2757},   {0x2795, 0x2797},   {0x27B0, 0x27B0},   {0x27BF, 0x27BF},
    {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},   {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF},
    {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F1E6, 0x1F1FF}, {0x1F201, 0x1F201}, {0x1F21A, 0x1F21A},
    {0x1F22F, 0x1F22F}, {0x1F232, 0x1F236}, {0x1F238, 0x1F23A}, {0x1F250, 0x1F251}, {0x1F300, 0x1F320},
    {0x1F32D, 0x1F335}, {0x1F337, 0x1F37C}, {0x1F37E, 0x1F393}, {0x1F3A0, 0x1F3CA}, {0x1F3CF, 0x1F3D3},
    {0x1F3E0, 0x1F3F0}, {0x1F3F4, 0x1F3F4}, {0x1F3F8, 0x1F43E}, {0x1F440, 0x1F440}, {0x1F442, 0x1F4FC},
    {0x1F4FF, 0x1F53D}, {0x1F54B, 0x1F54E}, {0x1F550, 0x1F567}, {0x1F57A, 0x1F57A}, {0x1F595, 0x1F596},
    {0x1F5A4, 0x1F5A4}, {0x1F5FB, 0x1F64F}, {0x1F680, 0x1F6C5}, {0x1F6CC, 0x1F6CC}, {0x1F6D0, 0x1F6D2},
    {0x1F6D5, 0x1F6D7}, {0x1F6DC, 0x1F6DF}, {0x1F6EB, 0x1F6EC}, {0x1F6F4, 0x1F6FC}, {0x1F7E0, 0x1F7EB},
    {0x1F7F0, 0x1F7F0}, {0x1F90C, 0x1F93A}, {0x1F93C, 0x1F945}, {0x1F947, 0x1F9FF}, {0x1FA70, 0x1FA7C},
    {0x1FA80, 0x1FA88}, {0x1FA90, 0x1FABD}, {0x1FABF, 0x1FAC5}, {0x1FACE, 0x1FADB}, {0x1FAE0, 0x1FAE8},
    {0x1FAF0, 0x1FAF8},
};

bool hasEmojiPresentation(char32_t c)
{
    const auto *end = std::end(emojiPresentation);
    const auto *range = std::lower_bound(std::begin(emojiPresentation), end, c,
                                         [](const CodePointRange &r, char32_t value) { return r.last < value; });
    return range != end && range->first <= c;
}

constexpr char32_t textSelector = 0xFE0E;
constexpr char32_t emojiSelector = 0xFE0F;
constexpr char32_t keycap = 0x20E3;

bool isSkinToneModifier(char32_t c)
{
    return c >= 0x1F3FB && c <= 0x1F3FF;
}

// The laid-out lines of `text` within `width`; `height` receives their total height.
std::unique_ptr<QTextLayout> layOutEmojiText(const QString &text, const QFont &font, qreal width, Qt::Alignment alignment,
                                    qreal &height)
{
    auto layout = std::make_unique<QTextLayout>(text, font);
    QTextOption option(alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    layout->setFormats(EmojiText::formats(text, font));
    layout->beginLayout();
    height = 0;
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(std::max<qreal>(width, 0));
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout->endLayout();
    return layout;
}

} // namespace

QString EmojiText::colorFontFamily()
{
    return QStringLiteral("Noto Color Emoji");
}

bool EmojiText::hasColorFont()
{
    static const bool present = QFontDatabase::hasFamily(colorFontFamily());
    return present;
}

bool EmojiText::isEmoji(QStringView cluster)
{
    bool first = true;
    bool emoji = false;
    for (const char32_t c : cluster.toUcs4()) {
        if (c == textSelector)
            return false;
        if (first)
            emoji = hasEmojiPresentation(c);
        first = false;
        if (c == emojiSelector || c == keycap || isSkinToneModifier(c))
            emoji = true;
    }
    return emoji;
}

QFont EmojiText::emojiFont(const QFont &base)
{
    if (!hasColorFont())
        return base;
    QFont font = base;
    QStringList families = base.families();
    if (families.isEmpty())
        families.append(base.family());
    families.removeAll(colorFontFamily());
    families.prepend(colorFontFamily());
    font.setFamilies(families);
    return font;
}

QList<QTextLayout::FormatRange> EmojiText::formats(const QString &text, const QFont &base)
{
    QList<QTextLayout::FormatRange> ranges;
    if (!hasColorFont() || text.isEmpty())
        return ranges;
    QTextCharFormat format;
    format.setFont(emojiFont(base));
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end > start; start = end, end = finder.toNextBoundary()) {
        if (!isEmoji(QStringView(text).mid(start, end - start)))
            continue;
        if (!ranges.isEmpty() && ranges.last().start + ranges.last().length == start)
            ranges.last().length += int(end - start);
        else
            ranges.append({int(start), int(end - start), format});
    }
    return ranges;
}

qreal EmojiText::wrappedHeight(const QString &text, const QFont &font, qreal width)
{
    qreal height = 0;
    layOutEmojiText(text, font, width, Qt::AlignLeft, height);
    return height;
}

void EmojiText::drawWrapped(QPainter &painter, const QRectF &rect, const QString &text, const QFont &font,
                            Qt::Alignment alignment)
{
    qreal height = 0;
    const auto layout = layOutEmojiText(text, font, rect.width(), alignment, height);
    qreal top = rect.top();
    if (alignment & Qt::AlignBottom)
        top = rect.bottom() - height;
    else if (alignment & Qt::AlignVCenter)
        top = rect.top() + (rect.height() - height) / 2;
    layout->draw(&painter, QPointF(rect.left(), top));
}

} // namespace Vostrel
