{ A recursive call that passes the caller's own local as a var parameter: the caller sees what
  the inner call wrote there. }
procedure Fill(var x: Integer; depth: Integer);
var
  inner: Integer;
begin
  if depth = 0 then
    x := 42
  else
  begin
    inner := 0;
    Fill(inner, depth - 1);
    x := inner + 1;
  end;
end;

var
  arr: array[0..3] of Integer;

{ The element written back is the one the caller's own index names. }
procedure Mark(var slot: Integer; i: Integer);
var
  k: Integer;
begin
  k := i;
  if i < 2 then Mark(arr[k + 1], i + 1);
  slot := slot + (k + 1) * 10;
end;

{ Every argument is read before the first parameter changes. }
function Pair(a, b: Integer): String;
begin
  if a = 0 then
    Result := IntToStr(b)
  else
    Result := IntToStr(a) + ',' + IntToStr(b) + ';' + Pair(a - 1, a);
end;

function Binomial(n, k: Integer): Integer;
begin
  if (k = 0) or (k = n) then
    Result := 1
  else
    Result := Binomial(n - 1, k - 1) + Binomial(n - 1, k);
end;

var
  r: Integer;
begin
  Fill(r, 2);
  ShowMessage(r);
  Mark(arr[0], 0);
  ShowMessage(IntToStr(arr[0]) + ' ' + IntToStr(arr[1]) + ' ' + IntToStr(arr[2]) + ' ' +
    IntToStr(arr[3]));
  ShowMessage(Pair(3, 9));
  ShowMessage(Binomial(10, 4));
end.
