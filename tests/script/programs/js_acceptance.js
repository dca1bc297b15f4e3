function Greet(name, greeting)
{
  return greeting + ", " + name;
}

function Inc2(&v)
{
  v = v + 2;
}

var a = 10, b = 4;
ShowMessage(a / b);
ShowMessage(a % b);
ShowMessage(a div b);
ShowMessage(Greet("Ana", "Hello"));
var c = 1;
Inc2(c);
ShowMessage(c);
total = 0;
for (i = 1; i <= 10; i++)
{
  if (i % 3 == 0) continue;
  total += i;
}
ShowMessage(total);
k = 0;
while (true)
{
  k++;
  if (k >= 4) break;
}
ShowMessage(k);
switch (k)
{
  case 1, 2: ShowMessage("small");
  case 3..5: ShowMessage("medium");
  default: ShowMessage("large");
}
try
{
  x = StrToInt("12a");
}
except
{
  ShowMessage(ExceptionMessage);
}
ShowMessage(Copy("JScript", 2, 3) + Uppercase("ok"));
