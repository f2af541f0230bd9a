#include "NoteEditor/store/wordcount.h"

namespace NoteEditor {

WordCount::WordCount(QObject *parent)
    : QObject(parent)
{}

void WordCount::setValue(int value)
{
    if (value == m_value)
        return;
    m_value = value;
    Q_EMIT valueChanged();
}

int WordCount::countWords(const std::vector<Block> &blocks)
{
    int words = 0;
    for (const Block &block : blocks) {
        const std::optional<QString> text = block.plainText();
        if (!text)
            continue;
        bool inWord = false;
        const QStringView view(*text);
        for (qsizetype i = 0; i < view.size(); ++i) {
            char32_t c = view[i].unicode();
            if (view[i].isHighSurrogate() && i + 1 < view.size() && view[i + 1].isLowSurrogate()) {
                c = QChar::surrogateToUcs4(view[i], view[i + 1]);
                ++i;
            }
            const bool space = QChar::isSpace(c);
            if (!space && !inWord)
                ++words;
            inWord = !space;
        }
    }
    return words;
}

} // namespace NoteEditor
