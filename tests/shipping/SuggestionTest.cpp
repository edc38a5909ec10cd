/*
 * Tests SuggestShippingMethod, which turns a parcel's length, width and height in millimetres and
 * its weight in grams into either the first fitting candidate or a refusal. Candidates come from
 * SuggestionCandidates in order of rising rate, and the first one whose weight and size limits all
 * hold is suggested. Refusals are checked in order: a 0 in any field first, then weight above
 * SuggestionMaxWeight, then a parcel that breaks the 1200 x 600 x 600 sides and also has an S
 * above 1200. Sides are compared as entered, never turned, and S is the longest plus the shortest
 * side.
 */
#include "shipping/Shipping.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Fields follow the argument order of SuggestShippingMethod: length, width, height, weight.
struct Parcel
{
    std::int32_t L;
    std::int32_t B;
    std::int32_t H;
    std::int32_t W;
};

struct Case
{
    const char *Name;
    Parcel P;
    TSuggestion Expected;
};

// An accepted parcel is expected as no refusal plus the method.
constexpr TSuggestion method(TShippingMethod m)
{
    return {srNone, m};
}

// Expected refusals carry smNone, although Describe never reads the method of a refusal.
constexpr TSuggestion incomplete{srIncompleteInput, smNone};
constexpr TSuggestion tooHeavy{srWeightExceeded, smNone};
constexpr TSuggestion tooLarge{srDimensionsExceeded, smNone};

// Reduces a suggestion to the refusal number or the method's radio name, so a failure shows
// readable names, and two refusals of the same kind compare equal whatever method they carry.
std::string Describe(const TSuggestion &s)
{
    if (s.Refusal != srNone) {
        return "refusal " + std::to_string(static_cast<int>(s.Refusal));
    }
    return std::string(ShippingMethodInfo(s.Method).RadioName);
}

void ExpectSuggestions(const std::vector<Case> &cases)
{
    for (const Case &c : cases) {
        const TSuggestion actual = SuggestShippingMethod(c.P.L, c.P.B, c.P.H, c.P.W);
        EXPECT_EQ(Describe(actual), Describe(c.Expected))
            << c.Name << " (" << c.P.L << " x " << c.P.B << " x " << c.P.H << " mm, " << c.P.W << " g)";
    }
}

} // namespace

TEST(ShippingSuggestion, CandidatesInOrderOfRisingRate)
{
    // Rows with side limits have S 0, and the S-based rows have sides 0; the cases below show that
    // a 0 limit is not checked. smBriefMaxiPlus, smWaBue500, smWaBue1000, smNone and smFree are
    // not candidates, so they are never suggested.
    const std::vector<TSuggestionCandidate> expected = {
        {smBriefStd, 20, 235, 125, 5, 0},           {smBriefKompakt, 50, 235, 125, 10, 0},
        {smBriefGross, 500, 353, 250, 20, 0},       {smBriefMaxi, 500, 353, 250, 50, 0},
        {smPaeckchenS, 2000, 350, 250, 100, 0},     {smHermesPaeckchen, 25000, 0, 0, 0, 370},
        {smPaeckchenM, 2000, 600, 300, 150, 0},     {smHermesS, 31500, 0, 0, 0, 500},
        {smHermesM, 31500, 0, 0, 0, 800},           {smPaketM, 5000, 1200, 600, 600, 0},
        {smPlusPaeckchen, 10000, 375, 300, 135, 0}, {smPaketL, 10000, 1200, 600, 600, 0},
        {smHermesL, 31500, 0, 0, 0, 1200},          {smPaketXL, 31500, 1200, 600, 600, 0},
    };
    const auto actual = SuggestionCandidates();
    ASSERT_EQ(actual.size(), expected.size());
    // Equal rates are allowed: smPaketM and smPlusPaeckchen both cost 6.99, and between them the
    // list order decides.
    double previousRate = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(std::to_string(i + 1));
        EXPECT_EQ(actual[i].Method, expected[i].Method);
        EXPECT_EQ(actual[i].MaxWeight, expected[i].MaxWeight);
        EXPECT_EQ(actual[i].MaxLaenge, expected[i].MaxLaenge);
        EXPECT_EQ(actual[i].MaxBreite, expected[i].MaxBreite);
        EXPECT_EQ(actual[i].MaxHoehe, expected[i].MaxHoehe);
        EXPECT_EQ(actual[i].MaxSumme, expected[i].MaxSumme);
        const double rate = ShippingMethodInfo(actual[i].Method).Rate;
        // The list order is also the search order, so a cheaper method placed later would never
        // win against an earlier one that the parcel also fits.
        EXPECT_LE(previousRate, rate);
        previousRate = rate;
    }
    // SuggestionMaxWeight equals the largest candidate weight limit, so a parcel that passes the
    // weight check is never refused on weight by every candidate.
    EXPECT_EQ(SuggestionMaxWeight, 31500);
}

