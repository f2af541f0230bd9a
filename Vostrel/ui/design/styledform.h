#pragma once

#include "Vostrel/ui/design/styledwidget.h"

class QVBoxLayout;

namespace Vostrel {

enum class StyledListStyle { grouped, plain };

// The one look of settings pages and settings-like modals: rows grouped on a rounded card,
// separated by "RowSeparator" lines, with no scroll background of its own so the window or
// modal shows through.
class StyledForm : public StyledWidget
{
    Q_OBJECT
public:
    explicit StyledForm(QWidget *parent = nullptr);

    // Rows added in order; each later row gets a separator above it.
    void addRow(QWidget *row);
    int rowCount() const { return m_rows.size(); }
    // Where the separators are drawn, in this widget's coordinates.
    QList<QLineF> separators() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *m_layout;
    QList<QWidget *> m_rows;
};

} // namespace Vostrel
