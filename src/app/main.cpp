/*
 * Starts the application with the program's look and shows one label.
 */
#include "platform/Look.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Look::installApplicationLook();
    QLabel label(QStringLiteral("Marvento"));
    label.show();
    return QApplication::exec();
}
