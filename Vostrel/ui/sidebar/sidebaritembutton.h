#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QAbstractButton>

#include <optional>

namespace Vostrel {

// A text button of the sidebar's header and footer: an optional picture (an avatar, a child
// widget), the title and an optional trailing symbol, padded 8 points across and 6 down, on a
// rounded highlight of radius 9 that shows while hovered or active; pressed it draws at 0.8
// opacity. The tooltip opens below it.
class SidebarItemButton : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr qreal horizontalPadding = 8;
    static constexpr qreal verticalPadding = 6;
    static constexpr qreal spacing = 7.5;
    // The frame the picture is centred in.
    static constexpr qreal pictureFrame = 14.5;

    SidebarItemButton(qreal points, QFont::Weight weight, QWidget *parent = nullptr);

    // Shown before the title, centred in the picture frame; owned by the button. Null for none.
    void setPicture(QWidget *picture);
    QWidget *picture() const { return m_picture; }
    // An app symbol after the title, `points` tall, in the secondary colour.
    void setTrailingSymbol(const QString &symbol, qreal points);
    // Takes all the width it is given, its content at the leading edge.
    void setExpandsWidth(bool expands);
    // Highlighted as while hovered (its popover is open).
    void setActive(bool active);
    bool isActive() const { return m_active; }
    void setTooltip(const QString &text, const std::optional<QString> &shortcut = std::nullopt);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placePicture();
    qreal contentHeight() const;

    QPointer<QWidget> m_picture;
    QString m_trailingSymbol;
    qreal m_trailingPoints = 0;
    bool m_expandsWidth = false;
    bool m_active = false;
};

} // namespace Vostrel