TEST(ShippingSuggestion, RefusesIncompleteInputFirst)
{
    // Only 0 counts as missing, and it wins over every other refusal, even for 40000 g or for 5000
    // mm sides.
    ExpectSuggestions({
        {"length missing", {0, 100, 100, 100}, incomplete},
        {"width missing", {100, 0, 100, 100}, incomplete},
        {"height missing", {100, 100, 0, 100}, incomplete},
        {"weight missing", {100, 100, 100, 0}, incomplete},
        {"height and weight missing", {100, 100, 0, 0}, incomplete},
        {"everything missing", {0, 0, 0, 0}, incomplete},
        {"missing before too heavy", {0, 100, 100, 40000}, incomplete},
        {"missing before too large", {5000, 5000, 0, 100}, incomplete},
    });
}

TEST(ShippingSuggestion, OverallLimits)
{
    // Size is refused only when the side rule and the S rule both fail: 1100 x 700 x 100 breaks
    // the 600 width but has S = 1100 + 100 = 1200 and is accepted, while 1201 x 1 x 1 breaks the
    // length and has S 1202.
    ExpectSuggestions({
        {"31500 g is accepted", {1200, 600, 600, 31500}, method(smPaketXL)},
        {"31501 g is too heavy", {1200, 600, 600, 31501}, tooHeavy},
        {"too heavy before too large", {5000, 5000, 5000, 40000}, tooHeavy},
        {"L 1201 with S 1801", {1201, 600, 600, 1000}, tooLarge},
        {"B 601 with S 1800", {1200, 601, 600, 1000}, tooLarge},
        {"H 601 with S 1800", {1200, 600, 601, 1000}, tooLarge},
        {"1300 x 100 x 100: L too long and S 1400", {1300, 100, 100, 1000}, tooLarge},
        {"1201 x 1 x 1: S 1202", {1201, 1, 1, 1000}, tooLarge},
        {"B 700 but S 1150", {1100, 700, 50, 5000}, method(smHermesL)},
        {"B 700 and S exactly 1200", {1100, 700, 100, 5000}, method(smHermesL)},
        {"B 700 and S 1201", {1100, 700, 101, 5000}, tooLarge},
        {"L 1199, B 1, H 1: within the parcel limits", {1199, 1, 1, 100}, method(smPaketM)},
        {"the parcel limits themselves", {1200, 600, 600, 1000}, method(smPaketM)},
    });
}

TEST(ShippingSuggestion, WorkedExamples)
{
    // 300 x 200 x 30 at 700 g fails every letter on weight and lands on smPaeckchenS; 200 x 150 x
    // 150 fails smPaeckchenS on height 150 > 100, but its S = 200 + 150 = 350 fits
    // smHermesPaeckchen's 370.
    ExpectSuggestions({
        {"standard letter", {235, 125, 5, 20}, method(smBriefStd)},
        {"the same letter turned fails the width", {125, 235, 5, 20}, method(smBriefGross)},
        {"6 mm high", {235, 125, 6, 20}, method(smBriefKompakt)},
        {"21 g", {235, 125, 5, 21}, method(smBriefKompakt)},
        {"700 g is no Maxi", {300, 200, 30, 700}, method(smPaeckchenS)},
        {"too high for Päckchen S, S = 350", {200, 150, 150, 1500}, method(smHermesPaeckchen)},
        {"S exactly 800", {500, 400, 300, 4000}, method(smHermesM)},
    });
}

