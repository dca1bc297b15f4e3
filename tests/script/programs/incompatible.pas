var x: Integer;
begin
  x := 'a';
end.
