#pragma once
// A line of text on the interface. The text keeps its rich-text tags (<b>, <color=#ff0000> ...);
// plainText() gives what a reader sees.
#include <string>
#include <string_view>

#include "engine/Color.h"
#include "engine/Component.h"

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                        LowerLeft, LowerCenter, LowerRight };

class Label : public Component {
  ENGINE_COMPONENT(Label)
 public:
  std::string text;               ///< as set, tags included
  Color color = Color::White();   ///< colour of text outside colour tags
  int fontSize = 14;              ///< points
  bool supportRichText = true;    ///< false: tags are shown as they are
  TextAnchor alignment = TextAnchor::UpperLeft;

  /// The text without its rich-text tags (the text itself when rich text is off).
  std::string plainText() const;
  /// Removes the tags a label understands (b, i, u, s, color, size, material, quad, sprite, ...);
  /// anything else in angle brackets is text ("a < b" stays).
  static std::string StripRichText(std::string_view text);
};

}  // namespace engine
