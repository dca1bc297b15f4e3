var
  i: Integer;
  s: String;

procedure P;
begin
  try
    ShowMessage('in P');
    exit;
    ShowMessage('not reached');
  finally
    ShowMessage('P finally');
  end;
  ShowMessage('not reached either');
end;

begin
  P;
  s := '';
  for i := 1 to 3 do
  begin
    try
      if i = 2 then break;
      s := s + IntToStr(i);
    finally
      s := s + 'f';
      s := s + ';';
    end;
  end;
  ShowMessage(s);
end.
