/*
 * Turns script text into a time-ordered list of commands, or into one error for the first bad
 * line. Load reads a file and hands its text to Parse, which cuts it into lines; Tokenize splits a
 * line into words and ParseCommand makes one command of them. The helpers report a bad line by
 * throwing LineError, which Parse catches and turns into the result's error text. Nothing is run
 * here, and a script with a bad line yields no commands.
 */
#include "engine/input/InputScript.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

struct Token {
  std::string text;
  // Lets Number refuse a number in quotes and ForSeconds refuse a quoted "for".
  bool quoted = false;
};

// A reason for a bad line; the parser adds "FILE:LINE: ".
struct LineError {
  std::string reason;
};

// Quoted in messages, shortened so an error stays one readable line.
std::string Shown(std::string_view text) {
  constexpr size_t kMax = 40;
  std::string s(text.substr(0, kMax));
  // A text of 41 bytes shows its first 40 and then the dots; one of 40 is shown whole.
  if (text.size() > kMax) s += "...";
  return "'" + s + "'";
}

std::vector<Token> Tokenize(std::string_view line) {
  std::vector<Token> out;
  size_t i = 0;
  auto space = [&](size_t k) { return line[k] == ' ' || line[k] == '\t'; };
  while (i < line.size()) {
    if (space(i)) {
      ++i;
      continue;
    }
    // Only a # where a token would begin starts a comment: a#b stays one token, and a # inside
    // quotes is plain text.
    if (line[i] == '#') break;
    Token t;
    if (line[i] == '"') {
      // The next quote ends the token, as there is no escape for one inside. Two quotes in a row
      // give an empty token, which Name refuses later.
      size_t close = line.find('"', i + 1);
      if (close == std::string_view::npos) throw LineError{"a quote is not closed"};
      t.text = std::string(line.substr(i + 1, close - i - 1));
      t.quoted = true;
      i = close + 1;
      if (i < line.size() && !space(i)) throw LineError{"a closing quote must be followed by a space"};
    } else {
      // An unquoted token runs to the next blank, so a quote in its middle is an ordinary
      // character.
      size_t end = i;
      while (end < line.size() && !space(end)) ++end;
      t.text = std::string(line.substr(i, end - i));
      i = end;
    }
    out.push_back(std::move(t));
  }
  return out;
}

double Number(const Token& t, const char* what) {
  double v = 0;
  const char* begin = t.text.data();
  const char* end = begin + t.text.size();
  // from_chars ignores the locale, so the decimal sign is a point everywhere. It stops at the
  // first character that does not fit, hence the test of ptr: "1.5s" is refused. It also accepts
  // "inf" and "nan", which isfinite rules out.
  auto [ptr, ec] = std::from_chars(begin, end, v);
  if (t.quoted || t.text.empty() || ec != std::errc() || ptr != end || !std::isfinite(v)) {
    throw LineError{std::string(what) + " must be a number, got " + Shown(t.text)};
  }
  return v;
}

double Seconds(const Token& t, const char* what) {
  double v = Number(t, what);
  // Zero is refused too, so a parsed time can't be confused with the -1 of an untimed command; the
  // player tells them apart by seconds > 0.
  if (v <= 0) throw LineError{std::string(what) + " must be above 0, got " + Shown(t.text)};
  return v;
}

// The result refers into the token, so the caller must copy it before the tokens go.
const std::string& Name(const Token& t, const char* what) {
  if (t.text.empty()) throw LineError{std::string(what) + " is empty"};
  return t.text;
}

// The counts include the time and the verb: "press NAME" is 3 tokens. The surplus message names
// the first token too many, tokens[most].
void Arity(const std::vector<Token>& tokens, size_t least, size_t most, const char* usage) {
  if (tokens.size() < least) throw LineError{std::string("expected ") + usage};
  if (tokens.size() > most) {
    throw LineError{"unexpected " + Shown(tokens[most].text) + " (expected " + usage + ")"};
  }
}

// The optional "for SECONDS" tail of axis and key commands, at tokens[at].
double ForSeconds(const std::vector<Token>& tokens, size_t at, const char* usage) {
  // No tail gives -1, untimed. Otherwise exactly two tokens must remain: for an axis (at = 4) a
  // line of 5 tokens passes Arity but is refused here, since "for" lacks its number.
  if (tokens.size() <= at) return -1;
  if (tokens[at].text != "for" || tokens[at].quoted || tokens.size() != at + 2) {
    throw LineError{"unexpected " + Shown(tokens[at].text) + " (expected " + usage + ")"};
  }
  return Seconds(tokens[at + 1], "the time after 'for'");
}

