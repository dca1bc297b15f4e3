{ Calls of script functions inside typed arithmetic: each call runs once, whatever the typed way
  meets after it (a result that leaves 32 bits, an operand that overflows, a parameter holding
  another kind, a division by zero), and the operands around a call are read in order. }
var
  calls, g: Integer;
  wide: Int64;
  v: Variant;

function Big(n: Integer): Integer;
begin
  calls := calls + 1;
  Result := 2147483647 - n;
end;

function Bump(n: Integer): Integer;
begin
  calls := calls + 1;
  g := g + n;
  Result := n;
end;

function Half(x: Extended): Extended;
begin
  calls := calls + 1;
  Result := x / 2;
end;

function Down(n: Integer): Integer;
begin
  calls := calls + 1;
  if n < 1 then
    Result := 0
  else
    Result := Down(n - 1) + 1;
end;

var
  k, z: Integer;
  f: Extended;
  b: Boolean;
begin
  calls := 0;
  wide := Big(0) + Big(0);
  ShowMessage(IntToStr(wide) + ' ' + IntToStr(calls));
  v := Big(0) + 1;
  ShowMessage(IntToStr(VarType(v)) + ' ' + VarToStr(v) + ' ' + IntToStr(calls));
  k := -2147483647;
  v := Big(0) - (k - 2);
  ShowMessage(VarToStr(v) + ' ' + IntToStr(calls));
  g := 1;
  k := g + Bump(10) * 2;
  ShowMessage(IntToStr(k) + ' ' + IntToStr(g));
  k := Bump(10) * 2 + g;
  ShowMessage(IntToStr(k) + ' ' + IntToStr(g));
  f := Half(5) + Half(k);
  ShowMessage(FloatToStr(f));
  b := Big(1) < Big(0);
  ShowMessage(b);
  calls := 0;
  v := 2.5;
  k := Down(v) + Down(3);
  ShowMessage(IntToStr(k) + ' ' + IntToStr(calls));
  z := 0;
  calls := 0;
  try
    k := Bump(1) div z;
  except
    ShowMessage('raised ' + ExceptionMessage + ' ' + IntToStr(calls));
  end;
end.
