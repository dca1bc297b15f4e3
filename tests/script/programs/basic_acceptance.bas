dim i, s as string
dim total as integer = 0

sub AddTo(byref acc, byval amount = 1)
  acc = acc + amount
end sub

function Square(x as integer) as integer
  return x * x
end function

ShowMessage(7 / 2)
ShowMessage(7 \ 2)
ShowMessage(7 mod 2)
ShowMessage(2 + 3 * 4 = 14)
ShowMessage("Velm" & "ora")
AddTo(total)
AddTo(total, 10)
ShowMessage(total)
ShowMessage(Square(7))
for i = 10 to 1 step -3
  s = s & i & ";"
next
ShowMessage(s)
i = 0
do
  i = i + 1
loop until i >= 3
ShowMessage(i)
while i < 6
  i += 1
wend
ShowMessage(i)
if i > 5 then
  ShowMessage("big")
elseif i > 2 then
  ShowMessage("middle")
else
  ShowMessage("small")
end if
select case i
case 1, 2: ShowMessage("one or two")
case 6: ShowMessage("six")
case else: ShowMessage("other")
end select
try
  RaiseException("oops")
catch
  ShowMessage("caught " & ExceptionMessage)
end try
ShowMessage("line " & _
  "continued") ' a comment
rem the end
remainder = 5
ShowMessage(remainder)
