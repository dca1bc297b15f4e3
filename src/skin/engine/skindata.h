// A loaded skin as the painters read it: the sections (gd), the image elements (ma), the outer
// effects (oe), the palette, the precomputed indexes (ConstData), the master bitmap, the external
// pictures and the form shadow templates, with the look-ups by index and by name and the
// derivations run after a load. Pictures are 32-bit pixel buffers, so all of it is portable; the
// skin manager owns one and answers these names itself.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "base/graphtypes.h"
#include "base/typinfo.h"
#include "base/ustring.h"
#include "skin/graphics/gradient.h"
#include "base/pixelview.h"

class TStrings;

VELMORA_ENUM(TacImgType, itisaBorder, itisaTexture, itisaGlyph, itisaGlow, itisaPngGlyph);

VELMORA_ENUM(TacPaletteColors, pcMainColor, pcLabelText, pcWebText, pcWebTextHot, pcEditText,
             pcEditBG, pcSelectionBG, pcSelectionText, pcSelectionBG_Focused,
             pcSelectionText_Focused, pcEditBG_Inverted, pcEditText_Inverted, pcEditBG_OddRow,
             pcEditBG_EvenRow, pcEditText_Ok, pcEditText_Warning, pcEditText_Alert,
             pcEditText_Caution, pcEditText_Bypassed, pcEditBG_Ok, pcEditBG_Warning,
             pcEditBG_Alert, pcEditBG_Caution, pcEditBG_Bypassed, pcEditText_Highlight1,
             pcEditText_Highlight2, pcEditText_Highlight3, pcBtnColor1Active, pcBtnColor2Active,
             pcBtnBorderActive, pcBtnFontActive, pcBtnColor1Normal, pcBtnColor2Normal,
             pcBtnBorderNormal, pcBtnFontNormal, pcBtnColor1Pressed, pcBtnColor2Pressed,
             pcBtnBorderPressed, pcBtnFontPressed, pcBorder, pcGrid, pcHintBG, pcHintText);
constexpr int PaletteColorCount = EnumCountOf(static_cast<TacPaletteColors*>(nullptr));

VELMORA_ENUM(TacSection, ssMenuItem, ssCheckBox, ssSpeedButton, ssSpeedButton_Small, ssToolButton,
             ssTransparent, ssGroupBox, ssDivider, ssWebButton, ssButton, ssComboNoEdit,
             ssButtonHuge, ssToolBar, ssEdit, ssGauge, ssSelection, ssStatusBar, ssPanel,
             ssPanelLow, ssTrackBar, ssProgressV, ssDragBar, ssGripH, ssGripV, ssProgressH,
             ssTabSheet, ssUpDownBtn, ssComboBox, ssCaption, ssMainMenu, ssSplitter, ssComboBtn,
             ssFormTitle, ssHint, ssDividerV, ssPageControl, ssTabTop, ssBarPanel, ssBarTitle,
             ssMenuCaption, ssDialogTitle, ssMenuButton, ssMenuLine, ssFormHeader, ssTBBtn,
             ssTBMenuBtn, ssTBTab, ssColHeader, ssColHeaderA, ssColHeaderL, ssColHeaderR,
             ssSlider_Off, ssSlider_On);
constexpr int SectionCount = EnumCountOf(static_cast<TacSection*>(nullptr));

VELMORA_ENUM(TacTitleGlyph, tgCloseAlone, tgClose, tgMax, tgMin, tgNormal, tgHelp, tgSmallClose,
             tgSmallMax, tgSmallMin, tgSmallNormal, tgSmallHelp, tgTitleButton, tgNone);
constexpr int TitleGlyphCount = EnumCountOf(static_cast<TacTitleGlyph*>(nullptr));

VELMORA_ENUM(TacTabLayout, tlFirst, tlLast, tlMiddle, tlSingle);
VELMORA_ENUM(TacSide, asLeft, asTop, asRight, asBottom);

// The section name of each TacSection and the element name of each title glyph (tgNone: empty).
extern const std::array<StringView, SectionCount> SectionNames;
extern const std::array<StringView, TitleGlyphCount> TitleGlyphNames;

// Text colour and the colours of one-pixel copies of the text beside it (-1: no copy).
struct TsFontColor {
  TColor Color = 0;
  TColor Left = TColor(-1);
  TColor Top = TColor(-1);
  TColor Right = TColor(-1);
  TColor Bottom = TColor(-1);
};

