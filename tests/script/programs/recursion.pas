procedure Deep(n: Integer);
begin
  if n > 0 then Deep(n - 1);
end;

begin
  Deep(100000);
  ShowMessage('not reached');
end.
