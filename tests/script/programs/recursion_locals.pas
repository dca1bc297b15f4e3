{ A recursive call keeps its caller's Integer and Boolean locals whatever the inner call leaves
  in them, and whatever they held: a parameter given text through a Variant comes back as text,
  and one the inner call left holding text comes back as the caller's number. }
var
  g: Variant;

procedure Show(n: Integer; flag: Boolean; depth: Integer);
var
  k: Integer;
begin
  k := depth * 10;
  if depth = 2 then
    Show(g, not flag, depth - 1)
  else if depth > 0 then
    Show(depth, not flag, depth - 1);
  ShowMessage(n);
  ShowMessage(k);
  ShowMessage(flag);
end;

function Count(n: Integer; even: Boolean): Integer;
var
  below: Integer;
begin
  if n = 0 then
    Result := 0
  else
  begin
    below := Count(n - 1, not even);
    if even then Result := below + n else Result := below;
  end;
end;

begin
  g := 'text';
  Show(5, True, 2);
  ShowMessage(Count(10, True));
end.
