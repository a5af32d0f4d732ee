#pragma once
// Text forms of numbers as the game shows and stores them: composite formats such as "{0:00} : {1:00}",
// number formats ("N0", "F2", "0.0", "#,##0" …) and the default text of a float ("0.1", "1E-05"). The
// rules follow the usual .NET conventions with invariant/en-US symbols (',' groups thousands, '.'
// separates decimals). Dates have their own text forms (engine/DateTime.h).
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

/// One argument of Format: a whole number, a float, a double, a bool or a text.
class FormatArg {
 public:
  enum class Kind { Int, Float, Double, Bool, Text };

  template <typename T>
    requires std::is_integral_v<T> && (!std::is_same_v<T, bool>) && (!std::is_same_v<T, char>)
  FormatArg(T v) : kind_(Kind::Int), int_(static_cast<int64_t>(v)) {}
  FormatArg(bool v) : kind_(Kind::Bool), int_(v ? 1 : 0) {}
  FormatArg(float v) : kind_(Kind::Float), double_(v) {}
  FormatArg(double v) : kind_(Kind::Double), double_(v) {}
  FormatArg(char v) : kind_(Kind::Text), text_(&charStore_, 1), charStore_(v) {}
  FormatArg(const char* v) : kind_(Kind::Text), text_(v ? std::string_view(v) : std::string_view()) {}
  FormatArg(std::string_view v) : kind_(Kind::Text), text_(v) {}
  FormatArg(const std::string& v) : kind_(Kind::Text), text_(v) {}
  FormatArg(const FormatArg& o) { *this = o; }
  FormatArg& operator=(const FormatArg& o);

  Kind kind() const { return kind_; }
  int64_t AsInt() const { return int_; }
  double AsDouble() const { return double_; }
  std::string_view AsText() const { return text_; }

 private:
  Kind kind_ = Kind::Int;
  int64_t int_ = 0;
  double double_ = 0;
  std::string_view text_;
  char charStore_ = 0;
};

/// Fills a composite format: items {index[,alignment][:format]}, "{{" and "}}" for literal braces.
/// An item that cannot be read (bad index, missing argument, unknown format) is kept verbatim.
std::string FormatList(std::string_view composite, std::span<const FormatArg> args);

template <typename... Args>
std::string Format(std::string_view composite, const Args&... args) {
  const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
  return FormatList(composite, list);
}

/// One value in one number format ("N0", "F2", "D2", "P0", "G", "X", or custom "0.00", "#,##0" …);
/// nullopt when the format does not apply to the value (e.g. "D2" on a float) or is unknown.
std::optional<std::string> TryFormatValue(const FormatArg& value, std::string_view format);

/// Default text of a float: shortest digits that read back to the same float; E notation
/// ("1E-05", "3.4028235E+38") below 1e-4 or from 1e9 (when the digits would not show it); "NaN",
/// "Infinity", "-Infinity".
std::string ToText(float value);
/// Default text of a double: as for floats, E notation from 1e17.
std::string ToText(double value);
std::string ToText(int value);
std::string ToText(int64_t value);
/// "True" or "False".
std::string ToText(bool value);
/// A value in a number format; the value's default text when the format does not apply.
std::string ToText(const FormatArg& value, std::string_view format);

}  // namespace engine
