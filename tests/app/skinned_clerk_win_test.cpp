// The clerk's steps through the main window while its windows are skinned: a search, a click on
// a pending row, "LIVRER", "SAVE" with a new account and the grid scrolled by its skinned thumb
// give the register the same rows and the clerk the same windows and messages as without a skin,
// whether a test places the providers or each window gets a run-time one under the "Counter" skin.
#include "app/skinned_register.h"

#include <vector>

#include "app/unit1_main_window.h"
#include "app/unit3_data_module.h"
#include "app/unit4_deliver.h"
#include "app/unit5_new_holder.h"
#include "app/unit9_checkbook_number.h"
#include "skin/controls/gridwnd_win.h"
#include "skin/windows/ctrladapter_win.h"

namespace {

// The clerk's register; "SELECT * FROM carnet" lists its rows by id.
std::vector<TCarnetRow> ClerkRows() { return AlternatingRequests(2000000, u"CLIENT "); }

// What the clerk saw and what the register holds afterwards.
struct TClerkRun {
  std::vector<String> Seen;  // the windows and messages, and what the main window showed
  std::vector<String> Rows;
  int ThumbPosition = -1;  // where the skinned thumb left the grid
};

class SkinnedClerk : public SkinnedRegisterWindows {
 protected:
  SkinnedClerk() : SkinnedRegisterWindows(ClerkRows()) {}

