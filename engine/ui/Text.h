#pragma once
// A label: a UTF-8 string shaped with its font and size, aligned and wrapped in its rectangle.
// Right-to-left paragraphs (Farsi) run right to left; mixed lines keep each run's direction.

#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextShaper.h"

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Text : public Graphic {
 public:
  std::string text;
  // A font family ("NotoSans", "NotoSansArabic", "Nazli", "DejaVuSans") or a file; empty picks
  // per script (Noto Sans Arabic for Arabic script, Noto Sans for the rest), with fallbacks.
  std::string font;
  float fontSize = 32;  // canvas units
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;  // wrap at the rectangle's width, or let lines run past it
  float lineSpacing = 1;

  Text() { raycastTarget = false; }

  void setText(std::string s) { text = std::move(s); }
  // The layout for the current string, style, rectangle and screen scale (shaped only when one changed).
  const TextLayout& layout();
  // Layout pixels per canvas unit of this text.
  float pixelsPerUnit() const { return pixelsPerUnit_; }

  void populate(DrawList& list) override;
  static void describe(Describer<Text>& d);

 private:
  const TextLayout& layoutIn(const Rect& r);
  std::shared_ptr<const TextLayout> layout_;
  std::string shapedText_, shapedFont_;
  int shapedPx_ = -1;
  float shapedWrap_ = -1, shapedSpacing_ = -1;
  float pixelsPerUnit_ = 1;
};

}  // namespace engine
