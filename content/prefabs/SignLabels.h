#pragma once
// Sign lettering: each sign's two lines (English over Farsi) shaped and rasterised into one
// shared texture, a band per sign, so all sign faces draw as one batch.

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Texture.h"

namespace content {

struct SignLabel {
  std::string english;
  std::string farsi;
  engine::Color background{0.2f, 0.4f, 0.8f, 1};
};

struct SignLabelSheet {
  std::shared_ptr<engine::Texture> texture;
  // Texture coordinates of each label's band: u0, v0 (top), u1, v1 (bottom).
  std::vector<engine::Vec4> bands;
};

struct SignLabelStyle {
  int bandWidth = 512;   // pixels per label
  int bandHeight = 224;  // pixels per label
  int englishSize = 62;  // pixels
  int farsiSize = 66;    // pixels
  int border = 10;       // pixels of white frame
  engine::Color ink{1, 1, 1, 1};
};

SignLabelSheet renderSignLabels(const std::vector<SignLabel>& labels, const SignLabelStyle& style = {});

}  // namespace content
