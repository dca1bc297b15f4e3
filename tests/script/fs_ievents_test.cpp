// Host events running script procedures through the portable adapter, and the adapters'
// lifetime against their host's.
#include <gtest/gtest.h>

#include "script/event_script.h"

namespace {

class TPinger : public TComponent {
  VELMORA_CLASS(TPinger, TComponent)

 public:
  explicit TPinger(TComponent* owner) : TComponent(owner) {}
  static void Published(TPublished<TPinger>& p) { p.Property(u"OnPing", &TPinger::OnPing); }
  void Own(TObject*) { ++OwnCalls; }
  TNotifyEvent OnPing;
  int OwnCalls = 0;
};

constexpr const char16_t* kProgram =
    u"procedure Ping(Sender: TObject; Extra: Variant); "
    u"begin Show(Sender = Pinger); Show(VarType(Extra)); Fire end; "
    u"procedure Pong(Sender: TObject); begin Show('pong') end; "
    u"begin Pinger.OnPing := @Ping end.";

TEST(NotifyEvents, RunTheProcedureOnceWithTheSenderAndNullForExtraParameters) {
  TPinger pinger(nullptr);
  TEventScript events;
  events.AddHost(u"Pinger", &pinger, u"TComponent",
                 {{u"OnPing", fsEventClass<TfsNotifyEvent>()}});
  events.Run(kProgram);
  ASSERT_TRUE(pinger.OnPing);
  events.OnFire = [&] { pinger.OnPing(&pinger); };
  // The procedure raises the event again; the inner one does not run it a second time.
  pinger.OnPing(&pinger);
  EXPECT_EQ(events.Shown(), u"True|1");
}

TEST(NotifyEvents, AssigningNothingClearsTheEvent) {
  TPinger pinger(nullptr);
  TEventScript events;
  events.AddHost(u"Pinger", &pinger, u"TComponent",
                 {{u"OnPing", fsEventClass<TfsNotifyEvent>()}});
  events.Run(u"procedure Pong(Sender: TObject); begin end; "
             u"begin Pinger.OnPing := @Pong; Pinger.OnPing := nil end.");
  EXPECT_FALSE(pinger.OnPing);
}

TEST(NotifyEvents, FreeingTheScriptClearsTheEventsItsAdaptersInstalled) {
  TPinger pinger(nullptr);
  TPinger other(nullptr);
  {
    TEventScript events;
    events.AddHost(u"Pinger", &pinger, u"TComponent",
                   {{u"OnPing", fsEventClass<TfsNotifyEvent>()}});
    events.Script->AddObject(u"Other", &other);
    events.Run(u"procedure Pong(Sender: TObject); begin Show('pong') end; "
               u"begin Pinger.OnPing := @Pong; Other.OnPing := @Pong end.");
    // The host put its own handler back on one of them: freeing the script leaves it.
    other.OnPing = TNotifyEvent(&other, &TPinger::Own);
    pinger.OnPing(&pinger);
    EXPECT_EQ(events.Shown(), u"pong");
  }
  EXPECT_FALSE(pinger.OnPing);
  other.OnPing(&other);
  EXPECT_EQ(other.OwnCalls, 1);
}

TEST(NotifyEvents, AHostFreedFirstIsForgotten) {
  TEventScript events;
  auto pinger = std::make_unique<TPinger>(nullptr);
  events.AddHost(u"Pinger", pinger.get(), u"TComponent",
                 {{u"OnPing", fsEventClass<TfsNotifyEvent>()}});
  events.Run(u"procedure Pong(Sender: TObject); begin end; begin Pinger.OnPing := @Pong end.");
  pinger.reset();
  events.Script.reset();  // the adapter must not reach the freed host
}

}  // namespace
