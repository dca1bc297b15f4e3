var
  x: Integer;
  y: Integer;
begin
end.
