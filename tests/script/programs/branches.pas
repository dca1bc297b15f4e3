{ Procedure bodies: ifs nested in both branches, empty branches, and exit from inside a branch,
  also from an inner call of a recursion, which leaves the caller's body running. }
function Grade(n: Integer): String;
begin
  Result := '';
  if n < 0 then
    Result := 'negative'
  else if n = 0 then
  begin
  end
  else
  begin
    if n > 100 then
    begin
      Result := 'big';
      Exit;
    end;
    if n mod 2 = 0 then
      Result := 'even'
    else
      Result := 'odd';
    if n > 10 then else Result := Result + ' small';
  end;
  Result := Result + '.';
end;

procedure Count(n: Integer; var trace: String);
begin
  if n > 0 then
  begin
    trace := trace + IntToStr(n);
    if n = 3 then Exit;
    Count(n - 1, trace);
    trace := trace + '<';
  end;
end;

var
  trace: String;
begin
  ShowMessage(Grade(-5));
  ShowMessage(Grade(0));
  ShowMessage(Grade(200));
  ShowMessage(Grade(4));
  ShowMessage(Grade(13));
  ShowMessage(Grade(12));
  trace := '';
  Count(5, trace);
  ShowMessage(trace);
end.
