// Designator resolution: the first name through the open with scopes, each further link by
// the type of the one before it, late binding where the objects exist only at run time, and
// the arguments matched against the parameters of every link.
#include <memory>

#include "base/strutils.h"
#include "script/fs_ilparser.h"
#include "script/fs_messages.h"
#include "script/fs_olehelper.h"
#include "script/fs_statements.h"
#include "script/fs_tools.h"

namespace {

// The value a link's entry holds at compile time. Only variables are read: reading anything
// else (a function, a host property) would run it.
Variant CompileTimeValue(TfsCustomVariable* entry) {
  return dynamic_cast<TfsVariable*>(entry) != nullptr ? entry->Value() : Null();
}

// A copy of a designator element for late binding, with `hidden` as its first name when given.
std::unique_ptr<TfsXMLItem> LateBindingCopy(const TfsXMLItem* xi, const String& hidden) {
  auto copy = std::make_unique<TfsXMLItem>();
  copy->Assign(xi);
  if (!hidden.empty()) {
    auto node = new TfsXMLItem;
    node->SetName(u"node");
    node->SetProp(u"text", hidden);
    node->SetProp(u"pos", xi->Prop(u"pos"));
    copy->InsertItem(0, node);
  }
  return copy;
}

}  // namespace

TfsDesignator* TfsILParser::DoDesignator(const TfsXMLItem* xi, TfsScript* prog,
                                         TfsDesignatorPurpose purpose) {
  auto designator = std::make_unique<TfsDesignator>(prog);
  TLinks links;

  // Links with their arguments, one per name.
  std::vector<String> names;
  for (int i = 0; i < xi->Count(); ++i) {
    const TfsXMLItem* child = xi->Items(i);
    Enter(child);
    const String name = LowerCase(child->Name());
    if (name == u"node") {
      links.push_back(std::make_unique<TfsDesignatorItem>());
      links.back()->SetSourcePos(child->Prop(u"pos"));
      names.push_back(child->Prop(u"text"));
    } else if (name == u"expr" && !links.empty()) {
      links.back()->Add(DoExpression(child, prog));
    } else if (name == u"addr") {
      // The address of a procedure is its name: handlers are assigned by name.
      if (xi->Count() != 2 || LowerCase(xi->Items(1)->Name()) != u"node") Error(SVarRequired);
      auto text = new TfsStringVariable(u"", fvtString, u"String");
      text->SetValue(xi->Items(1)->Prop(u"text"));
      prog->Add(u"", text);
      links.push_back(std::make_unique<TfsDesignatorItem>());
      links.back()->SetRef(text);
      return Finish(std::move(designator), links, prog, false);
    }
  }
  if (links.empty()) Error(SVarRequired);

  // The first name.
  FErrorPos = links[0]->SourcePos();
  if (ResolveWithScope(designator.get(), links, xi, prog, names[0]))
    if (designator->LateBindingXmlSource() != nullptr)
      return Finish(std::move(designator), links, prog, false);
  if (links[0]->Ref() == nullptr) links[0]->SetRef(FindVar(prog, names[0]));
  size_t next = 1 + links.size() - names.size();
  if (purpose == dpConstruct) {
    auto cls = dynamic_cast<TfsClassVariable*>(links[0]->Ref());
    if (cls == nullptr) Error(SClassRequired);
    TfsCustomHelper* create = cls->Find(u"Create");
    if (create == nullptr) Error(SIdUndeclared + Quoted(u"Create"));
    auto link = std::make_unique<TfsDesignatorItem>();
    link->SetRef(create);
    link->SetSourcePos(links[0]->SourcePos());
    links.insert(links.begin() + 1, std::move(link));
    names.insert(names.begin() + 1, u"Create");
    next = 2;
  }

  // Every further link, by the entry of the one before it.
  const size_t offset = links.size() - names.size();  // links put in front by a with scope
  for (size_t i = next; i < links.size(); ++i) {
    TfsDesignatorItem* link = links[i].get();
    TfsDesignatorItem* previous = links[i - 1].get();
    TfsCustomVariable* prev = previous->Ref();
    FErrorPos = link->SourcePos();
    const String& name = names[i - offset];
    const bool isIndex = name == u"[";

    auto method = dynamic_cast<TfsMethodHelper*>(prev);
    if (method != nullptr && method->IndexMethod() && !previous->Flag()) {
      // An indexed property's indexes follow it as the link "[".
      if (!isIndex) Error(SIndexRequired);
      while (link->Count() > 0) {
        TObject* argument = link->Item(0);
        link->Remove(argument);
        previous->Add(argument);
      }
      previous->SetFlag(true);
      links.erase(links.begin() + static_cast<std::ptrdiff_t>(i));
      names.erase(names.begin() + static_cast<std::ptrdiff_t>(i - offset));
      --i;
      continue;
    }

    TfsVarType typ = prev->Typ();
    String typeName = prev->TypeName();
    if (typ == fvtVariant) {
      const Variant value = CompileTimeValue(prev);
      const TVarType kind = VarType(value) & varTypeMask;
      if (kind == varDispatch) {
        LinkAutomationMembers(links, names, i, offset, prog);
        return Finish(std::move(designator), links, prog, true);
      }
      if (VarIsArray(value)) {
        if (!isIndex) Error(SIndexRequired);
        link->SetRef(FindVar(prog, u"__ArrayHelper"));
        continue;
      }
      if (VarIsStr(value)) {
        typ = fvtString;
      } else if (kind == varObject && VarToObject(value) != nullptr) {
        typeName = FProgram->ClassNameOf(VarToObject(value));
        prev->SetTypeName(typeName);
        typ = fvtClass;
      } else {
        // Nothing yet, or a number, date or Boolean, which holds no object to read through:
        // the chain is compiled again when it is first used.
        designator->SetLateBindingXmlSource(LateBindingCopy(xi, {}));
        links.resize(i);
        return Finish(std::move(designator), links, prog, false);
      }
    }

    if (typ == fvtString) {
      if (!isIndex) Error(SStringError);
      link->SetRef(FindVar(prog, u"__StringHelper"));
    } else if (typ == fvtClass) {
      TfsClassVariable* cls = FProgram->FindClass(typeName);
      if (cls == nullptr) Error(SUnknownType + Quoted(typeName));
      if (isIndex) {
        if (cls->DefProperty() == nullptr) Error(Format(SClassError, {typeName}));
        link->SetRef(cls->DefProperty());
        link->SetFlag(true);
        continue;
      }
      TfsCustomVariable* member = cls->Find(name);
      if (member == nullptr) {
        const Variant value = CompileTimeValue(prev);
        TObject* object = (VarType(value) & varTypeMask) == varObject ? VarToObject(value) : nullptr;
        auto component = dynamic_cast<TComponent*>(object);
        // A component owned by the object, under the name.
        TComponent* owned = component != nullptr ? component->FindComponent(name) : nullptr;
        if (owned != nullptr) {
          auto entry = new TfsVariable(u"", fvtClass, owned->ClassName());
          entry->SetValue(VarFromObject(owned));
          prog->Add(u"", entry);
          member = entry;
        } else if (!FProgram->IsRunning() && FProgram->UseClassLateBinding()) {
          designator->SetLateBindingXmlSource(LateBindingCopy(xi, {}));
          links.resize(1);
          return Finish(std::move(designator), links, prog, false);
        }
      }
      if (member == nullptr) Error(SIdUndeclared + Quoted(name));
      link->SetRef(member);
    } else if (typ == fvtArray) {
      link->SetRef(prev->RefItem());
    } else {
      Error(SArrayRequired);
    }
  }

  if (purpose == dpDestruct) {
    TfsCustomVariable* last = links.back()->Ref();
    if (last->Typ() != fvtClass && last->Typ() != fvtVariant) Error(SClassRequired);
    TfsClassVariable* object = FProgram->FindClass(u"TObject");
    TfsCustomVariable* free = object != nullptr ? object->Find(u"Free") : nullptr;
    if (free == nullptr) Error(SIdUndeclared + Quoted(u"Free"));
    links.push_back(std::make_unique<TfsDesignatorItem>());
    links.back()->SetRef(free);
  }
  return Finish(std::move(designator), links, prog, true);
}

