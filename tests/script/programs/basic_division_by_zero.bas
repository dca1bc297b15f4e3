dim a
a = 1
ShowMessage(a \ 0)
