var
  i, n: Integer;
  t: String;
begin
  n := 0;
  for i := 1 to 1000000 do
  begin
    t := 'item' + IntToStr(i) + ';';
    n := n + Length(t) + Pos('1', t);
  end;
  ShowMessage(n);
end.
