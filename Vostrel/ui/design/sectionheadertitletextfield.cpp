#include "Vostrel/ui/design/sectionheadertitletextfield.h"

#include "Vostrel/ui/design/appfont.h"
#include "Vostrel/values/theme.h"

#include <QtCore/QEvent>
#include <QtGui/QFontMetricsF>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractItemView>

#include <cmath>

namespace Vostrel {

SectionHeaderTitleTextField::SectionHeaderTitleTextField(QWidget *parent) : QLineEdit(parent)
{
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setAutoFillBackground(false);
    setTextMargins(0, 0, 0, 0);
    setContentsMargins(0, 0, 0, 0);
    setFont(AppFont::system(AppFont::size(AppFont::TextStyle::body) - 0.25, QFont::Medium));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (m_onTextChanged)
            m_onTextChanged(text);
        updateGeometry();
    });
    rest();
}

void SectionHeaderTitleTextField::beginEditing()
{
    setReadOnly(false);
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    setFocusPolicy(Qt::StrongFocus);
    // Keyboard focus and an insertion point only inside a shown window.
    if (window() && window()->isVisible()) {
        setFocus(Qt::OtherFocusReason);
        setCursorPosition(int(text().size()));
        deselect();
    }
    updateGeometry();
}

void SectionHeaderTitleTextField::setBoundText(const QString &value)
{
    if (isEditing()) {
        m_pending = value;
        m_hasPending = true;
        return;
    }
    if (value != text()) {
        setText(value);
        updateGeometry();
    }
}

void SectionHeaderTitleTextField::setTitlePlaceholder(const QString &placeholder)
{
    setPlaceholderText(placeholder);
    updateGeometry();
}

QSize SectionHeaderTitleTextField::measuredSize() const
{
    const QFontMetricsF metrics(font());
    const QString measured = text().isEmpty() ? placeholderText() : text();
    return QSize(int(std::ceil(metrics.horizontalAdvance(measured))) + 4, int(std::ceil(metrics.height())));
}

int SectionHeaderTitleTextField::widthFor(std::optional<int> proposed) const
{
    const int measured = measuredSize().width();
    if (!proposed)
        return measured;
    return isEditing() ? *proposed : std::min(measured, *proposed);
}

QSize SectionHeaderTitleTextField::sizeHint() const
{
    return measuredSize();
}

QSize SectionHeaderTitleTextField::minimumSizeHint() const
{
    return QSize(0, measuredSize().height());
}

void SectionHeaderTitleTextField::keyPressEvent(QKeyEvent *event)
{
    if (isEditing() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                        event->key() == Qt::Key_Escape)) {
        // Escape keeps what was typed: it is already in the binding.
        handBack();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void SectionHeaderTitleTextField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (isEditing())
        rest();
}

void SectionHeaderTitleTextField::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::ParentChange)
        restyle();
}

void SectionHeaderTitleTextField::handBack()
{
    QWidget *target = nullptr;
    for (QWidget *widget = parentWidget(); widget && !target; widget = widget->parentWidget())
        if (qobject_cast<QAbstractItemView *>(widget))
            target = widget;
    if (!target)
        target = window();
    rest();
    if (target) {
        if (target->focusPolicy() == Qt::NoFocus && target == window())
            clearFocus();
        else
            target->setFocus(Qt::OtherFocusReason);
    }
}

void SectionHeaderTitleTextField::rest()
{
    setReadOnly(true);
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setFocusPolicy(Qt::NoFocus);
    deselect();
    if (hasFocus())
        clearFocus();
    if (m_hasPending) {
        m_hasPending = false;
        if (m_pending != text())
            setText(m_pending);
    }
    setCursorPosition(0);
    restyle();
    updateGeometry();
}

void SectionHeaderTitleTextField::restyle()
{
    const ColorScheme scheme = Theme::scheme(this);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Text, Theme::primary(scheme));
    palette.setColor(QPalette::PlaceholderText, Theme::label(Theme::Label::tertiary, scheme));
    palette.setColor(QPalette::Base, Qt::transparent);
    setPalette(palette);
}

} // namespace Vostrel
