/*
 * Tests the class information that VELMORA_CLASS gives each class: its name, its parent and checks
 * of its ancestry. It also tests the registry of classes looked up by name, ignoring case, which
 * accepts the same class twice but refuses a different class under a taken name. Class objects
 * create instances with an owner, refuse an owner that is not a component, and refuse abstract
 * classes.
 */
#include "base/classinfo.h"

#include <gtest/gtest.h>

#include <memory>

#include "object_fixtures.h"
#include "test_util.h"

namespace {

// Same class name as the fixture, in another namespace: a second class under a taken name.
namespace other {
// Shares its short name with the fixture's TTestFont, so registering it after that one must fail
// while the registry keeps the first.
class TTestFont : public TPersistent {
  VELMORA_CLASS(TTestFont, TPersistent)
};
}  // namespace other

// The pure virtual Draw makes the class abstract, so its class object cannot construct it.
class TTestAbstract : public TComponent {
  VELMORA_CLASS(TTestAbstract, TComponent)

 public:
  explicit TTestAbstract(TComponent* owner) : TComponent(owner) {}
  virtual void Draw() = 0;
};

}  // namespace

TEST(ClassInfo, NamesParentsAndAncestry) {
  TTestForm form(nullptr);
  EXPECT_EQ(form.ClassName(), u"TTestForm");
  EXPECT_EQ(form.ClassParent(), TTestControl::StaticClass());
  // ClassNameIs ignores case.
  EXPECT_TRUE(form.ClassNameIs(u"ttestform"));
  struct Case {
    TClass ancestor;
    bool inherits;
  } cases[] = {{TTestForm::StaticClass(), true},  {TTestControl::StaticClass(), true},
               {TComponent::StaticClass(), true}, {TPersistent::StaticClass(), true},
               {TObject::StaticClass(), true},    {TTestLink::StaticClass(), false}};
  for (const Case& c : cases)
    EXPECT_EQ(form.InheritsFrom(c.ancestor), c.inherits) << StringToUtf8(c.ancestor->ClassName());
  EXPECT_EQ(TObject::StaticClass()->ClassParent(), nullptr);
  EXPECT_EQ(TObject::StaticClass()->ClassName(), u"TObject");

  // Asked of the classes themselves: a descendant, a sibling's descendant and no class at all
  // are no ancestors; every class inherits from itself and from TObject.
  TClass control = TTestControl::StaticClass();
  EXPECT_FALSE(control->InheritsFrom(TTestForm::StaticClass()));
  EXPECT_FALSE(TTestLink::StaticClass()->InheritsFrom(control));
  // A null class is no ancestor.
  EXPECT_FALSE(control->InheritsFrom(nullptr));
  EXPECT_TRUE(TObject::StaticClass()->InheritsFrom(TObject::StaticClass()));
  EXPECT_FALSE(TObject::StaticClass()->InheritsFrom(control));
  EXPECT_TRUE(TTestFont::StaticClass()->InheritsFrom(TObject::StaticClass()));
}

TEST(ClassRegistry, FindsRegisteredClassesByNameIgnoringCase) {
  RegisterClasses({TTestControl::StaticClass(), TTestLink::StaticClass()});
  // Registering the same class a second time is accepted; only a different class under that name
  // is refused.
  RegisterClass(TTestControl::StaticClass());  // again: no error
  EXPECT_EQ(FindClass(u"ttestcontrol"), TTestControl::StaticClass());
  EXPECT_EQ(GetClass(u"TTestLink"), TTestLink::StaticClass());
  // Once unregistered, GetClass gives nullptr, whereas FindClass throws for an unknown name.
  UnRegisterClass(TTestLink::StaticClass());
  EXPECT_EQ(GetClass(u"TTestLink"), nullptr);
}

TEST(ClassRegistry, UnknownNamesAndTakenNames) {
  EXPECT_EQ(GetClass(u"TNowhere"), nullptr);
  try {
    FindClass(u"TNowhere");
    FAIL();
  } catch (const EClassNotFound& e) {
    EXPECT_EQ(e.Message(), u"Class TNowhere not found");
  }
  RegisterClass(TTestFont::StaticClass());
  try {
    RegisterClass(other::TTestFont::StaticClass());
    FAIL();
  } catch (const EFilerError& e) {
    EXPECT_EQ(e.Message(), u"A class named TTestFont already exists");
  }
  EXPECT_EQ(FindClass(u"TTestFont"), TTestFont::StaticClass());
}

TEST(ClassFactory, RunsTheClassConstructorWithTheOwner) {
  TTestForm form(nullptr);
  TObject* created = TTestControl::StaticClass()->CreateInstance(&form);
  auto control = dynamic_cast<TTestControl*>(created);
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->Owner(), &form);
  // The owner lists the created control as its first component.
  EXPECT_EQ(form.Components(0), control);

  std::unique_ptr<TObject> font(TTestFont::StaticClass()->CreateInstance());
  EXPECT_EQ(font->ClassName(), u"TTestFont");
}

TEST(ClassFactory, AnOwnerOfTheWrongClassIsRefused) {
  TTestFont notAComponent;
  TTestForm form(nullptr);
  // An owner that is not a component is refused with EInvalidCast.
  EXPECT_EQ(ErrorOf([&] { TTestControl::StaticClass()->CreateInstance(&notAComponent); }),
            u"EInvalidCast: Invalid class typecast");
  EXPECT_EQ(form.ComponentCount(), 0);
  // A null owner is accepted, and the caller then owns the new object.
  std::unique_ptr<TObject> orphan(TTestControl::StaticClass()->CreateInstance(nullptr));
  EXPECT_EQ(static_cast<TTestControl*>(orphan.get())->Owner(), nullptr);
}

TEST(ClassFactory, AbstractClassesCannotBeCreated) {
  TClass abstract = TTestAbstract::StaticClass();
  EXPECT_FALSE(abstract->CanCreate());
  EXPECT_THROW(abstract->CreateInstance(nullptr), EInvalidOperation);
  EXPECT_TRUE(TTestForm::StaticClass()->CanCreate());
}

// A valid identifier starts with a letter or underscore, followed by letters, digits or
// underscores. The empty string, a leading digit, a space, a dot and non-ASCII letters are all
// refused.
TEST(Identifiers, Validity) {
  for (const char16_t* good : {u"Edit1", u"_x", u"a_b9"})
    EXPECT_TRUE(IsValidIdent(good)) << StringToUtf8(good);
  for (const char16_t* bad : {u"", u"1abc", u"a b", u"a.b", u"\u00E9t\u00E9"})
    EXPECT_FALSE(IsValidIdent(bad)) << StringToUtf8(bad);
}
