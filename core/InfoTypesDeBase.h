#pragma once
// Type information of the predefined types of interface declarations (the
// names the interface sources use), shared by every generated interface.

#include "core/InfoTypeInterface.h"

namespace kc::infotype {

extern const TTypeInfo Boolean;
extern const TTypeInfo ShortInt;
extern const TTypeInfo Byte;
extern const TTypeInfo SmallInt;
extern const TTypeInfo Word;
extern const TTypeInfo Integer;
extern const TTypeInfo Cardinal;
extern const TTypeInfo Int64;
extern const TTypeInfo UInt64;
extern const TTypeInfo Single;
extern const TTypeInfo Double;
extern const TTypeInfo Extended;
extern const TTypeInfo AnsiChar;
extern const TTypeInfo Char;
extern const TTypeInfo String;
extern const TTypeInfo WideString;
extern const TTypeInfo Guid;

}  // namespace kc::infotype
