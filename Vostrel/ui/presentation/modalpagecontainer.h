#pragma once

#include "Vostrel/ui/design/animatedvalue.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

namespace Vostrel {

class ModalHeader;
class PresentationEffect;

// A modal with one level of pushed page: a header over a root view. With a page set the header
// shows the page's title and its close button pops the page (`closePage`); the root stays in
// place with its state but is hidden and takes no input, and the page lies over it in the same
// frame. The caller owns the page and sets it, with an animation when it wants one.
class ModalPageContainer : public QWidget
{
    Q_OBJECT
public:
    using PageTitle = std::function<QString(const QString &page)>;
    using PageContent = std::function<QWidget *(const QString &page)>;

    ModalPageContainer(const QString &title, QWidget *root, PageTitle pageTitle, PageContent pageContent,
                       std::function<void()> closePage, QWidget *parent = nullptr);

    // Pushing scales the page in from 0.925 at its bottom trailing corner while it fades in, and
    // hides the root at once; popping removes the page at once and brings the root back from
    // 0.9 at its top leading corner.
    void setPage(const std::optional<QString> &page, const Animation &animation = Animation::none());
    std::optional<QString> page() const { return m_page; }

    ModalHeader *header() const { return m_header; }
    QWidget *root() const { return m_root; }
    QWidget *pageView() const { return m_pageView; }
    PresentationEffect *rootEffect() const { return m_rootEffect; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyRoot();
    void applyPage();

    QString m_title;
    ModalHeader *m_header;
    QWidget *m_root;
    QPointer<QWidget> m_pageView;
    PresentationEffect *m_rootEffect;
    PresentationEffect *m_pageEffect = nullptr;
    PageTitle m_pageTitle;
    PageContent m_pageContent;
    std::function<void()> m_closePage;
    std::optional<QString> m_page;
    AnimatedValue m_rootPresence; // 1 shown, 0 hidden
    AnimatedValue m_pagePresence;
};

} // namespace Vostrel
