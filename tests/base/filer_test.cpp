/*
 * Tests the streaming of values and component trees: TWriter turns each value into a type tag and
 * its bytes, and TReader reads it back or rejects damaged bytes with EReadError. WriteTree and
 * ReadTree carry a whole form with its children, properties, handlers and references, and the
 * tests run a read, a write and a comparison in turn. MakeForm builds the sample tree and Show
 * prints variants so they can be compared. Each tree test first calls RegisterStreamFixtures.
 * Later tests check references that wait for a later component or another root, ancestor
 * differences, cleanup after a failed read, and the nesting limit.
 */
#include "base/filer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "base/numbers.h"
#include "stream_fixtures.h"
#include "test_util.h"

namespace {

// A variant's kind and value; arrays element by element.
String Show(const Variant& v) {
  // A plain variant prints as its VarType number, a colon and its text, so a value that reads back
  // with the right text but another kind still compares unequal.
  if (!VarIsArray(v)) return IntToStr(VarType(v)) + u":" + VarToStr(v);
  String result = u"(";
  // Only dimension 1 is walked; a nested array is printed by the recursive call, so VarArrayOf({1,
  // u"two", VarArrayOf({3.5})}) gives an outer "(...)" holding an inner one, each element followed
  // by a space.
  for (std::int32_t i = VarArrayLowBound(v, 1); i <= VarArrayHighBound(v, 1); ++i)
    result += Show(VarArrayGet(v, {i})) + u" ";
  return result + u")";
}

// Form1 with a panel holding a button, a grid with every kind of stored data, and a link that
// refers to a control declared after it.
std::unique_ptr<TTestForm> MakeForm() {
  // The children below are allocated with new and given the form as owner; nothing here deletes
  // them, so they go with the returned form.
  auto form = std::make_unique<TTestForm>(nullptr);
  form->SetName(u"Form1");
  // A stored string with a non-ASCII letter and single quotes, so a round trip of the caption
  // checks both.
  form->FCaption = u"Livr\u00E9 'ici'";
  form->FOnClose = TTestCloseEvent(form.get(), &TTestForm::FormClose);
  // Link1 is created before Grid1, which it later targets, so on reading its reference names a
  // component that does not exist yet.
  auto link = new TTestLink(form.get());
  link->SetName(u"Link1");
  auto panel = new TTestControl(form.get());
  panel->SetName(u"Panel1");
  panel->SetParent(form.get());
  panel->SetLeft(8);
  panel->Font()->SetName(u"Arial");
  auto button = new TTestControl(form.get());
  button->SetName(u"Button1");
  button->SetParent(panel);
  button->FOnClick = TNotifyEvent(form.get(), &TTestForm::ButtonClick);
  button->FAlign = taClient;
  // A character above 0xFF, so a one-byte char value could not hold it.
  button->FKey = u'\u0628';
  // -(2^40) does not fit in 32 bits, so the property needs a 64-bit value.
  button->FBig = -(std::int64_t{1} << 40);
  auto grid = new TTestGrid(form.get());
  grid->SetName(u"Grid1");
  grid->SetParent(form.get());
  // One field for each floating kind: double, long double and float, each of which must come back
  // exactly.
  grid->FRatio = 0.1;
  grid->FWeight = 1.0L / 3;
  grid->FScale = 2.5f;
  grid->Stamp = 45000.25;
  grid->Data = {0x00, 0xFF, 0x10};
  grid->Lines()->SetText(u"first\r\nsecond\r\n");
  auto column = static_cast<TTestColumn*>(grid->Columns()->Add());
  column->Title = u"Name";
  column->Style = {tfsBold, tfsUnderline};
  static_cast<TTestColumn*>(grid->Columns()->Add())->Width = 120;
  // The target is set through the property system, so it is stored as a reference by name.
  SetObjectProp(link, u"Target", grid);
  return form;
}

}  // namespace