  void Note(TClerkRun& run, const String& what) {
    run.Seen.push_back(what);
    for (const TShownDialog& d : Harness.Dialogs()) run.Seen.push_back(d.Caption + u": " + d.Text);
    Harness.ClearDialogs();
    run.Seen.push_back(u"panel " + String(Form1->Edit8->Visible() ? u"shown " : u"hidden ") +
                       Form1->Edit8->Text() + u", search '" + Form1->Edit6->Text() + u"'");
  }
  void ClickGridRow(int row) {
    const TRect cell = Form1->DBGrid1->CellRect(0, Form1->DBGrid1->TopRow() + row - 1);
    Harness.Click(Form1->DBGrid1, (cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
  }

  virtual void ProvideWindow(TForm* form) { Provide(form); }

  // The steps; when skinned with a provider on each window the clerk uses, and at the end the
  // grid's skinned thumb dragged to the middle of its bar.
  TClerkRun Steps(bool skinned) {
    TClerkRun run;
    ShowMainWindow();
    if (skinned)
      for (TForm* form : std::initializer_list<TForm*>{Form1, Form4, Form5, Form9}) ProvideWindow(form);

    Form1->RadioGroup1->SetItemIndex(1);
    Form1->Edit6->SetFocus();
    Harness.Type(Form1->Edit6, u"CLIENT 3");  // its first row is delivered: the whole register
    Note(run, u"searched");
    ClickGridRow(1);  // id 1, pending
    Note(run, u"clicked a pending row");
    EXPECT_TRUE(Form1->Edit8->Visible());

    Harness.WhenModal(Form4, [&] {
      run.Seen.push_back(u"delivering " + Form4->Edit1->Text() + u" " + Form4->Edit2->Text());
      Harness.PressKey(Form4->Edit3, VK_RETURN);  // presses "Livrer"
    });
    Harness.Click(Form1->SpeedButton2);
    Note(run, u"LIVRER");

    Form1->Edit1->SetFocus();
    Form1->Edit1->SetText(u"7654321");
    Harness.WhenModal(Form5, [&] {
      run.Seen.push_back(u"new holder");
      Harness.Type(Form5->Edit1, u"NOUVEAU CLIENT");
      Harness.PressKey(Form5->Edit1, VK_RETURN);
      Harness.Type(Form5->Edit2, u"0770 00 00 01");
      Harness.WhenModal(Form9, [&] {
        run.Seen.push_back(u"number " + Form9->Panel1->Caption());
        Form9->Close();
      });
      Harness.PressKey(Form5->Edit2, VK_RETURN);  // presses "Save"
    });
    Harness.Click(Form1->SpeedButton1);
    Note(run, u"SAVE");

    if (skinned) {
      // The grid follows its skinned thumb: its top row is where the thumb was let go.
      run.ThumbPosition = DragSkinnedThumb();
      EXPECT_GT(run.ThumbPosition, 0);
      EXPECT_EQ(Form1->DBGrid1->TopRow(), run.ThumbPosition);
    }

    run.Rows = Current().Column(
        u"SELECT id||'|'||n_ccp||'|'||nom_prenom||'|'||ifnull(n_tel,'-')||'|'||qte_carnet||'|'||"
        u"cast(date_saisi_carnet AS INTEGER)||'|'||ifnull(cast(date_livrer_carnet AS INTEGER),'-')||"
        u"'|'||ifnull(obs,'-') FROM carnet ORDER BY id");
    return run;
  }

  // The grid's thumb held, moved to the middle of its bar and let go; the position it left.
  int DragSkinnedThumb() {
    TDBGrid* grid = Form1->DBGrid1;
    TacGridWnd* h = nullptr;
    for (int i = 0; i < Form1->ComponentCount(); ++i)
      if (auto* p = dynamic_cast<TsSkinProvider*>(Form1->Components(i)); p && p->CtrlAdapter()) {
        const std::int32_t at = p->CtrlAdapter()->IndexOf(grid);
        if (at >= 0) h = dynamic_cast<TacGridWnd*>(p->CtrlAdapter()->GetItem(at)->ScrollWnd.get());
      }
    EXPECT_NE(h, nullptr) << "the grid has no grid handler";
    if (h == nullptr || !h->sBarVert->fScrollVisible) return -1;
    const TRect bar = VertScrollBarRect(*h, grid->Handle());
    const int x = (bar.Left + bar.Right) / 2;
    const int arrow = ScrollBarMetric(h->sBarVert.get(), false);
    ::SendMessageW(grid->Handle(), WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(x, bar.Top + arrow + 3));
    EXPECT_TRUE(h->fThumbTracking);
    for (int y = bar.Top + arrow + 3; y <= (bar.Top + bar.Bottom) / 2; y += 4) {
      POINT p{x, y};
      ::ScreenToClient(grid->Handle(), &p);
      ::SendMessageW(grid->Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    }
    ::SendMessageW(grid->Handle(), WM_LBUTTONUP, 0, 0);
    Harness.ProcessMessages();
    SCROLLINFO info{sizeof(info), SIF_POS};
    ::GetScrollInfo(grid->Handle(), SB_VERT, &info);
    return info.nPos;
  }

  // The windows made again over a fresh register of the same rows, with no skin manager.
  void StartOverUnskinned() {
    DestroyApplicationForms();
    manager.reset();
    fresh = std::make_unique<TScratchRegister>(ClerkRows());
    ASSERT_TRUE(SetCurrentDir(fresh->Folder()));
    StartApplication();
  }
  const TScratchRegister& Current() const { return fresh ? *fresh : Register; }

  std::unique_ptr<TScratchRegister> fresh;
};

// The skin maker's "Counter" skin, and each window given the run-time provider automatic skinning
// would give it: it takes the window over at its next frame paint or showing.
class SkinnedClerkRunTimeProviders : public SkinnedClerk {
 protected:
  bool LoadSkin(TsSkinManager& m) override {
    m.AnimEffects()->SkinChanging->FActive = false;
    m.SetSkinDirectory(ExpandFileName(AsciiToString(VELMORA_TEST_SKINS)));
    m.SetSkinName(u"Counter");
    return m.CommonSkinData.Active;
  }
  void ProvideWindow(TForm* form) override {
    TsSkinProvider::CreateRT(form, true);
    Redraw(form);
  }
};

// What both skinned runs must give against an unskinned one.
void ExpectTheSameAsUnskinned(const TClerkRun& skinned, const TClerkRun& plain) {
  EXPECT_EQ(skinned.Seen, plain.Seen);
  EXPECT_EQ(skinned.Rows, plain.Rows);
  // The steps did what the clerk meant: entry 1 delivered, the new holder recorded as 31.
  ASSERT_EQ(plain.Rows.size(), 31u);
  EXPECT_TRUE(plain.Rows[0].ends_with(u"|LIVR\u00C9")) << StringToUtf8(plain.Rows[0]);
  EXPECT_TRUE(plain.Rows[30].starts_with(u"31|7654321|NOUVEAU CLIENT|0770 00 00 01|1|"))
      << StringToUtf8(plain.Rows[30]);
}

}  // namespace

TEST_F(SkinnedClerk, TheStepsGiveTheSameRowsAndWindowsSkinnedAsWithoutASkin) {
  const TClerkRun skinned = Steps(true);
  StartOverUnskinned();
  ExpectTheSameAsUnskinned(skinned, Steps(false));
}

TEST_F(SkinnedClerkRunTimeProviders, TheStepsGiveTheSameRowsAndWindowsSkinnedAsWithoutASkin) {
  const TClerkRun skinned = Steps(true);
  StartOverUnskinned();
  ExpectTheSameAsUnskinned(skinned, Steps(false));
}
