var
  x, y: Integer;
begin
  x := 1
  y := 2;
end.
