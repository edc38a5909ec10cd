#pragma once

#include "calc/Calculation.h"
#include "calc/Pricing.h"
#include "calc/SellerProfile.h"

// What one recalculation of the main window leaves for the tool window "Preisrechner": what it read, with which
// seller profile, the result, and the state beyond the input that the shipping comparison needs.
struct TCalcSnapshot
{
    TCalcInput Input;
    TSellerProfile Profile;
    TCalcResult Result;
    TComparisonOptions Comparison;
    // The purchase shipping amount the field shows after the recalculation. "Freie Eingabe" starts from it, where
    // Input holds only what the calculation counts (the typed amount with "Freie Eingabe", otherwise 0).
    double EinkaufVersandShown = 0.0;
};
