#pragma once
// The HarfBuzz and FreeType side of a loaded font; only the text code and its tests see this.

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <string>
#include <unordered_map>

namespace engine {

struct FontFace {
  std::string path;
  FT_Face ft = nullptr;
  hb_face_t* hbFace = nullptr;
  // One shaping font per pixel size, scaled in 26.6 units.
  std::unordered_map<int, hb_font_t*> sized;
  int ftPixelSize = 0;

  hb_font_t* font(int pixelSize);
  // Sets FreeType's size for rasterising.
  void useFtSize(int pixelSize);
  ~FontFace();
};

}  // namespace engine
