/*
 * Converts raw settings values into the forms the dialog's controls and the price calculation
 * take. Indices outside a box's range become -1 (no selection), the growth value is rounded and
 * bounded as the spin box would do it, and VAT texts are cut to a line edit's length. The Info*
 * functions derive the seller profile and the box texts from a TInfoSettings alone, without
 * building the dialog.
 */
#include "dialogs/InfoSettings.h"

#include "calc/NumberFormat.h"

#include <QLocale>

#include <algorithm>

namespace {

// QLineEdit's default maximum length, which also limits text set by the program.
constexpr qsizetype LineEditMaxLength = 32767;

} // namespace

int TouchModeIndexFrom(int AIndex)
{
    // Only 0 and 1 are modes; any other value, such as 2 or -5, becomes -1.
    return AIndex == 0 || AIndex == 1 ? AIndex : -1;
}

int ComboIndexFrom(int AIndex, int ACount)
{
    // With ACount 3, index 2 stays and 3 becomes -1; a count of 0 turns every index into -1.
    return AIndex >= 0 && AIndex < ACount ? AIndex : -1;
}

double WachstumFrom(double AValue)
{
    // The spin box rounds through its decimal text and then keeps the value within its range.
    const double rounded = QString::number(AValue, 'f', WachstumDecimals).toDouble();
    const double bounded = std::clamp(rounded, -WachstumMaximum, WachstumMaximum);
    // A negative input survives the clamp and is then set to 0, so the result always lies between
    // 0 and WachstumMaximum.
    return bounded < 0 ? 0.0 : bounded;
}

QString UStSatzTextFrom(const QString &AText)
{
    // Longer texts keep only their first 32767 UTF-16 units, as the line edit would.
    return AText.left(LineEditMaxLength);
}

double UStSatzValue(const QString &AText)
{
    // Uses the default locale's decimal point; text that does not parse, including an empty box,
    // counts as a rate of 0.
    return ParseNumber(AText.toStdString(), QLocale().decimalPoint().toStdString()).value_or(0.0);
}

TVerkaeufertyp InfoVerkaeufertyp(const TInfoSettings &ASettings)
{
    return VerkaeufertypFromIndex(ASettings.VerkaeufertypIndex);
}

TShopType InfoShopType(const TInfoSettings &ASettings)
{
    return ShopTypeFromIndex(ASettings.ShopTypeIndex);
}

int InfoWachstumsrabatt(const TInfoSettings &ASettings)
{
    return CalcWachstumsrabatt(InfoVerkaeufertyp(ASettings), InfoShopType(ASettings), ASettings.Wachstum);
}

TSellerProfile InfoSellerProfile(const TInfoSettings &ASettings)
{
    TSellerProfile profile =
        MakeSellerProfile(InfoVerkaeufertyp(ASettings), InfoShopType(ASettings), ASettings.Wachstum);
    // The position in UStSaetze fixes the meaning: 0 to 3 are the purchase shipping rates for
    // eBay, DP, DHL and Hermes, 4 the sale of the article, 5 the sale of shipping.
    profile.UStSatzEinkaufVersandEbay = UStSatzValue(ASettings.UStSaetze[0]);
    profile.UStSatzEinkaufVersandDP = UStSatzValue(ASettings.UStSaetze[1]);
    profile.UStSatzEinkaufVersandDHL = UStSatzValue(ASettings.UStSaetze[2]);
    profile.UStSatzEinkaufVersandHermes = UStSatzValue(ASettings.UStSaetze[3]);
    profile.UStSatzVerkaufArtikel = UStSatzValue(ASettings.UStSaetze[4]);
    profile.UStSatzVerkaufVersand = UStSatzValue(ASettings.UStSaetze[5]);
    return profile;
}

QString InfoVerkaeufertypText(const TInfoSettings &ASettings)
{
    // An out-of-range index gives an empty text instead of the name of whatever type the index
    // conversion would yield.
    if (ComboIndexFrom(ASettings.VerkaeufertypIndex, TInfoSettings::VerkaeufertypCount) < 0)
        return QString();
    return QString::fromUtf8(VerkaeufertypName(InfoVerkaeufertyp(ASettings)));
}

QString InfoShopTypeText(const TInfoSettings &ASettings)
{
    if (ComboIndexFrom(ASettings.ShopTypeIndex, TInfoSettings::ShopTypeCount) < 0)
        return QString();
    return QString::fromUtf8(ShopTypeName(InfoShopType(ASettings)));
}
