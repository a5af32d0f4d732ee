#include "engine/Text.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>

namespace engine {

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
  int scale = 0;

  bool IsZero() const { return digits.empty(); }

  void StripTrailingZeros() {
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    if (digits.empty()) scale = 0;
  }

  // Keeps the first `keep` digits, rounding halves away from zero.
  void RoundTo(int keep) {
    if (keep >= static_cast<int>(digits.size())) return;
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
  d.scale = exponent + 1;
  size_t lead = 0;
  while (lead < d.digits.size() && d.digits[lead] == '0') ++lead;
  d.digits.erase(0, lead);
  d.StripTrailingZeros();
  return d;
}

// Every digit of the double's exact binary value (at most 767 significant ones).
Decimal ExactDigits(double v) {
  char buf[800];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 770);
  Decimal d = FromScientific(std::string_view(buf, static_cast<size_t>(r.ptr - buf)));
  d.negative = std::signbit(v);
  return d;
}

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
  uint64_t mag = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  d.digits = std::to_string(mag);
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
      if (i < 0 && i >= INT32_MIN) digits = digits.substr(8);  // 32-bit values show 8 digits
      if (letter == 'X')
        for (char& c : digits) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (precision > static_cast<int>(digits.size())) digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
    return (upper == 'D' && i < 0 ? "-" : "") + digits;
  }
  Decimal d = floating ? ExactDigits(v.AsDouble()) : IntDigits(v.AsInt());
  switch (upper) {
    case 'F':
    case 'N': {
      int decimals = precision < 0 ? 2 : precision;
      d.RoundTo(d.scale + decimals);
      return (d.negative && (floating || !d.IsZero()) ? "-" : "") + FixedText(d, decimals, upper == 'N');
    }
    case 'P': {
      int decimals = precision < 0 ? 2 : precision;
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
        if (c == '0' && firstZero < 0) firstZero = intSlots;
        ++intSlots;
      }
    } else if (c == '.' && !point) {
      point = true;
    } else if (c == ',' && !point && intSlots > 0) {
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
  if (d.IsZero() && sectionCount >= 3 && !sections[2].empty()) return FormatCustom(Decimal{}, sections[2]);

  std::string integer = d.IntegerPart();
  int minInt = firstZero < 0 ? 0 : intSlots - firstZero;
  if (static_cast<int>(integer.size()) < minInt) integer.insert(0, static_cast<size_t>(minInt) - integer.size(), '0');
  std::string fraction = d.FractionPart(fracSlots);
  while (static_cast<int>(fraction.size()) > fracZeros && fraction.back() == '0') fraction.pop_back();

  // Second pass: write literals in place and digits into the slots.
  std::string out;
  if (d.negative && !ownSign && !d.IsZero()) out += '-';
  int total = static_cast<int>(integer.size());
  int written = 0;  // integer digits written so far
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
    d.RoundTo(value.kind() == FormatArg::Kind::Float ? 7 : 15);
  }
  return FormatCustom(d, format);
}

std::string ToText(const FormatArg& value, std::string_view format) {
  auto text = TryFormatValue(value, format);
  return text ? *text : DefaultText(value);
}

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

// ---------------------------------------------------------------------------------------------
// Dates

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (month 1-12), valid for any year.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2;
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

struct Civil {
  int year, month, day;
};

Civil CivilFromDays(int64_t z) {
  z += 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t y = yoe + era * 400;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  int64_t d = doy - (153 * mp + 2) / 5 + 1;
  int64_t m = mp < 10 ? mp + 3 : mp - 9;
  return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

constexpr int64_t DaysTo1970 = 719162;  // days from 0001-01-01 to 1970-01-01

Civil CivilOf(int64_t ticks) { return CivilFromDays(ticks / TimeSpan::TicksPerDay - DaysTo1970); }

int64_t ClampTicks(long double t) {
  if (!(t > 0)) return 0;
  if (t > static_cast<long double>(DateTime::MaxTicks)) return DateTime::MaxTicks;
  return static_cast<int64_t>(t);
}

std::mutex& NowMutex() {
  static std::mutex m;
  return m;
}

std::function<DateTime()>& NowSource() {
  static std::function<DateTime()> source;
  return source;
}

// A small reader over the text being parsed.
struct Cursor {
  std::string_view s;
  size_t i = 0;

  bool AtEnd() const { return i >= s.size(); }
  bool Take(char c) {
    if (i < s.size() && s[i] == c) {
      ++i;
      return true;
    }
    return false;
  }
  size_t SkipSpaces() {
    size_t start = i;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    return i - start;
  }
  // A number of minDigits to maxDigits digits.
  bool Number(int minDigits, int maxDigits, int& value) {
    size_t start = i;
    value = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && static_cast<int>(i - start) < maxDigits)
      value = value * 10 + (s[i++] - '0');
    int n = static_cast<int>(i - start);
    return n >= minDigits && !(i < s.size() && s[i] >= '0' && s[i] <= '9');
  }
};

bool TakeWordNoCase(Cursor& c, std::string_view word) {
  if (c.s.size() - c.i < word.size()) return false;
  for (size_t k = 0; k < word.size(); ++k) {
    char a = c.s[c.i + k];
    if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 32);
    if (a != word[k]) return false;
  }
  c.i += word.size();
  return true;
}

