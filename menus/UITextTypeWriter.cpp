#include "menus/UITextTypeWriter.h"

#include "engine/Log.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Label.h"

namespace {

// Bytes of the UTF-8 character that starts at `text[i]` (1 for a stray byte).
size_t CharacterLength(const std::string& text, size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (i + n > text.size()) n = text.size() - i;
  return n;
}

}  // namespace

void UITextTypeWriter::RegisterMethods(engine::MethodTable& m) {
  m.Add("StartTextTyping", &UITextTypeWriter::StartTextTyping);
  m.Add("PlayText", &UITextTypeWriter::PlayText);
}

void UITextTypeWriter::OnEnable() {
  if (isStartOnEnable) StartTextTyping();
}

void UITextTypeWriter::StartTextTyping() {
  engine::Label* label = node().GetComponent<engine::Label>();
  if (!label) {
    engine::Log::Error("UITextTypeWriter: no label on ", node().Path());
    return;
  }
  // A run cut off half-way (the object was hidden) left part of the story in the label: the whole
  // story is typed again, not the part.
  if (!typing_) story_ = label->text;
  label->text.clear();
  if (engine::AudioSource* sound = typeWriterSound.Get()) sound->Play();
  StopRoutine("PlayText");
  StartRoutine("PlayText");
}

engine::Routine UITextTypeWriter::PlayText() {
  typing_ = true;
  for (size_t i = 0; i < story_.size();) {
    const size_t n = CharacterLength(story_, i);
    if (engine::Label* label = node().GetComponent<engine::Label>()) label->text += story_.substr(i, n);
    i += n;
    co_await engine::Seconds{kCharacterSeconds};
  }
  typing_ = false;
  if (engine::AudioSource* sound = typeWriterSound.Get()) sound->Stop();
}