// Writes one of each value kind to a single stream, then reads them back in the same order,
// checking the tag NextValue reports where the kind matters.
TEST(FilerValues, EachValueReadsBackAsWritten) {
  TBytesStream stream;
  TWriter writer(stream);
  // The writer picks the smallest tag that holds each value (see integerTypes): 128 is the first
  // past the 8-bit range, -32769 one below the 16-bit minimum, and -(2^40) needs 64 bits.
  const std::int64_t integers[] = {0, -128, 127, 128, -32769, 2147483647, -(std::int64_t{1} << 40)};
  for (std::int64_t i : integers) writer.WriteInteger(i);
  writer.WriteFloat(1.0L / 3);
  writer.WriteDouble(0.1);
  writer.WriteSingle(0.5f);
  writer.WriteDate(45000.5);
  writer.WriteCurrency(123456);
  writer.WriteString(u"plain");
  writer.WriteString(u"\u0628\u0631\u064A\u062F");
  writer.WriteIdent(u"alClient");
  writer.WriteIdent(u"true");
  // A boolean false reads back through ReadIdent as the text "False".
  writer.WriteBoolean(false);
  writer.WriteIdent(u"nil");
  writer.WriteSet(TypeInfoOf<TTestFontStyles>(), 5);
  writer.WriteListBegin();
  writer.WriteChar(u'x');
  writer.WriteListEnd();
  writer.WriteBinary({1, 2, 3});
  const Variant variants[] = {Unassigned(),
                              Null(),
                              true,
                              7,
                              std::int64_t{1} << 40,
                              0.5f,
                              2.25,
                              Currency{125000},
                              VarFromDateTime(45000.5),
                              u"text",
                              VarArrayOf({1, u"two", VarArrayOf({3.5})})};
  for (const Variant& v : variants) writer.WriteVariant(v);

  // Rewind before reading; the reader must consume exactly what was written, in order.
  stream.SetPosition(0);
  TReader reader(stream);
  const TValueType integerTypes[] = {vaInt8, vaInt8, vaInt8, vaInt16, vaInt32, vaInt32, vaInt64};
  for (size_t i = 0; i < std::size(integers); ++i) {
    EXPECT_EQ(reader.NextValue(), integerTypes[i]);
    EXPECT_EQ(reader.ReadInt64(), integers[i]);
  }
  EXPECT_EQ(reader.NextValue(), vaExtended);
  // Exact equality: the long double value must survive without rounding.
  EXPECT_EQ(reader.ReadFloat(), 1.0L / 3);
  EXPECT_EQ(reader.ReadDouble(), 0.1);
  EXPECT_EQ(reader.ReadFloat(), 0.5);  // any float reads as a float
  EXPECT_EQ(reader.NextValue(), vaDate);
  EXPECT_EQ(reader.ReadDate(), 45000.5);
  // No NextValue check here; the currency value must read back unchanged.
  EXPECT_EQ(reader.ReadCurrency(), 123456);
  EXPECT_EQ(reader.NextValue(), vaString);
  EXPECT_EQ(reader.ReadString(), u"plain");
  EXPECT_EQ(reader.NextValue(), vaWString);
  EXPECT_EQ(reader.ReadString(), u"\u0628\u0631\u064A\u062F");
  EXPECT_EQ(reader.ReadIdent(), u"alClient");
  EXPECT_EQ(reader.NextValue(), vaTrue);
  EXPECT_TRUE(reader.ReadBoolean());
  EXPECT_EQ(reader.ReadIdent(), u"False");
  EXPECT_EQ(reader.ReadIdent(), u"nil");
  // The set is written as an integer and must read back as the same number.
  EXPECT_EQ(reader.ReadSet(TypeInfoOf<TTestFontStyles>()), 5u);
  reader.ReadListBegin();
  EXPECT_FALSE(reader.EndOfList());
  EXPECT_EQ(reader.ReadChar(), u'x');
  EXPECT_TRUE(reader.EndOfList());
  reader.ReadListEnd();
  EXPECT_EQ(reader.ReadBinary(), (Bytes{1, 2, 3}));
  for (const Variant& v : variants) EXPECT_EQ(Show(reader.ReadVariant()), Show(v));
  // Reading ended exactly at the end of the stream, so no value wrote more bytes than it reads.
  EXPECT_EQ(stream.Position(), stream.Size());
}