// One state of a section; the defaults are what a section that says nothing gets.
struct TsGenState {
  std::int32_t GlowSize = 0;
  std::int32_t ImagePercent = 0;
  std::int32_t TextureIndex = -1;
  std::int32_t Transparency = 0;
  std::int32_t GradientPercent = 0;
  TColor Color = 0xFFFFFF;
  TColor GlowColor = 0xFFFFFF;
  TsFontColor FontColor;
  TsGradArray GradientArray;
};
// [0] normal, [1] hot, [2] second state.
using TsProps = std::array<TsGenState, 3>;

struct TsGeneralData {
  String ParentClass;
  String ClassName;  // compared case-sensitively
  TsProps Props;
  bool UseState2 = false;
  bool GiveOwnFont = false;
  bool ReservedBoolean = false;
  std::int32_t States = 3;
  std::int32_t ScrollBorderOffset = 0;
  std::int32_t GlowCount = 0;
  std::int32_t GlowMargin = 0;
  std::int32_t GlowSize = 0;
  std::int32_t HotGlowSize = 0;
  std::int32_t BorderIndex = -1;
  std::int32_t ImgTL = -1;
  std::int32_t ImgTR = -1;
  std::int32_t ImgBL = -1;
  std::int32_t ImgBR = -1;
  TColor HotGlowColor = 0;
  TColor GlowColor = 0;
  std::int32_t OuterMode = 2;
  std::int32_t OuterMask = -1;
  std::int32_t OuterOpacity = 200;
  TRect OuterOffset;
};

class TsSkinManager;

// One image element. Bmp is shared with ExtArray when the picture is an external file; nil
// means the element lies in the master bitmap.
struct TsMaskData {
  std::shared_ptr<TPixelBuffer> Bmp;
  String ClassName;
  String PropertyName;  // upper case
  TRect R;
  std::int16_t ImageCount = 0;
  std::int16_t MaskType = 0;
  std::int16_t BorderWidth = 0;
  std::int16_t DrawMode = 0;
  TacImgType ImgType = itisaBorder;
  TsSkinManager* Manager = nullptr;
  std::int16_t WL = 0;
  std::int16_t WT = 0;
  std::int16_t WR = 0;
  std::int16_t WB = 0;
  std::int32_t CornerType = 0;
  std::int32_t SkinIndex = 0;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
};

// A picture of its own, named in the options (FileName upper case).
struct TacExtFileData {
  std::shared_ptr<TPixelBuffer> Bmp;
  String FileName;
  std::int32_t MaskType = 0;
};

struct TacOutEffData {
  TColor ColorL = 0, ColorT = 0, ColorR = 0, ColorB = 0;
  std::int32_t OffsetL = 0, OffsetT = 0, OffsetR = 0, OffsetB = 0;
  std::int32_t WidthL = 0, WidthT = 0, WidthR = 0, WidthB = 0;
  std::int32_t Mask = -1;
  std::int32_t Source = 0;  // 0 none, 1 an element of the skin, 2 made from the blur template
  std::int32_t Opacity = 0;
};

struct TacConstElementData {
  std::int32_t SkinIndex = -1;
  std::int32_t MaskIndex = -1;
  std::int32_t GlyphIndex = -1;
  std::array<std::int32_t, 3> BGIndex{-1, -1, -1};  // PATTERN, HOTPATTERN, unused
  String SkinSection;
};

// Section, border, slider, pattern, hot pattern, unused, tick, progress, slider channel.
using TacTrackBarData = std::array<std::int32_t, 9>;

