begin
  z := 1;
end.