// Each case feeds a hand-built byte sequence to a fresh reader and expects one exception class and
// message.
TEST(FilerValues, WrongValuesAndDamagedStreams) {
  auto readerOver = [](Bytes bytes) { return std::make_shared<TBytesStream>(bytes); };
  // A double tag followed by the 8 bytes of 1e300, a value beyond both the single and the currency
  // range; two cases share it.
  Bytes huge{vaDouble, 0, 0, 0, 0, 0, 0, 0, 0};
  const double hugeValue = 1e300;
  // The bytes are copied in host order, which the reader is expected to take as a double.
  std::memcpy(&huge[1], &hugeValue, sizeof hugeValue);
  struct Case {
    const char* what;
    Bytes bytes;
    std::function<void(TReader&)> read;
    String error;
  } cases[] = {
      {"string read as integer",
       {vaString, 1, 0, 0, 0, 'a'},
       [](TReader& r) { r.ReadInteger(); },
       u"EReadError: Invalid property value"},
      {"integer past 32 bits",
       {vaInt64, 0, 0, 0, 0, 1, 0, 0, 0},
       [](TReader& r) { r.ReadInteger(); },
       u"EReadError: Invalid property value"},
      {"unknown tag",
       {0x7F},
       [](TReader& r) { r.NextValue(); },
       u"EReadError: Invalid stream format"},
      {"length past the end",
       {vaBinary, 9, 0, 0, 0, 1},
       [](TReader& r) { r.ReadBinary(); },
       u"EReadError: Invalid stream format"},
      {"negative length",
       {vaString, 0xFF, 0xFF, 0xFF, 0xFF},
       [](TReader& r) { r.ReadString(); },
       u"EReadError: Invalid stream format"},
      {"bad signature",
       {'T', 'P', 'F', '0'},
       [](TReader& r) { r.ReadSignature(); },
       u"EReadError: Invalid stream format"},
      {"double past the single range",
       huge,
       [](TReader& r) { r.ReadSingle(); },
       u"EReadError: Invalid property value"},
      {"double past the currency range",
       huge,
       [](TReader& r) { r.ReadCurrency(); },
       u"EReadError: Invalid property value"},
      {"unknown set element",
       {vaSet, 6, 't', 'f', 's', 'B', 'o', 'x', 0},
       [](TReader& r) { r.ReadSet(TypeInfoOf<TTestFontStyles>()); },
       u"EReadError: Invalid property element: tfsBox"},
  };
  for (const Case& c : cases) {
    // A new stream and reader for each case, so a failure that leaves the position mid-value does
    // not affect the next case.
    auto stream = readerOver(c.bytes);
    TReader reader(*stream);
    // ErrorOf gives the exception class and message as one string; c.what names the failing case.
    EXPECT_EQ(ErrorOf([&] { c.read(reader); }), c.error) << c.what;
  }
}

// Writes the sample form, reads it into a new tree, checks every field, then writes the copy again
// and compares the bytes with the first write.
TEST(FilerTrees, WriteReadWriteGivesTheSameTree) {
  RegisterStreamFixtures();
  auto form = MakeForm();
  Bytes first = WriteTree(form.get());

  std::unique_ptr<TComponent> copy(ReadTree(first));
  // The root's class comes from the stream, so the cast checks that ReadTree built a TTestForm.
  auto read = dynamic_cast<TTestForm*>(copy.get());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Name(), u"Form1");
  EXPECT_EQ(read->FCaption, u"Livr\u00E9 'ici'");
  auto panel = dynamic_cast<TTestControl*>(read->FindComponent(u"Panel1"));
  auto button = dynamic_cast<TTestControl*>(read->FindComponent(u"Button1"));
  auto grid = dynamic_cast<TTestGrid*>(read->FindComponent(u"Grid1"));
  auto link = dynamic_cast<TTestLink*>(read->FindComponent(u"Link1"));
  ASSERT_TRUE(panel && button && grid && link);
  EXPECT_EQ(button->Parent(), panel);
  EXPECT_EQ(panel->Parent(), read);
  EXPECT_EQ(panel->Left(), 8);
  EXPECT_EQ(panel->Font()->Name(), u"Arial");
  EXPECT_EQ(button->FAlign, taClient);
  EXPECT_EQ(button->FKey, u'\u0628');
  EXPECT_EQ(button->FBig, -(std::int64_t{1} << 40));
  EXPECT_EQ(grid->FRatio, 0.1);
  EXPECT_EQ(grid->FWeight, 1.0L / 3);
  EXPECT_EQ(grid->FScale, 2.5f);
  EXPECT_EQ(grid->Stamp, 45000.25);
  EXPECT_EQ(grid->Data, (Bytes{0x00, 0xFF, 0x10}));
  EXPECT_EQ(grid->Lines()->Text(), u"first\r\nsecond\r\n");
  ASSERT_EQ(grid->Columns()->Count(), 2);
  auto column = static_cast<TTestColumn*>(grid->Columns()->Items(0));
  EXPECT_EQ(column->Title, u"Name");
  EXPECT_EQ(column->Style, (TTestFontStyles{tfsBold, tfsUnderline}));
  EXPECT_EQ(static_cast<TTestColumn*>(grid->Columns()->Items(1))->Width, 120);
  EXPECT_EQ(link->Target, grid);  // declared after the link: resolved once all was read

  // Handlers are bound to the new form.
  button->FOnClick(button);
  // Clicks records the sender, so this shows the handler ran against the new form.
  EXPECT_EQ(read->Clicks, std::vector<TObject*>{button});
  // canClose starts true and AllowClose is set false, so a false result can only come from the
  // handler bound to the read form.
  bool canClose = true;
  read->AllowClose = false;
  read->FOnClose(read, canClose);
  EXPECT_FALSE(canClose);

  // Byte-for-byte equality: nothing was lost or reordered between the two writes.
  EXPECT_EQ(WriteTree(read), first);
}

