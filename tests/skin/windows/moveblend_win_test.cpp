// A skinned form without extended borders fading while it is dragged: the drag stands in for
// the system's and runs the move timer's steps; the form's code hears each alpha.
#include "ui/win32.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "skin/engine/skincommands.h"
#include "skin/engine/skinmanager.h"
#include "skin/engine/skinoptions.h"
#include "skin/windows/moveblend_win.h"
#include "skin/windows/skinprovider_win.h"
#include "counterskin_win.h"
#include "ui/forms.h"

namespace {

// Joins the form's chain before the provider, so it sees what the provider hands the form's
// own code: the library commands with their values.
class TBlendCommands : public TObject {
 public:
  explicit TBlendCommands(TControl* control) : FHook(control, TWndMethod(this, &TBlendCommands::See)) {}
  std::vector<std::pair<std::uint32_t, LPARAM>> Seen;

 private:
  void See(TMessage& message) {
    if (message.Msg == SM_SKINCMD) Seen.emplace_back(HIWORD(message.WParam), message.LParam);
    FHook.CallPrevious(message);
  }
  TWindowProcHook FHook;
};

class MoveBlend : public ::testing::Test {
 protected:
  void SetUp() override {
    manager = NewCounterSkinManager();
    manager->AnimEffects()->BlendOnMoving->FActive = true;
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(80, 80, 300, 200);
    form->HandleNeeded();
    commands = std::make_unique<TBlendCommands>(form.get());
    provider = new TsSkinProvider(form.get());
    provider->AfterConstruction();
    form->Show();
    previousDrag = RunCaptionDrag;
  }
  void TearDown() override {
    RunCaptionDrag = previousDrag;
    form.reset();
    commands.reset();
    manager.reset();
  }
  // The drag runs `ticks` steps of the move timer and records the alphas the form was told.
  void DragWithTicks(int ticks) {
    duringDrag = {};
    RunCaptionDrag = [this, ticks](HWND) {
      duringDrag.layered = (::GetWindowLongPtrW(form->Handle(), GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
      duringDrag.blending = (provider->FFormState & FS_BLENDMOVING) != 0;
      for (int i = 0; i < ticks; ++i) provider->FormTimer->TimeHandler();
    };
    StartBlendMove(*provider, true);
  }
  std::vector<LPARAM> AlphasTold() const {
    std::vector<LPARAM> alphas;
    for (const auto& [command, value] : commands->Seen)
      if (command == SKINCMD_FORMALPHACHANGED) alphas.push_back(value);
    return alphas;
  }
  std::unique_ptr<TsSkinManager> manager;
  std::unique_ptr<TForm> form;
  std::unique_ptr<TBlendCommands> commands;
  TsSkinProvider* provider = nullptr;
  std::function<void(HWND)> previousDrag;
  struct {
    bool layered = false, blending = false;
  } duringDrag;
};

TEST_F(MoveBlend, TheFormFadesWhileDraggedAndIsWholeAgainAfter) {
  manager->AnimEffects()->BlendOnMoving->FTime = 120;  // 10 steps of 8.5 down to 170
  DragWithTicks(12);
  EXPECT_TRUE(duringDrag.layered);
  EXPECT_TRUE(duringDrag.blending);
  const std::vector<LPARAM> alphas = AlphasTold();
  ASSERT_EQ(alphas.size(), 13u);
  EXPECT_EQ(alphas[0], 255);
  EXPECT_EQ(alphas[1], 247) << "246.5 to the nearest";
  EXPECT_EQ(alphas[10], 170);
  EXPECT_EQ(alphas[11], 170) << "it stays at the blend value";
  EXPECT_EQ(alphas.back(), 255) << "whole again when the drag ends";
  std::vector<std::uint32_t> order;
  for (const auto& [command, value] : commands->Seen)
    if (command == SKINCMD_MOVEBLENDSTART || command == SKINCMD_FORMUPDATED) order.push_back(command);
  EXPECT_EQ(order, (std::vector<std::uint32_t>{SKINCMD_MOVEBLENDSTART, SKINCMD_FORMUPDATED}));
  EXPECT_EQ(::GetWindowLongPtrW(form->Handle(), GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  EXPECT_EQ(provider->FFormState & FS_BLENDMOVING, 0u);
  EXPECT_EQ(provider->FormTimer, nullptr);
}

TEST_F(MoveBlend, TheManagersDefaultsStepByAboutOneDownToTheBlendValue) {
  const TacBlendOnMoving& blend = *manager->AnimEffects()->BlendOnMoving;
  ASSERT_EQ(blend.BlendValue, 170);
  ASSERT_EQ(blend.FTime, 1000);
  DragWithTicks(100);
  const std::vector<LPARAM> alphas = AlphasTold();
  ASSERT_GE(alphas.size(), 90u);
  EXPECT_EQ(alphas[1], 254) << "85 / (1000 / 12) = 1.02 a step";
  EXPECT_EQ(alphas[2], 253);
  for (std::size_t i = 1; i + 1 < alphas.size(); ++i) EXPECT_LE(alphas[i], alphas[i - 1]);
  const LPARAM lowest = alphas[alphas.size() - 2];
  EXPECT_LE(lowest, 170);
  EXPECT_GE(lowest, 169) << "at most one step below the blend value";
}

TEST_F(MoveBlend, TheBlendSettingsDecideHowFarAndHowFast) {
  // 12 ms or less: the blend value at the first step.
  manager->AnimEffects()->BlendOnMoving->FTime = 12;
  DragWithTicks(3);
  EXPECT_EQ(AlphasTold(), (std::vector<LPARAM>{255, 170, 170, 255}));
  // The provider does not allow it: the form stays whole, though the steps still tell it.
  commands->Seen.clear();
  provider->SetAllowBlendOnMoving(false);
  DragWithTicks(3);
  EXPECT_EQ(AlphasTold(), (std::vector<LPARAM>{255, 255, 255, 255}));
  // Switched off in the manager: nothing happens at all.
  commands->Seen.clear();
  manager->AnimEffects()->BlendOnMoving->FActive = false;
  DragWithTicks(3);
  EXPECT_TRUE(AlphasTold().empty());
  EXPECT_FALSE(duringDrag.blending);
}

TEST_F(MoveBlend, ASizeChangeDuringTheDragEndsTheBlendOnce) {
  manager->AnimEffects()->BlendOnMoving->FTime = 12;
  bool blendingAfterSize = true;
  RunCaptionDrag = [this, &blendingAfterSize](HWND) {
    provider->FormTimer->TimeHandler();
    provider->FormTimer->TimeHandler();
    form->SetBounds(80, 80, 360, 240);
    blendingAfterSize = (provider->FFormState & FS_BLENDMOVING) != 0;
  };
  StartBlendMove(*provider, true);
  EXPECT_FALSE(blendingAfterSize);
  EXPECT_EQ(AlphasTold(), (std::vector<LPARAM>{255, 170, 255})) << "whole again, and only once";
  int updates = 0;
  for (const auto& [command, value] : commands->Seen) updates += command == SKINCMD_FORMUPDATED;
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(::GetWindowLongPtrW(form->Handle(), GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  EXPECT_EQ(provider->FormTimer, nullptr);
}

TEST_F(MoveBlend, AFormWithItsOwnAlphaFadesFromItAndReturnsToIt) {
  form->SetAlphaBlendValue(200);
  form->SetAlphaBlend(true);
  manager->AnimEffects()->BlendOnMoving->FTime = 12;
  DragWithTicks(3);
  // One step of 255 - 170 from 200 ends below the blend value, where it stays.
  EXPECT_EQ(AlphasTold(), (std::vector<LPARAM>{200, 115, 115, 200, 255}));
  BYTE alpha = 0;
  DWORD flags = 0;
  ::GetLayeredWindowAttributes(form->Handle(), nullptr, &alpha, &flags);
  EXPECT_EQ(alpha, 200);
}

TEST_F(MoveBlend, AGluedFormFadesWithItsMasterAndIsWholeAfter) {
  form->SetName(u"Master");
  TForm slave(nullptr);
  slave.SetName(u"Slave");
  slave.SetBounds(form->Left() + form->Width(), form->Top(), 200, 200);
  auto* slaveProvider = new TsSkinProvider(&slave);
  slaveProvider->AfterConstruction();
  TBlendCommands slaveCommands(&slave);  // in front of the provider, which takes the command
  slave.Show();
  provider->GluedForms()->Add(u"Slave");
  manager->AnimEffects()->BlendOnMoving->FTime = 36;  // 3 steps of 28.3 down to 170
  DragWithTicks(4);
  std::vector<LPARAM> alphas;
  for (const auto& [command, value] : slaveCommands.Seen)
    if (command == SKINCMD_SETALPHA) alphas.push_back(value);
  EXPECT_EQ(alphas, (std::vector<LPARAM>{255, 227, 198, 170, 255})) << "each tick, then whole";
}

}  // namespace
