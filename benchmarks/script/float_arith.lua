local sum, sign = 0.0, 1.0
for k = 0, 9999999 do
  sum = sum + sign / (2 * k + 1)
  sign = -sign
end
print(string.format('%.9f', 4 * sum))