// Three copies of the same stream are read into new forms under one owner; the second and later
// ones get a numeric suffix so names stay unique under that owner.
TEST(FilerTrees, RootsReadUnderOneOwnerTakeNamesOfTheirOwn) {
  RegisterStreamFixtures();
  Bytes binary = WriteTree(MakeForm().get());
  TComponent owner(nullptr);
  std::vector<String> names;
  // With a root given, ReadTree reads into that root and returns it.
  for (int i = 0; i < 3; ++i) names.push_back(ReadTree(binary, new TTestForm(&owner))->Name());
  EXPECT_EQ(names, (std::vector<String>{u"Form1", u"Form1_1", u"Form1_2"}));
  // The components each holds keep the stored names.
  EXPECT_NE(owner.Components(2)->FindComponent(u"Button1"), nullptr);
}

// A reference set while loading must be cleared when its target is deleted, here by deleting Grid1
// directly.
TEST(FilerTrees, ReferencesSetByLoadingAreClearedWhenTheTargetGoes) {
  RegisterStreamFixtures();
  auto form = MakeForm();
  std::unique_ptr<TComponent> copy(ReadTree(WriteTree(form.get())));
  auto link = dynamic_cast<TTestLink*>(copy->FindComponent(u"Link1"));
  delete copy->FindComponent(u"Grid1");
  EXPECT_EQ(link->Target, nullptr);
}

// Loaded runs for a child before its parent and for siblings in stream order, giving Inner, Outer,
// Last.
TEST(FilerTrees, LoadedRunsAfterReferencesChildrenFirst) {
  RegisterStreamFixtures();
  TTestForm form(nullptr);
  form.SetName(u"Form1");
  auto outer = new TTestGrid(&form);
  outer->SetName(u"Outer");
  outer->SetParent(&form);
  auto inner = new TTestGrid(&form);
  inner->SetName(u"Inner");
  inner->SetParent(outer);
  auto last = new TTestGrid(&form);
  last->SetName(u"Last");
  last->SetParent(&form);
  Bytes binary = WriteTree(&form);

  // LoadedLog is static, so it is cleared before the read that is checked.
  TTestGrid::LoadedLog.clear();
  std::unique_ptr<TComponent> copy(ReadTree(binary));
  EXPECT_EQ(TTestGrid::LoadedLog, (std::vector<String>{u"Inner", u"Outer", u"Last"}));
  auto read = dynamic_cast<TTestGrid*>(copy->FindComponent(u"Inner"));
  // csLoading is still set while Loaded runs and is clear once the read returns.
  EXPECT_TRUE(read->WasLoadingInLoaded);
  EXPECT_FALSE(read->ComponentState().Contains(csLoading));
  EXPECT_FALSE(copy->ComponentState().Contains(csLoading));
}

