object Form14: TForm14
  Left = 0
  Top = 0
  Caption = 'Form14'
  ClientHeight = 234
  ClientWidth = 560
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -13
  Font.Name = 'Tahoma'
  Font.Style = []
  OldCreateOrder = False
  PixelsPerInch = 96
  TextHeight = 16
  object Label1: TLabel
    Left = 16
    Top = 20
    Width = 85
    Height = 16
    Caption = 'POSTE NAME'
    Enabled = False
  end
  object Label2: TLabel
    Left = 16
    Top = 56
    Width = 75
    Height = 16
    Caption = 'POST CODE'
    Enabled = False
  end
  object Label3: TLabel
    Left = 472
    Top = 100
    Width = 70
    Height = 16
    Alignment = taRightJustify
    BiDiMode = bdRightToLeft
    Caption = #1575#1587#1605' '#1575#1604#1605#1603#1578#1576
    Enabled = False
    ParentBiDiMode = False
  end
  object Label4: TLabel
    Left = 472
    Top = 136
    Width = 70
    Height = 16
    Alignment = taRightJustify
    BiDiMode = bdRightToLeft
    Caption = #1585#1605#1586' '#1575#1604#1605#1603#1578#1576
    Enabled = False
    ParentBiDiMode = False
  end
  object Label5: TLabel
    Left = 16
    Top = 180
    Width = 420
    Height = 16
    Caption = 'DON''T FORGET TO CHANGE THE REPORTS BACKGROUND IMAGE'
    Enabled = False
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clRed
    Font.Height = -13
    Font.Name = 'Tahoma'
    Font.Style = [fsBold]
    ParentFont = False
  end
  object Label6: TLabel
    Left = 16
    Top = 204
    Width = 130
    Height = 16
    Caption = '( Form1 & Form11 )'
    Enabled = False
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clRed
    Font.Height = -13
    Font.Name = 'Tahoma'
    Font.Style = [fsBold]
    ParentFont = False
  end
  object ComboBox1: TComboBox
    Left = 120
    Top = 16
    Width = 330
    Height = 24
    Style = csDropDownList
    Enabled = False
    ItemIndex = 0
    TabOrder = 0
    Text = 'BUREAU DE POSTE CENTRAL'
    Items.Strings = (
      'BUREAU DE POSTE CENTRAL')
  end
  object Edit2: TEdit
    Left = 120
    Top = 52
    Width = 120
    Height = 24
    Enabled = False
    TabOrder = 1
    Text = '16000'
  end
  object ComboBox2: TComboBox
    Left = 136
    Top = 96
    Width = 330
    Height = 24
    BiDiMode = bdRightToLeft
    Style = csDropDownList
    Enabled = False
    ItemIndex = 0
    ParentBiDiMode = False
    TabOrder = 2
    Text = #1605#1603#1578#1576' '#1575#1604#1576#1585#1610#1583' '#1575#1604#1605#1585#1603#1586#1610
    Items.Strings = (
      #1605#1603#1578#1576' '#1575#1604#1576#1585#1610#1583' '#1575#1604#1605#1585#1603#1586#1610)
  end
  object Edit4: TEdit
    Left = 346
    Top = 132
    Width = 120
    Height = 24
    Alignment = taRightJustify
    Enabled = False
    TabOrder = 3
    Text = '16000'
  end
end
