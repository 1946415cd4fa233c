#pragma once
// Type information of the predefined types of interface declarations (the
// names the interface sources use), shared by every generated interface.

#include "core/rpc/InfoTypeInterface.h"

namespace kc::infotype {

extern const TInfoTypeService Boolean;
extern const TInfoTypeService ShortInt;
extern const TInfoTypeService Byte;
extern const TInfoTypeService SmallInt;
extern const TInfoTypeService Word;
extern const TInfoTypeService Integer;
extern const TInfoTypeService Cardinal;
extern const TInfoTypeService Int64;
extern const TInfoTypeService UInt64;
extern const TInfoTypeService Single;
extern const TInfoTypeService Double;
extern const TInfoTypeService Extended;
extern const TInfoTypeService DateTime;
extern const TInfoTypeService Color;  // TColor: a signed 32-bit integer
extern const TInfoTypeService AnsiChar;
extern const TInfoTypeService Char;
extern const TInfoTypeService String;
extern const TInfoTypeService WideString;
extern const TInfoTypeService Guid;

}  // namespace kc::infotype
