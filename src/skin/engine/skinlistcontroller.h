// TacSkinListController: the skins a manager can load (its internal skins and the packed files
// of its skin directory), each with its preview picture, and the controls that want to hear
// when that list or the current skin changes. A second manager over the default manager's
// directory copies the default manager's list instead of reading the directory again.
#pragma once

#include <cstdint>
#include <vector>

#include "base/typinfo.h"
#include "base/ustring.h"

class TControl;
class TsAlphaImageList;
class TsSkinManager;
class TTimer;

VELMORA_ENUM(TacSkinMode, smInternal, smExtPacked, smExtUnpacked);

struct TacSkinListData {
  String skName;
  TacSkinMode skSkinMode = smInternal;
  std::int32_t skImageIndex = -1;  // the preview in ImgList
};

class TacSkinListController {
 public:
  explicit TacSkinListController(TsSkinManager* owner);
  ~TacSkinListController();
  TacSkinListController(const TacSkinListController&) = delete;
  TacSkinListController& operator=(const TacSkinListController&) = delete;

  TsSkinManager* SkinManager;
  TTimer* Timer = nullptr;  // not the controller's
  // Previews of 140 x 100, owned by the manager as a component.
  TsAlphaImageList* ImgList;
  std::vector<TacSkinListData> SkinList;
  // Registered controls; an unregistered slot holds nil.
  std::vector<TControl*> Controls;

  // Registers ctrl once; the first control of an empty controller has the list built.
  void AddControl(TControl* ctrl);
  void DelControl(TControl* ctrl);
  int CtrlIndex(TControl* ctrl) const;
  void UpdateData(bool updateNow);
  // SKINCMD_SKINLISTCHANGED to every registered control.
  void SendListChanged();
  // SKINCMD_CURRENTSKINCHANGED: posted to controls with a window, delivered to the others.
  void SendSkinChanged();

  // Packed files read since the process started (a test sees the directory left unread).
  static inline std::int64_t FilesRead = 0;

 private:
  void AddSkinListEntry(const String& name, TacSkinMode mode, const Bytes* preview);
};

// Which entries GetSkinNames takes: not internal, internal, or all.
VELMORA_ENUM(TacSkinType, stUnpacked, stPacked, stAllSkins);

// The object GetSkinNames adds beside a name when asked: the entry's preview.
class TacItemDrawData : public TObject {
 public:
  std::int32_t ImageIndex = -1;
};
