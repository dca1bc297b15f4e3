// Stored descriptions as readable text, convertible both ways to the binary form of the filer:
//
//   object Form1: TForm1
//     Caption = 'Line 1'#13#10'Line 2'
//     Font.Name = 'Arial'
//     Font.Style = [fsBold, fsItalic]
//     OnClick = FormClick
//     object Grid1: TGrid
//       Columns = <
//         item
//           Width = 64
//         end>
//       Lines.Strings = (
//         'a'
//         'b')
//       Picture.Data = {
//         0A1B2C}
//     end
//   end
//
// "inherited" and "inline" open components written against an ancestor; " [n]" after the
// class gives a child position. Floats end in "s" (single), "d" (date) or "c" (currency) when
// not extended; strings join quoted parts, "#code" characters and "+" across lines.
#pragma once

#include "base/exceptions.h"
#include "base/streams.h"

// A syntax error in a text description: "Line 4: '=' expected".
VELMORA_EXCEPTION(EParserError, EReadError);

enum TStreamOriginalFormat { sofUnknown, sofBinary, sofText };

// Text (UTF-8, with or without a byte-order mark) to the binary form, and back (UTF-8 without
// a mark, LF line ends; printable characters beyond ASCII as they are). The binary side raises the
// filer's errors, the text side EParserError naming the line.
void ObjectTextToBinary(TStream& input, TStream& output);
void ObjectBinaryToText(TStream& input, TStream& output);
// Which form a stream holds, looking at its start; the position is left as it was.
TStreamOriginalFormat TestStreamFormat(TStream& stream);
