// The yardstick for Marvento's start-up: a plain Qt window with 60 widgets in six group boxes, set up like the
// program (Fusion style, German standard buttons) and as large as the main window is meant to be (720 x 640, so
// both paint and keep a window buffer of the same size), quitting at its first paint. Run through startup_bench.

#include "StartupProbe.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QStyleFactory>
#include <QTranslator>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char **argv)
{
    StartupProbe::begin();
    QApplication app(argc, argv);
    StartupProbe::watchFirstPaint();
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Einfaches Fenster"));
    // Three columns of two groups each.
    auto *columns = new QHBoxLayout(&window);
    for (int column = 0; column < 3; ++column) {
        auto *groups = new QVBoxLayout;
        for (int g = 0; g < 2; ++g) {
            auto *box = new QGroupBox(QStringLiteral("Gruppe %1").arg(2 * column + g + 1), &window);
            auto *grid = new QGridLayout(box);
            // Ten widgets per group: four captions with their line edits, a check box and a radio button.
            for (int row = 0; row < 4; ++row) {
                grid->addWidget(new QLabel(QStringLiteral("Feld %1").arg(row + 1), box), row, 0);
                grid->addWidget(new QLineEdit(QStringLiteral("12,50"), box), row, 1);
            }
            grid->addWidget(new QCheckBox(QStringLiteral("Option"), box), 4, 0, 1, 2);
            grid->addWidget(new QRadioButton(QStringLiteral("Auswahl"), box), 5, 0, 1, 2);
            groups->addWidget(box);
        }
        columns->addLayout(groups);
    }
    window.resize(720, 640);
    window.show();
    return QApplication::exec();
}
