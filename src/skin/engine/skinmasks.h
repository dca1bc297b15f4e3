// The image elements of a skin: the value forms of its options ("@", "^", "~", "!" and plain
// picture files), the master bitmap they are cut from, the pictures of a skin folder or a packed
// skin (each decoded once per load), the common sections' bitmaps, and the masks of the two outer
// effects. Pixels only, so it is portable.
#pragma once

#include <cstdint>
#include <memory>

#include "base/pixelview.h"
#include "base/ustring.h"
#include "skin/engine/skindata.h"

class TacSkinConvertor;
class TacSkinOptionsText;

// Where the pictures of the skin being loaded come from.
struct TacSkinPictureSource {
  // A folder skin's folder (and a packed file's), ending in a delimiter: file names in the
  // options are relative to it. Empty for an internal skin.
  String SkinPath;
  // The members of a packed or internal skin; nil for a folder skin.
  const TacSkinConvertor* Container = nullptr;
  // PNG pictures of skins newer than 7.45 are premultiplied by their alpha unless the skin is
  // brightened.
  std::int32_t Brightness = 0;
};

// BMP and JPEG files as 32-bit pixels; damaged data raises the decoder's error. Every pixel but
// the key colour 0xFF00FF comes out opaque, but those of a 32-bit BMP, which keep their alpha.
TPixelBuffer DecodeBmpPicture(const Bytes& data);
TPixelBuffer DecodeJpegPicture(const Bytes& data);
// Alpha 255 for every pixel but the key colour: what a picture without alpha gets.
void OpaqueExceptKey(TPixelBuffer& picture);

// A picture file as the skin names it, decoded by its extension: ".BMP", ".JPG"/".JPEG", ".PNG"
// (with its alpha); any other name gives an empty picture.
TPixelBuffer DecodeSkinPicture(StringView upperName, const Bytes& data);

// Rebuilds the elements (ma), the pictures (ExtArray) and the master bitmap from the options
// (nil: none) and the common sections' text. A malformed number in a value raises
// EConvertError; a picture that cannot be decoded raises its decoder's error.
void LoadAllMasks(TacSkinContent& skin, const TacSkinOptionsText* options,
                  StringView commonSections, const TacSkinPictureSource& source);

// The masks of the outer effects (oe, read with the global values): the shadow's, then the
// light's, from a "^" value of SH_MASK / LO_MASK or made from the blur template.
void MakeOuterEffectMasks(TacSkinContent& skin, const TacSkinOptionsText& options,
                          const TPixelBuffer& blurTemplate);
// The blur element's picture: the top half in the top colour, the bottom half's upper square in
// the bottom colour with the side colours as triangles over it, and the template below.
TPixelBuffer BlurMaskPicture(const TacOutEffData& o, const TPixelBuffer& blurTemplate);
