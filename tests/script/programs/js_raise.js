function Check(v)
{
  if (v < 0) RaiseException("negative: " + IntToStr(v));
  return v;
}
ShowMessage(Check(2));
ShowMessage(Check(-1));
