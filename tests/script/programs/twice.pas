function Twice(x: Integer): Integer;
begin
  Result := 2 * x;
end;

begin
  ShowMessage('unit runs');
end.
