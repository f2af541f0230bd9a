#pragma once

#include "Vostrel/values/colorscheme.h"

#include <QtWidgets/QWidget>

class QVBoxLayout;

namespace Vostrel {

// Every control and panel of the design system, in the light theme beside the dark one, so a
// person can look at them in a real window and a test can grab them.
class Gallery : public QWidget
{
    Q_OBJECT
public:
    explicit Gallery(QWidget *parent = nullptr);

    // One theme's column.
    QWidget *column(ColorScheme scheme) const { return scheme == ColorScheme::dark ? m_dark : m_light; }

private:
    QWidget *buildColumn(ColorScheme scheme);

    QWidget *m_light;
    QWidget *m_dark;
};

// The popover, sheet and modal building blocks, in one theme.
QWidget *presentationRows(ColorScheme scheme);
// The shared small views, fades, strike-through and toast (gallery_shared.cpp).
void addSharedViews(QVBoxLayout *column, ColorScheme scheme);

} // namespace Vostrel
