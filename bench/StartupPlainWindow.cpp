// The yardstick for Marvento's start-up: a plain Qt window with 60 widgets in six group boxes, set up like the
// program (Fusion style, German standard buttons), quitting at its first paint. Run through startup_bench.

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
    auto *columns = new QHBoxLayout(&window);
    for (int g = 0; g < 6; ++g) {
        auto *box = new QGroupBox(QStringLiteral("Gruppe %1").arg(g + 1), &window);
        auto *grid = new QGridLayout(box);
        // Ten widgets per group: four captions with their line edits, a check box and a radio button.
        for (int row = 0; row < 4; ++row) {
            grid->addWidget(new QLabel(QStringLiteral("Feld %1").arg(row + 1), box), row, 0);
            grid->addWidget(new QLineEdit(QStringLiteral("12,50"), box), row, 1);
        }
        grid->addWidget(new QCheckBox(QStringLiteral("Option"), box), 4, 0, 1, 2);
        grid->addWidget(new QRadioButton(QStringLiteral("Auswahl"), box), 5, 0, 1, 2);
        columns->addWidget(box);
    }
    window.show();
    return QApplication::exec();
}
