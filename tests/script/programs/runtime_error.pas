function Divide(a, b: Integer): Integer;
begin
  Result := a div b;
end;

begin
  ShowMessage(Divide(1, 0));
end.
