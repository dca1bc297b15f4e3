// What the abstract engine leaves to the engine proper raises EAbstractError.
#include "report/frxEngineBase.h"

#include "base/exceptions.h"
#include "report/frxBands.h"
#include "report/frxClass.h"

// Only the concrete members touch state here: finding a band by name, stopping through the
// report's Terminated flag, reading the DoublePass option, and throttled message handling, which
// keeps its last handling time in FMessagesHandledAt.
void TfrxCustomEngine::EndPage() { AbstractError(); }
void TfrxCustomEngine::NewColumn() { AbstractError(); }
void TfrxCustomEngine::NewPage() { AbstractError(); }
void TfrxCustomEngine::ShowBand(TfrxBand*) { AbstractError(); }
void TfrxCustomEngine::ShowBand(TClass) { AbstractError(); }
Extended TfrxCustomEngine::HeaderHeight() { AbstractError(); }
Extended TfrxCustomEngine::FooterHeight() { AbstractError(); }
Extended TfrxCustomEngine::FreeSpace() { AbstractError(); }
Variant TfrxCustomEngine::GetAggregateValue(const String&, const String&, TfrxBand*, int) {
  AbstractError();
}
bool TfrxCustomEngine::Run(bool, bool, TfrxPage*) { AbstractError(); }

void TfrxCustomEngine::ShowBandByName(const String& bandName) {
  // ClassCast gives nullptr for a missing or non-band object, which the engine proper's ShowBand
  // ignores.
  ShowBand(ClassCast<TfrxBand>(Report->FindObject(bandName)));
}

void TfrxCustomEngine::StopReport() { Report->Terminated = true; }

bool TfrxCustomEngine::DoublePass() const { return Report->EngineOptions().DoublePass; }

void TfrxCustomEngine::ProcessPendingMessages() {
  if (Report->EngineOptions().EnableThreadSafe) return;
  constexpr std::uint64_t kIntervalMs = 10;
  const std::uint64_t now = frxMessageClock();
  // Zero marks the run's first call, which always handles messages; for example, handled at 1000,
  // a call at 1007 returns and one at 1010 handles.
  if (FMessagesHandledAt != 0 && now - FMessagesHandledAt < kIntervalMs) return;
  FMessagesHandledAt = now;
  frxProcessPendingMessages();
}