// The rest of a chain through an automation object: every name from link `first` on is reached
// by name at run time through a helper of its own, whose variant parameters take the arguments;
// an index ("[") gives its arguments to the name before it.
void TfsILParser::LinkAutomationMembers(TLinks& links, const std::vector<String>& names,
                                        size_t first, size_t offset, TfsScript* prog) {
  TLinks tail;
  for (size_t j = first; j < links.size(); ++j) tail.push_back(std::move(links[j]));
  links.resize(first);
  for (size_t j = 0; j < tail.size(); ++j) {
    std::unique_ptr<TfsDesignatorItem> link = std::move(tail[j]);
    FErrorPos = link->SourcePos();
    if (names[first + j - offset] == u"[") {
      if (links.size() == first) Error(SArrayRequired);  // no member to index
      while (link->Count() > 0) {
        TObject* argument = link->Item(0);
        link->Remove(argument);
        links.back()->Add(argument);
      }
    } else {
      auto helper = new TfsOLEHelper(names[first + j - offset]);
      prog->Add(u"", helper);
      link->SetRef(helper);
      links.push_back(std::move(link));
    }
    TfsCustomVariable* helper = links.back()->Ref();
    while (helper->Count() < links.back()->Count())
      helper->Add(new TfsParamItem(u"", fvtVariant, u"", false, false));
  }
}

// Hands the links to the designator, types it, matches the arguments and rebuilds it in its
// fast form. A late-bound designator stays general and typed Variant.
TfsDesignator* TfsILParser::Finish(std::unique_ptr<TfsDesignator> designator, TLinks& links,
                                   TfsScript* prog, bool resolved) {
  for (auto& link : links) designator->Add(link.release());
  links.clear();
  designator->Finalize();
  if (designator->LateBindingXmlSource() != nullptr) {
    designator->SetTyp(fvtVariant);
    designator->SetTypeName(u"Variant");
    return designator.release();
  }
  if (resolved) MatchArguments(designator.get(), prog);
  return FastForm(designator.release(), prog);
}