// Each limit of each candidate at its value and one above.
TEST(ShippingSuggestion, EveryCandidateLimitAtNAndNPlusOne)
{
    // One over a limit moves to the next candidate in rate order whose limits hold, which is not
    // always the next size up. Groß with length 354 fails smPaeckchenS on length 350 and
    // smHermesPaeckchen on S 354 + 20 = 374 > 370, so it lands on smPaeckchenM. Päckchen S at 2001
    // g fails both 2000 g candidates and smHermesPaeckchen's S 450, so smHermesS with S 500 takes
    // it.
    ExpectSuggestions({
        // Standard 20 g, 235 x 125 x 5
        {"Standard at its limits", {235, 125, 5, 20}, method(smBriefStd)},
        {"Standard L + 1", {236, 125, 5, 20}, method(smBriefGross)},
        {"Standard B + 1", {235, 126, 5, 20}, method(smBriefGross)},
        {"Standard H + 1", {235, 125, 6, 20}, method(smBriefKompakt)},
        {"Standard W + 1", {235, 125, 5, 21}, method(smBriefKompakt)},
        // Kompakt 50 g, 235 x 125 x 10
        {"Kompakt at its limits", {235, 125, 10, 50}, method(smBriefKompakt)},
        {"Kompakt L + 1", {236, 125, 10, 50}, method(smBriefGross)},
        {"Kompakt B + 1", {235, 126, 10, 50}, method(smBriefGross)},
        {"Kompakt H + 1", {235, 125, 11, 50}, method(smBriefGross)},
        {"Kompakt W + 1", {235, 125, 10, 51}, method(smBriefGross)},
        // Groß 500 g, 353 x 250 x 20
        {"Groß at its limits", {353, 250, 20, 500}, method(smBriefGross)},
        {"Groß L + 1", {354, 250, 20, 500}, method(smPaeckchenM)},
        {"Groß B + 1", {353, 251, 20, 500}, method(smPaeckchenM)},
        {"Groß H + 1", {353, 250, 21, 500}, method(smBriefMaxi)},
        {"Groß W + 1", {353, 250, 20, 501}, method(smPaeckchenM)},
        // Maxi 500 g, 353 x 250 x 50
        {"Maxi at its limits", {353, 250, 50, 500}, method(smBriefMaxi)},
        {"Maxi L + 1", {354, 250, 50, 500}, method(smPaeckchenM)},
        {"Maxi B + 1", {353, 251, 50, 500}, method(smPaeckchenM)},
        {"Maxi H + 1", {353, 250, 51, 500}, method(smPaeckchenM)},
        {"Maxi W + 1", {353, 250, 50, 501}, method(smPaeckchenM)},
        {"Maxi W + 1 with a shorter length", {300, 250, 50, 501}, method(smPaeckchenS)},
        // Päckchen S 2000 g, 350 x 250 x 100
        {"Päckchen S at its limits", {350, 250, 100, 2000}, method(smPaeckchenS)},
        {"Päckchen S L + 1", {351, 250, 100, 2000}, method(smPaeckchenM)},
        {"Päckchen S B + 1", {350, 251, 100, 2000}, method(smPaeckchenM)},
        {"Päckchen S H + 1", {350, 250, 101, 2000}, method(smPaeckchenM)},
        {"Päckchen S W + 1", {350, 250, 100, 2001}, method(smHermesS)},
        // Hermes Päckchen 25000 g, S 370
        {"Hermes Päckchen at S 370", {220, 150, 150, 1500}, method(smHermesPaeckchen)},
        {"Hermes Päckchen S + 1", {221, 150, 150, 1500}, method(smPaeckchenM)},
        {"Hermes Päckchen at 25000 g", {220, 150, 150, 25000}, method(smHermesPaeckchen)},
        {"Hermes Päckchen W + 1", {220, 150, 150, 25001}, method(smHermesS)},
        // Päckchen M 2000 g, 600 x 300 x 150
        {"Päckchen M at its limits", {600, 300, 150, 2000}, method(smPaeckchenM)},
        {"Päckchen M L + 1", {601, 300, 150, 2000}, method(smHermesM)},
        {"Päckchen M B + 1", {600, 301, 150, 2000}, method(smHermesM)},
        {"Päckchen M H + 1", {600, 300, 151, 2000}, method(smHermesM)},
        {"Päckchen M W + 1", {600, 300, 150, 2001}, method(smHermesM)},
        // Hermes S 31500 g, S 500
        {"Hermes S at S 500", {400, 200, 100, 2001}, method(smHermesS)},
        {"Hermes S S + 1", {401, 200, 100, 2001}, method(smHermesM)},
        {"Hermes S at 31500 g", {400, 200, 100, 31500}, method(smHermesS)},
        // Hermes M 31500 g, S 800
        {"Hermes M at S 800", {500, 400, 300, 4000}, method(smHermesM)},
        {"Hermes M S + 1", {501, 400, 300, 4000}, method(smPaketM)},
        {"Hermes M at 31500 g", {500, 400, 300, 31500}, method(smHermesM)},
        // Paket M 5000 g, 1200 x 600 x 600 (S above 800 so that no Hermes class comes first)
        {"Paket M at its limits", {1200, 600, 600, 5000}, method(smPaketM)},
        {"Paket M W + 1", {1200, 600, 600, 5001}, method(smPaketL)},
        // Pluspäckchen 10000 g, 375 x 300 x 135: its S is at most 510, so Hermes M-Paket always comes first
        {"Pluspäckchen at its limits", {375, 300, 135, 10000}, method(smHermesM)},
        // Paket L 10000 g
        {"Paket L at its limits", {1200, 600, 600, 10000}, method(smPaketL)},
        {"Paket L W + 1", {1200, 600, 600, 10001}, method(smPaketXL)},
        // Hermes L 31500 g, S 1200
        {"Hermes L at S 1200", {900, 300, 300, 20000}, method(smHermesL)},
        {"Hermes L S + 1", {901, 300, 300, 20000}, method(smPaketXL)},
        {"Hermes L at 31500 g", {900, 300, 300, 31500}, method(smHermesL)},
        // Paket XL 31500 g, 1200 x 600 x 600
        {"Paket XL at its limits", {1200, 600, 600, 31500}, method(smPaketXL)},
    });
}

