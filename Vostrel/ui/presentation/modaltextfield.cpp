#include "Vostrel/ui/presentation/modaltextfield.h"

#include "Vostrel/ui/design/appfont.h"
#include "Vostrel/values/theme.h"

#include <QtCore/QEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>
#include <QtGui/QTextLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace Vostrel {

ModalTextField::ModalTextField(const QString &title, const std::optional<QString> &prompt, bool isMultiline,
                               QWidget *parent)
    : QWidget(parent), m_title(title)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 3); // 2.5 above and below, on whole pixels
    const QString placeholderText = prompt.value_or(title);
    const QFont font = AppFont::style(AppFont::TextStyle::body);
    setAccessibleName(title);
    if (isMultiline) {
        m_multiline = new QPlainTextEdit(this);
        m_multiline->setPlaceholderText(placeholderText);
        m_multiline->setFrameShape(QFrame::NoFrame);
        m_multiline->setFont(font);
        m_multiline->setTabChangesFocus(true);
        m_multiline->setAccessibleName(title);
        m_multiline->document()->setDocumentMargin(0);
        m_multiline->installEventFilter(this);
        connect(m_multiline, &QPlainTextEdit::textChanged, this, [this] {
            fitHeight();
            Q_EMIT textChanged(text());
        });
        layout->addWidget(m_multiline);
        fitHeight();
    } else {
        m_line = new QLineEdit(this);
        m_line->setPlaceholderText(placeholderText);
        m_line->setFrame(false);
        m_line->setFont(font);
        m_line->setAccessibleName(title);
        m_line->installEventFilter(this);
        connect(m_line, &QLineEdit::textChanged, this, &ModalTextField::textChanged);
        layout->addWidget(m_line);
    }
    setMinimumHeight(25);
    setFocusProxy(m_line ? static_cast<QWidget *>(m_line) : m_multiline);
}

QString ModalTextField::text() const
{
    return m_line ? m_line->text() : m_multiline->toPlainText();
}

void ModalTextField::setText(const QString &text)
{
    if (text == this->text())
        return;
    if (m_line)
        m_line->setText(text);
    else
        m_multiline->setPlainText(text);
}

QString ModalTextField::placeholder() const
{
    return m_line ? m_line->placeholderText() : m_multiline->placeholderText();
}

int ModalTextField::visibleLines() const
{
    return m_multiline ? m_lines : 1;
}

void ModalTextField::fitHeight()
{
    if (!m_multiline)
        return;
    // Wrapped lines count: measure the laid-out lines of every block.
    int lines = 0;
    const QTextDocument *document = m_multiline->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        lines += qMax(1, block.layout() ? block.layout()->lineCount() : 1);
    m_lines = qBound(minimumLines, lines, maximumLines);
    const qreal lineHeight = QFontMetricsF(m_multiline->font()).lineSpacing();
    const int height = int(std::ceil(m_lines * lineHeight + 2 * m_multiline->frameWidth() + 4));
    m_multiline->setFixedHeight(height);
}

bool ModalTextField::event(QEvent *event)
{
    // The field sits on the sheet's card: no fill of its own, text in the scheme's label colours.
    if (event->type() == QEvent::Polish || event->type() == QEvent::ParentChange) {
        const ColorScheme scheme = Theme::scheme(this);
        QWidget *editor = m_line ? static_cast<QWidget *>(m_line) : m_multiline;
        QPalette palette = editor->palette();
        palette.setColor(QPalette::Base, Qt::transparent);
        palette.setColor(QPalette::Text, Theme::primary(scheme));
        palette.setColor(QPalette::PlaceholderText, Theme::label(Theme::Label::tertiary, scheme));
        editor->setPalette(palette);
    }
    return QWidget::event(event);
}

bool ModalTextField::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_multiline || watched == m_line)
        && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool isReturn = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (isReturn && (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier
            && (key->modifiers() & Qt::ControlModifier)) {
            // Left to the window's shortcuts, never inserted.
            event->ignore();
            return true;
        }
    }
    if (watched == m_multiline && event->type() == QEvent::Resize)
        fitHeight();
    return QWidget::eventFilter(watched, event);
}

} // namespace Vostrel
