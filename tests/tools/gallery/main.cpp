#include "gallery.h"

#include <QtWidgets/QApplication>

// Shows every control and panel of the design system in both themes.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Vostrel::Gallery gallery;
    gallery.resize(1100, 820);
    gallery.show();
    return app.exec();
}
