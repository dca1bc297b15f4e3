// The window layer's event types reaching script procedures: the arguments each procedure
// receives, the var arguments written back, and a control's size asked of a script.
#include <gtest/gtest.h>

#include "script/event_script.h"
#include "script/fs_ievents_win.h"

namespace {

// One published event of each type the adapters serve.
class TEventSource : public TComponent {
  VELMORA_CLASS(TEventSource, TComponent)

 public:
  explicit TEventSource(TComponent* owner) : TComponent(owner) {}
  // The names registered here are the ones the script assigns through, as in Source.OnKey, and the
  // ones AddHost pairs with adapter classes in SetUp.
  static void Published(TPublished<TEventSource>& p) {
    p.Property(u"OnNotify", &TEventSource::OnNotify);
    p.Property(u"OnMouse", &TEventSource::OnMouse);
    p.Property(u"OnMouseMove", &TEventSource::OnMouseMove);
    p.Property(u"OnKey", &TEventSource::OnKey);
    p.Property(u"OnKeyPress", &TEventSource::OnKeyPress);
    p.Property(u"OnClose", &TEventSource::OnClose);
    p.Property(u"OnCloseQuery", &TEventSource::OnCloseQuery);
    p.Property(u"OnCanResize", &TEventSource::OnCanResize);
  }
  TNotifyEvent OnNotify;
  TMouseEvent OnMouse;
  TMouseMoveEvent OnMouseMove;
  TKeyEvent OnKey;
  TKeyPressEvent OnKeyPress;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;
  TCanResizeEvent OnCanResize;
};

struct WindowEvents : ::testing::Test {
  void SetUp() override {
    // Each event name is paired with the adapter class for its type. That class turns the C++
    // arguments into script values and copies var parameters back afterwards.
    events.AddHost(u"Source", &source, u"TComponent",
                   {{u"OnNotify", fsEventClass<TfsNotifyEvent>()},
                    {u"OnMouse", fsEventClass<TfsMouseEvent>()},
                    {u"OnMouseMove", fsEventClass<TfsMouseMoveEvent>()},
                    {u"OnKey", fsEventClass<TfsKeyEvent>()},
                    {u"OnKeyPress", fsEventClass<TfsKeyPressEvent>()},
                    {u"OnClose", fsEventClass<TfsCloseEvent>()},
                    {u"OnCloseQuery", fsEventClass<TfsCloseQueryEvent>()},
                    {u"OnCanResize", fsEventClass<TfsCanResizeEvent>()}});
  }

