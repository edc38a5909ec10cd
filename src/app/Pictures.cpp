#include "app/Pictures.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

// The pictures live in the resources of a static library; make sure they are registered before use.
static void initResources()
{
    Q_INIT_RESOURCE(marvento);
}

namespace Pictures {

QPixmap render(const QString &resource, int pixels)
{
    initResources();
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(resource);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, pixels, pixels));
    painter.end();
    return QPixmap::fromImage(image);
}

QList<QPixmap> imageList(int pixels)
{
    static const char *const names[Count] = {"help",    "update",   "info",   "porto", "save",        "load",
                                             "options", "category", "seller", "pdf",   "preisrechner"};
    QList<QPixmap> list;
    list.reserve(Count);
    for (const char *name : names)
        list.append(render(QStringLiteral(":/icons/%1.svg").arg(QLatin1StringView(name)), pixels));
    return list;
}

QIcon applicationIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(render(QStringLiteral(":/icons/app.svg"), size));
    return icon;
}

} // namespace Pictures
