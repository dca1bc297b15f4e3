local n = 0
for i = 1, 1000000 do
  local t = 'item' .. tostring(i) .. ';'
  n = n + #t + (string.find(t, '1', 1, true) or 0)
end
print(n)
