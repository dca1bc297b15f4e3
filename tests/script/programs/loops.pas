var
  i, j, n: Integer;
  s: String;
begin
  s := '';
  for i := 1 to 10 do
  begin
    if i mod 2 = 0 then continue;
    if i > 7 then break;
    s := s + IntToStr(i);
  end;
  ShowMessage(s);
  ShowMessage(i);
  n := 0;
  for i := 3 downto 1 do n := n * 10 + i;
  ShowMessage(n);
  i := 0;
  while i < 100 do
  begin
    i := i + 1;
    if i = 5 then break;
  end;
  ShowMessage(i);
  i := 0;
  repeat
    i := i + 2;
  until i >= 7;
  ShowMessage(i);
  for i := 1 to 3 do
    case i of
      1: ShowMessage('one');
      2, 3: ShowMessage('two or three');
    end;
  case 'b' of
    'a': ShowMessage('a');
  else
    ShowMessage('other');
  end;
  s := '';
  for i := 1 to 3 do
    for j := 1 to 3 do
    begin
      if j = 2 then break;
      s := s + IntToStr(i) + IntToStr(j) + ';';
    end;
  ShowMessage(s);
  for i := 2147483646 to 2147483647 do ShowMessage(i);
end.
