var
  v: Variant;
  i, limit: Integer;

// k is read before this call sets it: it holds what the caller's call had.
function Depth(n: Integer): Integer;
var
  k: Integer;
begin
  if n = 0 then
    Result := k
  else
  begin
    k := n * 10;
    Result := Depth(n - 1) + k;
  end;
end;

// The product leaves 32 bits on the way back up.
function Grow(n: Integer): Integer;
begin
  if n = 0 then
    Result := 1
  else
    Result := Grow(n - 1) * 65536;
end;

// The parameter takes a value beyond Integer half-way through the body.
function Widen(n: Integer): Integer;
begin
  n := n * 100000;
  if n > 0 then
    Result := n div 100000
  else
    Result := Widen(-n div 100000);
end;

function IsEven(n: Integer): Boolean;
begin
  if n = 0 then
    Result := True
  else
    Result := IsEven(n - 1) = False;
end;

// total keeps its value from one call to the next.
function Counter(step: Integer): Integer;
var
  total: Integer;
begin
  total := total + step;
  Result := total;
end;

function Endless(n: Integer): Integer;
begin
  Result := Endless(n + 1) + 1;
end;

function Fib(n: Integer): Integer;
begin
  if n < 2 then
    Result := n
  else
    Result := Fib(n - 1) + Fib(n - 2);
end;

// An error raised deep down unwinds every call: the next call finds total as the outermost
// call left it.
function Acc(n: Integer): Integer;
var
  total: Integer;
begin
  total := total + n;
  if n = 0 then
    Result := total
  else
    Result := Acc(n - 1) * 1000000;
end;

// Reads a variable of the program, which changes between calls.
function InRange(n: Integer): Boolean;
var
  low: Boolean;
begin
  low := n < limit;
  if (n > 0) and low then
    Result := InRange(n - 1)
  else
    Result := n = 0;
end;

// The inner call goes on the general way; its caller stays typed.
function Mixed(n: Integer): Integer;
begin
  if n > 2 then
    Result := Mixed(n - 1) + 1
  else
  begin
    n := n * 2000000000;
    Result := n div 1000000000;
  end;
end;

function Sum(n: Integer): Integer;
begin
  if n = 0 then
    Result := 0
  else
    Result := n + Sum(n - 1);
end;

begin
  ShowMessage(Depth(3));
  try
    ShowMessage(Grow(1));
    ShowMessage(Grow(2));
  except
    ShowMessage('Grow: ' + ExceptionMessage);
  end;
  ShowMessage(Widen(7));
  ShowMessage(Widen(50000));
  ShowMessage(Widen(-3));
  ShowMessage(IsEven(10));
  ShowMessage(IsEven(7));
  for i := 1 to 3 do ShowMessage(Counter(i));
  v := '12';
  ShowMessage(Fib(v));  // text in the parameter: the general way
  try
    ShowMessage(Endless(0));
  except
    ShowMessage('Endless: ' + ExceptionMessage);
  end;
  ShowMessage(Fib(20));
  try
    ShowMessage(Acc(3));
  except
    ShowMessage('Acc: ' + ExceptionMessage);
  end;
  ShowMessage(Acc(0));
  limit := 5;
  ShowMessage(InRange(3));
  ShowMessage(InRange(7));
  limit := 100;
  ShowMessage(InRange(7));
  ShowMessage(Mixed(5));
  ShowMessage(Sum(100));
end.
