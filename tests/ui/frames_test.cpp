// Frames: built from their own stored description in code and inside a form's description,
// which may change the frame and its controls; events bound to the frame's or the form's
// handlers; several frames of one class on one form.
#include <gtest/gtest.h>

#include "ui/extctrls.h"
#include "ui/frames.h"
#include "ui/harness.h"
#include "ui/stdctrls.h"

namespace {

class TAddressFrame : public TFrame {
  VELMORA_CLASS(TAddressFrame, TFrame)

 public:
  explicit TAddressFrame(TComponent* owner) : TFrame(owner) {}

  std::vector<String> Log;
  void StreetChange(TObject*) { Log.push_back(u"street " + FindComponentAs<TEdit>(this, u"Street")->Text()); }

  static void Published(TPublished<TAddressFrame>& p) {
    p.Method(u"StreetChange", &TAddressFrame::StreetChange);
  }
};

// A frame class that adds a control to the one it inherits.
class TPostalFrame : public TAddressFrame {
  VELMORA_CLASS(TPostalFrame, TAddressFrame)

 public:
  explicit TPostalFrame(TComponent* owner) : TAddressFrame(owner) {}
};

class TUndescribedFrame : public TFrame {
  VELMORA_CLASS(TUndescribedFrame, TFrame)

 public:
  explicit TUndescribedFrame(TComponent* owner) : TFrame(owner) {}
};

class TCounterForm : public TForm {
  VELMORA_CLASS(TCounterForm, TForm)

 public:
  explicit TCounterForm(TComponent* owner) : TForm(owner) {}

  std::vector<String> Log;
  void TownClick(TObject* sender) { Log.push_back(u"town " + static_cast<TComponent*>(sender)->Owner()->Name()); }

  static void Published(TPublished<TCounterForm>& p) {
    p.Method(u"TownClick", &TCounterForm::TownClick);
  }
};

const char16_t* const kAddressFrame = uR"(object AddressFrame: TAddressFrame
  Left = 0
  Top = 0
  Width = 300
  Height = 80
  object Street: TEdit
    Left = 8
    Top = 8
    Width = 200
    Height = 21
    Text = 'Main Street'
    OnChange = StreetChange
  end
  object TownBox: TPanel
    Left = 8
    Top = 36
    Width = 280
    Height = 40
    object Town: TLabel
      Left = 4
      Top = 4
      Caption = 'Town'
    end
  end
end
)";

const char16_t* const kPostalFrame = uR"(inherited PostalFrame: TPostalFrame
  Height = 110
  object Code: TEdit
    Left = 8
    Top = 84
    Width = 80
    Height = 21
    Text = '1000'
  end
end
)";

const char16_t* const kCounterForm = uR"(object CounterForm: TCounterForm
  Left = 0
  Top = 0
  ClientHeight = 300
  ClientWidth = 400
  inline Sender: TAddressFrame
    Left = 10
    Top = 20
    TabOrder = 0
    inherited Street: TEdit
      Text = 'Station Road'
    end
    inherited TownBox: TPanel
      inherited Town: TLabel
        Caption = 'Sender town'
        OnClick = TownClick
      end
    end
  end
  inline Receiver: TAddressFrame
    Left = 10
    Top = 120
    TabOrder = 1
  end
end
)";

struct TFrameDescriptions {
  TRegisteredDescription Address{u"TAddressFrame", kAddressFrame};
  TRegisteredDescription Postal{u"TPostalFrame", kPostalFrame};
};

}  // namespace

