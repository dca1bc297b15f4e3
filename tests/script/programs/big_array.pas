var
  v: Variant;
begin
  v := VarArrayCreate([0, 16777216], 12);
  ShowMessage('not reached');
end.
