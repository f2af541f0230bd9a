#pragma once

#include <QtWidgets/QLayout>

#include <optional>

namespace Vostrel {

// Lays out one child at its natural width, from the leading edge and centred vertically, however
// wide the layout is. The layout is min(maxWidth, natural width) wide, or with no maximum as wide
// as it is given (10 when nothing is offered).
class FadingOverflowLayout : public QLayout
{
    Q_OBJECT
public:
    explicit FadingOverflowLayout(std::optional<qreal> maxWidth, QWidget *parent = nullptr);
    ~FadingOverflowLayout() override;

    std::optional<qreal> maxWidth() const { return m_maxWidth; }

    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    QSize maximumSize() const override;
    Qt::Orientations expandingDirections() const override;
    void setGeometry(const QRect &rect) override;

private:
    std::optional<qreal> m_maxWidth;
    QLayoutItem *m_item = nullptr; // further items are ignored
    QList<QLayoutItem *> m_ignored;
};

} // namespace Vostrel
