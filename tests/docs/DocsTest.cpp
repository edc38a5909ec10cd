// The documents delivered beside the program: the postage overview must show what the shipping table holds,
// the manual must be a real multi-page PDF, and the help pages the program opens, and every link between
// them, must exist.

#include "platform/Help.h"
#include "shipping/Shipping.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString binDir = QStringLiteral(MARVENTO_BIN_DIR);

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString readText(const QString &path)
{
    return QString::fromUtf8(readBytes(path));
}

QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The caption as the window shows it: "&&" is one ampersand.
QString shownCaption(std::string_view caption)
{
    return qs(caption).replace(u"&&"_s, u"&"_s);
}

QString euro(double amount)
{
    return QLocale().toString(amount, 'f', 2) + u" €"_s;
}

QString plainText(const QString &html)
{
    QTextDocument doc;
    doc.setHtml(html);
    return doc.toPlainText();
}

class PostageOverview : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_html = readText(binDir + u"/Porto.htm"_s);
        ASSERT_FALSE(m_html.isEmpty()) << "Porto.htm missing in " << binDir.toStdString();
    }

    // The visible text of the table row with this id, empty when there is none.
    QString row(const QString &id) const
    {
        const QRegularExpression pattern(u"<tr id=\"%1\">(.*?)</tr>"_s.arg(QRegularExpression::escape(id)),
                                         QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch match = pattern.match(m_html);
        return match.hasMatch() ? plainText(u"<table><tr>"_s + match.captured(1) + u"</tr></table>"_s) : QString();
    }

    qsizetype rowPosition(const QString &id) const { return m_html.indexOf(u"<tr id=\"%1\">"_s.arg(id)); }

    QString m_html;
};

TEST_F(PostageOverview, ShowsEveryMethodWithItsCaptionRateAndInfo)
{
    for (const TShippingMethodInfo &info : ShippingMethods()) {
        if (info.Carrier == crNone)
            continue;
        const QString text = row(qs(info.RadioName));
        SCOPED_TRACE(qs(info.RadioName).toStdString());
        ASSERT_FALSE(text.isEmpty());
        EXPECT_TRUE(text.contains(shownCaption(info.Caption))) << text.toStdString();
        EXPECT_TRUE(text.contains(euro(info.Rate))) << text.toStdString();
        for (const QString &line : qs(info.Info).split(u"\r\n"_s))
            EXPECT_TRUE(text.contains(line)) << line.toStdString();
    }
}

TEST_F(PostageOverview, ShowsTheSurchargesWhereTheyApply)
{
    const QString prio = u"+"_s + euro(PrioSurcharge);
    for (const TShippingMethodInfo &info : ShippingMethods()) {
        if (info.Carrier == crNone)
            continue;
        const QString text = row(qs(info.RadioName));
        SCOPED_TRACE(qs(info.RadioName).toStdString());
        EXPECT_EQ(text.contains(prio), IsLetter(info.Method)) << text.toStdString();
        if (IsHermes(info.Method)) {
            EXPECT_TRUE(text.contains(u"nicht möglich"_s)) << text.toStdString();
        } else {
            const double nachnahme = IsDhl(info.Method) ? NachnahmeSurchargeDhl : NachnahmeSurchargeOther;
            EXPECT_TRUE(text.contains(u"+"_s + euro(nachnahme))) << text.toStdString();
        }
    }
}

TEST_F(PostageOverview, ListsTheSuggestionLimitsInTheOrderTheyAreTried)
{
    const QLocale german;
    qsizetype previous = -1;
    for (const TSuggestionCandidate &candidate : SuggestionCandidates()) {
        const TShippingMethodInfo &info = ShippingMethodInfo(candidate.Method);
        const QString id = u"vorschlag-"_s + qs(info.RadioName);
        SCOPED_TRACE(id.toStdString());
        const QString text = row(id);
        ASSERT_FALSE(text.isEmpty());
        EXPECT_TRUE(text.contains(german.toString(candidate.MaxWeight) + u" g"_s)) << text.toStdString();
        for (std::int32_t limit : {candidate.MaxLaenge, candidate.MaxBreite, candidate.MaxHoehe, candidate.MaxSumme}) {
            if (limit != 0) {
                EXPECT_TRUE(text.contains(german.toString(limit) + u" mm"_s)) << text.toStdString();
            }
        }
        EXPECT_TRUE(text.contains(euro(info.Rate))) << text.toStdString();
        EXPECT_GT(rowPosition(id), previous);
        previous = rowPosition(id);
    }
}

TEST(Manual, IsAPdfOfSeveralPages)
{
    const QByteArray pdf = readBytes(QStringLiteral(MARVENTO_MANUAL_FILE));
    ASSERT_TRUE(pdf.startsWith("%PDF")) << MARVENTO_MANUAL_FILE;
    static const QRegularExpression pageObject(u"/Type\\s*/Page(?!s)"_s);
    EXPECT_GT(QString::fromLatin1(pdf).count(pageObject), 1);
    EXPECT_EQ(QFileInfo(QStringLiteral(MARVENTO_MANUAL_FILE)).absolutePath(), QFileInfo(binDir).absoluteFilePath());
}

TEST(HelpPages, EveryContextOpensAnExistingPage)
{
    const QDir helpDir(binDir + u"/hilfe"_s);
    for (int context : {Help::MainWindowContext, Help::SettingsDialogContext, 0, 42}) {
        const QString page = QFileInfo(Help::pageForContext(context)).fileName();
        EXPECT_TRUE(helpDir.exists(page)) << "context " << context << ": " << page.toStdString();
    }
}

TEST(HelpPages, LinksAndPicturesResolve)
{
    const QDir helpDir(binDir + u"/hilfe"_s);
    QStringList documents;
    for (const QString &page : helpDir.entryList({u"*.html"_s}, QDir::Files))
        documents << helpDir.filePath(page);
    ASSERT_FALSE(documents.isEmpty());
    documents << binDir + u"/Porto.htm"_s;

    static const QRegularExpression reference(u"(?:href|src)=\"([^\"]+)\""_s);
    QStringList broken;
    for (const QString &document : documents) {
        const QString html = readText(document);
        const QDir folder = QFileInfo(document).absoluteDir();
        const QString name = QFileInfo(document).fileName();
        EXPECT_FALSE(html.contains(u"@MARVENTO_"_s)) << name.toStdString() << " still holds a placeholder";
        for (auto it = reference.globalMatch(html); it.hasNext();) {
            const QString target = it.next().captured(1);
            if (target.startsWith(u"http:"_s) || target.startsWith(u"https:"_s) || target.startsWith(u"mailto:"_s))
                continue;
            const QString path = target.section(u'#', 0, 0);
            const QString fragment = target.section(u'#', 1);
            const QString file = path.isEmpty() ? document : folder.absoluteFilePath(path);
            if (!QFileInfo::exists(file)) {
                broken << name + u" → "_s + target;
                continue;
            }
            if (!fragment.isEmpty() && !readText(file).contains(u"id=\"%1\""_s.arg(fragment)))
                broken << name + u" → "_s + target + u" (no such anchor)"_s;
        }
    }
    EXPECT_TRUE(broken.isEmpty()) << broken.join(u"\n"_s).toStdString();
}

} // namespace
