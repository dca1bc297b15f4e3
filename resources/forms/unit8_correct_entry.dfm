object Form8: TForm8
  Left = 0
  Top = 0
  BorderIcons = [biSystemMenu]
  BorderStyle = bsSingle
  Caption = 'MODIFICATION'
  ClientHeight = 138
  ClientWidth = 663
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -13
  Font.Name = 'Tahoma'
  Font.Style = []
  OldCreateOrder = False
  Position = poMainFormCenter
  PixelsPerInch = 96
  TextHeight = 16
  object Edit1: TEdit
    Left = 16
    Top = 32
    Width = 150
    Height = 24
    TabOrder = 0
  end
  object Edit2: TEdit
    Left = 180
    Top = 32
    Width = 150
    Height = 24
    TabOrder = 1
  end
  object Edit5: TEdit
    Left = 420
    Top = 32
    Width = 150
    Height = 24
    TabOrder = 2
  end
  object Edit3: TEdit
    Left = 16
    Top = 96
    Width = 150
    Height = 24
    TabOrder = 3
    Visible = False
  end
end
