/*
 * Turns numbers, bools and text into strings and fills composite formats with them. FormatList
 * cuts out an item and passes its argument to TryFormatValue, which settles text, bools and
 * non-finite values first, then chooses between one-letter formats (FormatStandard) and slot
 * patterns (FormatCustom). Rounded output works on a Decimal, a string of decimal digits with a
 * scale; rounding comes before the digits are read out, since a carry can move the decimal point.
 * A format that does not apply comes back as nullopt: FormatList then keeps the item as written,
 * while ToText falls back to the default text.
 */
#include "engine/Text.h"

#include <charconv>
#include <cmath>

namespace engine {

// The copy constructor assigns through here too. Text other than a single char stays a view of the
// caller's memory, which must outlive the argument.
FormatArg& FormatArg::operator=(const FormatArg& o) {
  kind_ = o.kind_;
  int_ = o.int_;
  double_ = o.double_;
  charStore_ = o.charStore_;
  // A single char is stored inside the argument itself, so its view must point at our own copy.
  text_ = (o.text_.data() == &o.charStore_) ? std::string_view(&charStore_, 1) : o.text_;
  return *this;
}

namespace {

// ---------------------------------------------------------------------------------------------
// Decimal digits of a number: value = 0.d1d2d3… × 10^scale, digits without leading or trailing zeros
// (empty for zero). Formats round on these digits, so a double is rounded by its exact value.

struct Decimal {
  bool negative = false;
  std::string digits;
  // Places the point relative to the first digit: 12.5 is digits "125" with scale 2, and 0.05 is
  // "5" with scale -1.
  int scale = 0;

  bool IsZero() const { return digits.empty(); }

  void StripTrailingZeros() {
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    // Zero has one form, no digits and scale 0, so IntegerPart yields nothing for it rather than a
    // run of zeros.
    if (digits.empty()) scale = 0;
  }

  // Keeps the first `keep` digits, rounding halves away from zero.
  void RoundTo(int keep) {
    if (keep >= static_cast<int>(digits.size())) return;
    // The cut lies at least one place left of the first digit, so the value is below half a unit:
    // 0.0004 to two decimals gives keep -1 and becomes zero.
    if (keep < 0) {
      digits.clear();
      scale = 0;
      return;
    }
    bool up = digits[static_cast<size_t>(keep)] >= '5';
    digits.resize(static_cast<size_t>(keep));
    if (up) {
      int i = keep - 1;
      while (i >= 0 && digits[static_cast<size_t>(i)] == '9') digits[static_cast<size_t>(i--)] = '0';
      if (i >= 0) {
        ++digits[static_cast<size_t>(i)];
      } else {
        // All kept digits were 9 (or none were kept), so the carry becomes a new leading digit and
        // the point moves: 9.96 to one decimal goes from "996", scale 1, to "1", scale 2, which
        // reads 10.0.
        digits.insert(digits.begin(), '1');
        ++scale;
      }
    }
    StripTrailingZeros();
  }

  // Digit at position p counted from the first significant digit ('0' outside the stored digits).
  char DigitAt(int p) const {
    return (p >= 0 && p < static_cast<int>(digits.size())) ? digits[static_cast<size_t>(p)] : '0';
  }

  // Digits left of the decimal point (empty for values below 1).
  std::string IntegerPart() const {
    std::string out;
    for (int p = 0; p < scale; ++p) out += DigitAt(p);
    return out;
  }