// Form2's links and grid columns point into DataModule3; the form is read first, so its references
// stay pending until the module is read.
TEST(FilerTrees, ReferencesToAnotherRootWaitForIt) {
  RegisterStreamFixtures();
  // Form2 refers to DataModule3.Source1 before the data module exists.
  TTestForm form(nullptr);
  form.SetName(u"Form2");
  auto module = std::make_unique<TTestForm>(nullptr);
  module->SetName(u"DataModule3");
  auto source = new TTestControl(module.get());
  source->SetName(u"Source1");
  source->SetParent(module.get());
  auto link = new TTestLink(&form);
  link->SetName(u"Link1");
  auto doomed = new TTestLink(&form);
  doomed->SetName(u"Link2");
  auto grid = new TTestGrid(&form);
  grid->SetName(u"Grid1");
  grid->SetParent(&form);
  SetObjectProp(link, u"Target", source);
  SetObjectProp(doomed, u"Target", source);
  // Two columns each refer to Source1 through an item property, so pending references held by
  // collection items are covered too.
  for (int i = 0; i < 2; ++i) SetObjectProp(grid->Columns()->Add(), u"Link", source);
  Bytes formBinary = WriteTree(&form);
  Bytes moduleBinary = WriteTree(module.get());
  // Deleting the module clears the original link's Target, as for any target that goes.
  module.reset();
  EXPECT_EQ(link->Target, nullptr);

  std::unique_ptr<TComponent> formCopy(ReadTree(formBinary));
  auto linkCopy = dynamic_cast<TTestLink*>(formCopy->FindComponent(u"Link1"));
  EXPECT_EQ(linkCopy->Target, nullptr);
  // csFixups marks a component that still has a pending reference.
  EXPECT_TRUE(linkCopy->ComponentState().Contains(csFixups));
  delete formCopy->FindComponent(u"Link2");  // its pending reference goes with it
  auto gridCopy = dynamic_cast<TTestGrid*>(formCopy->FindComponent(u"Grid1"));
  gridCopy->Columns()->Delete(0);  // so does an item's
  auto column = static_cast<TTestColumn*>(gridCopy->Columns()->Items(0));

  auto moduleCopy = std::make_unique<TTestForm>(nullptr);
  // The module root is registered before it is read, so that reading it settles the references the
  // form left pending.
  RegisterGlobalRoot(moduleCopy.get());
  ReadTree(moduleBinary, moduleCopy.get());
  TComponent* sourceCopy = moduleCopy->FindComponent(u"Source1");
  EXPECT_EQ(linkCopy->Target, sourceCopy);
  EXPECT_EQ(column->Link, sourceCopy);
  EXPECT_FALSE(linkCopy->ComponentState().Contains(csFixups));
  moduleCopy.reset();  // the other root goes: no reference to it stays
  EXPECT_EQ(linkCopy->Target, nullptr);
  EXPECT_EQ(column->Link, nullptr);
}

// Writing with an ancestor stores only the differences, here Button1's Left and the Extra control.
TEST(FilerTrees, AnAncestorWriteHoldsOnlyDifferences) {
  RegisterStreamFixtures();
  auto ancestor = MakeForm();
  auto descendant = MakeForm();
  auto button = dynamic_cast<TTestControl*>(descendant->FindComponent(u"Button1"));
  button->SetLeft(40);
  auto extra = new TTestControl(descendant.get());
  extra->SetName(u"Extra");
  extra->SetParent(descendant.get());
  Bytes full = WriteTree(descendant.get());
  Bytes diff = WriteTree(descendant.get(), ancestor.get());
  // The difference stream is less than a third of the full one.
  EXPECT_LT(diff.size(), full.size() / 3);

  // Reading the ancestor, then the differences, gives the descendant again.
  std::unique_ptr<TComponent> rebuilt(ReadTree(WriteTree(ancestor.get())));
  // Reading the differences into the rebuilt ancestor applies them in place.
  ReadTree(diff, rebuilt.get());
  EXPECT_EQ(WriteTree(rebuilt.get()), full);
}

