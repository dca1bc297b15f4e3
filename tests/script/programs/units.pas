uses 'twice.pas', 'twice.pas';
begin
  ShowMessage(Twice(21));
end.