struct TConstantSkinData {
  std::int32_t IndexGLobalInfo = -1;
  std::array<std::int32_t, SectionCount> Sections;
  std::array<std::array<TacConstElementData, 4>, 4> Tabs;  // [TacTabLayout][TacSide]
  std::array<TacConstElementData, 4> Scrolls;
  std::array<TacConstElementData, 4> ScrollBtns;
  std::array<TacConstElementData, 4> UpDownBtns;
  std::array<TacConstElementData, 2> Sliders;  // [False], [True]
  TacConstElementData MenuItem;
  TacConstElementData ComboBtn;
  std::array<std::vector<std::int32_t>, 7> TitleGlows;
  std::array<std::int32_t, 7> GlowMargins{};
  std::array<std::int32_t, TitleGlyphCount> TitleGlyphs;
  std::array<std::int32_t, 2> RadioButton{-1, -1};
  std::array<std::int32_t, 3> CheckBox{-1, -1, -1};
  std::array<std::int32_t, 3> SmallCheckBox{-1, -1, -1};
  std::array<TacTrackBarData, 2> TrackBar;  // [False] vertical, [True] horizontal
  std::int32_t ExBorder = -1;
  std::int32_t GripRightBottom = -1;
  std::int32_t GripHorizontal = -1;
  std::int32_t GripVertical = -1;

  TConstantSkinData();
};

// The common data of the loaded skin (its global information), filled by the loader.
struct TsSkinData {
  bool Active = false;
  bool UseAeroBluring = false;
  String Author;
  String SkinPath;
  String Description;
  std::int32_t Shadow1Offset = 0, Shadow1Blur = 0, Shadow1Transparency = 0;
  std::int32_t ExBorderWidth = 0, ExTitleHeight = 0, ExMaxHeight = 0, ExContentOffs = 0,
               ExCenterOffs = 0, ExDrawMode = 0, ExShadowOffs = 0, ExShadowOffsR = 0,
               ExShadowOffsT = 0, ExShadowOffsB = 0;
  std::int32_t BISpacing = 0, BIVAlign = 0, BIRightMargin = 0, BILeftMargin = 0, BITopMargin = 0,
               BIKeepHUE = 0;
  std::int32_t ComboBoxMargin = 0, SliderMargin = 0, BrightMin = 0, BrightMax = 0,
               TabsCovering = 0, RibbonCovering = 0, ArrowLineWidth = 0;
  TColor FXColor = 0, Shadow1Color = 0, SysInactiveBorderColor = 0;
  double Version = 0;
};

// (Width, Height) of one frame of the element.
TPoint GetMaskSize(const TsMaskData& element);

// The arrays of one loaded skin and everything derived from them. Names of sections and
// elements are not changed once added: the name indexes are built from them when the arrays
// grow.
class TacSkinContent {
 public:
  TacSkinContent();
  virtual ~TacSkinContent();
  TacSkinContent(const TacSkinContent&) = delete;
  TacSkinContent& operator=(const TacSkinContent&) = delete;

  std::vector<TsGeneralData> gd;
  std::vector<TsMaskData> ma;
  std::vector<TacOutEffData> oe;
  std::array<TColor, PaletteColorCount> Palette{};
  TConstantSkinData ConstData;
  TPixelBuffer MasterBitmap;
  std::vector<TacExtFileData> ExtArray;
  TRect FormShadowSize;
  TPixelBuffer ShdaTemplate;
  TPixelBuffer ShdiTemplate;
  TsSkinData CommonSkinData;

  // The scale step 0..3 (100, 125, 150, 200 %); the manager answers from its options.
  virtual std::int32_t GetScale() const { return 0; }
  std::int32_t ScaleInt(std::int32_t value, std::int32_t sysScale) const;
  // Whether form shadows are wanted: the manager is active with extended borders in effect.
  virtual bool ShadowsInEffect() const { return false; }
  // The owner written into the elements made here.
  virtual TsSkinManager* ElementOwner() { return nullptr; }

  bool IsValidSkinIndex(std::int32_t skinIndex) const;
  bool IsValidImgIndex(std::int32_t imageIndex) const;
  std::int32_t GetSkinIndex(StringView skinSection) const;
  // By section index and name, following ParentClass unless it names skinSection.
  std::int32_t GetMaskIndex(std::int32_t skinIndex, StringView skinSection,
                            StringView maskName) const;
  // By the name of the section the element was declared in; no inheritance.
  std::int32_t GetMaskIndex(StringView skinSection, StringView maskName) const;
  // By section index, following ParentClass: the overload most painters use.
  std::int32_t GetMaskIndex(std::int32_t skinIndex, StringView maskName) const;
  std::int32_t GetTextureIndex(std::int32_t skinIndex, StringView skinSection,
                               StringView propName) const;
  std::int32_t GetTextureIndex(std::int32_t skinIndex, StringView propName) const;