// Each text is compiled with TextToBinary, then read both into a new root and into an existing
// one, expecting the same message both times.
TEST(FilerErrors, NameTheClassOrPropertyAndLeaveNoHalfBuiltTree) {
  RegisterStreamFixtures();
  struct Case {
    const char* what;
    String text;
    String error;
  } cases[] = {
      {"unknown class",
       u"object Form1: TTestForm\n object Panel1: TTestControl\n  object X: TNowhere\n  end\n "
       u"end\nend",
       u"EClassNotFound: Class TNowhere not found"},
      {"unknown property",
       u"object Form1: TTestForm\n object Button1: TTestControl\n  Widht = 3\n end\nend",
       u"EReadError: Error reading Button1.Widht: Property Widht does not exist"},
      {"unknown nested property",
       u"object Form1: TTestForm\n object Button1: TTestControl\n  Font.Colour = 3\n end\nend",
       u"EReadError: Error reading Button1.Font.Colour: Property Font.Colour does not exist"},
      {"value of another type",
       u"object Form1: TTestForm\n object Button1: TTestControl\n  Left = 'wide'\n end\nend",
       u"EReadError: Error reading Button1.Left: Invalid property value"},
      {"identifier outside the enumeration",
       u"object Form1: TTestForm\n object Button1: TTestControl\n  Align = taTop\n end\nend",
       u"EReadError: Error reading Button1.Align: Invalid property value"},
      {"value the setter refuses",
       u"object Form1: TTestForm\n object Button1: TTestControl\n  Scale = 1e300\n end\nend",
       u"EReadError: Error reading Button1.Scale: Invalid value for property Scale"},
      {"handler the form lacks",
       u"object Form1: TTestForm\n object Button1: TTestControl\n  OnClick = Nowhere\n end\nend",
       u"EReadError: Error reading Button1.OnClick: Method Nowhere not found in TTestForm"},
      {"handler of another signature",
       u"object Form1: TTestForm\n object Button1: TTestControl\n  OnClick = FormClose\n end\nend",
       u"EReadError: Error reading Button1.OnClick: Invalid value for property OnClick"},
      {"bad item property",
       u"object Form1: TTestForm\n object Grid1: TTestGrid\n  Columns = <\n   item\n    Width = "
       u"'x'\n   end>\n end\nend",
       u"EReadError: Error reading Grid1.Columns[0].Width: Invalid property value"},
      {"duplicate name",
       u"object Form1: TTestForm\n object A: TTestControl\n end\n object a: TTestControl\n "
       u"end\nend",
       u"EComponentError: A component named a already exists"},
      {"reference to an object of another class",
       u"object Form1: TTestForm\n object A: TTestControl\n  Buddy = L\n end\n object L: "
       u"TTestLink\n "
       u"end\nend",
       u"EReadError: Error reading A.Buddy: Invalid value for property Buddy"},
  };
  for (const Case& c : cases) {
    Bytes binary = TextToBinary(c.text);
    // Into a new root: nothing is left (the sanitizers report leaks).
    EXPECT_EQ(ErrorOf([&] { ReadTree(binary); }), c.error) << c.what;
    // Into an existing root: the components the read created are gone again.
    TTestForm form(nullptr);
    // Kept exists before the failing read; afterwards it must be the only component, no control
    // may be parented to the form and loading must be over.
    auto kept = new TTestControl(&form);
    kept->SetName(u"Kept");
    EXPECT_EQ(ErrorOf([&] { ReadTree(binary, &form); }), c.error) << c.what;
    EXPECT_EQ(form.ComponentCount(), 1) << c.what;
    EXPECT_EQ(form.Controls().size(), 0u) << c.what;
    EXPECT_FALSE(form.ComponentState().Contains(csLoading)) << c.what;
  }
}

// An inherited entry names a component that must already exist in the root; Gone does not.
TEST(FilerErrors, InheritedComponentsMustExist) {
  RegisterStreamFixtures();
  TTestForm form(nullptr);
  Bytes binary =
      TextToBinary(u"inherited Form1: TTestForm\n inherited Gone: TTestControl\n end\nend");
  EXPECT_EQ(ErrorOf([&] { ReadTree(binary, &form); }),
            u"EReadError: Ancestor for 'Gone' not found");
}

TEST(FilerErrors, AHandlerCanSupplyAMissingInheritedComponent) {
  RegisterStreamFixtures();
  TTestForm form(nullptr);
  auto stand = new TTestControl(&form);
  stand->SetName(u"Stand");
  Bytes binary = TextToBinary(
      u"inherited Form1: TTestForm\n inherited Gone: TTestControl\n  Left = 5\n end\nend");
  TBytesStream stream(binary);
  TReader reader(stream);
  // The handler supplies Stand for Gone and nullptr for any other name; Left = 5 then lands on
  // Stand.
  reader.OnAncestorNotFound = [&](const String& name) {
    return name == u"Gone" ? stand : nullptr;
  };
  reader.ReadRootComponent(&form);
  EXPECT_EQ(stand->Left(), 5);
}

