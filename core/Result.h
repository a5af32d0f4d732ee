#pragma once
// A value or the text of the error that prevented it. Used where a failure is an expected outcome
// (a damaged save file) rather than a programmer's mistake.
#include <optional>
#include <string>
#include <utility>

template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}  // NOLINT: implicit so that `return value;` reads naturally
  /// A failed result carrying `error` (a one-line developer text).
  static Result Fail(std::string error) {
    Result r;
    r.error_ = std::move(error);
    return r;
  }

  /// True when a value is present.
  bool Ok() const { return value_.has_value(); }
  explicit operator bool() const { return Ok(); }
  /// The value; only valid when Ok().
  T& Value() & { return *value_; }
  const T& Value() const& { return *value_; }
  T&& Value() && { return std::move(*value_); }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  /// The error text; empty when Ok().
  const std::string& Error() const { return error_; }

 private:
  Result() = default;
  std::optional<T> value_;
  std::string error_;
};
