#pragma once

#include <QDoubleSpinBox>

// A spin edit for a floating value that shows the value it holds: two decimals at least, more where the value has
// them. A plain QDoubleSpinBox rounds every value to its fixed decimals, so a stored 14,999 would show and hold
// 15,00; here it stays 14,999. The decimals property is the precision kept (up to 13 places).
class TFloatSpinEdit : public QDoubleSpinBox
{
    Q_OBJECT

public:
    explicit TFloatSpinEdit(QWidget *parent = nullptr);

    static constexpr int ShownDecimals = 2;

    QString textFromValue(double AValue) const override;
};
