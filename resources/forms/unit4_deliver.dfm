object Form4: TForm4
  Left = 0
  Top = 0
  BorderIcons = [biSystemMenu]
  BorderStyle = bsSingle
  Caption = 'LIVRER UN CARNET'
  ClientHeight = 128
  ClientWidth = 588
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
    Left = 200
    Top = 40
    Width = 150
    Height = 24
    TabOrder = 0
  end
  object Edit2: TEdit
    Left = 200
    Top = 72
    Width = 150
    Height = 24
    TabOrder = 1
  end
end
