var
  list: TStringList;
  i: Integer;
begin
  list := TStringList.Create;
  try
    list.Add('pear');
    list.Add('apple');
    list.Add('fig');
    list.Sorted := True;
    ShowMessage(list.Count);
    ShowMessage(list[0] + ',' + list.Strings[2]);
    ShowMessage(list.IndexOf('fig'));
    if list.Find('banana', i) then ShowMessage('found') else ShowMessage(i);
    list.Sorted := False;
    list.Insert(0, 'kiwi');
    ShowMessage(list.CommaText);
    with list do
      ShowMessage(Count);
  finally
    list.Free;
  end;
end.
