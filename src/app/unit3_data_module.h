// The data module: the register database's one connection, the grid, lookup and sum queries, and
// the scratch query through which every insert, update, delete and count of the windows runs.
#pragma once

#include <initializer_list>
#include <utility>

#include "base/variant.h"
#include "data/adodb.h"
#include "data/datasource.h"
#include "ui/datamodule.h"

// The statements the windows run through Query, as the database engine receives them.
inline constexpr char16_t kCountAccountEntries[] =
    u"SELECT COUNT(*) as count_ccp FROM carnet WHERE n_ccp =:NCCP";
inline constexpr char16_t kInsertHolder[] =
    u"INSERT INTO carnet (n_ccp, nom_prenom, n_tel, qte_carnet, date_saisi_carnet) "
    u"VALUES (:NCCP, :NP, :TEL, =1, =now)";
// The count grows in the engine itself: two counters giving a holder a further checkbook at
// once each add theirs, where a count read first and written back would keep only one. An entry
// without a count takes it as none.
inline constexpr char16_t kFurtherCheckbook[] =
    u"UPDATE carnet SET qte_carnet =IIf(qte_carnet IS NULL, 0, qte_carnet) +1, obs =\"\", "
    u"date_saisi_carnet =NOW, date_livrer_carnet =NULL WHERE id =:ID";
inline constexpr char16_t kCorrectEntry[] =
    u"UPDATE carnet SET n_ccp =:NCCP, nom_prenom =:NP, n_tel =:TEL WHERE id =:ID ";
// A delivery writes only an entry still waiting: the check holds at the moment of writing, so
// an entry delivered already, here or meanwhile at another counter, keeps its delivery moment.
inline constexpr char16_t kDeliverCheckbook[] =
    u"UPDATE carnet SET qte_carnet =0, date_livrer_carnet =now , obs =\"LIVR\u00C9\" "
    u"WHERE Id =:ID AND (obs IS NULL OR obs =\"\")";
inline constexpr char16_t kCheckbookDeliveredAt[] =
    u"SELECT date_livrer_carnet FROM carnet WHERE id =:ID";
// The entry of an account that a delivery by account number offers: the waiting one whose
// request is oldest; with none waiting, the one delivered last.
inline constexpr char16_t kAccountEntryToDeliver[] =
    u"SELECT id, obs, date_livrer_carnet FROM carnet WHERE n_ccp =:NCCP "
    u"ORDER BY IIf(obs IS NULL OR obs =\"\", 0, 1), "
    u"IIf(obs IS NULL OR obs =\"\", date_saisi_carnet, 0), date_livrer_carnet DESC, id";
inline constexpr char16_t kInsertGoldCard[] =
    u"INSERT INTO golden_cards (L_Name, F_Name, Card_Num, Status) "
    u"VALUES (:LN, :FN, :CN, =\"NON LIVR\u00C9E\")";
inline constexpr char16_t kCorrectGoldCard[] =
    u"UPDATE golden_cards SET L_Name =:LN, F_Name =:FN, Card_Num =:CN WHERE N_Id =:ID";
inline constexpr char16_t kDeliverGoldCard[] =
    u"UPDATE golden_cards SET Status =\"LIVR\u00C9E\", Delivry_D =now "
    u"WHERE N_Id =:ID AND (Status IS NULL OR Status <>\"LIVR\u00C9E\")";
inline constexpr char16_t kGoldCardDeliveredAt[] =
    u"SELECT Delivry_D FROM golden_cards WHERE N_Id =:ID";
inline constexpr char16_t kDeleteGoldCard[] = u"DELETE FROM golden_cards WHERE N_Id =:ID";

// A statement's parameters by name; integers for integer parameters, text otherwise.
using TStatementParams = std::initializer_list<std::pair<const char16_t*, Variant>>;

class TDataModule3 : public TDataModule {
  VELMORA_CLASS(TDataModule3, TDataModule)

 public:
  explicit TDataModule3(TComponent* owner) : TDataModule(owner) {}

  // Runs a statement without result through Query: closed, emptied, the statement as its only
  // line (which rebuilds the parameters), each parameter set by name, executed. Gives the rows
  // it touched: 0 when the row to change is gone.
  int RunStatement(StringView sql, TStatementParams params);
  // Opens Query on a select statement with its parameters set by name, and gives it.
  TADOQuery* Select(StringView sql, TStatementParams params);
  // The registration number the connection's last insert gave its row, as text.
  String LastInsertedId();
  // The count statement for an account: the field count_ccp read as text.
  String CountAccountEntries(int account);
  // The checkbooks still to deliver, in the shortest general form ("0" for an empty register).
  // The main window's first show closes SUM_carnet afterwards; the dialogs leave it open.
  String RemainingQuantity(bool closeAfter);
  // Closes a query and opens it again with its current text.
  static void Refresh(TDataSet* query);

  TADOConnection* ADOConnection1 = nullptr;
  TADOQuery* carnet = nullptr;
  TDataSource* DataSource1 = nullptr;
  TADOQuery* ADOQuery1 = nullptr;
  TADOQuery* SUM_carnet = nullptr;
  TADOQuery* Export_TO_Excel = nullptr;
  TADOQuery* golden_cards = nullptr;
  TDataSource* DS_goldenCards = nullptr;
  TADOQuery* ADOQuery2 = nullptr;
  TADOQuery* Query = nullptr;

  static void Published(TPublished<TDataModule3>& p);

 protected:
  void Loaded() override;

 private:
  void PrepareStatement(StringView sql, TStatementParams params);
};

extern TDataModule3* DataModule3;
