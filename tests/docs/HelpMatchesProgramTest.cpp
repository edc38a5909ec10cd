// The help pages describe what the program shows: the captions they quote and the colours they name.

#include "app/FrmMain.h"
#include "dialogs/FrmInfo.h"
#include "platform/Look.h"

#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

QString helpPage(const QString &name)
{
    QFile file(QStringLiteral(MARVENTO_BIN_DIR) + u"/hilfe/"_s + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The captions a page quotes that end in a colon: the names of labels („Daten:“, „Compiler, Qt:“).
QStringList quotedLabelCaptions(const QString &html)
{
    static const QRegularExpression quote(u"„([^“]*:)“"_s);
    QStringList captions;
    for (auto it = quote.globalMatch(html); it.hasNext();)
        captions << it.next().captured(1);
    return captions;
}

QSet<QString> labelTexts(const QWidget &window)
{
    QSet<QString> texts;
    for (const QLabel *label : window.findChildren<QLabel *>())
        texts.insert(label->text());
    return texts;
}

TEST(HelpMatchesProgram, QuotedLabelCaptionsAreTheWindowsOwn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TFrmMain window(dir.filePath(u"Marvento.ini"_s));
    const std::pair<const char *, const QWidget *> pages[] = {{"hauptfenster.html", &window},
                                                              {"einstellungen.html", window.FrmInfo()}};
    for (const auto &[page, shown] : pages) {
        const QString html = helpPage(QString::fromLatin1(page));
        ASSERT_FALSE(html.isEmpty()) << page;
        const QStringList captions = quotedLabelCaptions(html);
        EXPECT_FALSE(captions.isEmpty()) << page;
        const QSet<QString> texts = labelTexts(*shown);
        for (const QString &caption : captions)
            EXPECT_TRUE(texts.contains(caption)) << page << " quotes " << caption.toStdString();
    }
}

TEST(HelpMatchesProgram, ResultFieldsAreDescribedInTheirColour)
{
    // The result fields' background is a light blue-grey: bluish, pale and light.
    const QColor colour = Look::readOnlyFieldColor();
    ASSERT_GT(colour.blue(), colour.red());
    ASSERT_LT(colour.hsvSaturation(), 64);
    ASSERT_GT(colour.value(), 200);
    const QString html = helpPage(u"hauptfenster.html"_s);
    EXPECT_TRUE(html.contains(u"blaugrau hinterlegt"_s));
    static const QRegularExpression plainGrey(u"(?<!blau)grau hinterlegt"_s);
    EXPECT_FALSE(html.contains(plainGrey));
}

} // namespace
