// Costs of the main window: one keystroke's recalculation, the bare cost of writing eleven fields for
// comparison, and creating plus showing the window. Runs on the offscreen platform.

#include "app/FrmMain.h"
#include "app/FrmPreisrechner.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

QString iniPath()
{
    static QTemporaryDir dir;
    return dir.filePath(QStringLiteral("Marvento.ini"));
}

std::unique_ptr<TFrmMain> makeWindow()
{
    auto window = std::make_unique<TFrmMain>(iniPath());
    window->show();
    QCoreApplication::processEvents();
    window->findChild<QLineEdit *>(QStringLiteral("EdtStart"))->setText(QStringLiteral("1,00"));
    window->findChild<QLineEdit *>(QStringLiteral("EdtKaeuferVersand"))->setText(QStringLiteral("4,99"));
    window->findChild<QLineEdit *>(QStringLiteral("EdtEinkaufWare"))->setText(QStringLiteral("20"));
    return window;
}

// Types a digit into the field and takes it back, once per iteration, and reports the time per keystroke.
void typeAndTakeBack(benchmark::State &state, QLineEdit *field)
{
    for (auto _ : state) {
        QTest::keyClick(field, Qt::Key_5);
        QTest::keyClick(field, Qt::Key_Backspace);
    }
    state.SetItemsProcessed(2 * state.iterations());
    state.counters["us_per_keystroke"] =
        benchmark::Counter(2.0 * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

// Typing one digit and taking it back: two keystrokes, each with its full recalculation.
void BM_KeystrokeRecalculation(benchmark::State &state)
{
    auto window = makeWindow();
    QLineEdit *bid = window->findChild<QLineEdit *>(QStringLiteral("EdtEnd"));
    bid->setText(QStringLiteral("12"));
    typeAndTakeBack(state, bid);
}
BENCHMARK(BM_KeystrokeRecalculation)->Unit(benchmark::kMicrosecond);

// The same two keystrokes with the tool window "Preisrechner" open and a wanted profit set: the main window's
// recalculation plus the target search, break-even, shipping comparison and money flow it follows with.
void BM_KeystrokeRecalculationWithPreisrechner(benchmark::State &state)
{
    auto window = makeWindow();
    window->findChild<QAction *>(QStringLiteral("ActPreisrechner"))->trigger();
    QCoreApplication::processEvents();
    window->FrmPreisrechner()->findChild<QLineEdit *>(QStringLiteral("EdtWunschGewinn"))->setText(QStringLiteral("10"));
    QLineEdit *bid = window->findChild<QLineEdit *>(QStringLiteral("EdtEnd"));
    bid->setText(QStringLiteral("12"));
    typeAndTakeBack(state, bid);
}
BENCHMARK(BM_KeystrokeRecalculationWithPreisrechner)->Unit(benchmark::kMicrosecond);

// The recalculation alone, without key handling.
void BM_EdtStartChange(benchmark::State &state)
{
    auto window = makeWindow();
    QLineEdit *bid = window->findChild<QLineEdit *>(QStringLiteral("EdtEnd"));
    int i = 0;
    for (auto _ : state) {
        {
            TFrmMain::CalculationLock lock(*window);
            bid->setText(QString::number(100 + (i++ % 50)));
        }
        window->EdtStartChange();
    }
}
BENCHMARK(BM_EdtStartChange)->Unit(benchmark::kMicrosecond);

// The yardstick: writing eleven line edits with new texts.
void BM_SetElevenLineEdits(benchmark::State &state)
{
    QWidget host;
    QList<QLineEdit *> fields;
    for (int i = 0; i < 11; ++i)
        fields.append(new QLineEdit(&host));
    host.show();
    int round = 0;
    for (auto _ : state) {
        const QString text = QString::number(round++ % 1000) + QStringLiteral(",00");
        for (QLineEdit *field : fields)
            field->setText(text);
    }
}
BENCHMARK(BM_SetElevenLineEdits)->Unit(benchmark::kMicrosecond);

void BM_CreateAndShowMainWindow(benchmark::State &state)
{
    for (auto _ : state) {
        auto window = std::make_unique<TFrmMain>(iniPath());
        window->show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(window.get());
    }
}
BENCHMARK(BM_CreateAndShowMainWindow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
