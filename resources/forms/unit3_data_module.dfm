object DataModule3: TDataModule3
  OldCreateOrder = False
  Height = 286
  Width = 409
  object ADOConnection1: TADOConnection
    Connected = True
    ConnectionString = 
      'Provider=Microsoft.ACE.OLEDB.12.0;User ID=Admin;Data Source=.\VELMORA.mdb;' +
      'Mode=Share Deny None;Jet OLEDB:System database="";Jet OLEDB:Registry Path="";' +
      'Jet OLEDB:Database Password=ronq58301946;Jet OLEDB:Engine Type=5;' +
      'Jet OLEDB:Database Locking Mode=1;Jet OLEDB:Global Partial Bulk Ops=2;' +
      'Jet OLEDB:Global Bulk Transactions=1;Jet OLEDB:New Database Password="";' +
      'Jet OLEDB:Create System Database=False;Jet OLEDB:Encrypt Database=False;' +
      'Jet OLEDB:Don''t Copy Locale on Compact=False;' +
      'Jet OLEDB:Compact Without Replica Repair=False;Jet OLEDB:SFP=False;' +
      'Jet OLEDB:Support Complex Data=False;'
    LoginPrompt = False
    Mode = cmShareDenyNone
    Provider = 'Microsoft.ACE.OLEDB.12.0'
    Left = 48
    Top = 16
  end
  object carnet: TADOQuery
    Connection = ADOConnection1
    CursorType = ctStatic
    Parameters = <>
    SQL.Strings = (
      'select * from carnet'
      'ORDER BY id DESC')
    Left = 48
    Top = 80
    object carnetid: TAutoIncField
      FieldName = 'id'
      ReadOnly = True
    end
    object carnetn_ccp: TIntegerField
      FieldName = 'n_ccp'
    end
    object carnetnom_prenom: TWideStringField
      FieldName = 'nom_prenom'
      Size = 255
    end
    object carnetqte_carnet: TIntegerField
      FieldName = 'qte_carnet'
    end
    object carnetdate_saisi_carnet: TDateTimeField
      FieldName = 'date_saisi_carnet'
    end
    object carnetdate_livrer_carnet: TDateTimeField
      FieldName = 'date_livrer_carnet'
    end
    object carnetobs: TWideStringField
      FieldName = 'obs'
      Size = 255
    end
    object carnetn_tel: TWideStringField
      FieldName = 'n_tel'
      Size = 255
    end
  end
  object DataSource1: TDataSource
    DataSet = carnet
    Left = 128
    Top = 80
  end
  object ADOQuery1: TADOQuery
    Connection = ADOConnection1
    CursorType = ctStatic
    Parameters = <
      item
        Name = 'NCCP'
        DataType = ftWideString
        Size = -1
        Value = Null
      end>
    SQL.Strings = (
      'select * from carnet'
      'where carnet.n_ccp=:NCCP')
    Left = 208
    Top = 80
    object ADOQuery1id: TAutoIncField
      FieldName = 'id'
      ReadOnly = True
    end
    object ADOQuery1n_ccp: TIntegerField
      FieldName = 'n_ccp'
    end
    object ADOQuery1nom_prenom: TWideStringField
      FieldName = 'nom_prenom'
      Size = 255
    end
    object ADOQuery1qte_carnet: TIntegerField
      FieldName = 'qte_carnet'
    end
    object ADOQuery1date_saisi_carnet: TDateTimeField
      FieldName = 'date_saisi_carnet'
    end
    object ADOQuery1date_livrer_carnet: TDateTimeField
      FieldName = 'date_livrer_carnet'
    end
    object ADOQuery1obs: TWideStringField
      FieldName = 'obs'
      Size = 255
    end
  end
  object SUM_carnet: TADOQuery
    Connection = ADOConnection1
    CursorType = ctStatic
    Parameters = <>
    SQL.Strings = (
      'SELECT SUM(qte_carnet) as Qte_qarnet'
      'FROM carnet')
    Left = 288
    Top = 80
    object SUM_carnetQte_qarnet: TFloatField
      FieldName = 'Qte_qarnet'
      ReadOnly = True
    end
  end
  object Export_TO_Excel: TADOQuery
    Connection = ADOConnection1
    CursorType = ctStatic
    Parameters = <>
    SQL.Strings = (
      'select * from carnet')
    Left = 48
    Top = 152
    object Export_TO_Excelid: TAutoIncField
      FieldName = 'id'
      ReadOnly = True
    end
    object Export_TO_Exceln_ccp: TIntegerField
      FieldName = 'n_ccp'
    end
    object Export_TO_Excelnom_prenom: TWideStringField
      FieldName = 'nom_prenom'
      Size = 255
    end
    object Export_TO_Excelqte_carnet: TIntegerField
      FieldName = 'qte_carnet'
    end
    object Export_TO_Exceldate_saisi_carnet: TDateTimeField
      FieldName = 'date_saisi_carnet'
    end
    object Export_TO_Exceldate_livrer_carnet: TDateTimeField
      FieldName = 'date_livrer_carnet'
    end
    object Export_TO_Excelobs: TWideStringField
      FieldName = 'obs'
      Size = 255
    end
  end
  object golden_cards: TADOQuery
    Connection = ADOConnection1
    CursorType = ctStatic
    Parameters = <>
    SQL.Strings = (
      'SELECT * '
      'FROM golden_cards'
      'ORDER BY L_Name')
    Left = 128
    Top = 152
    object golden_cardsN_Id: TAutoIncField
      FieldName = 'N_Id'
      ReadOnly = True
    end
    object golden_cardsL_Name: TWideStringField
      FieldName = 'L_Name'
      Size = 255
    end
    object golden_cardsF_Name: TWideStringField
      FieldName = 'F_Name'
      Size = 255
    end
    object golden_cardsCard_Num: TWideStringField
      FieldName = 'Card_Num'
      Size = 255
    end
    object golden_cardsStatus: TWideStringField
      FieldName = 'Status'
      Size = 255
    end
    object golden_cardsDelivry_D: TDateTimeField
      FieldName = 'Delivry_D'
    end
  end
  object DS_goldenCards: TDataSource
    DataSet = golden_cards
    Left = 208
    Top = 152
  end
  object ADOQuery2: TADOQuery
    Connection = ADOConnection1
    CursorType = ctStatic
    Parameters = <
      item
        Name = 'CN'
        DataType = ftWideString
        Size = -1
        Value = Null
      end>
    SQL.Strings = (
      'select *'
      'FROM golden_cards'
      'where golden_cards.Card_Num=:CN')
    Left = 288
    Top = 152
    object ADOQuery2N_Id: TAutoIncField
      FieldName = 'N_Id'
      ReadOnly = True
    end
    object ADOQuery2L_Name: TWideStringField
      FieldName = 'L_Name'
      Size = 255
    end
    object ADOQuery2F_Name: TWideStringField
      FieldName = 'F_Name'
      Size = 255
    end
    object ADOQuery2Card_Num: TWideStringField
      FieldName = 'Card_Num'
      Size = 255
    end
    object ADOQuery2Status: TWideStringField
      FieldName = 'Status'
      Size = 255
    end
    object ADOQuery2Delivry_D: TDateTimeField
      FieldName = 'Delivry_D'
    end
  end
  object Query: TADOQuery
    Connection = ADOConnection1
    Parameters = <>
    Left = 128
    Top = 224
  end
end
