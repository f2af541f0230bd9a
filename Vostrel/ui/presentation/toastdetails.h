#pragma once

#include <QtWidgets/QWidget>

class QLabel;

namespace Vostrel {

// The two lines of a toast: the title cut at its end, the subtitle fading out over its last 20
// points. Both are plain text and one line each.
class ToastDetails : public QWidget
{
    Q_OBJECT
public:
    ToastDetails(const QString &title, const QString &subtitle, QWidget *parent = nullptr);

    void setTexts(const QString &title, const QString &subtitle);
    QString title() const { return m_title; }
    QString subtitle() const;
    // The title as it fits now, with the ellipsis when cut.
    QString shownTitle() const;
    QLabel *subtitleLabel() const { return m_subtitle; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void restyle();
    void elide();

    QString m_title;
    QLabel *m_titleLabel;
    QLabel *m_subtitle;
};

} // namespace Vostrel
