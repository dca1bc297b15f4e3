var
  total: Integer;

procedure AddTo(var acc: Integer; amount: Integer = 1);
begin
  acc := acc + amount;
end;

function Fact(n: Integer): Integer;
begin
  if n <= 1 then
    Result := 1
  else
    Result := n * Fact(n - 1);
end;

function Twice(s: String): String;
begin
  Result := s + s;
end;

procedure Swap(var a, b: String);
var
  t: String;
begin
  t := a;
  a := b;
  b := t;
end;

var
  x, y: String;
begin
  total := 10;
  AddTo(total);
  AddTo(total, 5);
  ShowMessage(total);
  ShowMessage(Fact(10));
  ShowMessage(Twice('ab'));
  x := 'left';
  y := 'right';
  Swap(x, y);
  ShowMessage(x + ',' + y);
  try
    total := total div 0;
    ShowMessage('not reached');
  except
    ShowMessage(ExceptionClassName + ': ' + ExceptionMessage);
  end;
  try
    try
      RaiseException('boom');
    finally
      ShowMessage('finally');
    end;
  except
    ShowMessage('caught ' + ExceptionMessage);
  end;
  ShowMessage(total);
end.
