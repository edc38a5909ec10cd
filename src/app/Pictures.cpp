#include "app/Pictures.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <map>
#include <memory>

// The pictures live in the resources of a static library; make sure they are registered before use.
static void initResources()
{
    Q_INIT_RESOURCE(marvento);
}

namespace {

QPixmap renderWith(QSvgRenderer &renderer, int pixels)
{
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, pixels, pixels));
    painter.end();
    return QPixmap::fromImage(std::move(image));
}

// An icon drawn from one SVG picture at the sizes it is asked for: the platform asks only for the sizes it shows
// (the window icon of a desktop, none at all on some), so nothing is drawn up front. Sizes up to 64 pixels are
// drawn once and kept.
class SvgIconEngine : public QIconEngine
{
public:
    SvgIconEngine(const QString &resource, const QList<int> &sizes) : m_resource(resource), m_sizes(sizes) {}

    QPixmap pixmap(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const int pixels = qMax(1, qMin(size.width(), size.height()));
        if (!m_renderer) {
            initResources();
            m_renderer = std::make_unique<QSvgRenderer>(m_resource);
        }
        // The large sizes are wanted only when a window hands its icon to the desktop; kept, they would stay in
        // memory for the whole run.
        if (pixels > MaxCachedPixels)
            return renderWith(*m_renderer, pixels);
        QPixmap &cached = m_cache[pixels];
        if (cached.isNull())
            cached = renderWith(*m_renderer, pixels);
        return cached;
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
        drawn.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, drawn);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (int size : m_sizes)
            sizes.append(QSize(size, size));
        return sizes;
    }

    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("MarventoSvgIconEngine"); }
    QIconEngine *clone() const override { return new SvgIconEngine(m_resource, m_sizes); }

private:
    static constexpr int MaxCachedPixels = 64;

    QString m_resource;
    QList<int> m_sizes;
    std::unique_ptr<QSvgRenderer> m_renderer;
    std::map<int, QPixmap> m_cache;
};

} // namespace

namespace Pictures {

QPixmap render(const QString &resource, int pixels)
{
    initResources();
    QSvgRenderer renderer(resource);
    return renderWith(renderer, pixels);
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
    return QIcon(new SvgIconEngine(QStringLiteral(":/icons/app.svg"), {16, 24, 32, 48, 64, 128, 256}));
}

} // namespace Pictures
