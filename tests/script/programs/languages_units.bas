' Units in every language, each switching with its first line: this BasicScript program
' imports a BasicScript unit and a JScript one; the JScript unit imports a C++Script unit,
' which includes a PascalScript unit.
imports "lang_basic.inc", "lang_js.inc"
ShowMessage(Twice(4))
ShowMessage(Half(9))
ShowMessage(Triple(2))
ShowMessage(Quad(2))
