#pragma once

#include "Vostrel/calendar/datachange.h"

#include <QtWidgets/QWidget>

namespace Vostrel {

// The leading icon of one row in a list of changes an agent or a call made, always 15 points
// square so the rows line up: an inert completion button for a task, the list's icon in its colour
// (the checklist when it has none), a calendar for an event, a yellow bolt for a focus segment,
// a notebook for a note.
class DataChangeRowIcon : public QWidget
{
    Q_OBJECT
public:
    static constexpr int side = 15;

    explicit DataChangeRowIcon(const DataChange::Item &item, QWidget *parent = nullptr);

    // The child that draws the icon.
    QWidget *content() const { return m_content; }

    QSize sizeHint() const override { return QSize(side, side); }

private:
    QWidget *m_content = nullptr;
};

} // namespace Vostrel
