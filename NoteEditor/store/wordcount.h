#pragma once

#include "NoteEditor/document/block.h"

#include <QtCore/QObject>

#include <vector>

namespace NoteEditor {

// The number of words of the open note, one per editor view. Watchers hear of a change only
// when a written value differs from the held one.
class WordCount : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int value READ value WRITE setValue NOTIFY valueChanged)

public:
    explicit WordCount(QObject *parent = nullptr);

    int value() const { return m_value; }
    void setValue(int value);

    // Runs of characters that are not white space in the plain text of each block, summed.
    static int countWords(const std::vector<Block> &blocks);

Q_SIGNALS:
    void valueChanged();

private:
    int m_value = 0;
};

} // namespace NoteEditor
