var
  k: Integer;
  sum, sign: Extended;
begin
  sum := 0;
  sign := 1;
  for k := 0 to 9999999 do
  begin
    sum := sum + sign / (2 * k + 1);
    sign := -sign;
  end;
  ShowMessage(FormatFloat('0.000000000', 4 * sum));
end.
