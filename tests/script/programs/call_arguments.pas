{ Arguments of every kind through one-parameter calls, recursion keeping each level's locals,
  and conditions over typed and untyped values. }
var
  g: Variant;

function Kind(v: Variant): String;
begin
  Result := IntToStr(VarType(v)) + ' ' + VarToStr(v);
end;

function Half(x: Extended): Extended;
begin
  Result := x / 2;
end;

{ Each level keeps its own number and text while the inner calls run. }
function Chain(n: Integer): String;
var
  t: String;
  k: Integer;
begin
  t := 'L' + IntToStr(n);
  k := n * 10;
  if n > 0 then
    Result := Chain(n - 1) + '<' + t + ':' + IntToStr(k)
  else
    Result := t;
end;

function Positive(n: Integer): Boolean;
begin
  if n > 0 then Result := True else Result := False;
end;

var
  i: Integer;
  big: Integer;
begin
  i := 7;
  big := 2147483647;
  ShowMessage(Kind(i + 1));
  ShowMessage(Kind(big + 1));
  ShowMessage(Kind(i / 2));
  ShowMessage(Kind(i > 3));
  ShowMessage(Kind('text'));
  ShowMessage(Half(i));
  ShowMessage(Half(big + 1));
  ShowMessage(Chain(3));
  g := 'x';
  if Positive(i) and (g = 'x') then ShowMessage('both');
  g := 0;
  if g then ShowMessage('zero is true') else ShowMessage('zero is false');
  try
    ShowMessage(Kind(i div (i - 7)));
  except
    ShowMessage('raised ' + ExceptionMessage);
  end;
end.