TEST(ShippingSuggestion, LargestAndNegativeEntries)
{
    // Worked: {1500, -400, 5, 10} has S = 1500 - 400 = 1100, so it passes the overall size rule
    // although its length is over 1200. Each earlier candidate fails it on length or on S, and
    // smHermesL's S of 1200 accepts it.
    constexpr std::int32_t max = INT32_MAX;
    constexpr std::int32_t min = INT32_MIN;
    ExpectSuggestions({
        // S = 2 × INT32_MAX must not wrap around into an accepted size
        {"largest sides", {max, max, max, 1000}, tooLarge},
        {"largest length", {max, 100, 100, 1000}, tooLarge},
        {"largest weight", {100, 100, 100, max}, tooHeavy},
        {"largest everything", {max, max, max, max}, tooHeavy},
        // a pasted negative number counts as entered and meets every upper limit
        {"negative length", {-100, 100, 5, 20}, method(smBriefStd)},
        {"negative weight", {235, 125, 5, -1}, method(smBriefStd)},
        {"all negative", {-1, -1, -1, -1}, method(smBriefStd)},
        {"smallest everything", {min, min, min, min}, method(smBriefStd)},
        // L too long, but the shortest plus the longest side is -1
        {"largest and smallest side", {max, min, 5, 10}, method(smHermesPaeckchen)},
        {"negative side makes S small", {1500, -400, 5, 10}, method(smHermesL)},
    });
}

TEST(ShippingSuggestion, RefusalTexts)
{
    const TRefusalText incompleteText = SuggestionRefusalText(srIncompleteInput);
    EXPECT_EQ(incompleteText.Instruction, "Unvollständige Eingabe");
    EXPECT_EQ(incompleteText.Content, "Es müssen Länge, Breite, Höhe und Gewicht eingeben werden.");
    const TRefusalText weightText = SuggestionRefusalText(srWeightExceeded);
    EXPECT_EQ(weightText.Instruction, "Maximales Gewicht überschritten");
    EXPECT_EQ(weightText.Content, "Das Maximalgewicht für die unterstützten Versandarten beträgt 31,5 kg.");
    const TRefusalText sizeText = SuggestionRefusalText(srDimensionsExceeded);
    EXPECT_EQ(sizeText.Instruction, "Maximalmaße überschritten");
    EXPECT_EQ(sizeText.Content,
              "Die Maximalmaße betragen Länge=120cm, Breite=60cm, Höhe=60cm oder Länge+Breite+Höhe=120cm.");
    // srNone yields two empty strings, so a caller can ask for a text without checking the refusal
    // first.
    const TRefusalText none = SuggestionRefusalText(srNone);
    EXPECT_TRUE(none.Instruction.empty());
    EXPECT_TRUE(none.Content.empty());
}