TEST(FramesTest, AFrameMadeInCodeReadsItsOwnDescriptionAndThoseOfTheFramesItInherits) {
  RegisterClasses({TAddressFrame::StaticClass(), TPostalFrame::StaticClass()});
  TFrameDescriptions descriptions;
  TForm form(nullptr);
  auto* first = static_cast<TAddressFrame*>(TAddressFrame::StaticClass()->CreateInstance(&form));
  first->SetParent(&form);
  EXPECT_EQ(first->Name(), u"AddressFrame");
  EXPECT_EQ(first->Width(), 300);
  TEdit* street = FindComponentAs<TEdit>(first, u"Street");
  EXPECT_EQ(street->Parent(), first);
  EXPECT_EQ(street->Text(), u"Main Street");
  EXPECT_EQ(FindComponentAs<TLabel>(first, u"Town")->Parent(), FindComponentAs<TPanel>(first, u"TownBox"));
  street->SetText(u"Quay");
  EXPECT_EQ(first->Log, std::vector<String>{u"street Quay"});

  // A second frame of the class on the same form takes a name of its own, and has controls of
  // its own.
  auto* second = static_cast<TAddressFrame*>(TAddressFrame::StaticClass()->CreateInstance(&form));
  EXPECT_EQ(second->Name(), u"AddressFrame_1");
  EXPECT_NE(FindComponentAs<TEdit>(second, u"Street"), street);
  EXPECT_EQ(FindComponentAs<TEdit>(second, u"Street")->Text(), u"Main Street");

  auto* postal = static_cast<TPostalFrame*>(TPostalFrame::StaticClass()->CreateInstance(&form));
  EXPECT_EQ(postal->Name(), u"AddressFrame_2");  // named by its ancestor's description
  EXPECT_EQ(postal->Width(), 300);
  EXPECT_EQ(postal->Height(), 110);
  EXPECT_EQ(FindComponentAs<TEdit>(postal, u"Street")->Text(), u"Main Street");
  EXPECT_EQ(FindComponentAs<TEdit>(postal, u"Code")->Text(), u"1000");
}

TEST(FramesTest, AFormsDescriptionPlacesFramesAndChangesTheirControls) {
  RegisterClasses({TAddressFrame::StaticClass()});
  TFrameDescriptions descriptions;
  TUiHarness harness;
  std::unique_ptr<TCounterForm> form(harness.Build<TCounterForm>(kCounterForm));
  auto* sender = FindComponentAs<TAddressFrame>(form.get(), u"Sender");
  auto* receiver = FindComponentAs<TAddressFrame>(form.get(), u"Receiver");
  EXPECT_EQ(sender->Parent(), form.get());
  EXPECT_EQ(sender->Top(), 20);
  EXPECT_EQ(receiver->Top(), 120);
  EXPECT_EQ(sender->Width(), 300);  // from the frame's own description

  // The form's description changed the sender's controls, not the receiver's; the controls
  // stay the frames' own.
  EXPECT_EQ(FindComponentAs<TEdit>(sender, u"Street")->Text(), u"Station Road");
  EXPECT_EQ(FindComponentAs<TEdit>(receiver, u"Street")->Text(), u"Main Street");
  EXPECT_EQ(FindComponentAs<TLabel>(sender, u"Town")->Caption(), u"Sender town");
  EXPECT_EQ(FindComponentAs<TLabel>(receiver, u"Town")->Caption(), u"Town");
  EXPECT_EQ(form->FindComponent(u"Street"), nullptr);

  // Handlers named in the frame's description are the frame's, those named in the form's the
  // form's.
  FindComponentAs<TEdit>(receiver, u"Street")->SetText(u"Dock Lane");
  EXPECT_EQ(receiver->Log, std::vector<String>{u"street Dock Lane"});
  EXPECT_TRUE(sender->Log.empty());
  FindComponentAs<TLabel>(sender, u"Town")->Click();
  FindComponentAs<TLabel>(receiver, u"Town")->Click();
  EXPECT_EQ(form->Log, std::vector<String>{u"town Sender"});

  form->Show();
  harness.ProcessMessages();
  HWND street = FindComponentAs<TEdit>(sender, u"Street")->Handle();
  EXPECT_EQ(::GetParent(street), sender->Handle());
  EXPECT_EQ(::GetParent(sender->Handle()), form->Handle());
}

TEST(FramesTest, AFrameClassWithoutADescriptionIsAnError) {
  TForm form(nullptr);
  EXPECT_THROW(TUndescribedFrame::StaticClass()->CreateInstance(&form), EResNotFound);
  // The plain frame needs none.
  auto* plain = static_cast<TFrame*>(TFrame::StaticClass()->CreateInstance(&form));
  EXPECT_EQ(plain->ComponentCount(), 0);
}