  TColor GetGlobalColor() const { return Palette[pcMainColor]; }
  TColor GetGlobalFontColor() const { return Palette[pcLabelText]; }
  TColor GetActiveEditColor() const { return Palette[pcEditBG]; }
  TColor GetActiveEditFontColor() const { return Palette[pcEditText]; }
  TColor GetHighLightColor(bool focused) const;
  TColor GetHighLightFontColor(bool focused) const;
  void GetSkinSections(TStrings& list) const;

  std::int32_t AddNewSection(const String& name, std::int32_t parentSection, TColor fontColor,
                             TColor color, std::int32_t transparency, std::int32_t states);
  std::int32_t MakeNewItem(std::int32_t skinIndex, const String& propertyName,
                           const String& className, TacImgType imgType, const TRect& r,
                           std::int32_t imageCount, std::int32_t drawMode,
                           std::int32_t maskType);

  void InitMaskIndexes();
  // 0 plain corners, 1 a corner holds key-colour pixels, 2 forced for the huge button's border.
  std::int32_t ComputeCornerType(const TsMaskData& element) const;
  // The element of the current scale: its suffixed form, else the plain one resampled in place.
  std::int32_t GetScaledMaskIndex(StringView name, std::int32_t skinIndex, bool resampleCopy);
  void FillElementData(TacConstElementData& data, StringView section, StringView fallback1,
                       bool scaledGlyph, StringView fallback2);
  void FillTrackBarData(TacTrackBarData& data, bool horizontal);
  void InitConstantIndexes();
  void CheckShadows();
  // Empties the arrays and pictures of the skin (no skin loaded).
  void FreeSkinElements();
  // Puts a skin built apart in place of this one's (which goes to `built`): arrays, pictures,
  // indexes and common data, all but whether a skin is applied.
  void TakeSkinFrom(TacSkinContent& built);
  // The name indexes are rebuilt when an array changes size; after an array was refilled to the
  // same size they must be dropped by hand.
  void ResetIndexes() { FIndexes = TIndexes(); }

 private:
  // Keys of the name indexes; look-ups pass views, so that finding a name allocates nothing.
  struct TIndexedName {
    std::int32_t Index;
    StringView Name;
  };
  struct TNamePair {
    StringView First;
    StringView Second;
  };
  struct TStoredIndexedName {
    std::int32_t Index;
    String Name;
  };
  struct TStoredNamePair {
    String First;
    String Second;
  };
  struct TKeyHash {
    using is_transparent = void;
    std::size_t operator()(StringView s) const noexcept;
    std::size_t operator()(const TIndexedName& k) const noexcept;
    std::size_t operator()(const TStoredIndexedName& k) const noexcept;
    std::size_t operator()(const TNamePair& k) const noexcept;
    std::size_t operator()(const TStoredNamePair& k) const noexcept;
  };
  struct TKeyEqual {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const noexcept {
      if constexpr (requires { a.Index; }) {
        return a.Index == b.Index && StringView(a.Name) == StringView(b.Name);
      } else if constexpr (requires { a.First; }) {
        return StringView(a.First) == StringView(b.First) &&
               StringView(a.Second) == StringView(b.Second);
      } else {
        return StringView(a) == StringView(b);
      }
    }
  };
  template <class TKey>
  using TIndexMap = std::unordered_map<TKey, std::int32_t, TKeyHash, TKeyEqual>;
  // The first entry of each key, rebuilt when an array has grown or shrunk.
  struct TIndexes {
    std::size_t SectionCount = 0;
    std::size_t ElementCount = 0;
    TIndexMap<String> Sections;
    TIndexMap<TStoredIndexedName> ElementsBySection;
    TIndexMap<TStoredNamePair> ElementsByClass;
    TIndexMap<TStoredIndexedName> TexturesBySection;
    TIndexMap<TStoredNamePair> TexturesByClass;
  };
  const TIndexes& Indexes() const;
  template <class TMap, class TKey>
  static std::int32_t Find(const TMap& map, const TKey& key);
  // The inherited look-ups: the first match along the ParentClass chain, stopping at a loop.
  template <class TMatch>
  std::int32_t FindInherited(std::int32_t skinIndex, StringView skinSection, bool stopAtSelf,
                             TMatch match) const;
  void ResampleElement(TsMaskData& element, bool resampleCopy);

  mutable TIndexes FIndexes;
};
