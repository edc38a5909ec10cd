/*
 * Creates the main window on a settings file in a fresh temporary folder and checks that no file
 * dialog exists yet and that both pictures of the info dialog are still empty, then clicks the
 * "Info" button and checks they are drawn at 32×32 and 204×40. A second test checks that the
 * application icon offers seven sizes, from 16×16 to 256×256, and draws each one opaque in its
 * middle.
 */
#include "TestSupport.h"

#include "app/FrmMain.h"
#include "app/Pictures.h"
#include "dialogs/FrmInfo.h"

#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Start-up creates what the window shows; what only a command needs waits for the command.
TEST(StartupTest, CommandsCreateTheirDialogsAndPicturesWhenFirstUsed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TFrmMain window(dir.filePath(QStringLiteral("Marvento.ini")));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_TRUE(window.findChildren<QFileDialog *>().isEmpty());
    TFrmInfo *info = window.FrmInfo();
    auto *appPicture = info->findChild<QLabel *>(QStringLiteral("ImgApp"));
    auto *logo = info->findChild<QLabel *>(QStringLiteral("ImgVelmoor_de"));
    ASSERT_NE(appPicture, nullptr);
    ASSERT_NE(logo, nullptr);
    EXPECT_TRUE(appPicture->pixmap().isNull());
    EXPECT_TRUE(logo->pixmap().isNull());

    // "Info" opens the dialog with both pictures drawn at their sizes.
    QSize shownApp;
    QSize shownLogo;
    // This is queued before the click so that it runs once the dialog is open and events are being
    // processed. It records the drawn sizes and then closes the dialog, which a click that blocks
    // until the dialog closes needs in order to return.
    QTimer::singleShot(0, info, [&] {
        // deviceIndependentSize divides by the pixmap's device pixel ratio, so the check holds on
        // dense screens too; for example, a 64×64 pixmap at ratio 2 gives 32×32.
        shownApp = appPicture->pixmap().deviceIndependentSize().toSize();
        shownLogo = logo->pixmap().deviceIndependentSize().toSize();
        info->close();
    });
    QTest::mouseClick(window.findChild<QToolButton *>(QStringLiteral("cxButton2")), Qt::LeftButton);
    EXPECT_EQ(shownApp, QSize(32, 32));
    EXPECT_EQ(shownLogo, QSize(204, 40));
}

TEST(StartupTest, ApplicationIconIsDrawnAtEverySizeItOffers)
{
    const QIcon icon = Pictures::applicationIcon();
    ASSERT_FALSE(icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    ASSERT_EQ(sizes.size(), 7);
    EXPECT_EQ(sizes.front(), QSize(16, 16));
    EXPECT_EQ(sizes.back(), QSize(256, 256));
    for (const QSize &size : sizes) {
        // Each offered size must yield an image of exactly that size.
        const QImage image = icon.pixmap(size).toImage();
        EXPECT_EQ(image.size(), size);
        // Drawn, not empty: the middle of the picture is opaque.
        EXPECT_EQ(qAlpha(image.pixel(size.width() / 2, size.height() / 2)), 255) << size.width();
    }
}

} // namespace
