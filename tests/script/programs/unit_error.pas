uses 'broken_unit.inc';
begin
end.