// "H:mm[:ss[.fffffff]]" into hour, minute, second and extra ticks.
bool ReadTime(Cursor& c, int& h, int& mi, int& s, int64_t& fraction) {
  s = 0;
  fraction = 0;
  if (!c.Number(1, 2, h) || !c.Take(':') || !c.Number(2, 2, mi)) return false;
  if (c.Take(':')) {
    if (!c.Number(2, 2, s)) return false;
    if (c.Take('.')) {
      int64_t scale = TimeSpan::TicksPerSecond;
      size_t start = c.i;
      while (!c.AtEnd() && c.s[c.i] >= '0' && c.s[c.i] <= '9') {
        scale /= 10;
        fraction += (c.s[c.i++] - '0') * scale;
      }
      if (c.i == start) return false;
    }
  }
  return true;
}

}  // namespace

TimeSpan TimeSpan::FromSeconds(double seconds) {
  long double t = std::nearbyint(static_cast<long double>(seconds) * TicksPerSecond);
  if (std::isnan(t)) return {0};
  constexpr long double limit = 9.2e18L;
  if (t > limit) return {static_cast<int64_t>(limit)};
  if (t < -limit) return {static_cast<int64_t>(-limit)};
  return {static_cast<int64_t>(t)};
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second)
    : ticks(FromParts(year, month, day, hour, minute, second).ticks) {}

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second) {
  int64_t m0 = static_cast<int64_t>(month) - 1;
  int64_t y = year + (m0 >= 0 ? m0 / 12 : (m0 - 11) / 12);
  int64_t m = m0 - (y - year) * 12 + 1;
  int64_t days = DaysFromCivil(y, m, 1) + DaysTo1970 + (static_cast<int64_t>(day) - 1);
  long double t = static_cast<long double>(days) * TimeSpan::TicksPerDay +
                  static_cast<long double>(hour) * TimeSpan::TicksPerHour +
                  static_cast<long double>(minute) * TimeSpan::TicksPerMinute +
                  static_cast<long double>(second) * TimeSpan::TicksPerSecond;
  // Exact integer sum when in range (long double only guards the clamp).
  if (t < 0 || t > static_cast<long double>(MaxTicks)) return DateTime(ClampTicks(t));
  return DateTime(days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
                  second * TimeSpan::TicksPerSecond);
}

bool DateTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateTime::DaysInMonth(int year, int month) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool DateTime::IsValid(int year, int month, int day, int hour, int minute, int second) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month) &&
         hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

int DateTime::Year() const { return CivilOf(ticks).year; }
int DateTime::Month() const { return CivilOf(ticks).month; }
int DateTime::Day() const { return CivilOf(ticks).day; }
int DateTime::DayOfWeek() const { return static_cast<int>((ticks / TimeSpan::TicksPerDay + 1) % 7); }

DateTime DateTime::AddTicks(int64_t delta) const {
  // Clamped to the valid range; written so that no sum can overflow.
  if (delta > MaxTicks - ticks) return DateTime(MaxTicks);
  if (delta < -ticks) return DateTime(0);
  return DateTime(ticks + delta);
}

DateTime DateTime::AddSeconds(double seconds) const { return AddTicks(TimeSpan::FromSeconds(seconds).ticks); }

std::string DateTime::ToString() const {
  Civil c = CivilOf(ticks);
  char buf[96];  // room for any int in every field
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, Hour(), Minute(), Second());
  return buf;
}

std::optional<DateTime> DateTime::TryParse(std::string_view text) {
  Cursor c{text};
  c.SkipSpaces();
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  int64_t fraction = 0;
  size_t start = c.i;
  if (c.Number(4, 4, y) && c.Take('-')) {
    // yyyy-MM-dd[ HH:mm[:ss[.f]]]
    if (!c.Number(1, 2, mo) || !c.Take('-') || !c.Number(1, 2, d)) return std::nullopt;
    if (c.Take('T') || c.SkipSpaces() > 0) {
      if (!c.AtEnd()) {
        if (!ReadTime(c, h, mi, s, fraction)) return std::nullopt;
      }
    }
  } else {
    // M/d/yyyy[ h:mm[:ss][ AM|PM]]
    c.i = start;
    if (!c.Number(1, 2, mo) || !c.Take('/') || !c.Number(1, 2, d) || !c.Take('/') || !c.Number(4, 4, y))
      return std::nullopt;
    if (c.SkipSpaces() > 0 && !c.AtEnd()) {
      if (!ReadTime(c, h, mi, s, fraction)) return std::nullopt;
      c.SkipSpaces();
      bool pm = TakeWordNoCase(c, "PM");
      bool am = !pm && TakeWordNoCase(c, "AM");
      if (am || pm) {
        if (h < 1 || h > 12) return std::nullopt;
        h = (h % 12) + (pm ? 12 : 0);  // 12 AM is midnight, 12 PM is noon
      }
    }
  }
  c.SkipSpaces();
  if (!c.AtEnd() || !IsValid(y, mo, d, h, mi, s)) return std::nullopt;
  return DateTime(FromParts(y, mo, d, h, mi, s).ticks + fraction);
}

DateTime DateTime::WallClockNow() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  int64_t sinceEpoch = duration_cast<nanoseconds>(now.time_since_epoch()).count();
  int64_t subTicks = ((sinceEpoch % 1'000'000'000) + 1'000'000'000) % 1'000'000'000 / 100;
  DateTime whole = FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                             local.tm_sec);
  return whole.AddTicks(subTicks);
}

DateTime DateTime::Now() {
  std::function<DateTime()> source;
  {
    std::lock_guard<std::mutex> lock(NowMutex());
    source = NowSource();
  }
  return source ? source() : WallClockNow();
}

void DateTime::SetNowSource(std::function<DateTime()> source) {
  std::lock_guard<std::mutex> lock(NowMutex());
  NowSource() = std::move(source);
}

void DateTime::ResetNowSource() { SetNowSource(nullptr); }

}  // namespace engine
