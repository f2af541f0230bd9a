#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class QVariantAnimation;

namespace NoteEditor {

class WordCount;

// The capsule that shows a WordCount ("1 word", "12,345 words") at the trailing end of the
// space it is given, animating each change of the count.
class WordCountLabel : public QWidget
{
    Q_OBJECT

public:
    explicit WordCountLabel(WordCount *count, QWidget *parent = nullptr);

    // The label's text for a count in the current locale.
    static QString text(int count);
    QString text() const;

    // Runs after each change of the count, never for a write of the same count.
    QVariantAnimation *changeAnimation() const { return m_animation; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont labelFont() const;
    QRectF capsuleRect() const;
    void countChanged();

    QPointer<WordCount> m_count;
    int m_shown = 0;
    QVariantAnimation *m_animation = nullptr;
};

} // namespace NoteEditor