  // The first `count` digits right of the decimal point.
  std::string FractionPart(int count) const {
    std::string out;
    // With a negative scale the first positions fall before the stored digits and read as '0':
    // 0.05 to two places gives "05".
    for (int i = 0; i < count; ++i) out += DigitAt(scale + i);
    return out;
  }
};

// Parses the "d.ddde±x" text of std::to_chars in scientific form.
Decimal FromScientific(std::string_view text) {
  Decimal d;
  size_t i = 0;
  if (i < text.size() && text[i] == '-') {
    d.negative = true;
    ++i;
  }
  for (; i < text.size() && text[i] != 'e'; ++i)
    if (text[i] != '.') d.digits += text[i];
  int exponent = 0;
  if (i < text.size()) std::from_chars(text.data() + i + 1 + (text[i + 1] == '+'), text.data() + text.size(), exponent);
  // The text has one digit before its point and Decimal has none, hence the extra 1: "1.25e+02"
  // becomes "125" with scale 3.
  d.scale = exponent + 1;
  size_t lead = 0;
  while (lead < d.digits.size() && d.digits[lead] == '0') ++lead;
  d.digits.erase(0, lead);
  d.StripTrailingZeros();
  return d;
}

// Every digit of the double's exact binary value (at most 767 significant ones).
Decimal ExactDigits(double v) {
  // Precision 770 asks for 771 digits, which covers the longest double, and sign, point and
  // exponent still fit the buffer. Exact digits matter near halves: 2.675 is stored slightly below
  // its decimal text, so F2 gives 2.67.
  char buf[800];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 770);
  Decimal d = FromScientific(std::string_view(buf, static_cast<size_t>(r.ptr - buf)));
  d.negative = std::signbit(v);
  return d;
}

// Stays a template so that a float gets the shortest digits for a float; widened to double first,
// 0.1f would print as 0.10000000149011612.
template <typename F>
Decimal ShortestDigits(F v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  Decimal d = FromScientific(std::string_view(buf, static_cast<size_t>(r.ptr - buf)));
  d.negative = std::signbit(v);
  return d;
}

Decimal IntDigits(int64_t v) {
  Decimal d;
  d.negative = v < 0;
  // Negating as unsigned handles INT64_MIN, whose magnitude does not fit int64_t.
  uint64_t mag = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  d.digits = std::to_string(mag);
  // Taken before the zeros are stripped: 1200 ends as "12" with scale 4.
  d.scale = static_cast<int>(d.digits.size());
  if (mag == 0) d.digits.clear(), d.scale = 0;
  d.StripTrailingZeros();
  return d;
}

std::string GroupThousands(const std::string& integer) {
  std::string out;
  int n = static_cast<int>(integer.size());
  for (int i = 0; i < n; ++i) {
    out += integer[static_cast<size_t>(i)];
    // A comma follows a digit when a nonzero multiple of three digits is left: in 1234567 after
    // the 1 (six left) and the 4 (three left).
    int left = n - 1 - i;
    if (left > 0 && left % 3 == 0) out += ',';
  }
  return out;
}

// Fixed-point text with `decimals` digits after the point, optionally grouped.
std::string FixedText(const Decimal& d, int decimals, bool grouped) {
  std::string integer = d.IntegerPart();
  if (integer.empty()) integer = "0";
  std::string out = grouped ? GroupThousands(integer) : integer;
  if (decimals > 0) out += '.' + d.FractionPart(decimals);
  return out;
}

// General format: plain digits, or d.dddE±xx when the exponent is outside what maxDigits can show.
std::string GeneralText(const Decimal& d, int maxDigits) {
  std::string out = d.negative ? "-" : "";
  if (d.IsZero()) return out + "0";
  int pointAt = d.scale;
  // 0.0001 has scale -3 and stays plain; 0.00001 has scale -4 and becomes 1E-05. With maxDigits 9,
  // 1e9 has scale 10 and becomes 1E+09.
  bool scientific = pointAt > maxDigits || pointAt < -3;
  if (scientific) pointAt = 1;
  int n = static_cast<int>(d.digits.size());
  if (pointAt > 0) {
    for (int p = 0; p < pointAt; ++p) out += d.DigitAt(p);
  } else {
    out += '0';
  }
  if (n > pointAt) {
    out += '.';
    for (int i = pointAt; i < 0; ++i) out += '0';
    for (int p = pointAt < 0 ? 0 : pointAt; p < n; ++p) out += d.DigitAt(p);
  }
  if (scientific) {
    int exponent = d.scale - 1;
    out += exponent < 0 ? "E-" : "E+";
    int mag = exponent < 0 ? -exponent : exponent;
    if (mag < 10) out += '0';
    out += std::to_string(mag);
  }
  return out;
}

bool IsFloating(const FormatArg& v) {
  return v.kind() == FormatArg::Kind::Float || v.kind() == FormatArg::Kind::Double;
}

std::optional<std::string> NonFinite(const FormatArg& v) {
  if (!IsFloating(v)) return std::nullopt;
  double x = v.AsDouble();
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x < 0 ? "-Infinity" : "Infinity";
  return std::nullopt;
}

std::string DefaultText(const FormatArg& v) {
  switch (v.kind()) {
    case FormatArg::Kind::Int: return std::to_string(v.AsInt());
    case FormatArg::Kind::Bool: return v.AsInt() ? "True" : "False";
    case FormatArg::Kind::Float: return ToText(static_cast<float>(v.AsDouble()));
    case FormatArg::Kind::Double: return ToText(v.AsDouble());
    case FormatArg::Kind::Text: return std::string(v.AsText());
  }
  return {};
}

// ---- standard formats: one letter and an optional precision ----

std::optional<std::string> FormatStandard(const FormatArg& v, char letter, int precision) {
  bool floating = IsFloating(v);
  char upper = static_cast<char>(letter & ~0x20);
  if (upper == 'D' || upper == 'X') {
    if (floating) return std::nullopt;
    int64_t i = v.AsInt();
    std::string digits;
    if (upper == 'D') {
      digits = IntDigits(i).IntegerPart();
      if (digits.empty()) digits = "0";
    } else {
      char buf[24];
      auto r = std::to_chars(buf, buf + sizeof buf, static_cast<uint64_t>(i), 16);
      digits.assign(buf, r.ptr);
      // The conversion to 64 bits gives a small negative 16 digits, and the upper eight only
      // repeat the sign: -1 shows ffffffff.
      if (i < 0 && i >= INT32_MIN) digits = digits.substr(8);  // 32-bit values show 8 digits
      if (letter == 'X')
        for (char& c : digits) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // Precision counts digits without the sign, which is added afterwards: -7 with D3 gives -007.
    if (precision > static_cast<int>(digits.size())) digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
    return (upper == 'D' && i < 0 ? "-" : "") + digits;
  }
  Decimal d = floating ? ExactDigits(v.AsDouble()) : IntDigits(v.AsInt());
  switch (upper) {
    case 'F':
    case 'N': {
      int decimals = precision < 0 ? 2 : precision;
      // The scale counts the digits left of the point, so this keeps those plus the decimals:
      // 1234.567 with N2 keeps six of seven digits and gives 1,234.57.
      d.RoundTo(d.scale + decimals);
      // A floating value that rounds to zero keeps its minus: -0.001 with F2 gives -0.00.
      return (d.negative && (floating || !d.IsZero()) ? "-" : "") + FixedText(d, decimals, upper == 'N');
    }
    case 'P': {
      int decimals = precision < 0 ? 2 : precision;
      // Two places up multiplies by 100: 0.1234 becomes 12.34%. Zero must keep scale 0, or
      // IntegerPart would return "00".
      if (!d.IsZero()) d.scale += 2;
      d.RoundTo(d.scale + decimals);
      return (d.negative && (floating || !d.IsZero()) ? "-" : "") + FixedText(d, decimals, true) + "%";
    }
    case 'G':
    case 'R': {
      if (upper == 'R' || precision <= 0) {
        if (!floating) return DefaultText(v);
        return v.kind() == FormatArg::Kind::Float ? ToText(static_cast<float>(v.AsDouble())) : ToText(v.AsDouble());
      }
      // 1234.5 with G3 rounds to "123" at scale 4; four places exceed three digits, so the text is
      // 1.23E+03.
      d.RoundTo(precision);
      return GeneralText(d, precision);
    }
    default: return std::nullopt;
  }
}

// ---- custom formats: '0', '#', '.', ',', '%', literals ----

// Splits a custom format into its ';'-separated sections (quotes and backslashes protect ';').
std::array<std::string_view, 3> Sections(std::string_view format, int& count) {
  std::array<std::string_view, 3> out{};
  count = 0;
  size_t start = 0;
  char quote = 0;
  for (size_t i = 0; i <= format.size(); ++i) {
    // The step past the end acts as a final ';' and closes the last section, also inside a quote
    // left open.
    char c = i < format.size() ? format[i] : ';';
    if (quote) {
      if (c == quote) quote = 0;
      if (i < format.size()) continue;
    } else if (c == '\\') {
      ++i;
      continue;
    } else if (c == '\'' || c == '"') {
      quote = c;
      continue;
    }
    if (c == ';' || i == format.size()) {
      if (count < 3) out[static_cast<size_t>(count++)] = format.substr(start, i - start);
      start = i + 1;
    }
  }
  return out;
}

std::string FormatCustom(Decimal d, std::string_view format) {
  int sectionCount = 0;
  auto sections = Sections(format, sectionCount);
  std::string_view section = sections[0];
  bool ownSign = false;  // the negative section writes its own sign
  if (d.negative && sectionCount >= 2 && !sections[1].empty()) {
    section = sections[1];
    ownSign = true;
  }

  // First pass: the shape of the number part.
  int intSlots = 0, firstZero = -1, fracSlots = 0, fracZeros = 0, percents = 0, thousandScale = 0;
  bool point = false, grouped = false;
  for (size_t i = 0; i < section.size(); ++i) {
    char c = section[i];
    if (c == '\\') { ++i; continue; }
    if (c == '\'' || c == '"') {
      size_t end = section.find(c, i + 1);
      i = end == std::string_view::npos ? section.size() : end;
      continue;
    }
    if (c == '0' || c == '#') {
      if (point) {
        ++fracSlots;
        if (c == '0') fracZeros = fracSlots;
      } else {
        // From the first '0' on, later '#' slots must show a digit too: "#0#" needs at least two.
        if (c == '0' && firstZero < 0) firstZero = intSlots;
        ++intSlots;
      }
    } else if (c == '.' && !point) {
      point = true;
    } else if (c == ',' && !point && intSlots > 0) {
      // A run of commas between digit slots turns on grouping; another run after a slot divides:
      // "0,," shows 1234567 as 1.
      size_t j = i;
      while (j < section.size() && section[j] == ',') ++j;
      if (j < section.size() && (section[j] == '0' || section[j] == '#')) {
        grouped = true;
      } else {
        thousandScale += static_cast<int>(j - i);  // commas right before the point divide by 1000 each
      }
      i = j - 1;
    } else if (c == '%') {
      ++percents;
    }
  }

  if (!d.IsZero()) d.scale += 2 * percents - 3 * thousandScale;
  d.RoundTo(d.scale + fracSlots);
  // Tested after rounding, so 0.004 in "0.00;-0.00;none" gives none. The section holds no bare
  // ';', so the call goes one level deep.
  if (d.IsZero() && sectionCount >= 3 && !sections[2].empty()) return FormatCustom(Decimal{}, sections[2]);

  std::string integer = d.IntegerPart();
  int minInt = firstZero < 0 ? 0 : intSlots - firstZero;
  if (static_cast<int>(integer.size()) < minInt) integer.insert(0, static_cast<size_t>(minInt) - integer.size(), '0');
  // Optional places then lose their trailing zeros: "0.0#" shows 1.5 as 1.5 and 2 as 2.0.
  std::string fraction = d.FractionPart(fracSlots);
  while (static_cast<int>(fraction.size()) > fracZeros && fraction.back() == '0') fraction.pop_back();

  // Second pass: write literals in place and digits into the slots.
  std::string out;
  if (d.negative && !ownSign && !d.IsZero()) out += '-';
  int total = static_cast<int>(integer.size());
  int written = 0;  // integer digits written so far
  // Writes integer digits up to position `upTo`; a target at or below `written` writes nothing, as
  // for slots left of a short number.
  auto writeInt = [&](int upTo) {
    for (; written < upTo; ++written) {
      out += integer[static_cast<size_t>(written)];
      int left = total - 1 - written;
      if (grouped && left > 0 && left % 3 == 0) out += ',';
    }
  };
  int intSlot = 0, fracSlot = 0;
  bool afterPoint = false;
  for (size_t i = 0; i < section.size(); ++i) {
    char c = section[i];
    if (c == '\\') {
      if (i + 1 < section.size()) out += section[++i];
      continue;
    }
    if (c == '\'' || c == '"') {
      size_t end = section.find(c, i + 1);
      out += section.substr(i + 1, (end == std::string_view::npos ? section.size() : end) - i - 1);
      i = end == std::string_view::npos ? section.size() : end;
      continue;
    }
    if ((c == '0' || c == '#') && !afterPoint) {
      // The slot at index k shows the digit that lines up with it from the right; the first slot also
      // takes any digits beyond the slots.
      ++intSlot;
      // With "0-00" and 12345 there are three slots for five digits: the first writes 123, then
      // comes the '-', then 4 and 5.
      writeInt(total - (intSlots - intSlot));
      continue;
    }
    if ((c == '0' || c == '#') && afterPoint) {
      if (fracSlot < static_cast<int>(fraction.size())) out += fraction[static_cast<size_t>(fracSlot)];
      ++fracSlot;
      continue;
    }
    if (c == '.' && !afterPoint) {
      afterPoint = true;
      // Digits that no slot has claimed must go out before the point: 1.5 in ".0" gives 1.5.
      writeInt(total);
      if (!fraction.empty()) out += '.';
      continue;
    }
    if (c == ',' && !afterPoint) continue;
    out += c;
  }
  writeInt(total);  // a format without digit slots after the integer part
  return out;
}

// The length limit leaves at most nine digits, which fit an int. Returning false sends the text to
// FormatCustom; precision -1 stands for none given.
bool IsStandardFormat(std::string_view format, char& letter, int& precision) {
  if (format.empty() || format.size() > 10) return false;
  char c = format[0];
  if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  precision = -1;
  if (format.size() == 1) {
    letter = c;
    return true;
  }
  int p = 0;
  for (size_t i = 1; i < format.size(); ++i) {
    if (format[i] < '0' || format[i] > '9') return false;
    p = p * 10 + (format[i] - '0');
  }
  if (p > 99) return false;
  letter = c;
  precision = p;
  return true;
}

}  // namespace

std::optional<std::string> TryFormatValue(const FormatArg& value, std::string_view format) {
  if (value.kind() == FormatArg::Kind::Text || value.kind() == FormatArg::Kind::Bool || format.empty())
    return DefaultText(value);
  // Must come before digits are taken: FromScientific expects decimal digits, not the text for NaN
  // or infinity.
  if (auto special = NonFinite(value)) return special;
  char letter = 0;
  int precision = -1;
  if (IsStandardFormat(format, letter, precision)) return FormatStandard(value, letter, precision);
  Decimal d;
  if (value.kind() == FormatArg::Kind::Int) {
    d = IntDigits(value.AsInt());
  } else {
    // Custom formats show at most 7 significant digits of a float and 15 of a double.
    d = ExactDigits(value.AsDouble());
    // Rounding first hides the binary tail: 0.1f in nine decimals gives 0.100000000 rather than
    // 0.100000001.
    d.RoundTo(value.kind() == FormatArg::Kind::Float ? 7 : 15);
  }
  return FormatCustom(d, format);
}

std::string ToText(const FormatArg& value, std::string_view format) {
  auto text = TryFormatValue(value, format);
  return text ? *text : DefaultText(value);
}

// Text is copied through and items are replaced; j reads ahead while i stays on the brace until
// the item is accepted, so a failed read loses no text.
std::string FormatList(std::string_view composite, std::span<const FormatArg> args) {
  std::string out;
  out.reserve(composite.size() + 16);
  size_t i = 0;
  const size_t n = composite.size();
  while (i < n) {
    char c = composite[i];
    if (c == '}') {
      out += '}';
      i += (i + 1 < n && composite[i + 1] == '}') ? 2 : 1;  // a lone '}' is kept as it stands
      continue;
    }
    if (c != '{') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < n && composite[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    // An item: {index[,alignment][:format]}
    size_t j = i + 1;
    auto skipSpaces = [&] {
      while (j < n && composite[j] == ' ') ++j;
    };
    // Takes up to seven digits, so the value fits an int; no digit at all or an eighth one fails.
    auto readNumber = [&](int& value) {
      size_t start = j;
      value = 0;
      while (j < n && composite[j] >= '0' && composite[j] <= '9' && j - start < 7) value = value * 10 + (composite[j++] - '0');
      return j > start && !(j < n && composite[j] >= '0' && composite[j] <= '9');
    };
    skipSpaces();
    int index = 0, alignment = 0;
    bool ok = readNumber(index);
    std::string_view format;
    if (ok) {
      skipSpaces();
      if (j < n && composite[j] == ',') {
        ++j;
        skipSpaces();
        bool left = j < n && composite[j] == '-';
        if (left) ++j;
        ok = readNumber(alignment);
        if (left) alignment = -alignment;
        skipSpaces();
      }
    }
    if (ok && j < n && composite[j] == ':') {
      size_t start = ++j;
      while (j < n && composite[j] != '}' && composite[j] != '{') ++j;
      format = composite.substr(start, j - start);
    }
    if (!ok || j >= n || composite[j] != '}') {
      out += '{';  // not an item: keep the brace and read on
      // Only the brace is consumed, so an item further on is still found: "{a{0}" gives "{a" and
      // then argument 0.
      ++i;
      continue;
    }
    std::string_view itemText = composite.substr(i, j + 1 - i);
    i = j + 1;
    if (index < 0 || static_cast<size_t>(index) >= args.size()) {
      out += itemText;
      continue;
    }
    auto text = TryFormatValue(args[static_cast<size_t>(index)], format);
    if (!text) {
      out += itemText;
      continue;
    }
    size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
    // Alignment is a minimum width: "{0,5}" pads 42 with three spaces in front, "{0,-5}" behind,
    // and longer text is not cut.
    size_t pad = text->size() < width ? width - text->size() : 0;
    if (alignment > 0) out.append(pad, ' ');
    out += *text;
    if (alignment < 0) out.append(pad, ' ');
  }
  return out;
}

std::string ToText(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  Decimal d = ShortestDigits(value);
  return GeneralText(d, std::max(static_cast<int>(d.digits.size()), 9));
}

std::string ToText(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  Decimal d = ShortestDigits(value);
  return GeneralText(d, std::max(static_cast<int>(d.digits.size()), 17));
}

std::string ToText(int value) { return std::to_string(value); }
std::string ToText(int64_t value) { return std::to_string(value); }
std::string ToText(bool value) { return value ? "True" : "False"; }

}  // namespace engine