// An object's own data read and written property by property, outside a whole description.
TEST(FilerOnItsOwn, PropertiesReadWithARootResolveReferencesAndHandlers) {
  // Writes only Button1's properties, with the form as the writer's root, then reads them into
  // loose controls.
  RegisterStreamFixtures();
  std::unique_ptr<TTestForm> form = MakeForm();
  auto button = static_cast<TTestControl*>(form->FindComponent(u"Button1"));
  button->SetBuddy(static_cast<TTestControl*>(form->FindComponent(u"Panel1")));
  TMemoryStream stream;
  TWriter writer(stream);
  writer.SetRoot(form.get());
  writer.WriteProperties(button);

  // Rewinds, then reads properties until the stream ends; Begin, Fixup and EndReferences bracket
  // the reads so that references such as Buddy are settled after all properties.
  auto readInto = [&](TComponent* root, TTestControl& target) {
    stream.SetPosition(0);
    TReader reader(stream);
    reader.SetRoot(root);
    reader.BeginReferences();
    // ErrorOf catches the exception, so FixupReferences and EndReferences still run after a failed
    // read.
    String error = ErrorOf([&] {
      while (stream.Position() < stream.Size()) reader.ReadProperty(&target);
    });
    reader.FixupReferences();
    reader.EndReferences();
    return error;
  };
  TTestControl copy(nullptr);
  // "(no exception)" is ErrorOf's text when the call throws nothing.
  EXPECT_EQ(readInto(form.get(), copy), u"(no exception)");
  EXPECT_EQ(copy.Buddy(), form->FindComponent(u"Panel1"));
  EXPECT_EQ(copy.FAlign, taClient);
  // The handler's data pointer is the form that served as root.
  EXPECT_EQ(copy.FOnClick.Method().Data, form.get());

  // Without a root the handler cannot be found and the reference has nowhere to wait: an error,
  // never a crash.
  TTestControl loose(nullptr);
  // Without a root the OnClick handler name cannot be found, and the message names the class
  // because the control has no name.
  EXPECT_EQ(readInto(nullptr, loose),
            u"EReadError: Error reading TTestControl.OnClick: Method ButtonClick not found");
  EXPECT_EQ(loose.Buddy(), nullptr);
}

TEST(FilerErrors, NestingPastTheLimitIsRefusedBeforeTheStackRunsOut) {
  RegisterStreamFixtures();
  // `levels` components each inside the one before, the innermost holding `lists` nested lists.
  auto nested = [](int levels, int lists) {
    TBytesStream stream;
    TWriter writer(stream);
    writer.WriteSignature();
    for (int i = 0; i < levels; ++i) {
      writer.WriteStr(u"TTestControl");
      writer.WriteStr(u"C" + IntToStr(i));
      if (i == levels - 1 && lists > 0) {
        writer.WriteStr(u"Value");
        for (int j = 0; j < lists; ++j) writer.WriteListBegin();
        for (int j = 0; j < lists; ++j) writer.WriteListEnd();
      }
      // Ends this component's properties; the next level follows as its child.
      writer.WriteListEnd();
    }
    // Closes the children lists, innermost first.
    for (int i = 0; i < levels; ++i) writer.WriteListEnd();
    return stream.GetBytes();
  };
  struct Case {
    int levels, lists;
    String error;
  } cases[] = {
      {kMaxNestingDepth, 0, u"(no exception)"},
      {kMaxNestingDepth - 1, 1, u"(no exception)"},
      {kMaxNestingDepth + 1, 0, u"EReadError: Nesting too deep"},
      {1, kMaxNestingDepth, u"EReadError: Error reading C0.Value: Nesting too deep"},
      {10000, 0, u"EReadError: Nesting too deep"},
      {1, 10000, u"EReadError: Error reading C0.Value: Nesting too deep"},
  };
  // Exactly kMaxNestingDepth levels are accepted, and so are one fewer levels plus one list, so
  // lists count against the same limit; one more level fails, and 10000 levels or lists must fail
  // with this error, not by running out of stack.
  for (const Case& c : cases) {
    Bytes binary = nested(c.levels, c.lists);
    // The tree is wrapped in a temporary unique_ptr so a successful read is deleted at once.
    EXPECT_EQ(ErrorOf([&] { std::unique_ptr<TComponent>(ReadTree(binary)); }), c.error)
        << c.levels << " " << c.lists;
  }
}
