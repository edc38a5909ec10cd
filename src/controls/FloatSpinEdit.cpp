/*
 * Keeps up to 13 decimals of precision in the spin box while its text drops trailing zeros beyond
 * the first two.
 */
#include "controls/FloatSpinEdit.h"

#include <QLocale>

TFloatSpinEdit::TFloatSpinEdit(QWidget *parent) : QDoubleSpinBox(parent)
{
    setDecimals(13);
}

QString TFloatSpinEdit::textFromValue(double AValue) const
{
    QLocale format = locale();
    format.setNumberOptions(format.numberOptions() | QLocale::OmitGroupSeparator);
    QString text = format.toString(AValue, 'f', decimals());
    const qsizetype point = text.indexOf(format.decimalPoint());
    if (point < 0)
        return text;
    // Trailing zeros beyond the two decimals always shown are no part of the value.
    qsizetype end = text.size();
    const QString zero = format.zeroDigit();
    // Zeros are cut only behind the two decimals always shown: "14,9990000000000" becomes "14,999"
    // and "15,0000000000000" becomes "15,00".
    while (end > point + 1 + ShownDecimals && QStringView(text).sliced(end - zero.size(), zero.size()) == zero)
        end -= zero.size();
    text.truncate(end);
    return text;
}