// The fast forms take over the links of plain variables, string characters, array elements and
// script procedure calls.
TfsDesignator* TfsILParser::FastForm(TfsDesignator* designator, TfsScript* prog) {
  std::unique_ptr<TfsDesignator> general(designator);
  std::unique_ptr<TfsDesignator> fast;
  switch (general->Kind()) {
    case dkVariable: fast = std::make_unique<TfsVariableDesignator>(prog); break;
    case dkStringArray: fast = std::make_unique<TfsStringDesignator>(prog); break;
    case dkArray: fast = std::make_unique<TfsArrayDesignator>(prog); break;
    case dkCall: fast = std::make_unique<TfsCallDesignator>(prog); break;
    default: return general.release();
  }
  fast->Borrow(general.get());
  return fast.release();
}

void TfsILParser::MatchArguments(TfsDesignator* designator, TfsScript* prog) {
  for (int i = 0; i < designator->Count(); ++i) {
    TfsDesignatorItem* link = designator->Items(i);
    TfsCustomVariable* entry = link->Ref();
    if (entry == nullptr || dynamic_cast<TfsDesignator*>(entry) != nullptr) continue;
    FErrorPos = link->SourcePos();
    if (link->Count() < entry->GetNumberOfRequiredParams()) Error(SNotEnoughParams);
    if (link->Count() > entry->Count()) Error(STooManyParams);
    for (int k = link->Count(); k < entry->Count(); ++k) {
      auto value = std::make_unique<TfsExpression>(prog);
      value->AddConst(entry->Params(k)->DefValue());
      value->Finalize();
      link->Add(value.release());
    }
    for (int k = 0; k < link->Count(); ++k) {
      auto argument = static_cast<TfsCustomVariable*>(link->Item(k));
      if (!argument->SourcePos().empty()) FErrorPos = argument->SourcePos();
      CheckTypeCompatibility(entry->Params(k), argument, prog);
    }
  }
}

// ---- With scopes

bool TfsILParser::ResolveWithScope(TfsDesignator* designator, TLinks& links,
                                   const TfsXMLItem* xi, TfsScript* prog, const String& name) {
  for (auto scope = FWithList.rbegin(); scope != FWithList.rend(); ++scope) {
    TfsCustomVariable* hidden = prog->FindLocal(scope->first);
    if (hidden == nullptr) continue;
    if (hidden->Typ() == fvtVariant) {
      if (prog->Find(name) != nullptr) continue;
      links[0]->SetRef(hidden);
      designator->SetLateBindingXmlSource(LateBindingCopy(xi, scope->first));
      links.resize(1);
      return true;
    }
    TfsClassVariable* cls = FProgram->FindClass(hidden->TypeName());
    if (cls == nullptr) Error(SUnknownType + Quoted(hidden->TypeName()));
    TfsCustomHelper* member = cls->Find(name);
    if (member == nullptr) continue;
    links[0]->SetRef(member);
    auto link = std::make_unique<TfsDesignatorItem>();
    link->SetRef(hidden);
    link->SetSourcePos(links[0]->SourcePos());
    links.insert(links.begin(), std::move(link));
    return true;
  }
  return false;
}

void TfsILParser::OpenWithScope(const TfsXMLItem* xi, TfsScript* prog, TfsStatement* statement) {
  std::unique_ptr<TfsDesignator> designator(DoDesignator(xi, prog));
  if (designator->Typ() != fvtClass && designator->Typ() != fvtVariant) Error(SClassRequired);
  String name;
  for (int n = 0;; ++n) {
    name = u"_WithList_" + IntToStr(n);
    bool open = false;
    for (const auto& scope : FWithList) open = open || SameText(scope.first, name);
    if (!open && prog->FindLocal(name) == nullptr) break;
  }
  auto hidden = new TfsVariable(name, designator->Typ(), designator->TypeName());
  prog->Add(name, hidden);
  auto stmt = std::make_unique<TfsWithStmt>(prog, FUnitName, xi->Prop(u"pos"));
  stmt->SetDesignator(designator.release());
  stmt->SetVariable(hidden);
  TfsWithStmt* with = stmt.get();
  AddStatement(statement, std::move(stmt));
  FWithList.emplace_back(name, with);
}

// ---- Late binding

void TfsDesignator::LateBind() {
  // Compiled once, whether or not it compiles: a failure raises the compiler's message now.
  std::unique_ptr<TfsXMLItem> source = std::move(FLateBindingXmlSource);
  TfsILParser parser(FProgram);
  std::unique_ptr<TfsDesignator> designator(parser.DoDesignator(source.get(), FProgram));
  // A variant that still holds no object cannot be read through: the chain would otherwise
  // shrink to its first name and read or overwrite the variant itself.
  if (designator->LateBindingXmlSource() != nullptr) throw Exception(SClassRequired);
  Borrow(designator.get());
}
