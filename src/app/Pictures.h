#pragma once

#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QString>

// The program's pictures are SVG drawings in the resources, rendered to pixmaps of exact pixel sizes.
namespace Pictures {

// Picture indexes of the command table, in the order of the image lists.
enum Index
{
    Help = 0,
    CheckUpdate = 1,
    Info = 2,
    Porto = 3,
    Save = 4,
    Load = 5,
    Options = 6,
    CategoryMisc = 7,
    SellerOptions = 8,
    ShowPdf = 9,
    Preisrechner = 10, // the pricing tools, after the ten pictures of the command table
    Count = 11
};

// One resource SVG rendered to a square pixmap of `pixels` pixels with transparency.
QPixmap render(const QString &resource, int pixels);

// The pictures of an image list at one pixel size, in index order.
QList<QPixmap> imageList(int pixels);

// The application icon at the usual sizes 16 to 256, each drawn when asked for (the small ones only once).
QIcon applicationIcon();

} // namespace Pictures