// Needs at least one token; Parse skips lines that have none. Each branch checks the token count
// before it reads past the verb.
InputCommand ParseCommand(const std::vector<Token>& tokens) {
  InputCommand c;
  c.time = Number(tokens[0], "the time at the start of a line");
  if (c.time < 0) throw LineError{"the time must be 0 or more, got " + Shown(tokens[0].text)};
  if (tokens.size() < 2) throw LineError{"a command must follow the time"};
  const std::string& verb = tokens[1].text;
  using K = InputCommand::Kind;
  if (verb == "press" || verb == "release" || verb == "tap") {
    c.kind = verb == "press" ? K::Press : verb == "release" ? K::Release : K::Tap;
    std::string usage = verb + " NAME";
    Arity(tokens, 3, 3, usage.c_str());
    c.name = Name(tokens[2], "the control name");
  } else if (verb == "hold") {
    c.kind = K::Hold;
    Arity(tokens, 4, 4, "hold NAME SECONDS");
    c.name = Name(tokens[2], "the control name");
    c.seconds = Seconds(tokens[3], "the hold time");
  } else if (verb == "axis") {
    c.kind = K::Axis;
    const char* usage = "axis NAME VALUE [for SECONDS]";
    Arity(tokens, 4, 6, usage);
    c.name = Name(tokens[2], "the axis name");
    c.value = static_cast<float>(Number(tokens[3], "the axis value"));
    c.seconds = ForSeconds(tokens, 4, usage);
  } else if (verb == "click") {
    c.kind = K::Click;
    Arity(tokens, 3, 3, "click NODE/PATH");
    c.name = Name(tokens[2], "the node path");
  } else if (verb == "touch") {
    c.kind = K::Touch;
    const char* usage = "touch NODE/PATH [for SECONDS]";
    Arity(tokens, 3, 5, usage);
    c.name = Name(tokens[2], "the node path");
    c.seconds = ForSeconds(tokens, 3, usage);
  } else if (verb == "lift") {
    c.kind = K::Lift;
    Arity(tokens, 3, 3, "lift NODE/PATH");
    c.name = Name(tokens[2], "the node path");
  } else if (verb == "key") {
    c.kind = K::Key;
    const char* usage = "key KEY [for SECONDS]";
    Arity(tokens, 3, 5, usage);
    std::optional<Key> key = KeyFromName(tokens[2].text);
    if (!key) throw LineError{"unknown key " + Shown(tokens[2].text) + " (Escape, A..Z, 0..9, Space, Return ...)"};
    c.key = *key;
    c.seconds = ForSeconds(tokens, 3, usage);
  } else if (verb == "ad") {
    c.kind = K::Ad;
    Arity(tokens, 3, 3, "ad earned|skipped|nofill");
    if (!IsAdOutcome(tokens[2].text)) {
      throw LineError{"the ad outcome must be earned, skipped or nofill, got " + Shown(tokens[2].text)};
    }
    c.name = tokens[2].text;
  } else {
    throw LineError{"unknown command " + Shown(verb) + " (press, release, hold, tap, axis, click, touch, lift, key or ad)"};
  }
  return c;
}

}  // namespace

bool IsAdOutcome(std::string_view outcome) {
  // The match is exact and case-sensitive.
  return outcome == "earned" || outcome == "skipped" || outcome == "nofill";
}

InputScriptResult InputScript::Parse(std::string_view text, std::string fileName) {
  InputScript script;
  script.fileName = std::move(fileName);
  int lineNumber = 0;
  size_t start = 0;
  // The <= lets an empty text count as one blank line, which gives a valid script without
  // commands. At the last line end becomes text.size(), so start moves one past it and the loop
  // ends.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    // Files with CRLF line ends leave a carriage return here, which would otherwise stick to the
    // last token.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    try {
      if (line.find('\0') != std::string_view::npos) throw LineError{"the line holds a NUL byte"};
      std::vector<Token> tokens = Tokenize(line);
      if (tokens.empty()) continue;
      InputCommand c = ParseCommand(tokens);
      c.line = lineNumber;
      // Equal times pass and keep file order. Comparing with the last command is enough, because
      // the list is already sorted up to it.
      if (!script.commands.empty() && c.time < script.commands.back().time) {
        std::ostringstream reason;
        reason << "the time " << tokens[0].text << " is before the time of line " << script.commands.back().line;
        throw LineError{reason.str()};
      }
      script.commands.push_back(std::move(c));
    } catch (const LineError& e) {
      return {std::nullopt, script.fileName + ":" + std::to_string(lineNumber) + ": " + e.reason};
    }
  }
  return {std::move(script), {}};
}

InputScriptResult InputScript::Load(const std::string& path) {
  std::error_code ec;
  std::ifstream in;
  // The error_code overload reports a missing path without throwing, and the check keeps a
  // directory from being opened as a file.
  if (std::filesystem::is_regular_file(path, ec)) in.open(path, std::ios::binary);
  std::ostringstream text;
  if (in.is_open()) text << in.rdbuf();
  // Only the input stream is tested: inserting an empty file's buffer sets the fail bit on the
  // text stream, yet an empty file is a valid script.
  if (!in.is_open() || in.bad()) return {std::nullopt, "cannot read input script '" + path + "'"};
  return Parse(text.str(), path);
}

}  // namespace engine
