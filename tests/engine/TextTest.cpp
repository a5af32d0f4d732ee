/*
 * Checks how values become text, mostly through tables of input and expected output. Format fills
 * numbered items in a composite string, and ToText turns a single value into text, with or without
 * a number format. Standard formats such as F2 round the exact binary value, while custom ones
 * such as 0.00 first reduce it to 15 digits for a double or 7 for a float, so the same number can
 * come out differently.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "engine/Text.h"

using namespace engine;

TEST(CompositeFormat, FillsItemsWithAlignmentAndEscapes) {
  // "00" sets a minimum number of digits and never cuts: 5 becomes 05, while 125 keeps all three.
  EXPECT_EQ(Format("{0:00} : {1:00}", 5, 7), "05 : 07");
  EXPECT_EQ(Format("{0:00} : {1:00}", 125, 0), "125 : 00");
  EXPECT_EQ(Format("{0}h {1}m", 3, 45), "3h 45m");
  EXPECT_EQ(Format("{1} {0} {1}", "a", "b"), "b a b");
  // A positive width aligns right, a negative one aligns left, and a width smaller than the text
  // has no effect.
  EXPECT_EQ(Format("[{0,5}] [{0,-5}] [{0,2}]", 42), "[   42] [42   ] [42]");
  // Doubled braces stand for single ones. "{{{0}}}" reads as an escaped brace, the item {0} and
  // another escaped brace, which gives "{1}".
  EXPECT_EQ(Format("{{{0}}} }}{{", 1), "{1} }{");
  EXPECT_EQ(Format("{0} {1} {2} {3}", 1.5f, 0.1, true, std::string("text")), "1.5 0.1 True text");
  EXPECT_EQ(Format("{ 0 }", 9), "9");
  EXPECT_EQ(Format("{0:00}", "text"), "text");  // texts ignore number formats
  EXPECT_EQ(Format("no items"), "no items");
}

TEST(CompositeFormat, KeepsMalformedItemsVerbatim) {
  struct Case { const char* composite; const char* expected; };
  const Case cases[] = {
      {"{1}", "{1}"},               // no such argument
      {"{x}", "{x}"},               // not an index
      {"{0", "{0"},                 // unterminated
      {"a } b", "a } b"},           // lone closing brace
      {"{", "{"},
      {"{-1}", "{-1}"},
      {"{0:D2}", "{0:D2}"},         // D is for whole numbers only
      {"{0:Q}", "{0:Q}"},           // unknown standard format
      {"{0,x}", "{0,x}"},
      {"{99999999999}", "{99999999999}"},
      {"ok {0} {5} ok", "ok 1.5 {5} ok"},
  };
  // Each row gets 1.5 as its only argument, so index 0 is the one valid index and D2 has no whole
  // number to work on. The last row shows that a bad item does not stop the good ones from being
  // filled.
  for (const Case& c : cases) EXPECT_EQ(Format(c.composite, 1.5), c.expected) << c.composite;
}

TEST(NumberFormats, FollowTheStandardAndCustomRules) {
  // FormatArg keeps the kind of number it was given. The table relies on this: D and X take whole
  // numbers, and custom formats round floats and doubles to different digit counts.
  struct Case { FormatArg value; const char* format; const char* expected; };
  const Case cases[] = {
      {1234567, "N0", "1,234,567"},
      {-1234567, "N0", "-1,234,567"},
      {1234.5678, "N2", "1,234.57"},
      {999.995, "N2", "1,000.00"},  // exact value 999.995000000000004547…
      {12, "N0", "12"},
      {2.5, "F0", "3"},             // halves away from zero
      {-2.5, "F0", "-3"},
      {0.125, "F2", "0.13"},        // exact tie
      {2.675, "F2", "2.67"},        // exact value 2.67499999…
      {1.0f / 3.0f, "F1", "0.3"},
      {7, "F2", "7.00"},
      {-0.001, "F2", "-0.00"},
      {5, "D2", "05"},
      {-5, "D3", "-005"},
      {123, "D2", "123"},
      {0.5f, "P0", "50%"},
      {0.123456, "P2", "12.35%"},
      {3, "P0", "300%"},
      {255, "X", "FF"},
      {255, "x4", "00ff"},
      {5, "00", "05"},
      {5, "000", "005"},
      {1234, "00", "1234"},
      {0, "#", ""},
      {12.0f, "#", "12"},
      {2.675, "0.00", "2.68"},      // custom formats round the 15-digit value
      {2.675f, "0.00", "2.68"},     // and 7 digits of a float
      {97.5f, "0.0", "97.5"},
      {97.45f, "0.0", "97.5"},
      {-0.04f, "0.0", "0.0"},       // rounds to zero: no sign
      {-1.25, "0.0", "-1.3"},
      {1234567.891, "#,##0", "1,234,568"},
      {12, "#,##0", "12"},
      {0, "#,##0", "0"},
      {1.5, "0.##", "1.5"},
      {2.0, "0.##", "2"},
      {0.5, "#.00", ".50"},
      {0.256, "0%", "26%"},
      {5, "0' pts'", "5 pts"},
      {-5, "0;(0)", "(5)"},
      {0, "0;(0);zero", "zero"},
      {1234567, "0,,", "1"},        // commas before the end divide by 1000 each
  };
  // Take 97.45f with "0.0": the float holds about 97.449997, which seven digits turn into 97.45,
  // and the half then rounds away from zero to 97.5. Semicolons split a format into positive,
  // negative and zero sections, so -5 with "0;(0)" gives "(5)" without a minus sign.
  for (const Case& c : cases) EXPECT_EQ(ToText(c.value, c.format), c.expected) << c.format << " -> " << c.expected;
}

TEST(NumberFormats, ShowNonFiniteValuesByName) {
  EXPECT_EQ(ToText(FormatArg(std::numeric_limits<double>::infinity()), "F2"), "Infinity");
  EXPECT_EQ(ToText(FormatArg(std::nanf("")), "0.00"), "NaN");
  EXPECT_EQ(ToText(FormatArg(-std::numeric_limits<float>::infinity()), "N0"), "-Infinity");
}

TEST(DefaultText, FloatsUseTheShortestRoundTripDigits) {
  // The float 123456789 is stored as 123456792. The eight digits 12345679 are enough to read it
  // back, so the last place is filled with a zero. Exponent form begins at 1E+09 for large values
  // and at 1E-05 for small ones.
  struct Case { float value; const char* expected; };
  const Case cases[] = {
      {0.1f, "0.1"},          {1.0f, "1"},           {100.5f, "100.5"},         {-60.0f, "-60"},
      {1e-5f, "1E-05"},       {0.0001f, "0.0001"},   {FLT_MAX, "3.4028235E+38"}, {1.5e10f, "1.5E+10"},
      {123456789.0f, "123456790"}, {1e9f, "1E+09"},  {0.0f, "0"},               {-0.0f, "-0"},
      {1.0f / 3.0f, "0.33333334"}, {97.5f, "97.5"},  {16777216.0f, "16777216"}, {FLT_TRUE_MIN, "1E-45"},
  };
  for (const Case& c : cases) EXPECT_EQ(ToText(c.value), c.expected) << c.expected;
  EXPECT_EQ(ToText(std::nanf("")), "NaN");
  EXPECT_EQ(ToText(std::numeric_limits<float>::infinity()), "Infinity");
  EXPECT_EQ(ToText(-std::numeric_limits<float>::infinity()), "-Infinity");
}

TEST(DefaultText, DoublesIntsAndBools) {
  EXPECT_EQ(ToText(0.1), "0.1");
  EXPECT_EQ(ToText(0.1 + 0.2), "0.30000000000000004");
  // Doubles keep plain digits longer than floats do: 1e16 is still written out, and 1e17 switches
  // to exponent form.
  EXPECT_EQ(ToText(1e16), "10000000000000000");
  EXPECT_EQ(ToText(1e17), "1E+17");
  EXPECT_EQ(ToText(1.5e-7), "1.5E-07");
  EXPECT_EQ(ToText(DBL_MAX), "1.7976931348623157E+308");
  EXPECT_EQ(ToText(-42), "-42");
  // The smallest int64_t is written as a subtraction because its magnitude does not fit the type
  // as a literal. For the same reason, formatting code cannot simply negate the value before
  // printing its digits.
  EXPECT_EQ(ToText(int64_t{-9223372036854775807 - 1}), "-9223372036854775808");
  EXPECT_EQ(ToText(true), "True");
  EXPECT_EQ(ToText(false), "False");
  EXPECT_EQ(ToText(FormatArg(int64_t{-9223372036854775807 - 1}), "N0"), "-9,223,372,036,854,775,808");
}
