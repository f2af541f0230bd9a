#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QMenu>
#include <QtWidgets/QWidget>

namespace Vostrel {

class GlyphButton;

// A pull-down menu drawn exactly like a glyph button, which draws `bleed` beyond the space it
// takes in layout on every side. This widget is the layout's placeholder, `bleed` smaller than
// the button each way; the visible button is a child of the window, kept over the placeholder
// grown by `bleed` as either moves, resizes, shows or hides. Style the menu through button(); a
// click shows menu() below the button, without an indicator.
class GlyphMenuStyle : public QWidget
{
    Q_OBJECT
public:
    GlyphMenuStyle(const QString &symbol, qreal bleed, QWidget *parent = nullptr);
    ~GlyphMenuStyle() override;

    GlyphButton *button() const { return m_button; }
    qreal bleed() const { return m_bleed; }
    void setBleed(qreal bleed);
    QMenu *menu() const { return m_menu; }
    // Not owned; none shows nothing.
    void setMenu(QMenu *menu) { m_menu = menu; }

    // The widget the button is drawn on: the chosen ancestor (a scroll area's content keeps the
    // button scrolling and clipped with it), else this one's window.
    QWidget *host() const;
    void setHost(QWidget *ancestor);
    // Where the button belongs, in host coordinates.
    QRect buttonGeometry() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchAncestors();
    void sync();
    void showMenu();

    qreal m_bleed;
    QPointer<GlyphButton> m_button;
    QPointer<QMenu> m_menu;
    QPointer<QWidget> m_host;
    QList<QPointer<QWidget>> m_watched;
    QSize m_lastHint;
};

} // namespace Vostrel
