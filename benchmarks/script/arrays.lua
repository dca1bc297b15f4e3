local flags = {}
for i = 0, 1000000 do flags[i] = true end
for i = 2, 1000 do
  if flags[i] then
    local j = i * i
    while j <= 1000000 do
      flags[j] = false
      j = j + i
    end
  end
end
local count = 0
for i = 2, 1000000 do
  if flags[i] then count = count + 1 end
end
print(count)