  // source is declared first, so events, and with it the adapters, is destroyed while source still
  // exists.
  TEventSource source{nullptr};
  TEventScript events;
};

TEST_F(WindowEvents, ProceduresReceiveTheArgumentsAndWriteTheVarOnesBack) {
  events.Run(
      u"procedure Mouse(Sender: TObject; Button, Shift, X, Y: Integer); "
      u"begin Show(Sender = Source); Show(Button); Show(Shift); Show(X); Show(Y) end; "
      u"procedure Move(Sender: TObject; Shift, X, Y: Integer); begin Show(Shift); Show(X + Y) end; "
      u"procedure Key(Sender: TObject; var Key: Integer; Shift: Integer); "
      u"begin Show(Key); Show(Shift); if Key = 27 then Key := 0 end; "
      u"procedure Press(Sender: TObject; var Key: Char); "
      u"begin Show(Key); if Key = 'x' then Key := 'y' else Key := '' end; "
      u"procedure Close(Sender: TObject; var Action: Integer); begin Show(Action); Action := 2 end; "
      u"procedure Query(Sender: TObject; var CanClose: Boolean); "
      u"begin Show(CanClose); CanClose := False end; "
      u"procedure Resize(Sender: TObject; var NewWidth, NewHeight: Integer; var Resize: Boolean); "
      u"begin Show(NewWidth); Show(Resize); NewWidth := NewWidth * 2; NewHeight := 7 end; "
      u"begin Source.OnMouse := @Mouse; Source.OnMouseMove := @Move; Source.OnKey := @Key; "
      u"Source.OnKeyPress := @Press; Source.OnClose := @Close; Source.OnCloseQuery := @Query; "
      u"Source.OnCanResize := @Resize end.");

  // mbRight shows as 1 and the shift set as the integer 5; every argument after Sender reaches the
  // procedure as an Integer.
  source.OnMouse(&source, mbRight, TShiftState{ssShift, ssCtrl}, 3, 4);
  EXPECT_EQ(events.Shown(), u"True|1|5|3|4");
  // {ssLeft, ssDouble} shows as 72, and X + Y is 10 + 5 = 15.
  source.OnMouseMove(&source, TShiftState{ssLeft, ssDouble}, 10, 5);
  EXPECT_EQ(events.Shown(), u"72|15");

  // Enter (13) with Alt (shift 2) is shown and left as it is. Escape (27) with no shift is set to
  // 0 by the procedure, and the adapter writes that back into key.
  WORD key = VK_RETURN;
  source.OnKey(&source, key, TShiftState{ssAlt});
  EXPECT_EQ(key, VK_RETURN);
  key = VK_ESCAPE;
  source.OnKey(&source, key, TShiftState{});
  EXPECT_EQ(key, 0);  // swallowed
  EXPECT_EQ(events.Shown(), u"13|2|27|0");

  // 'x' is turned into 'y'. On the second call 'y' is turned into the empty text, which reaches
  // the C++ Char as #0.
  Char letter = u'x';
  source.OnKeyPress(&source, letter);
  EXPECT_EQ(letter, u'y');
  source.OnKeyPress(&source, letter);
  EXPECT_EQ(letter, u'\0');  // an empty text gives #0
  EXPECT_EQ(events.Shown(), u"x|y");

  // caHide shows as 1, and the 2 the procedure writes comes back as caFree.
  TCloseAction action = caHide;
  source.OnClose(&source, action);
  EXPECT_EQ(action, caFree);
  bool canClose = true;
  // CanClose arrives True, and the False written by the script is copied back.
  source.OnCloseQuery(&source, canClose);
  EXPECT_FALSE(canClose);
  EXPECT_EQ(events.Shown(), u"1|True");

  // NewWidth 40 is doubled to 80 and NewHeight is set to 7. Resize is shown as True and stays true
  // because the procedure never assigns it.
  int width = 40, height = 30;
  bool resize = true;
  source.OnCanResize(&source, width, height, resize);
  EXPECT_EQ(width, 80);
  EXPECT_EQ(height, 7);
  EXPECT_TRUE(resize);
  EXPECT_EQ(events.Shown(), u"40|True");
}

// The procedure takes only Sender, so the adapter passes no further arguments and has nothing to
// copy back into key.
TEST_F(WindowEvents, AProcedureWithFewerParametersLeavesTheVarArgumentsAlone) {
  events.Run(u"procedure Key(Sender: TObject); begin Show('key') end; "
             u"begin Source.OnKey := @Key end.");
  WORD key = VK_TAB;
  source.OnKey(&source, key, TShiftState{});
  EXPECT_EQ(key, VK_TAB);
  EXPECT_EQ(events.Shown(), u"key");
}

TEST_F(WindowEvents, AControlAsksItsCanResizeProcedureBeforeItsSizeChanges) {
  TControl control(nullptr);
  // The forms module declares the event on TControl.
  events.Script->AddObject(u"Control", &control);
  // The procedure widens every request by one and refuses any height of 100 or more.
  events.Run(u"procedure Resize(Sender: TObject; var NewWidth, NewHeight: Integer; "
             u"var Resize: Boolean); begin NewWidth := NewWidth + 1; Resize := NewHeight < 100 end; "
             u"begin Control.OnCanResize := @Resize end.");
  // 50 x 20 is put to the script, which answers 51 and allows it. 60 x 200 is refused, so the
  // earlier 51 x 20 remains.
  control.SetBounds(0, 0, 50, 20);
  EXPECT_EQ(control.Width(), 51);
  EXPECT_EQ(control.Height(), 20);
  control.SetBounds(0, 0, 60, 200);  // refused
  EXPECT_EQ(control.Width(), 51);
  EXPECT_EQ(control.Height(), 20);
}

}  // namespace
