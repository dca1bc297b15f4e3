// Aligning the child views of a report object to each other and to the container.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "report/frxClass.h"
#include "report/frxView.h"

namespace {

// The order key of a view: negative lefts first by their distance from zero, then the others by
// their left, as text.
std::string OrderKey(Extended left) {
  char text[64];
  std::snprintf(text, sizeof text, "%9.2f", static_cast<double>(left < 0 ? -left : left));
  return (left < 0 ? "0" : "1") + std::string(text);
}

bool Below(const TfrxView* k, const TfrxView* v) {
  return k->AbsTop() >= v->AbsTop() + v->Height() - 0.0001;
}

// The first view from position `at` in direction `step` that shares a line with the view there.
TfrxView* Neighbour(const std::vector<TfrxView*>& views, size_t at, int step) {
  const TfrxView* v = views[at];
  for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(at) + step;
       i >= 0 && i < static_cast<std::ptrdiff_t>(views.size()); i += step) {
    TfrxView* k = views[static_cast<size_t>(i)];
    if (Below(k, v) || Below(v, k)) continue;
    if (v->Align() == baWidth) {
      if (step < 0 && v->Left() < k->Left()) continue;
      if (step > 0 && v->Left() + v->Width() > k->Left() + k->Width()) continue;
    }
    return k;
  }
  return nullptr;
}

}  // namespace

void TfrxComponent::AlignChildren() {
  std::vector<std::string> keys;
  std::vector<TfrxView*> views;
  for (TfrxComponent* child : FObjects) {
    auto view = dynamic_cast<TfrxView*>(child);
    if (view == nullptr) continue;
    std::string key = OrderKey(view->Left());
    // An equal key goes before the entries it equals.
    const auto at = std::lower_bound(keys.begin(), keys.end(), key) - keys.begin();
    keys.insert(keys.begin() + at, std::move(key));
    views.insert(views.begin() + at, view);
  }
  for (size_t i = 0; i < views.size(); ++i) {
    TfrxView* v = views[i];
    if (v->Align() != baLeft && v->Align() != baWidth) continue;
    const TfrxView* n = Neighbour(views, i, -1);
    v->SetLeft(n != nullptr ? n->Left() + n->Width() : 0);
  }
  for (size_t i = views.size(); i-- > 0;) {
    TfrxView* v = views[i];
    if (v->Align() != baRight && v->Align() != baWidth) continue;
    const TfrxView* n = Neighbour(views, i, 1);
    const Extended edge = n != nullptr ? n->Left() : Width();
    if (v->Align() == baRight)
      v->SetLeft(edge - v->Width());
    else
      v->SetWidth(edge - v->Left());
  }
  for (TfrxComponent* child : FObjects) {
    auto v = dynamic_cast<TfrxView*>(child);
    if (v == nullptr) continue;
    switch (v->Align()) {
      case baCenter: v->SetLeft((Width() - v->Width()) / 2); break;
      case baBottom: v->SetTop(Height() - v->Height()); break;
      case baClient: v->SetBounds(0, 0, Width(), Height()); break;
      default: break;
    }
  }
}
