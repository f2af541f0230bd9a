#include "Vostrel/ui/design/modalsectionheader.h"

#include "Vostrel/ui/design/appfont.h"
#include "Vostrel/values/theme.h"

#include <QtCore/QEvent>

namespace Vostrel {

ModalSectionHeader::ModalSectionHeader(const QString &title, QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setText(title);
    QFont font = AppFont::style(AppFont::TextStyle::subheadline);
    font.setCapitalization(QFont::MixedCase);
    setFont(font);
    restyle();
}

QColor ModalSectionHeader::textColor() const
{
    return Theme::secondary(Theme::scheme(this));
}

void ModalSectionHeader::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::PaletteChange)
        restyle();
}

void ModalSectionHeader::showEvent(QShowEvent *event)
{
    QLabel::showEvent(event);
    restyle();
}

void ModalSectionHeader::restyle()
{
    QPalette palette = this->palette();
    const QColor color = textColor();
    if (palette.color(QPalette::WindowText) == color)
        return;
    palette.setColor(QPalette::WindowText, color);
    setPalette(palette);
}

} // namespace Vostrel
