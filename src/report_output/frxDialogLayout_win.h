// What the report output's dialogs share to lay out their controls in code: a control placed on
// a form or a group box and owned by the form, and list entries that carry a number (a paper or
// bin) in place of an object.
#pragma once

#include <cstdint>

#include "ui/forms.h"
#include "ui/stdctrls.h"

// A control owned by the dialog (the form `parent` is, or whose group box it is).
template <class T>
T* PlaceControl(TWinControl* parent, int left, int top, int width, int height) {
  TComponent* owner = parent->InheritsFrom(TCustomForm::StaticClass()) ? parent : parent->Owner();
  auto* control = new T(owner);
  control->SetParent(parent);
  control->SetBounds(left, top, width, height);
  return control;
}

inline TLabel* PlaceLabel(TWinControl* parent, int left, int top,
                          const String& caption = String()) {
  auto* label = PlaceControl<TLabel>(parent, left, top, 60, 13);
  label->SetCaption(caption);
  return label;
}

// A drop-down list to choose from, without typing.
inline TComboBox* PlaceList(TWinControl* parent, int left, int top, int width) {
  auto* list = PlaceControl<TComboBox>(parent, left, top, width, 21);
  list->SetStyle(csDropDownList);
  return list;
}

inline TObject* NumberObject(int number) {
  return reinterpret_cast<TObject*>(static_cast<std::intptr_t>(number));
}

inline int NumberOf(const TStrings& list, int index) {
  return static_cast<int>(reinterpret_cast<std::intptr_t>(list.Objects(index)));
}
